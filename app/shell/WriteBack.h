#pragma once

// The question a window that writes its file whole asks at OK, before it
// writes over what another program did to the file since the window read
// it (platform::FileReadBack answers whether it did):
//
// - the file is as read: nothing is asked;
// - another program changed or removed it and it still reads: text 1047
//   naming the file;
// - it did not read when the window was shown, or no longer reads: the
//   window's own question about an unreadable file.
//
// Both questions default to No, which writes nothing: the file stays byte for
// byte and the window stays open. Yes takes the file as it now stands as the
// one read, so that the write that follows replaces it.

#include <QString>

#include <functional>

namespace platform {
class FileReadBack;
}

// The question before a window writes over what it could not read or what
// another program wrote: true only when the user answers Yes (default No).
bool Write_Over_Agreed(const QString& question);

bool Write_Back_Agreed(platform::FileReadBack& file, const std::function<bool(const QString& path)>& readsNow,
                       const QString& unreadableQuestion);
