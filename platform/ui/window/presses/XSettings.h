#pragma once

// The desktop's settings as its settings manager publishes them on an X
// display (GNOME's and XFCE's do, and KDE's for other toolkits): the owner of
// the selection "_XSETTINGS_S<screen>" holds them in the property
// "_XSETTINGS_SETTINGS" of its window. The toolkit reads its own desktop's
// settings file where it knows one (KDE's), but not these; the program reads
// the double-click interval from them, so that a person's double click is
// judged by the interval he set on his desktop.

#include <QtCore/QByteArrayView>

#include <optional>

namespace platform {

// The integer setting Name in the data of an "_XSETTINGS_SETTINGS" property:
// a byte order, a serial, a count and the settings one after the other, each
// with its type (integer, string, colour), name and value, padded to four
// bytes. Nothing when the data breaks that layout anywhere (the whole
// property is untrusted: a settings manager of any maker wrote it), when no
// setting has that name, or when it is not an integer.
std::optional<int> XSettingsInteger(QByteArrayView Data, QByteArrayView Name);

// The double-click interval the desktop's settings manager publishes
// ("Net/DoubleClickTime", in milliseconds) on the X display the program runs
// on; nothing on other platforms, when no settings manager runs, or when its
// value is no interval a person could click in (not 1 ms to 10 s).
std::optional<int> DesktopDoubleClickTime();

// Makes the toolkit's double-click interval the one the desktop publishes,
// where it publishes one, so that the toolkit's own double clicks and the
// press filter (OpeningClick.h) judge a person's presses by it; elsewhere the
// toolkit's own value stays. Called when the press filter is installed and at
// each press, so that a setting changed while the program runs is followed.
void FollowDesktopDoubleClickTime();

}  // namespace platform
