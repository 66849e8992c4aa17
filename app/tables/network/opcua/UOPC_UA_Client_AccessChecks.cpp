/*
 * Checks the enabled variables of the model and places variables in the data array, without
 * touching a grid. For the checks, control runs from the server list through ListFault, which is
 * handed ReadFault or WriteFault as a function, down to PlaceFault; a text index travels back up
 * and becomes a message only in ListFault. For the placement, Start_Position finds where a server
 * may begin and Number_Positions counts on from the positions it is given, both measuring
 * variables with GetLenVarType.
 */
#include "app/tables/network/opcua/UOPC_UA_Client_AccessChecks.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/Format.h"

namespace {

constexpr int Last_Position = 1499;

// A check: its text index, 0 when the variable passes.
using Check = int;

bool Empty(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool IsText(const TOPC_UA_Variable& v)
{
    const QString type = v.VarType().trimmed().toUpper();
    return type == QLatin1String("STRING") || type == QLatin1String("BYTESTRING");
}

// Each of the two fields takes a pair of neighbouring texts, the first for empty and the second
// for out of range. With 5499 and 5533 from ReadFault, an empty Position gives 5499, "1500" gives
// 5500 and a StartBit of "8" gives 5534.
Check PlaceFault(const TOPC_UA_Variable& v, int firstText, int bitText)
{
    if (Empty(v.Position))
        return firstText;
    if (Outside(Typed_Int(v.Position), 0, Last_Position))
        return firstText + 1;
    if (Empty(v.StartBit))
        return bitText;
    return Outside(Typed_Int(v.StartBit), 0, 7) ? bitText + 1 : 0;
}

Check ReadFault(const TOPC_UA_Variable& v)
{
    if (Empty(v.VarArray))
        return 5519;
    if (v.VarArray.trimmed().toUpper() == QLatin1String("ARRAY")) {
        if (IsText(v))
            return 5522;
        if (Typed_Int(v.Start) < 0)
            return 5523;
        if (Typed_Int(v.Len) < 0)
            return 5524;
    } else if (IsText(v)) {
        if (Typed_Int(v.Start) < 0)
            return 5520;
        if (Typed_Int(v.Len) < 0)
            return 5521;
    }
    if (Empty(v.Time))
        return 5497;
    if (Typed_Int(v.Time) < 1)
        return 5498;
    return PlaceFault(v, 5499, 5533);
}

Check WriteFault(const TOPC_UA_Variable& v)
{
    // Time is checked only with OnTimer ticked; otherwise even an empty one passes.
    if (Check_Box_Ticked(v.OnTimer)) {
        if (Empty(v.Time))
            return 5501;
        if (Typed_Int(v.Time) < 1)
            return 5502;
    }
    return PlaceFault(v, 5503, 5535);
}

// A language file may give a text other directives than the built-in one;
// it is then shown as it stands rather than not at all.
QString Message(int text, int server, int variable)
{
    try {
        return Format(Lang_Texts[text], {server, variable, Last_Position});
    } catch (const Exception&) {
        return Lang_Texts[text];
    }
}

QString ListFault(const OPC_UA_Variables& list, int server, Check (*fault)(const TOPC_UA_Variable&))
{
    for (int i = 0; i < int(list.size()); ++i) {
        // A skipped variable still counts, so the number in the message is the place in the whole
        // list: with the first one disabled, a fault in the second reports 2.
        if (!list[i]->Enable)
            continue;
        if (const Check text = fault(*list[i]))
            return Message(text, server, i + 1);
    }
    return QString();
}

// Past the last byte of a list: the greatest Position plus its bytes.
int End(const OPC_UA_Variables& list)
{
    int end = 0;
    for (const auto& v : list)
        end = qMax(end, Typed_Int(v->Position, 0) + GetLenVarType(v->VarType()));
    return end;
}

} // namespace

int GetLenVarType(const QString& type)
{
    static const struct {
        const char* names[4];
        int bytes;
    } table[] = {
        {{"BOOLEAN", "INT8", "UINT8"}, 1},
        {{"INT16", "UINT16"}, 2},
        {{"INT32", "UINT32", "FLOAT"}, 4},
        {{"INT64", "UINT64", "DOUBLE", "DATETIME"}, 8},
        {{"GUID"}, 16},
        {{"STRING", "BYTESTRING"}, 20},
    };
    const QString upper = type.toUpper();
    for (const auto& row : table) {
        for (const char* name : row.names) {
            // Rows with fewer than four names leave null slots, which must not reach the
            // comparison.
            if (name && upper == QLatin1String(name))
                return row.bytes;
        }
    }
    return 0;
}

void Start_Position(const OPC_UA_Servers& servers, int index, int& read, int& write)
{
    read = 0;
    write = 0;
    // Positions are absolute, so the servers above are compared and not added up: lists ending at
    // 18 and 12 give 18.
    for (int s = 0; s < index && s < int(servers.size()); ++s) {
        read = qMax(read, End(servers[s]->Var_List_R));
        write = qMax(write, End(servers[s]->Var_List_W));
    }
}

void Number_Positions(TOPC_UA_Server& server, int read, int write)
{
    for (auto* list : {&server.Var_List_R, &server.Var_List_W}) {
        // The two lists count separately. INT16, DOUBLE and BOOLEAN from 0 get positions 0, 2 and
        // 10.
        int& position = list == &server.Var_List_R ? read : write;
        for (auto& v : *list) {
            v->Position = QString::number(position);
            position += GetLenVarType(v->VarType());
        }
    }
}

QString OPC_UA_Client_Fault(const OPC_UA_Servers& servers)
{
    for (int s = 0; s < int(servers.size()); ++s) {
        QString fault = ListFault(servers[s]->Var_List_R, s + 1, ReadFault);
        if (fault.isEmpty())
            fault = ListFault(servers[s]->Var_List_W, s + 1, WriteFault);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}
