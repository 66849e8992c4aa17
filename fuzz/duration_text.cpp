// Durations typed over a workbook cell shown in elapsed hours, minutes or
// seconds: the first bytes choose the locale among every locale the toolkit
// knows and the unit; whatever the reader takes, the writer writes as the
// same text, and the text it writes of the duration reads back to the
// millisecond.

#include "fuzz/FuzzSupport.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QLocale>

#include <cmath>
#include <cstdlib>

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size < 2)
        return 0;
    static const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(locales[data[0] % locales.size()]));
    const QChar unit = QStringLiteral("hms")[data[1] % 3];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    double days = 0;
    if (TextToDuration(text, unit, days) && DurationText(days, unit) != text)
        std::abort();
    if (!std::isfinite(days))
        return 0;
    double again = 0;
    if (!TextToDuration(DurationText(days, unit), unit, again) || std::llround(again * 86400000) != std::llround(days * 86400000))
        std::abort();
    return 0;
}
