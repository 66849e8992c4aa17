#pragma once

// A desktop's settings manager, as GNOME's and XFCE's run beside a session:
// on the X display named by DISPLAY it owns the selection of screen 0's
// settings ("_XSETTINGS_S0"), holds the settings in the property
// "_XSETTINGS_SETTINGS" of its own window, and tells the root window that
// it manages them. It has a connection of its own, as the desktop's own
// program does; the settings stay published until it is destroyed.

#include <QtCore/QByteArray>

#include <memory>

namespace testsupport {

class XSettingsManager {
public:
    // Publishes `data` (tests/support/XSettingsData.h); nothing when the
    // display refused it or another manager owns the selection.
    static std::unique_ptr<XSettingsManager> Publish(const QByteArray& data);
    ~XSettingsManager();

private:
    XSettingsManager() = default;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace testsupport
