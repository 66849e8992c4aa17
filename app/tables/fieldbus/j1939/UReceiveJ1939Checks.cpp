/*
 * Judges a receive row cell by cell and stops at the first fault, testing the byte total after
 * each row rather than at the end. With 1440 bytes, 180 rows taking whole frames of 8 fit; row 181
 * brings 1448 and gives the total fault before any later row is read.
 */
#include "app/tables/fieldbus/j1939/UReceiveJ1939Checks.h"

TFrameTableFault ReceiveJ1939_Fault(const QList<QStringList>& rows, int numByteIn)
{
    enum { DP = 1, PGN, SA, TP, Start, NByte, Delete, OnRequest, Time };
    constexpr int Total_Text = 4345;

    return First_Frame_Fault(rows, Total_Text, [numByteIn](const QStringList& cells, qint64& total) -> TFieldFault {
        if (!Frame_Data_Page_Valid(cells.value(DP)))
            return {4336};
        if (Field_Outside(cells, PGN, 0, 0xFFFF))
            return {4337};
        if (Field_Outside(cells, SA, 0, 239))
            return {4338};
        // The single-frame check uses texts 4341 to 4344, just below Total_Text, so its faults
        // keep their row.
        const TFieldFault bytes = Frame_Box_Set(cells, TP) ? Frame_Span_Fault(cells, Start, 1785, 4339, 4340, total)
                                                           : Frame_Single_Fault(cells, Start, 4341, total);
        if (bytes)
            return bytes;
        if (const TFieldFault over = Frame_Total_Fault(total, numByteIn, Total_Text))
            return over;
        if (Frame_Box_Set(cells, OnRequest) && Field_Outside(cells, Time, 2, 10000000))
            return {4346};
        return {};
    });
}
