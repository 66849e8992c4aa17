// INI files as TMemIniFile reads them: values written back as they were read
// change no byte, and what it writes back reads the same.

#include "fuzz/FuzzSupport.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/text/TextEncoding.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("settings.ini"), fuzz::Bytes(data, size));
    const QByteArray bytes = fuzz::Bytes(data, size);
    TMemIniFile ini(path);
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            (void)ini.ReadInteger(section, key, 0);
            ini.WriteString(section, key, ini.ReadString(section, key, QString()));
        }
    // values written as they were read change no byte of a file whose text
    // its own form gives back
    const platform::TextForm form = platform::FormOfBytes(bytes);
    QByteArray kept;
    if (platform::EncodeInForm(platform::DecodeInForm(bytes, form), form, true, kept) && kept == bytes) {
        try {
            ini.UpdateFile();
        } catch (const Exception&) {
            return 0;
        }
        QFile written(path);
        if (!written.open(QIODevice::ReadOnly) || written.readAll() != bytes)
            std::abort();
    }
    ini.WriteInteger(QStringLiteral("Grid"), QStringLiteral("Col0"), 64);
    const QString text = ini.Text();
    try {
        ini.UpdateFile();
    } catch (const Exception&) {
        return 0;
    }
    TMemIniFile again(path);
    // Unpaired surrogates cannot be written in any encoding; the rest must come back.
    if (text == QString::fromUtf8(text.toUtf8()) && again.Text() != text)
        std::abort();
    return 0;
}
