// Number texts: the grid's number judging and extraction, the platform's
// whole-number, decimal and format conversions, and the reading of numbers
// in the user's locale, on the same typed text.

#include "fuzz/FuzzSupport.h"

#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/Format.h"
#include "platform/core/text/SysUtils.h"
#include "tests/support/DashesAndMinuses.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <QtCore/QLocale>

namespace {

// The locales whose separators differ most: "." or "," for decimals, a
// blank, an apostrophe or an Arabic sign between thousands.
const std::vector<TFormatSettings>& localeSettings()
{
    static const std::vector<TFormatSettings> all = [] {
        std::vector<TFormatSettings> v;
        for (const char* name : {"en_US", "de_DE", "de_CH", "sv_SE", "ar_EG", "hi_IN", "fa_IR", "es_ES", "fr_FR"})
            v.push_back(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(name))));
        return v;
    }();
    return all;
}

// A text read as one number is also the number at its start, with only
// blanks after it; what the program writes of its value reads back as the
// same written number.
void checkLocaleReading(const QString& text, const TFormatSettings& settings)
{
    const std::optional<platform::LocaleNumber> whole = platform::ReadLocaleNumber(text, settings);
    const std::optional<platform::LocaleNumber> start = platform::ReadLocaleNumberStart(text, settings);
    if (!whole)
        return;
    if (!start || start->plain != whole->plain || !start->rest.trimmed().isEmpty())
        std::abort();
    double value = 0;
    if (!platform::TryStrToLocaleFloat(text, settings, value))
        return; // beyond the range of numbers
    // a whole number is the same number, written without a decimal sign
    qint64 count = 0;
    if (platform::TryStrToLocaleWhole(text, settings, count) &&
        (whole->decimal || whole->exponent || std::abs(double(count) - value) > std::abs(value) * 1e-15))
        std::abort();
    const platform::ScopedFormatSettings scoped(settings);
    const QString written = FloatToStr(value);
    double again = 0;
    if (!platform::TryStrToLocaleFloat(written, settings, again) || FloatToStr(again) != written)
        std::abort();
}

// A dash or minus the input draws (its first byte), put before the rest of
// the text: a minus makes a number that has no sign of its own its
// negative, by the one reader and by the extraction of a cell's number;
// any other dash makes the text no number, never a positive one.
void checkMarkBefore(const QString& text, char32_t mark, const TFormatSettings& settings)
{
    const std::optional<platform::LocaleNumber> plain = platform::ReadLocaleNumber(text, settings);
    if (!plain || plain->plain.startsWith(u'-') || text.isEmpty() || !text[0].isDigit())
        return;
    const QString marked = testsupport::CharText(mark) + text;
    const std::optional<platform::LocaleNumber> read = platform::ReadLocaleNumber(marked, settings);
    const platform::ScopedFormatSettings scoped(settings);
    const QString extracted = ExtractNumericText(marked);
    if (mark <= 0xFFFF && platform::IsMinusSign(QChar(char16_t(mark)))) {
        if (!read || read->plain != u'-' + plain->plain || !extracted.startsWith(u'-'))
            std::abort();
        // after the number a minus sign stays as "-" does
        if (ExtractNumericText(text + testsupport::CharText(mark)) != ExtractNumericText(text + u'-'))
            std::abort();
    } else if (read || !extracted.isEmpty()) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const TFormatSettings& settings : localeSettings())
        checkLocaleReading(text, settings);
    if (size > 0) {
        const std::vector<char32_t>& marks = testsupport::DashesAndMinuses();
        const char32_t mark = marks[data[0] % marks.size()];
        const QString rest = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        for (const TFormatSettings& settings : localeSettings())
            checkMarkBefore(rest, mark, settings);
    }
    (void)DetectNumberKind(text);
    (void)NormalizeNumberText(text);
    const QString numeric = ExtractNumericText(text);
    double value = 0;
    (void)TryStrToFloat(numeric, value);

    int whole = 0;
    qint64 wide = 0;
    if (TryStrToInt(text, whole) && StrToInt(text) != whole)
        std::abort();
    // The default must differ from the value without arithmetic that can overflow.
    if (TryStrToInt64(text, wide) && StrToInt64Def(text, wide == INT64_MAX ? 0 : wide + 1) != wide)
        std::abort();
    (void)StrToIntDef(text, -1);
    try {
        (void)StrToInt64(text);
    } catch (const EConvertError&) {
    }
    if (TryStrToFloat(text, value) && std::isfinite(value)) {
        double again = 0;
        if (!TryStrToFloat(FloatToStr(value), again))
            std::abort(); // a number's own text reads back as a number
    }
    (void)StrToFloatDef(text, 0.5);
    try {
        (void)Format(text, {42, QStringLiteral("text"), 2.5, -1});
    } catch (const EConvertError&) {
    }
    (void)Trim(text);
    (void)UpperCase(text);
    (void)AnsiUpperCase(text);
    (void)CompareText(text, numeric);
    (void)AnsiCompareText(text, numeric);
    return 0;
}
