/*
 * Checks the cells of one CAN frame row for both frame tables: first identifier and length, then
 * the data-area position of each byte in use. The callers pass the text numbers, so the rules
 * serve either table.
 */
#include "app/tables/fieldbus/can/CANFrameChecks.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

QString CAN_Standard_Type()
{
    return QStringLiteral("2.0A (11 bits)");
}

TFieldFault CAN_Frame_Fault(const QStringList& cells, int cobid11, int cobid29, int dim)
{
    if (Trim(cells.value(CAN_Type_Column)) == CAN_Standard_Type()) {
        // 2047 is the largest 11-bit number, 0x1FFFFFFF the largest 29-bit one.
        if (Field_Outside(cells, CAN_CobID_Column, 0, 2047))
            return {cobid11};
    } else if (Field_Outside(cells, CAN_CobID_Column, 0, 0x1FFFFFFF)) {
        return {cobid29};
    }
    if (Field_Outside(cells, CAN_Dim_Column, 1, 8))
        return {dim};
    return {};
}

TFieldFault CAN_Bytes_Fault(const QStringList& cells, int firstColumn, int firstText, int maxByte)
{
    // Cells beyond the Dimension are not looked at; an unreadable Dimension gives -1 and no pass
    // at all.
    const int count = Typed_Hex_Int(cells.value(CAN_Dim_Column));
    for (int k = 1; k <= count; ++k) {
        const QString cell = cells.value(firstColumn + k - 1);
        const QString trimmed = Trim(cell);
        if (trimmed.isEmpty() || trimmed == QLatin1String("None"))
            continue;
        if (Outside(Typed_Hex_Int(cell), 0, maxByte - 1))
            return {k == 1 ? firstText : firstText + k, QString::number(maxByte - 1) + Lang_Texts[firstText + 1]};
    }
    return {};
}
