// The rules of the J1939 and NMEA 2000 frame tables over whole tables: the
// fault and the grid row it names, the data totals that grow row by row and
// name no row, and the bytes a single frame, a fast packet or a transport
// protocol frame may capture.

#include "app/tables/fieldbus/j1939/UReceiveJ1939Checks.h"
#include "app/tables/fieldbus/j1939/UTransmitJ1939Checks.h"
#include "app/tables/fieldbus/nmea2000/UReceiveNMEAChecks.h"
#include "app/tables/fieldbus/nmea2000/UTransmitNMEAChecks.h"

#include <gtest/gtest.h>

namespace {

using FrameRows = QList<QStringList>;
using Cells = QList<std::pair<int, QString>>;

// Rows from column 0 that pass.
const QStringList J1939_Receive{"1", "0", "0xFEF1", "0", "N", "", "", "N", "N", "1000", "r"};
// The count of 8 is needed for this row to pass, since a J1939 transmit row with 0 bytes is
// refused. Its period may stay blank because the timer box is "N".
const QStringList J1939_Transmit{"1", "3", "0", "0xFEF1", "0", "8", "N", "N", "N", "", "t"};
// Start and count are both blank, which stands for a whole single frame and adds 8 bytes to the
// data total.
const QStringList NMEA_Receive{"1", "0x1F801", "0", "N", "N", "", "", "N", "r"};
// Unlike the J1939 transmit row, this one passes with a byte count of 0, so the total case below
// fills in its own counts.
const QStringList NMEA_Transmit{"1", "3", "0x1F801", "0", "N", "0", "N", "N", "N", "", "t"};

// Takes the row by value, so the shared constants stay as they are and a case states just the
// cells it changes. A column must lie inside the row, since QList's index operator does not grow
// the list.
QStringList With(QStringList row, const Cells& cells)
{
    for (const auto& [column, text] : cells)
        row[column] = text;
    return row;
}

// The copies all keep "1" in column 0. The checks number a row by its place in the list, not by
// that cell: "only the start" passes two rows that both hold "1" and expects a fault in row 2.
FrameRows Repeat(const QStringList& row, int count)
{
    return FrameRows(count, row);
}

struct FrameCase {
    const char* name;
    FrameRows rows;
    // A case that must pass gives {} here.
    TFrameTableFault expected;
};

// dataBytes is the size of the table's data area, the figure a total fault carries as its tail.
// EXPECT_EQ lets the remaining cases run after a failure, and the trace adds the case's name to
// the report.
void RunFrameCases(const QList<FrameCase>& cases, TFrameTableFault (*check)(const FrameRows&, int), int dataBytes)
{
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.rows, dataBytes), c.expected);
    }
}

// Row 0 is for a fault of the whole table. The tail is the limit the message prints, such as
// "1440"; left out, it is a null QString, which Qt compares equal to an empty one.
TFrameTableFault Fault(int row, int text, const QString& tail = {})
{
    return {row, {text, tail}};
}

// Counting starts at 1 because column 0 holds the row number. The four enums are unscoped and
// share one namespace, so their leading letter keeps equal column names of different tables apart.
enum { RDP = 1, RPGN, RSA, RTP, RStart, RN, RDelete, ROnRequest, RTime };

