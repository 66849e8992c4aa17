#pragma once

// Shared by the files of the OPC UA client window: the columns of its grids.

namespace opcua {

// Columns of both variable grids; 7 to 9 are Var/Array, Start and Length in
// the read grid and On Change, On CMD and On Timer in the write grid.
enum VarColumn {
    V_Number, V_Enable, V_DisplayName, V_NodeType, V_NodeID, V_VarType, V_NameSpace, V_VarArray, V_Start, V_Len,
    V_Time, V_Position, V_StartBit, V_Swap, V_Swap_Word, V_Swap_All, V_Mnemonic, V_Columns
};
constexpr int V_OnChange = V_VarArray;
constexpr int V_OnCMD = V_Start;
constexpr int V_OnTimer = V_Len;

// Data rows of a variable grid.
constexpr int Var_Rows = 1024;

enum ServerColumn {
    S_Number, S_Enable, S_Address, S_Auth, S_User, S_Password, S_Certificate, S_PrivateKey, S_SecType, S_SecPolicy,
    S_Mnemonic, S_Columns
};

} // namespace opcua
