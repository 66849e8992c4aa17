// The reader of an adapter's EDS file: the bytes are read as the chooser
// reads the file, and every connection found must carry its place in the
// list as its number. A connection the chooser lists (one that fits the
// table) must make a row that the table's check takes, and one it leaves
// out a row that the check refuses.

#include "fuzz/FuzzSupport.h"

#include "app/tables/fieldbus/ethernetip/EdsConnections.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_AccessChecks.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/TextEncoding.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TStringList lines;
    lines.SetText(platform::DecodeText(fuzz::Bytes(data, size)));
    QStringList texts;
    for (int i = 0; i < lines.Count(); ++i)
        texts << lines[i];
    const QList<TConnData> found = Read_EDS_Connections(texts);
    for (int i = 0; i < found.size(); ++i) {
        const TConnData& c = found[i];
        if (c.ConnIndex != i + 1)
            std::abort();
        const auto number = [](quint32 value) { return QString::number(value); };
        const QStringList row{"1", "Y", "192.168.1.10", "0", "10", "0", "10", "100",
                              number(c.InstanceTO), number(c.ConnPointTO), number(c.InstanceOT),
                              number(c.ConnPointOT), number(c.DimHeaderTO), number(c.DimHeaderOT)};
        if (bool(EtherNetIP_Row_Fault(row)) == Connection_Fits_Table(c))
            std::abort();
    }
    return 0;
}
