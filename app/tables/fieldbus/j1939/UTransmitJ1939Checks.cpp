/*
 * Judges a transmit row cell by cell and adds its byte count to the running total before testing
 * that total. The count meets two limits with different results: one row of 600 bytes against 512
 * is a fault of that row, while 64 rows of 8 fill the area exactly and a 65th brings 520, a fault
 * that names no row.
 */
#include "app/tables/fieldbus/j1939/UTransmitJ1939Checks.h"

#include "app/tables/common/TableEditorFrame.h"

TFrameTableFault TransmitJ1939_Fault(const QList<QStringList>& rows, int numByteOut)
{
    enum { Priority = 1, DP, PGN, SA, NByte, OnRequest, OnDataChange, OnTimer, SendTimer };
    constexpr int Total_Text = 4441;

    return First_Frame_Fault(rows, Total_Text, [numByteOut](const QStringList& cells, qint64& total) -> TFieldFault {
        if (Field_Outside(cells, Priority, 0, 7))
            return {4436};
        if (!Frame_Data_Page_Valid(cells.value(DP)))
            return {4437};
        if (Field_Outside(cells, PGN, 0, 0x1FFFF))
            return {4438};
        if (Field_Outside(cells, SA, 0, 255))
            return {4439};
        if (Field_Outside(cells, NByte, 1, numByteOut))
            return {4440, QString::number(numByteOut)};
        // Added only after the range check, so the total never shrinks.
        total += Typed_Hex_Int(cells.value(NByte));
        if (const TFieldFault over = Frame_Total_Fault(total, numByteOut, Total_Text))
            return over;
        if (Frame_Box_Set(cells, OnTimer) && Field_Outside(cells, SendTimer, 1, 65535))
            return {4442};
        return {};
    });
}
