// The reader of "EtherNetIP_Master_Rules.xml": the editor shows the file as at
// every showing, checks every row as OK does and saves; what it saved reads
// back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_Access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    File_EtherNetIP_Master_Rules =
        fuzz::ScratchFolder() + QStringLiteral("/PROJECTS/Plant/EtherNetIP_Master_Rules.xml");
    fuzz::ReplayTableFile<TFEtherNetIP_Master_Access>(data, size, QStringLiteral("EtherNetIP_Master_Rules.xml"),
                                                      EtherNetIP_Master_Rules_File());
    return 0;
}
