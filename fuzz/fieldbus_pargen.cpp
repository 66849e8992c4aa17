// "ParGen.xml" as the description file exports read it: the GSD and the
// GSDML are written from it. A refusal gives its reason and writes nothing;
// a GSDML that was written must be XML our own reader loads.

#include "fuzz/FuzzProject.h"

#include "app/tables/fieldbus/profibus/UProfibus_GSD.h"
#include "app/tables/fieldbus/profinet/UProfinetXML.h"
#include "app/tables/fieldbus/FieldbusDescriptionFiles.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <cstdlib>

namespace {

void WriteGsd()
{
    const QString target = fuzz::ScratchFolder() + QStringLiteral("/fuzz.gsd");
    QFile::remove(target);
    TParGen_Sizes sizes;
    QString error;
    if (!Read_ParGen_Sizes(sizes, error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    GSD_Size_In = sizes.In;
    GSD_Size_Out = sizes.Out;
    if (!Write_GSD_File(target, error) && (error.isEmpty() || QFile::exists(target)))
        std::abort();
}

void WriteGsdml()
{
    const QString target = fuzz::ScratchFolder() + QStringLiteral("/fuzz.xml");
    QFile::remove(target);
    QString error;
    if (!Write_GSDML_File(target, error)) {
        if (error.isEmpty() || QFile::exists(target))
            std::abort();
        return;
    }
    platform::XmlDocument document;
    if (!document.LoadFile(target))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool opened = [] {
        fuzz::OpenScratchProject();
        return true;
    }();
    (void)opened;
    fuzz::PutFile(QStringLiteral("PROJECTS/Plant/ParGen.xml"), fuzz::Bytes(data, size));
    WriteGsd();
    WriteGsdml();
    return 0;
}