TEST(FrameTableChecks, J1939Receive)
{
    const QStringList ok = J1939_Receive;
    // A blank single frame counts 8 bytes, so 180 rows fill 1440 exactly and 181 give 1448. After
    // 179 rows the sum is 1432, and filled frames of 7 and 1 bytes bring it to 1440. A transport
    // frame adds its count: 1433 + 8 = 1441 is over. Start plus count may reach 8 in a single
    // frame (1 + 7 passes, 3 + 6 does not), and 1000 + 786 = 1786 lies past the end of a transport
    // frame.
    RunFrameCases(
        {
            {"single frame from 0", {With(ok, {{RStart, "0"}, {RN, "3"}})}, Fault(1, 4342)},
            {"single frame past 8", {With(ok, {{RStart, "3"}, {RN, "6"}})}, Fault(1, 4344)},
            {"single frame to 8", {With(ok, {{RStart, "1"}, {RN, "7"}})}, {}},
            {"single frame count 9", {With(ok, {{RStart, "1"}, {RN, "9"}})}, Fault(1, 4343)},
            {"only the start", {ok, With(ok, {{RStart, "1"}, {RN, " "}})}, Fault(2, 4341)},
            {"both blank", {With(ok, {{RStart, " "}, {RN, " "}})}, {}},
            {"transport start", {With(ok, {{RTP, "Y"}, {RStart, "1786"}, {RN, "0"}})}, Fault(1, 4339)},
            {"transport end", {With(ok, {{RTP, "Y"}, {RStart, "1000"}, {RN, "786"}})}, Fault(1, 4340)},
            {"transport to the limit", {With(ok, {{RTP, "Y"}, {RStart, "1000"}, {RN, "440"}})}, {}},
            {"transport count no number", {With(ok, {{RTP, "Y"}, {RStart, "0"}, {RN, "x"}})}, Fault(1, 4340)},
            // a box is set by the rule of every table's boxes: "y" is a transport, "n" a single frame
            {"box in lower case", {With(ok, {{RTP, " y"}, {RStart, "0"}, {RN, "100"}})}, {}},
            {"box unticked in lower case", {With(ok, {{RTP, "n"}, {RStart, "0"}, {RN, "100"}})}, Fault(1, 4342)},
            {"empty data page", {With(ok, {{RDP, ""}})}, Fault(1, 4336)},
            {"data page 5", {With(ok, {{RDP, "5"}})}, Fault(1, 4336)},
            {"data page with blanks", {With(ok, {{RDP, " 1 "}})}, {}},
            {"PGN 0xFFFF", {With(ok, {{RPGN, "0xFFFF"}})}, {}},
            {"PGN 65536", {With(ok, {{RPGN, "65536"}})}, Fault(1, 4337)},
            {"source address 240", {With(ok, {{RSA, "240"}})}, Fault(1, 4338)},
            {"request period 1", {With(ok, {{ROnRequest, "Y"}, {RTime, "1"}})}, Fault(1, 4346)},
            {"request period 2", {With(ok, {{ROnRequest, "Y"}, {RTime, "2"}})}, {}},
            {"request period beyond", {With(ok, {{ROnRequest, "Y"}, {RTime, "10000001"}})}, Fault(1, 4346)},
            {"no request, no period", {With(ok, {{ROnRequest, "N"}, {RTime, ""}})}, {}},
            {"180 whole frames", Repeat(ok, 180), {}},
            {"181 whole frames", Repeat(ok, 181), Fault(0, 4345, "1440")},
            // the total fault comes before the row's own request period
            {"total before period", Repeat(ok, 180) << With(ok, {{ROnRequest, "Y"}, {RTime, "0"}}),
             Fault(0, 4345, "1440")},
            // a single frame with both cells filled counts its N Byte
            {"filled single frame counts its bytes",
             Repeat(ok, 179) << With(ok, {{RStart, "1"}, {RN, "7"}}) << With(ok, {{RStart, "1"}, {RN, "1"}}),
             {}},
            {"filled single frame over the total",
             Repeat(ok, 180) << With(ok, {{RStart, "1"}, {RN, "1"}}), Fault(0, 4345, "1440")},
            {"transport bytes count", {With(ok, {{RTP, "Y"}, {RStart, "0"}, {RN, "1433"}}), ok},
             Fault(0, 4345, "1440")},
        },
        ReceiveJ1939_Fault, 1440);
}

// J1939 has a data page column before the PGN and the NMEA transmit table has none, so the PGN is
// column 3 here and column 2 there.
enum { TPriority = 1, TDP, TPGN, TSA, TNByte, TOnRequest, TOnChange, TOnTimer, TTimer };

TEST(FrameTableChecks, J1939Transmit)
{
    const QStringList ok = J1939_Transmit;
    // In the last case neither 256 nor 257 breaks the limit of a row, but their sum of 513 breaks
    // that of the table, so the fault names row 0.
    RunFrameCases(
        {
            {"no bytes", {With(ok, {{TNByte, "0"}})}, Fault(1, 4440, "512")},
            {"513 bytes", {With(ok, {{TNByte, "513"}})}, Fault(1, 4440, "512")},
            {"priority 8", {ok, With(ok, {{TPriority, "8"}})}, Fault(2, 4436)},
            {"data page 5", {With(ok, {{TDP, "5"}})}, Fault(1, 4437)},
            {"PGN 0x1FFFF", {With(ok, {{TPGN, "0x1FFFF"}})}, {}},
            {"PGN 131072", {With(ok, {{TPGN, "131072"}})}, Fault(1, 4438)},
            {"priority without PGN", {With(ok, {{TPGN, ""}})}, Fault(1, 4438)},
            {"source address 255", {With(ok, {{TSA, "255"}})}, {}},
            {"source address 256", {With(ok, {{TSA, "256"}})}, Fault(1, 4439)},
            {"timer 0", {With(ok, {{TOnTimer, "Y"}, {TTimer, "0"}})}, Fault(1, 4442)},
            {"timer 65535", {With(ok, {{TOnTimer, "Y"}, {TTimer, "65535"}})}, {}},
            {"no timer, no period", {With(ok, {{TOnTimer, "N"}, {TTimer, ""}})}, {}},
            {"512 bytes in all", {With(ok, {{TNByte, "256"}}), With(ok, {{TNByte, "256"}})}, {}},
            {"513 bytes in all", {With(ok, {{TNByte, "256"}}), With(ok, {{TNByte, "257"}})}, Fault(0, 4441, "512")},
        },
        TransmitJ1939_Fault, 512);
}

