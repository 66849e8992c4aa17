// .xls workbooks as the Excel server reads them: the compound file through
// libgsf and the BIFF5/BIFF8 records of its workbook stream, every used range
// read whole, then saved and opened again. Input that is no compound file is
// taken as a workbook stream itself, so that the record reader is reached
// without a container around it.

#include "fuzz/FuzzSupport.h"

#include "platform/office/OleAutomation.h"
#include "platform/office/workbook/Workbook.h"

using namespace platform::office;

namespace {

void readEveryRange(const OleVariant& Book)
{
    const int count = Book.Get("Sheets").Get("Count").ToInt();
    for (int i = 1; i <= count; ++i) {
        const OleVariant sheet = Book.Get("Sheets", {i});
        const QString address = sheet.Get("UsedRange").Get("Address").ToText();
        try {
            const OleVariant value = sheet.Get("Range", {address}).Get("Value");
            if (value.Type() == OleType::Array) {
                const OleArray& a = value.Array();
                for (int r = a.LowRow; r < a.LowRow + a.Rows; ++r)
                    for (int c = a.LowCol; c < a.LowCol + a.Cols; ++c)
                        if (a.At(r, c).Type() != OleType::Error)
                            a.At(r, c).ToText();
            }
        } catch (const EOleError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (!bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        try {
            ReadBiffWorkbook(bytes, QStringLiteral("stream.xls"));
        } catch (const EOleError&) {
        }
        return 0;
    }
    const QString path = fuzz::PutFile(QStringLiteral("book.xls"), bytes);
    const OleVariant excel = CreateOleObject(QStringLiteral("excel.application"));
    try {
        const OleVariant book = excel.Get("WorkBooks").Call("Open", {path});
        readEveryRange(book);
        book.Call("SaveAs", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")});
        readEveryRange(excel.Get("WorkBooks").Call("Open", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")}));
    } catch (const EOleError&) {
    }
    excel.Call("Quit");
    return 0;
}
