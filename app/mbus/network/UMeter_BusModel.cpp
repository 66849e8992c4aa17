/*
 * Builds the tree captions and holds the one test for time-point blocks, which the unticking loop
 * applies to each variable.
 */
#include "app/mbus/network/UMeter_BusModel.h"

QString Nodo_Caption(const TNodo& node)
{
    if (node.MBus_Type == 0)
        return QStringLiteral("wM-Bus Node - Address ") + node.wMBus_Add + QStringLiteral(" - ") + node.Description;
    // Any type from 1 up shows the secondary identifier, matching readIdentifier.
    const qint32 id = node.Node_ID_Type >= 1 ? node.Node_Sec : node.Node_Pri;
    return QStringLiteral("ID ") + QString::number(id) + QStringLiteral(" - ") + node.Description;
}

QString Variabile_Caption(const TVariabile& variable)
{
    return QStringLiteral("VAR - ") + variable.Description;
}

bool Time_Point_Block_On(const TNodo& node, const TVariabile& variable)
{
    return variable.TP_Mod_Regs && (node.Var_List_Type == 1 || variable.Type_Of_Data == Type_Of_Data_Time_Point);
}

void Untick_Dead_Time_Point_Blocks(TNodo& node)
{
    // Boxes are only ever cleared, so a second call changes nothing.
    for (const auto& variable : node.Var_List)
        variable->TP_Mod_Regs = Time_Point_Block_On(node, *variable);
}
