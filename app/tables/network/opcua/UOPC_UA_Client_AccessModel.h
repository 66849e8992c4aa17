#pragma once

// The OPC UA client configuration in memory: the servers the gateway reads
// from and writes to, each owning its read and its write variables. A
// variable keeps its node identifier in the field its identifier type
// selects and its data type as a code; NodeType, NodeID and VarType are
// their text forms, both ways. NodeID is read by the current identifier
// type, so NodeType is always written first. Number texts (Time, Position,
// StartBit, ...) are kept as typed; only the editor's OK checks them.

#include "app/shell/FileElement.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TOPC_UA_Variable {
public:
    TFile_Element Read_From;
    bool Enable = false;
    QString DispalyName;
    QString ReadWrite;
    QString OnChange;
    QString OnCMD;
    QString OnTimer;
    QString VarArray;
    QString Start;
    QString Len;
    QString Time;
    QString Position;
    QString StartBit = QStringLiteral("0");
    bool Swap = false;
    bool Swap_Word = false;
    bool Swap_All = false;
    QString Mnemonic;

    uint16_t nameSpaceIndex = 0;
    uint16_t identifierType = 0; // 0 Numeric, 3 String, 4 Guid, 5 ByteString
    uint32_t numeric = 0;
    QString stringname;
    uint32_t guide1 = 0;
    uint16_t guide2 = 0;
    uint16_t guide3 = 0;
    uint8_t guide4[8] = {};
    QString byteString;
    int32_t dataType = 0;

    QString NodeType() const;
    void SetNodeType(const QString& text);
    QString NodeID() const;
    void SetNodeID(const QString& text);
    QString VarType() const;
    void SetVarType(const QString& text);
};

using OPC_UA_Variables = std::vector<std::unique_ptr<TOPC_UA_Variable>>;

class TOPC_UA_Server {
public:
    TFile_Element Read_From;
    bool Enable = false;
    QString ServerAddress;
    QString Authorization;
    QString UserName;
    QString Password;
    QString Certificate;
    QString PrivateKey;
    QString SecurityType;
    QString SecurityPolicy;
    QString Mnemonic;
    OPC_UA_Variables Var_List_R;
    OPC_UA_Variables Var_List_W;
};

using OPC_UA_Servers = std::vector<std::unique_ptr<TOPC_UA_Server>>;

// A namespace index as the file and the grids give it: a whole number kept
// in 16 bits (65537 is 1); 0 when the text is not a number.
uint16_t Name_Space_Index(const QString& text);
