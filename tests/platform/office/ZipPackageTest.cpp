#include "platform/office/OleAutomation.h"
#include "platform/office/package/ZipPackage.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

using namespace platform::office;

namespace {

// A package of one deflated part whose compressed bytes are partly overwritten.
QString DamagedPackage()
{
    const QString path = testsupport::TestFolder() + "/damaged.zip";
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += QByteArray::number(i * 7919) + ' ';
    WriteZip(path, {{QStringLiteral("word/document.xml"), text}});
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    const int data = 30 + qFromLittleEndian<quint16>(zip.constData() + 26) + qFromLittleEndian<quint16>(zip.constData() + 28);
    for (int i = data + 40; i < data + 72; ++i)
        zip[i] = char(~zip[i]);
    file.seek(0);
    file.write(zip);
    return path;
}

} // namespace

// A part that inflates short or wrong fails as damaged, each time it is read;
// under the sanitizer build a part left open at the failure shows as a leak.
TEST(ZipPackage, ADamagedPartFailsEveryTimeAndIsClosed)
{
    ZipReader reader(DamagedPackage());
    for (int i = 0; i < 2; ++i) {
        try {
            reader.Read(QStringLiteral("word/document.xml"));
            ADD_FAILURE() << "a damaged part was read";
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("part word/document.xml is damaged"))) << e.Message().toStdString();
        }
    }
}
