// .xlsx workbooks as the Excel server opens them: every sheet's used range
// read whole and asked for the first formula of the workbook that reads it,
// the first sheet's columns taken in reverse (cells, styles and formats
// follow them, or a formula, note or merge refuses), its used range written
// back with its rows in reverse (records moved: the formulas that go with
// them, stay or refuse),
// cells of the first sheet written (texts and numbers, numbers with formats
// of their own, over table headers,
// formulas of the calculation chain, arrays and data tables where the file
// has them) and a sheet added (the edits of a save into the file's own
// package), then saved and opened again.

#include "fuzz/FuzzSupport.h"

#include "platform/office/OleAutomation.h"

using namespace platform::office;

namespace {

// The used range's texts as a grid reads them, written back with the rows
// in reverse order; a refusal leaves the workbook as it was.
void writeBackReversed(const OleVariant& Sheet)
{
    try {
        const QString address = Sheet.Get("UsedRange").Get("Address").ToText();
        const OleVariant read = Sheet.Get("Range", {address}).Get("Value");
        if (read.Type() != OleType::Array || qint64(read.Array().Rows) * read.Array().Cols > 4096)
            return;
        const OleArray& cells = read.Array();
        OleArray values(cells.Rows, cells.Cols, 0);
        for (int r = 0; r < cells.Rows; ++r)
            for (int c = 0; c < cells.Cols; ++c) {
                const OleVariant& v = cells.At(cells.LowRow + cells.Rows - 1 - r, cells.LowCol + c);
                values.At(r, c) = v.Type() == OleType::Error || v.IsObject() ? QString() : v.ToText();
            }
        Sheet.Get("Range", {address}).Put("Value", OleVariant(std::move(values)));
    } catch (const EOleError&) {
    }
}

// The used range's columns take each other's cells in reverse order, as an
// export back after the user turned the columns around; a refusal leaves
// the workbook as it was.
void takeColumnsReversed(const OleVariant& Sheet)
{
    try {
        const OleVariant range = Sheet.Get("Range", {Sheet.Get("UsedRange").Get("Address").ToText()});
        const int first = range.Get("Column").ToInt();
        const OleVariant read = range.Get("Value");
        const int cols = read.Type() == OleType::Array ? read.Array().Cols : 1;
        if (qint64(cols) * (read.Type() == OleType::Array ? read.Array().Rows : 1) > 4096)
            return;
        OleArray from(1, cols, 0);
        for (int c = 0; c < cols; ++c)
            from.At(0, c) = c == 0 ? 0 : first + cols - 1 - c;
        range.Call("TakeColumns", {OleVariant(std::move(from))});
    } catch (const EOleError&) {
    }
}

} // namespace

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
                const OleVariant range = sheet.Get("Range", {address});
                range.Get("Value");
                range.Get("Reader");
            } catch (const EOleError&) {
            }
        }
        if (count > 0)
            takeColumnsReversed(book.Get("Sheets", {1}));
        if (count > 0)
            writeBackReversed(book.Get("Sheets", {1}));
        if (count > 0) {
            OleArray values(2, 3, 0);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    values.At(r, c) = r == 1 && c == 1 ? QString()
                                      : c == 2     ? QStringLiteral("%1.50").arg(r * 3 + c)
                                      : c == 1     ? QStringLiteral("%1.5e3").arg(r * 3 + c)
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
