// .xlsx workbooks as the Excel server opens them: every sheet's used range
// read whole, cells of the first sheet written (texts and numbers, over
// table headers, formulas of the calculation chain, arrays and data tables
// where the file has them) and a sheet added (the edits of a save into the
// file's own package), then saved and opened again.

#include "fuzz/FuzzSupport.h"

#include "platform/office/OleAutomation.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("book.xlsx"), fuzz::Bytes(data, size));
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
        if (count > 0) {
            OleArray values(2, 3, 0);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    values.At(r, c) = r == 1 && c == 1 ? QString()
                                      : c == 2     ? QStringLiteral("%1.5").arg(r * 3 + c)
                                                   : QStringLiteral("v&<%1").arg(r * 3 + c);
            book.Get("Sheets", {1}).Get("Range", {"B2:D3"}).Put("Value", OleVariant(std::move(values)));
        }
        book.Get("WorkSheets").Call("Add").Put("Name", "Added");
        book.Call("SaveAs", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")});
        excel.Get("WorkBooks").Call("Open", {fuzz::ScratchFolder() + QStringLiteral("/again.xlsx")});
    } catch (const EOleError&) {
    }
    excel.Call("Quit");
    return 0;
}
