// The readers of "PDO_CANopen.xml": the EDS export takes the file as it is,
// then the editor shows it as at every showing, checks every row as OK does
// and saves; what it saved reads back as it held.

#include "fuzz/FuzzEdsFile.h"
#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool opened = [] {
        fuzz::OpenScratchProject();
        return true;
    }();
    (void)opened;
    fuzz::PutFile(QStringLiteral("PROJECTS/Plant/PDO_CANopen.xml"), fuzz::Bytes(data, size));
    fuzz::ExportEdsOnce();
    fuzz::ReplayTableFile<TFSet_PDO_Access>(data, size, QStringLiteral("PDO_CANopen.xml"), PDO_CANopen_File());
    return 0;
}
