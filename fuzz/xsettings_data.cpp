// The desktop's settings as a settings manager publishes them on the X
// display: any data reads as a layout or as nothing, never past its end; a
// setting found stays found with bytes after the last setting, and the names
// read are exactly the names asked for.

#include "fuzz/FuzzSupport.h"

#include "platform/ui/window/presses/XSettings.h"

#include <QtCore/QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray settings(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<int> ms = platform::XSettingsInteger(settings, "Net/DoubleClickTime");
    platform::XSettingsInteger(settings, QByteArrayView());
    if (ms && platform::XSettingsInteger(settings + QByteArray(5, '\xff'), "Net/DoubleClickTime") != ms)
        std::abort();
    return 0;
}
