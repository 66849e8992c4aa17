// The records a browse library gives: the input, cut at its zero bytes,
// gives the records' fixed fields (first part) and the texts they point at
// (the parts after it); they are taken into the browse list, shown in the
// browse grid, ticked, taken over into a server's lists, shown in the
// editor's grids, checked and written.

#include "fuzz/FuzzProject.h"

#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"
#include "grid/cells/columns/ExColumnGrid.h"

#include <cstring>

namespace {

// Only the numbers of the records come from the fixed part: the pointers are
// the program's own business, set from the text parts.
opcua_structure Record(const QByteArray& fixed, int index)
{
    opcua_structure r{};
    const int offset = index * 24;
    QByteArray bytes = fixed.mid(offset, 24);
    bytes.resize(24, '\0');
    std::memcpy(&r.nameSpaceIndex, bytes.constData(), 2);
    std::memcpy(&r.identifierType, bytes.constData() + 2, 2);
    std::memcpy(&r.numeric, bytes.constData() + 4, 4);
    std::memcpy(&r.guide1, bytes.constData() + 8, 4);
    std::memcpy(&r.guide2, bytes.constData() + 12, 2);
    std::memcpy(&r.guide3, bytes.constData() + 14, 2);
    std::memcpy(r.guide4, bytes.constData() + 16, 6);
    r.dataType = int8_t(bytes[22]);
    r.accessLevel = uint8_t(bytes[23]);
    r.identifierType %= 6;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool opened = [] {
        fuzz::OpenScratchProject();
        File_OPC_UA_Client = Path_Project + QStringLiteral("/OPC_UA_Client.xml");
        FOPC_UA_Add_Server = platform::CreateForm<TFOPC_UA_Add_Server>();
        FOPC_UA_Client_Access = platform::CreateForm<TFOPC_UA_Client_Access>();
        FOPC_UA_Scan_Server = platform::CreateForm<TFOPC_UA_Scan_Server>();
        return true;
    }();
    (void)opened;
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size), 64);
    TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    scan.List_Var.Clear();
    const int count = qMin(int(parts[0].size() / 24) + 1, 1100);
    std::vector<QByteArray> texts(parts.begin() + 1, parts.end());
    for (int i = 0; i < count; ++i) {
        opcua_structure r = Record(parts[0], i);
        const auto text = [&](int k) -> const char* {
            const size_t at = size_t(3 * i + k);
            return at < texts.size() ? texts[at].constData() : nullptr;
        };
        r.stringname = text(0);
        r.byteString = text(1);
        r.displayName = text(2);
        scan.List_Var.Append(r);
    }
    scan.Show_Variables_List();
    for (int row = 1; row < scan.ACG_OPC_UA_Scan_Var->RowCount(); ++row) {
        if (row % 3 == 0)
            scan.ACG_OPC_UA_Scan_Var->SetAllCells(1, row, QStringLiteral("N"));
    }

    TFOPC_UA_Client_Access& editor = *FOPC_UA_Client_Access;
    editor.OPC_UA_Server_List.clear();
    editor.OPC_UA_Server_List.push_back(std::make_unique<TOPC_UA_Server>());
    editor.Show_OPC_UA_Server_List();
    editor.ACG_OPC_UA_Server->SetRow(1);
    editor.Add_Variables_In_Read();
    editor.Add_Variables_In_Write();
    editor.Show_OPC_UA_Var_List();
    (void)editor.Controllo_Dati();
    QString error;
    (void)Write_OPC_UA_Client_File(File_OPC_UA_Client, editor.OPC_UA_Server_List, error);
    OPC_UA_Servers back;
    (void)Read_OPC_UA_Client_File(File_OPC_UA_Client, back, error);
    return 0;
}
