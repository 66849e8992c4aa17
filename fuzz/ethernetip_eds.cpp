// The reader of an adapter's EDS file: the bytes are read as the chooser
// reads the file, and every connection found must carry its place in the
// list as its number.

#include "fuzz/FuzzSupport.h"

#include "app/tables/fieldbus/ethernetip/EdsConnections.h"
#include "platform/core/StringList.h"
#include "platform/core/TextEncoding.h"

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
        if (found[i].ConnIndex != i + 1)
            std::abort();
    }
    return 0;
}
