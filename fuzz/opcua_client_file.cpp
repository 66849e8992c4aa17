// The reader of "OPC_UA_Client.xml": what it reads is checked and placed as
// OK and Auto Pos do, written whole and written back into the document read,
// and must read back as the same servers both ways.

#include "fuzz/FuzzProject.h"

#include "app/tables/network/opcua/UOPC_UA_Client_AccessChecks.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/xml/XmlDocument.h"

#include <cstdlib>

namespace {

QString Text(const OPC_UA_Servers& servers)
{
    platform::XmlDocument doc;
    Build_OPC_UA_Client(doc, servers);
    return doc.SaveString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool opened = (fuzz::OpenScratchProject(), true);
    (void)opened;
    const QString path = fuzz::PutFile(QStringLiteral("PROJECTS/Plant/OPC_UA_Client.xml"), fuzz::Bytes(data, size));
    OPC_UA_Servers servers;
    QString fault;
    platform::FileReadBack file;
    file.Read(path);
    platform::XmlDocument document;
    (void)Read_OPC_UA_Client_File(path, servers, fault, &document);
    (void)OPC_UA_Client_Fault(servers);
    const QString read = Text(servers);
    QString error;
    if (Write_OPC_UA_Client_File(file, document, servers, error)) {
        OPC_UA_Servers kept;
        if (!Read_OPC_UA_Client_File(path, kept, fault) || Text(kept) != read)
            std::abort(); // written back into the file read, the servers read the same
    }
    if (!Write_OPC_UA_Client_File(path, servers, error))
        std::abort();
    OPC_UA_Servers again;
    if (!Read_OPC_UA_Client_File(path, again, fault) || Text(again) != read)
        std::abort(); // what was read must come back as it was written
    for (int s = 0; s < int(servers.size()); ++s) {
        int r = 0, w = 0;
        Start_Position(servers, s, r, w);
        Number_Positions(*servers[size_t(s)], r, w);
    }
    return 0;
}
