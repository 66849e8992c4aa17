/*
 * Checks each received frame's PGN and SA, then the bytes it captures, and last the running total
 * against the input data area. The total is carried by reference from row to row.
 */
#include "app/tables/fieldbus/nmea2000/UReceiveNMEAChecks.h"

TFrameTableFault ReceiveNMEA_Fault(const QList<QStringList>& rows, int numByteIn)
{
    enum { PGN = 1, SA, TP, FP, Start, NByte };
    constexpr int Total_Text = 4642;

    return First_Frame_Fault(rows, Total_Text, [numByteIn](const QStringList& cells, qint64& total) -> TFieldFault {
        if (Field_Outside(cells, PGN, 0, 0x1FFFF))
            return {4632};
        if (Field_Outside(cells, SA, 0, 239))
            return {4633};
        TFieldFault bytes;
        // TP is tested before FP, so a row with both boxes set gets the limit 1785 and not 223.
        // With neither set, the row is checked as a single frame.
        if (Frame_Box_Set(cells, TP))
            bytes = Frame_Span_Fault(cells, Start, 1785, 4634, 4635, total);
        else if (Frame_Box_Set(cells, FP))
            bytes = Frame_Span_Fault(cells, Start, 223, 4636, 4637, total);
        else
            bytes = Frame_Single_Fault(cells, Start, 4638, total);
        if (bytes)
            return bytes;
        return Frame_Total_Fault(total, numByteIn, Total_Text);
    });
}
