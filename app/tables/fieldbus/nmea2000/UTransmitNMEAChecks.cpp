/*
 * Checks each frame to be sent: priority, PGN, SA, byte count, running total, and the period when
 * the frame is sent on a timer. The first fault ends the check of the row.
 */
#include "app/tables/fieldbus/nmea2000/UTransmitNMEAChecks.h"

#include "app/tables/common/TableEditorFrame.h"

TFrameTableFault TransmitNMEA_Fault(const QList<QStringList>& rows, int numByteOut)
{
    enum { Priority = 1, PGN, SA, FP, NByte, OnRequest, OnDataChange, OnTimer, SendTimer };
    constexpr int Total_Text = 4740;

    return First_Frame_Fault(rows, Total_Text, [numByteOut](const QStringList& cells, qint64& total) -> TFieldFault {
        if (Field_Outside(cells, Priority, 0, 7))
            return {4736};
        if (Field_Outside(cells, PGN, 0, 0x1FFFF))
            return {4737};
        if (Field_Outside(cells, SA, 0, 239))
            return {4738};
        if (Field_Outside(cells, NByte, 0, numByteOut))
            return {4739, QString::number(numByteOut)};
        // The row's bytes join the total before it is tested. Two frames of 300 bytes each pass
        // the row limit of 512, but together they make 600.
        total += Typed_Hex_Int(cells.value(NByte));
        if (const TFieldFault over = Frame_Total_Fault(total, numByteOut, Total_Text))
            return over;
        // The period matters only with On_Timer set; then 0 is refused.
        if (Frame_Box_Set(cells, OnTimer) && Field_Outside(cells, SendTimer, 1, 65535))
            return {4741};
        return {};
    });
}
