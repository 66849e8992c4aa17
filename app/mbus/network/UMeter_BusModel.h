#pragma once

// The M-Bus network of a configuration: one TNodo per meter, each owning the
// TVariabile records that say which data record of the meter's answer is
// taken, how it is converted and where it is published. The fixed value
// lists index what the file stores; they are the same in every language.

#include "platform/core/runtime/TObject.h"
#include "app/shell/FileElement.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TVariabile : public TObject {
public:
    TFile_Element Read_From;
    bool Enable = false;
    QString Description;
    qint32 Type_Of_Data = 0;
    qint32 Function_Field = 0;
    qint32 Dimension = 0;
    qint32 Unita = 0;
    qint32 PositionData = 0;
    quint32 Storage_Number = 0;
    qint32 Tariff = 0;
    quint8 VIFE = 0; // 255 counts as 0, "Not Selected"
    bool BCDtoINT = false;
    qint32 Length = 0;
    QString VIF_ASCII;
    bool Conv_Float = false;
    bool Force_Int32 = false;
    bool TP_Mod_Regs = false;
    qint32 TP_Mod_Year = 0;
    quint16 Position = 0;
    quint8 Post_Operation = 0;
};

using TVariabile_List = std::vector<std::unique_ptr<TVariabile>>;

class TNodo : public TObject {
public:
    TFile_Element Read_From;
    quint8 Enable = 0;
    QString Description;
    qint32 Node_Pri = 0;
    qint32 Node_Sec = 0;
    quint8 Send_SNK = 0;
    quint8 Reset_App = 0;
    TVariabile_List Var_List;
    quint8 Enable_NS = 0;
    qint32 Node_State = 0;
    quint8 Enable_IN = 0;
    qint32 Ident_Num = 0;
    quint8 BCDtoINT_IN = 0;
    qint32 Swap_Ident = 0;
    quint8 Node_ID_Type = 0; // 0 addressed by Node_Pri, 1 by Node_Sec
    quint8 Var_List_Type = 0;
    quint8 Cut_After = 0;
    quint8 Enable_MS = 0;
    qint32 Manufacturer_Spec = 0;
    quint8 MSD_Length = 0;
    quint8 MSD_Offset = 0;
    quint8 MBus_Type = 0; // 0 wireless, 1 on wires
    QString wMBus_ManID;
    QString wMBus_Add;
    QString wMBus_Ver;
    QString wMBus_DevType;
    quint8 wMBus_En_Key = 0;
    std::array<QString, 16> wMBus_Key;
    quint8 Enable_RSSI = 0;
    qint32 RSSI = 0;
    quint8 Enable_AN = 0;
    qint32 Access_Number = 0;
};

using TNodo_List = std::vector<std::unique_ptr<TNodo>>;

// The type of data whose variable takes six time-point registers on a node
// that lists its variables by type.
inline constexpr qint32 Type_Of_Data_Time_Point = 20;

// A variable's six time-point registers are its own when its box is ticked
// and the node lists its variables by position or the variable is a "Time
// Point". A box ticked anywhere else reserves nothing.
bool Time_Point_Block_On(const TNodo& node, const TVariabile& variable);
// Unticks every box that reserves nothing on the node as it now lists its
// variables, so that a block never turns on unseen: a file of an earlier
// version, a paste or a change of the node's list type leaves no ticked box
// that another list type would wake.
void Untick_Dead_Time_Point_Blocks(TNodo& node);

// Tree captions: "ID 7 - Pump" for a node on wires (the identifier its
// Node_ID_Type names), "wM-Bus Node - Address 12345678 - Meter" for a
// wireless one, "VAR - Flow" for a variable.
QString Nodo_Caption(const TNodo& node);
QString Variabile_Caption(const TVariabile& variable);

// The fixed item lists; the file and the records store the index.
const QStringList& Swap_List();
const QStringList& Var_List_Types();
const QStringList& Function_Field_List();
const QStringList& Dimension_List();
const QStringList& Unit_List();
const QStringList& Post_Operation_List();
const QStringList& Type_Of_Data_List(); // 26 entries
const QStringList& VIFE_List();         // 152 entries, 0 "Not Selected"
