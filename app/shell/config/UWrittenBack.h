#pragma once

// A user's file that a window reads at showing and writes back at OK, and
// what became of it in between. The stamp is taken when the window reads
// the file (platform::FileStamp: the same file, its size and times to the
// nanosecond) and asked at OK: a file no other program touched is written as
// the window always writes it; one another program wrote since is merged as
// it now stands when it still reads, and replaced only when the user agrees
// when it no longer does; one removed since is written anew.

#include "platform/core/files/FileReplacement.h"

#include <QString>

class TWrittenBack {
public:
    // Before the window reads the file.
    void Read(const QString& path);
    // Whether the file is not the one read: written, replaced or removed since.
    bool Changed() const;
    // Whether a file that does not read may be replaced by what the window
    // holds: the window's question naming the file, answered No by default.
    static bool Replace_Agreed(int question, const QString& path);

private:
    QString path_;
    platform::FileStamp stamp_;
};
