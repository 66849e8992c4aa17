#pragma once

// The rules the OPC UA client editor applies to its model: the checks of OK
// over every server's enabled variables, and the byte placement of Auto Pos.
// Number texts are read by the table rules' one reader (Typed_Int).

#include "app/tables/network/opcua/UOPC_UA_Client_AccessModel.h"

#include <QString>

// The bytes a variable of this data type takes in the data array (compared
// upper-cased); 0 for an unknown type.
int GetLenVarType(const QString& type);

// The first free read and write positions for the server at `index`: past
// the greatest Position plus its type's bytes of every server above it, 0
// for the first server.
void Start_Position(const OPC_UA_Servers& servers, int index, int& read, int& write);
// Numbers the server's variables of each list in list order from the given
// positions, enabled or not.
void Number_Positions(TOPC_UA_Server& server, int read, int write);

// The message of the first variable that fails, in server order, the read
// variables of a server before its write variables; empty when all pass.
QString OPC_UA_Client_Fault(const OPC_UA_Servers& servers);
