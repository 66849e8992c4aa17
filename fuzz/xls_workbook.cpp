// .xls workbooks as the Excel server reads them through libfreexl: every used range
// read whole, then saved and opened again.

#include "fuzz/FuzzSupport.h"

#include "platform/office/OleAutomation.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("book.xls"), fuzz::Bytes(data, size));
    const OleVariant excel = CreateOleObject(QStringLiteral("excel.application"));
    try {
        const OleVariant book = excel.Get("WorkBooks").Call("Open", {path});
        const int count = book.Get("Sheets").Get("Count").ToInt();
        for (int i = 1; i <= count; ++i) {
            const OleVariant sheet = book.Get("Sheets", {i});
            const QString address = sheet.Get("UsedRange").Get("Address").ToText();
            try {
                sheet.Get("Range", {address}).Get("Value");
            } catch (const EOleError&) {
            }
        }
        book.Call("SaveAs", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")});
        excel.Get("WorkBooks").Call("Open", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")});
    } catch (const EOleError&) {
    }
    excel.Call("Quit");
    return 0;
}