enum { NPGN = 1, NSA, NTP, NFP, NStart, NN };

TEST(FrameTableChecks, NMEAReceive)
{
    const QStringList ok = NMEA_Receive;
    // A single frame cannot hold 100 bytes, so the transport box is ticked. Five such rows make
    // 500 bytes and pass, six make 600 and do not.
    const QStringList hundred = With(ok, {{NTP, "Y"}, {NStart, "0"}, {NN, "100"}});
    // The kind of frame sets how far start plus count may reach: 8, 223 for a fast packet, 1785
    // for a transport frame. 200 + 30 = 230 fails as a fast packet but passes with the transport
    // box ticked too, so that box takes precedence. The last case sums 200 + 3 * 100 + 2 * 8 =
    // 516, which is over 512 because the fast packet counts its own 200 bytes.
    RunFrameCases(
        {
            {"fast packet past 223", {With(ok, {{NFP, "Y"}, {NStart, "200"}, {NN, "30"}})}, Fault(1, 4637)},
            {"fast packet in a transport frame",
             {With(ok, {{NFP, "Y"}, {NTP, "Y"}, {NStart, "200"}, {NN, "30"}})}, {}},
            {"fast packet start 224", {With(ok, {{NFP, "Y"}, {NStart, "224"}, {NN, "0"}})}, Fault(1, 4636)},
            {"transport start 1786", {With(ok, {{NTP, "Y"}, {NStart, "1786"}, {NN, "0"}})}, Fault(1, 4634)},
            {"transport end", {With(ok, {{NTP, "Y"}, {NStart, "1785"}, {NN, "1"}})}, Fault(1, 4635)},
            {"single frame 8 and 1", {With(ok, {{NStart, "8"}, {NN, "1"}})}, Fault(1, 4641)},
            {"single frame from 0", {With(ok, {{NStart, "0"}, {NN, "1"}})}, Fault(1, 4639)},
            {"single frame count 0", {With(ok, {{NStart, "1"}, {NN, "0"}})}, Fault(1, 4640)},
            {"only the count", {With(ok, {{NN, "1"}})}, Fault(1, 4638)},
            {"PGN 131072", {With(ok, {{NPGN, "131072"}})}, Fault(1, 4632)},
            {"source address 240", {With(ok, {{NSA, "240"}})}, Fault(1, 4633)},
            {"five transport rows of 100", Repeat(hundred, 5), {}},
            {"six transport rows of 100", Repeat(hundred, 6), Fault(0, 4642, "512")},
            {"62 whole frames", Repeat(ok, 62), {}},
            {"65 whole frames", Repeat(ok, 65), Fault(0, 4642, "512")},
            {"fast packet bytes count",
             {With(ok, {{NFP, "Y"}, {NStart, "0"}, {NN, "200"}}), hundred, hundred, hundred, ok, ok},
             Fault(0, 4642, "512")},
        },
        ReceiveNMEA_Fault, 512);
}

enum { MPriority = 1, MPGN, MSA, MFP, MNByte, MOnRequest, MOnChange, MOnTimer, MTimer };

TEST(FrameTableChecks, NMEATransmit)
{
    const QStringList ok = NMEA_Transmit;
    // The blank period of the base row becomes a fault once its timer box is ticked. Two rows of
    // 300 bytes are valid one by one and fail as a sum of 600.
    RunFrameCases(
        {
            {"no bytes", {ok}, {}},
            {"513 bytes", {With(ok, {{MNByte, "513"}})}, Fault(1, 4739, "512")},
            {"byte count no number", {With(ok, {{MNByte, ""}})}, Fault(1, 4739, "512")},
            {"source address 240", {ok, With(ok, {{MSA, "240"}})}, Fault(2, 4738)},
            {"priority 8", {With(ok, {{MPriority, "8"}})}, Fault(1, 4736)},
            {"priority without PGN", {With(ok, {{MPGN, ""}})}, Fault(1, 4737)},
            {"timer without period", {With(ok, {{MOnTimer, "Y"}})}, Fault(1, 4741)},
            {"600 bytes in all", {With(ok, {{MNByte, "300"}}), With(ok, {{MNByte, "300"}})}, Fault(0, 4740, "512")},
        },
        TransmitNMEA_Fault, 512);
}

} // namespace
