// Numbers typed into a workbook cell in the forms a spreadsheet reads as
// numbers (percentages, amounts of money, fractions, parentheses, a plus):
// the first two bytes choose the locale among every locale the toolkit
// knows, the rest is the text. Whatever the reader takes as a number is finite,
// carries a format that shows numbers (never dates, durations or texts),
// is what a cell stores for the text, and written into a workbook and read
// back is the same number; the number's own text, where it has no more
// digits than a sheet keeps, reads back as the same number.

#include "fuzz/FuzzSupport.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/TypedNumber.h"
#include "platform/office/workbook/records/SheetValues.h"

#include <QtCore/QLocale>

#include <cmath>
#include <cstdlib>
#include <optional>

using namespace platform::office;

namespace {

// The number read back from a new workbook whose cell A1 was written Text.
double writtenAndReadBack(const QString& Text)
{
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/typed.xlsx");
    const OleVariant excel = CreateOleObject(QStringLiteral("excel.application"));
    const OleVariant book = excel.Get("WorkBooks").Call("Add");
    book.Get("Sheets", {1}).Get("Range", {QStringLiteral("A1")}).Put("Value", OleVariant(Text));
    book.Call("SaveAs", {path});
    const OleVariant read = excel.Get("WorkBooks").Call("Open", {path}).Get("Sheets", {1}).Get("Range", {QStringLiteral("A1")}).Get("Value");
    excel.Call("Quit");
    if (read.Type() != OleType::Number)
        std::abort();
    return read.ToNumber();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size < 2)
        return 0;
    static const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(locales[(data[0] << 8 | data[1]) % locales.size()]));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const std::optional<OleVariant> read = ReadTypedNumber(text);
    if (!read)
        return 0;
    const double value = read->ToNumber();
    if (read->Type() != OleType::Number || !std::isfinite(value))
        std::abort();
    if (!read->NumberFormat().isEmpty() && FormatOfCode(read->NumberFormat()) != CellFormat::General)
        std::abort();
    const OleVariant stored = StoredInput(OleVariant(text), {}, false);
    if (stored.Type() != OleType::Number || stored.ToNumber() != value || stored.NumberFormat() != read->NumberFormat())
        std::abort();
    if (writtenAndReadBack(text) != value)
        std::abort();
    const QString own = OleVariant(value).ToText();
    if (SignificantDigits(own) <= 15) {
        const std::optional<OleVariant> again = ReadTypedNumber(own);
        if (!again || again->ToNumber() != value)
            std::abort();
    }
    return 0;
}
