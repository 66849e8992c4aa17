// The lock file an office program keeps beside a file it has open
// (LibreOffice's ".~lock.<name>#", the other office program's owner file
// "~$<name>", the input's first byte says which): whatever it holds, a save
// of the file is refused naming the open file, and the file keeps its
// bytes.

#include "fuzz/FuzzSupport.h"

#include "platform/core/files/Files.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("book.xlsx"), QByteArrayLiteral("old"));
    const bool owner = size > 0 && (data[0] & 1);
    fuzz::PutFile(owner ? QStringLiteral(".~lock.book.xlsx#") : QStringLiteral("~$book.xlsx"), {}, false);
    fuzz::PutFile(owner ? QStringLiteral("~$book.xlsx") : QStringLiteral(".~lock.book.xlsx#"),
                  fuzz::Bytes(data + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0));
    QString error;
    if (platform::WriteFileAtomic(path, QByteArrayLiteral("new"), &error))
        std::abort();
    if (!error.contains(QStringLiteral("the file is open in another program")))
        std::abort();
    QFile kept(path);
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != "old")
        std::abort();
    return 0;
}
