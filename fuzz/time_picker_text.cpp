// The typed text of the time drop-down: the first byte chooses whether
// seconds are shown and the locale's time separator, the rest is the edit's
// shown text. The parse must answer within range or refuse, and the text
// change of a real drop-down must neither throw nor leave a value out of range.

#include "fuzz/FuzzSupport.h"

#include "grid/dropdown/watch/ExTimePickerDropDown.h"
#include "grid/dropdown/watch/ExWatch.h"
#include "platform/core/locale/FormatSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::EnsureApplication();
    static const QChar separators[] = {u':', u'.', u'-', u' '};
    const bool seconds = data[0] & 1;
    TFormatSettings settings = FormatSettings();
    settings.TimeSeparator = separators[(data[0] >> 1) % 4];
    const platform::ScopedFormatSettings scoped(settings);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const TTypedTime t = ParseTypedTime(text, settings.TimeSeparator, seconds);
    if (t.result == TTypedTime::Valid &&
        (t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 || t.Second < 0 || t.Second > 59))
        std::abort();
    if (t.result == TTypedTime::Valid && !seconds && t.Second != 0)
        std::abort();

    static TExTimePickerDropDown* dropDown = nullptr;
    if (!dropDown)
        dropDown = new TExTimePickerDropDown();
    dropDown->SetShowSeconds(seconds);
    dropDown->SetEditorEnabled(true);
    try {
        dropDown->SetTextUnformatted(text);
        dropDown->SetText(text);
    } catch (...) {
        std::abort();  // a typed text never throws out of the edit
    }
    int h, m, s, ms;
    watchtime::DecodeTime(dropDown->Time(), h, m, s, ms);
    if (h > 23 || m > 59 || s > 59)
        std::abort();
    return 0;
}
