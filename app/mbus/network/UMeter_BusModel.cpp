#include "app/mbus/network/UMeter_BusModel.h"

QString Nodo_Caption(const TNodo& node)
{
    if (node.MBus_Type == 0)
        return QStringLiteral("wM-Bus Node - Address ") + node.wMBus_Add + QStringLiteral(" - ") + node.Description;
    const qint32 id = node.Node_ID_Type >= 1 ? node.Node_Sec : node.Node_Pri;
    return QStringLiteral("ID ") + QString::number(id) + QStringLiteral(" - ") + node.Description;
}

QString Variabile_Caption(const TVariabile& variable)
{
    return QStringLiteral("VAR - ") + variable.Description;
}
