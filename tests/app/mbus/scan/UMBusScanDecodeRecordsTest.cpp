/*
 * Feeds M-Bus data records, written as hex strings, to the decoder and compares the fields of the
 * resulting records with expected texts and codes. Decode fills a TObjectList with one entry for
 * each record it keeps, and Record fetches an entry by index, so the tests assert the count before
 * they index. Most of the work is done by tables that a loop walks, each case with a list of its
 * own. Values are turned into text during decoding, so a scoped format setting has to be in force
 * before Decode runs wherever the decimal separator matters.
 */
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/FormatSettings.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>

using mbustest::Decode;
using mbustest::Hex;
using mbustest::Record;

namespace {

// One telegram of a single record and what its record must show; empty
// texts and -2 codes are not checked.
struct RecordCase {
    // The record as it is transmitted, low byte first. "04 13 78563412" is DIF 04h, VIF 13h and
    // the data 12345678h = 305419896, which the VIF scales by 10^-3 to 305419.896 m3.
    const char* block;
    // Compared with DataFieldStr, which follows the DIF and, for DIF 0Dh, also the length byte
    // before the data: C3h stands for 3 bytes of positive BCD and so for 6 digits, D2h for 2 bytes
    // of negative BCD, E4h for 4 binary bytes and 05h for 5 characters.
    const char* dataField;
    // Compared with Desc_Type_Data. The VIF gives the first part, and texts of the VIFEs follow
    // after " - ". Some texts hold a degree sign, so the comparison reads the literal as UTF-8.
    const char* description;
    // Scaled value rounded to 15 significant digits. A whole part of up to 15 digits is written
    // out and a longer one takes the exponent form: negative BCD of 18 digits under VIF 13h gives
    // -987654321098765, while 16 positive digits under VIF 03h give 9.87654321098765E15.
    const char* valueDot;
    // Same number under a comma separator. Dates, times, texts and whole numbers repeat the text
    // of the field above, as the separator has no part in them.
    const char* valueComma;
    // Expected type_data. The codes in the table are zero or greater, up to 65535 for the
    // manufacturer-specific VIF, which leaves -2 free to mean unchecked; 0 could not serve, since
    // it is the code of the energy records.
    int kind = -2;
    // Expected Type_Data_Vife. It is 0 for a record whose VIF has no extension, so 0 is a real
    // expectation here and differs from leaving the field out.
    int vifeKind = -2;
};

// Rows cover the fixed sizes first, then VIF extensions, then the variable lengths. Two worked
// rows: "0A 5A 34F2" is BCD whose top nibble F is the minus sign, so -234 times 0.1 gives -23.4.
// "02 6C B92C" is 2CB9h: day 19h = 25, month Ch = 12, and year bits 5 and 2 shifted left by 3 make
// 21.
const RecordCase Records[] = {
    {"04 13 78563412", "32 Bit Integer", "Volume m3", "305419.896", "305419,896", 2, 0},
    {"0C 06 78563412", "8 Digit BCD", "Energy Wh", "12345678000", "12345678000", 0, 0},
    {"0A 5A 34F2", "4 Digit BCD", "Flow Temperature °C", "-23.4", "-23,4", 12, 0},
    {"05 5B 0000AC41", "32 Bit Real", "Flow Temperature °C", "21.5", "21,5", 12, 0},
    {"01 3B 85", "8 Bit Integer", "Volume Flow m3/h", "-0.123", "-0,123", 8, 0},
    {"07 03 FFFFFFFFFFFFFFFF", "64 Bit Integer", "Energy Wh", "-1", "-1", 0, 0},
    {"02 6C B92C", "16 Bit Integer", "Time Point Date (Type G)", "25/12/21", "25/12/21", 20, 0},
    {"04 6D 050EB92C", "32 Bit Integer", "Time Point Date and Time (Type F)", "25/12/21 14:05", "25/12/21 14:05", 20, 0},
    {"03 6D 1E050E", "24 Bit Integer", "Time Point Extended Time Point (Type J)", "14:05:30", "14:05:30", 20, 0},
    {"06 6D 1E05CEB92C00", "48 Bit Integer", "Time Point Extended Date and Time Point (Type I)",
     "Saturday 25/12/21 14:05:30", "Saturday 25/12/21 14:05:30", 20, 0},
    {"01 FD 17 00", "8 Bit Integer", "Error Flag (Binary)", "0", "0", 19, 18},
    {"04 FD 76 01000000", "", "Reserved", "1", "1", 19, 0},
    {"04 93 3B 78563412", "", "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
     "305419.896", "305419,896", 2, 95},
    {"04 93 09 78563412", "", "Volume m3 - Reserved", "", "", 2, 0},
    {"04 FB 01 10000000", "", "Energy MWh", "16", "16", 19, 51},
    {"02 FB 8D 3B 0100", "", "Energy MCal - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
     "1", "1", 19, 139},
    {"02 FC 03 68776B 00 3132", "", "Vif in following String - None", "12849", "12849", 21, 108},
    {"02 93 FC 83 7D 0100", "", "Volume m3 - At Phase L3 - Multiplicative Cerrection Factor: 10^(3)", "1", "1", 2,
     105},
    {"02 93 6A B92C", "", "Volume m3 - Date(/Time) of Begin of First", "25/12/21", "25/12/21", 2, 102},
    {"01 FF 01 05", "", "Manufacturer Specific", "5", "5", 65535, 0},
    {"0D 13 05 4142434445", "Variable Length - ASCII String with 5characters", "Volume m3", "EDCBA", "EDCBA", 2, 0},
    {"0D 13 C3 563412", "Variable Length - Positive BCD Number with 6 digits", "", "123.456", "123,456"},
    {"0D 13 D2 3412", "Variable Length - Negative BCD Number with 4 digits", "", "-1.234", "-1,234"},
    // Every variable-length binary and BCD length carries its value, past
    // 64 bits too: exact to 15 significant digits, as every value is shown.
    {"0D 03 E4 01000000", "Variable Length - Binary Number with 4 Bytes", "Energy Wh", "1", "1", 0, 0},
    {"0D 03 E8 0000000000010000", "Variable Length - Binary Number with 8 Bytes", "", "1099511627776", "1099511627776"},
    {"0D 03 E6 000000000001", "Variable Length - Binary Number with 6 Bytes", "", "1099511627776", "1099511627776"},
    {"0D 03 CA 00000000000000000001", "Variable Length - Positive BCD Number with 20 digits", "", "1E18", "1E18"},
    {"0D 03 CA 99999999999999999999", "Variable Length - Positive BCD Number with 20 digits", "", "1E20", "1E20"},
    {"0D 03 E0 ", "Variable Length - Binary Number with 0 Bytes", "", "0", "0"},
    {"0D 03 E1 63", "Variable Length - Binary Number with 1 Bytes", "", "99", "99"},
    {"0D 03 E2 6304", "Variable Length - Binary Number with 2 Bytes", "", "1123", "1123"},
    {"0D 03 E3 630425", "Variable Length - Binary Number with 3 Bytes", "", "2425955", "2425955"},
    {"0D 03 E4 63042546", "Variable Length - Binary Number with 4 Bytes", "", "1176831075", "1176831075"},
    {"0D 03 E5 6304254667", "Variable Length - Binary Number with 5 Bytes", "", "443558462563", "443558462563"},
    {"0D 03 E6 630425466708", "Variable Length - Binary Number with 6 Bytes", "", "9239651484771", "9239651484771"},
    {"0D 03 E7 63042546670829", "Variable Length - Binary Number with 7 Bytes", "", "1.15497136966217E16", "1,15497136966217E16"},
    {"0D 03 E8 630425466708294A", "Variable Length - Binary Number with 8 Bytes", "", "5.34381167250329E18", "5,34381167250329E18"},
    {"0D 03 E9 630425466708294A6B", "Variable Length - Binary Number with 9 Bytes", "", "1.97914542755943E21", "1,97914542755943E21"},
    {"0D 03 EA 630425466708294A6B0C", "Variable Length - Binary Number with 10 Bytes", "", "5.86475432219952E22", "5,86475432219952E22"},
    {"0D 03 EB 630425466708294A6B0C2D", "Variable Length - Binary Number with 11 Bytes", "", "5.44603094258803E25", "5,44603094258803E25"},
    {"0D 03 EC 630425466708294A6B0C2D4E", "Variable Length - Binary Number with 12 Bytes", "", "2.41942910754908E28", "2,41942910754908E28"},
    {"0D 03 ED 630425466708294A6B0C2D4E6F", "Variable Length - Binary Number with 13 Bytes", "", "8.81852033015883E30", "8,81852033015883E30"},
    {"0D 03 EE 630425466708294A6B0C2D4E6F10", "Variable Length - Binary Number with 14 Bytes", "", "3.33337073988586E32", "3,33337073988586E32"},
    {"0D 03 EF 630425466708294A6B0C2D4E6F1031", "Variable Length - Binary Number with 15 Bytes", "", "2.54755883142195E35", "2,54755883142195E35"},
    {"0D 13 E1 FE", "Variable Length - Binary Number with 1 Bytes", "", "-0.002", "-0,002"},
    {"0D 13 E3 FEFFFF", "Variable Length - Binary Number with 3 Bytes", "", "-0.002", "-0,002"},
    {"0D 13 E8 FEFFFFFFFFFFFFFF", "Variable Length - Binary Number with 8 Bytes", "", "-0.002", "-0,002"},
    {"0D 13 E9 FEFFFFFFFFFFFFFFFF", "Variable Length - Binary Number with 9 Bytes", "", "-0.002", "-0,002"},
    {"0D 13 EF FEFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "Variable Length - Binary Number with 15 Bytes", "", "-0.002", "-0,002"},
    {"0D 03 F0 01080F161D242B323940474E555C636A", "Variable Length - Binary Number with 16 Bytes", "", "1.41414077682499E38", "1,41414077682499E38"},
    {"0D 03 F1 01080F161D242B323940474E555C636A71787F06", "Variable Length - Binary Number with 20 Bytes", "", "3.70966313327898E46", "3,70966313327898E46"},
    {"0D 03 F2 01080F161D242B323940474E555C636A71787F060D141B22", "Variable Length - Binary Number with 24 Bytes", "", "8.36271162381256E56", "8,36271162381256E56"},
    {"0D 03 F3 01080F161D242B323940474E555C636A71787F060D141B222930373E", "Variable Length - Binary Number with 28 Bytes", "", "6.55206516233728E66", "6,55206516233728E66"},
    {"0D 03 F4 01080F161D242B323940474E555C636A71787F060D141B222930373E454C535A", "Variable Length - Binary Number with 32 Bytes", "", "4.08553310783813E76", "4,08553310783813E76"},
    {"0D 03 F5 01080F161D242B323940474E555C636A71787F060D141B222930373E454C535A61686F767D040B121920272E353C434A", "Variable Length - Binary Number with 48 Bytes", "", "1.14300660189556E115", "1,14300660189556E115"},
    {"0D 03 F6 01080F161D242B323940474E555C636A71787F060D141B222930373E454C535A61686F767D040B121920272E353C434A51585F666D747B020910171E252C333A", "Variable Length - Binary Number with 64 Bytes", "", "3.04817569593758E153", "3,04817569593758E153"},
    {"0D 03 C0 ", "Variable Length - Positive BCD Number with 0 digits", "", "0", "0"},
    {"0D 03 C1 98", "Variable Length - Positive BCD Number with 2 digits", "", "98", "98"},
    {"0D 13 D1 98", "Variable Length - Negative BCD Number with 2 digits", "", "-0.098", "-0,098"},
    {"0D 03 C2 7698", "Variable Length - Positive BCD Number with 4 digits", "", "9876", "9876"},
    {"0D 13 D2 7698", "Variable Length - Negative BCD Number with 4 digits", "", "-9.876", "-9,876"},
    {"0D 03 C3 547698", "Variable Length - Positive BCD Number with 6 digits", "", "987654", "987654"},
    {"0D 13 D3 547698", "Variable Length - Negative BCD Number with 6 digits", "", "-987.654", "-987,654"},
    {"0D 03 C4 32547698", "Variable Length - Positive BCD Number with 8 digits", "", "98765432", "98765432"},
    {"0D 13 D4 32547698", "Variable Length - Negative BCD Number with 8 digits", "", "-98765.432", "-98765,432"},
    {"0D 03 C5 1032547698", "Variable Length - Positive BCD Number with 10 digits", "", "9876543210", "9876543210"},
    {"0D 13 D5 1032547698", "Variable Length - Negative BCD Number with 10 digits", "", "-9876543.21", "-9876543,21"},
    {"0D 03 C6 981032547698", "Variable Length - Positive BCD Number with 12 digits", "", "987654321098", "987654321098"},
    {"0D 13 D6 981032547698", "Variable Length - Negative BCD Number with 12 digits", "", "-987654321.098", "-987654321,098"},
    {"0D 03 C7 76981032547698", "Variable Length - Positive BCD Number with 14 digits", "", "98765432109876", "98765432109876"},
    {"0D 13 D7 76981032547698", "Variable Length - Negative BCD Number with 14 digits", "", "-98765432109.876", "-98765432109,876"},
    {"0D 03 C8 5476981032547698", "Variable Length - Positive BCD Number with 16 digits", "", "9.87654321098765E15", "9,87654321098765E15"},
    {"0D 13 D8 5476981032547698", "Variable Length - Negative BCD Number with 16 digits", "", "-9876543210987.65", "-9876543210987,65"},
    {"0D 03 C9 325476981032547698", "Variable Length - Positive BCD Number with 18 digits", "", "9.87654321098765E17", "9,87654321098765E17"},
    {"0D 13 D9 325476981032547698", "Variable Length - Negative BCD Number with 18 digits", "", "-987654321098765", "-987654321098765"},
    {"0D 03 CA 10325476981032547698", "Variable Length - Positive BCD Number with 20 digits", "", "9.87654321098765E19", "9,87654321098765E19"},
    {"0D 13 DA 10325476981032547698", "Variable Length - Negative BCD Number with 20 digits", "", "-9.87654321098765E16", "-9,87654321098765E16"},
    {"0D 03 CB 9810325476981032547698", "Variable Length - Positive BCD Number with 22 digits", "", "9.87654321098765E21", "9,87654321098765E21"},
    {"0D 13 DB 9810325476981032547698", "Variable Length - Negative BCD Number with 22 digits", "", "-9.87654321098765E18", "-9,87654321098765E18"},
    {"0D 03 CC 769810325476981032547698", "Variable Length - Positive BCD Number with 24 digits", "", "9.87654321098765E23", "9,87654321098765E23"},
    {"0D 13 DC 769810325476981032547698", "Variable Length - Negative BCD Number with 24 digits", "", "-9.87654321098765E20", "-9,87654321098765E20"},
    {"0D 03 CD 54769810325476981032547698", "Variable Length - Positive BCD Number with 26 digits", "", "9.87654321098765E25", "9,87654321098765E25"},
    {"0D 13 DD 54769810325476981032547698", "Variable Length - Negative BCD Number with 26 digits", "", "-9.87654321098765E22", "-9,87654321098765E22"},
    {"0D 03 CE 3254769810325476981032547698", "Variable Length - Positive BCD Number with 28 digits", "", "9.87654321098765E27", "9,87654321098765E27"},
    {"0D 13 DE 3254769810325476981032547698", "Variable Length - Negative BCD Number with 28 digits", "", "-9.87654321098765E24", "-9,87654321098765E24"},
    {"0D 03 CF 103254769810325476981032547698", "Variable Length - Positive BCD Number with 30 digits", "", "9.87654321098765E29", "9,87654321098765E29"},
    {"0D 13 DF 103254769810325476981032547698", "Variable Length - Negative BCD Number with 30 digits", "", "-9.87654321098765E26", "-9,87654321098765E26"},
};

} // namespace

// Runs the whole table once with a point and once with a comma, to show that the separator changes
// the value text and leaves codes and descriptions alone.
TEST(MBusRecords, TelegramTableUnderBothSeparators)
{
    for (const char16_t sep : {u'.', u','}) {
        // Lives for one pass of the outer loop, so each separator is in force for the decoding and
        // is put back before the next one is set.
        const platform::ScopedFormatSettings locale(mbustest::Formats(sep));
        for (const RecordCase& c : Records) {
            SCOPED_TRACE(c.block);
            // A new list for each row; with a shared one the count of 1 below would hold for the
            // first row alone.
            TObjectList list;
            EXPECT_TRUE(Decode(list, Hex(c.block)));
            // A fatal check, since Record(list, 0) needs an entry to exist. When it fails, the
            // rest of the table is skipped as well.
            ASSERT_EQ(list.Count(), 1);
            const TVariable_MBus& r = Record(list, 0);
            if (*c.dataField) {
                EXPECT_EQ(r.DataFieldStr, QString::fromUtf8(c.dataField));
            }
            if (*c.description) {
                EXPECT_EQ(r.Desc_Type_Data, QString::fromUtf8(c.description));
            }
            const char* value = sep == u'.' ? c.valueDot : c.valueComma;
            if (*value) {
                EXPECT_EQ(r.ValueStr, QString::fromUtf8(value));
            }
            if (c.kind != -2) {
                EXPECT_EQ(r.type_data, c.kind);
            }
            if (c.vifeKind != -2) {
                EXPECT_EQ(r.Type_Data_Vife, c.vifeKind);
            }
            // True for a record that carries data. The idle fillers of a wireless telegram are
            // entered in the list with false.
            EXPECT_TRUE(r.Real_Wireless_Var);
            EXPECT_FALSE(r.errata);
        }
    }
}

// Checks the raw side of a record: the codes as hex text, the data bytes as received and the two
// integers built from them, none of which is scaled by the VIF.
TEST(MBusRecords, RawCodesDataBytesAndFlags)
{
    TObjectList list;
    // Four records back to back, 6, 6, 11 and 15 bytes long. A count of 4 needs the walk to step
    // over exactly that many bytes each time, since one wrong length would make it read data as
    // the next DIF.
    ASSERT_TRUE(Decode(list, Hex("04 13 78563412  0C 06 78563412  07 93 3B 0102030405060708  0D 13 EC 0102030405060708090A0B0C")));
    ASSERT_EQ(list.Count(), 4);

    const TVariable_MBus& volume = Record(list, 0);
    EXPECT_EQ(volume.DIF, QStringLiteral("$04"));
    // The bytes in the order received, whereas dato_A below holds the same four put together low
    // byte first, 12345678h.
    EXPECT_EQ(volume.totdati, QStringLiteral("78563412"));
    EXPECT_EQ(volume.dato_A, 0x12345678);
    EXPECT_EQ(volume.dimension, 4);
    EXPECT_EQ(volume.nbyte, 4);
    EXPECT_EQ(volume.descdim, QStringLiteral("32 Bit Integer"));
    EXPECT_EQ(volume.vifvalue, 0x13);
    EXPECT_EQ(volume.casovif, 0);
    EXPECT_EQ(volume.FunctionFieldStr, QStringLiteral("Istantaneous value"));
    EXPECT_FALSE(volume.Is_BCD);
    EXPECT_TRUE(volume.Enable);

    EXPECT_TRUE(Record(list, 1).Is_BCD);
    // Differs from DataFieldStr, which spells the same DIF as "8 Digit BCD". The two texts are
    // kept apart, so neither can be compared with the other.
    EXPECT_EQ(Record(list, 1).descdim, QStringLiteral("8 digit BCD"));

    const TVariable_MBus& wide = Record(list, 2);
    // Each VIFE is written as a dollar sign, two hex digits and a space, and the space stays after
    // the last one too.
    EXPECT_EQ(wide.VIFE, QStringLiteral("$3B "));
    EXPECT_EQ(wide.PrinVIFE, 0x3B);
    // Eight data bytes are split in two: the first four make dato_A and the next four dato_B, each
    // low byte first.
    EXPECT_EQ(wide.dato_A, 0x04030201);
    EXPECT_EQ(wide.dato_B, 0x08070605);

    // Bytes after the eighth add onto dato_B.
    const TVariable_MBus& binary = Record(list, 3);
    EXPECT_EQ(binary.nbyte, 12);
    // Bytes 5 to 8 give 08070605h and bytes 9 to 12 give 0C0B0A09h; their sum is 1412100Eh. For
    // data longer than eight bytes dato_B is therefore no part of the number, and the value has to
    // be taken from ValueStr.
    EXPECT_EQ(binary.dato_B, 0x08070605 + 0x0C0B0A09);
    EXPECT_EQ(binary.DataFieldStr, QStringLiteral("Variable Length - Binary Number with 12 Bytes"));
    EXPECT_EQ(binary.descdim, QStringLiteral("Variable length: Binary number with 12 bytes"));
}

// Storage number, tariff and subunit are spread over the DIF and its extensions. Bit 6 of the DIF
// is the lowest storage bit; each DIFE then adds four storage bits, two tariff bits and one
// subunit bit, every DIFE ranking above the one before it.
TEST(MBusRecords, StorageTariffAndSubunitFromTheExtensions)
{
    const struct {
        // In "C4 01 13 ..." bit 6 of C4h gives 1 and the DIFE 01h gives 1 shifted left by 1, so
        // storage is 3. In "84 80 10 13 ..." the second DIFE has tariff bits 1, shifted left by 2,
        // so the tariff is 4.
        const char* block;
        // Signed, because the ten extensions with all bits set end up as -1.
        qint64 storage;
        // The subunit takes one bit from each DIFE: C0h and 40h both set it, giving 1 + 2 = 3, and
        // ten DIFEs reach 1023. The tariff of the ten-extension row is FFFFh, the low 16 of the 20
        // bits received.
        int tariff, subunit;
        const char* dife;
        // Bits 4 and 5 of the DIF: 94h gives 1 and 64h gives 2. The record's FunctionFieldStr for
        // 0 is the instantaneous value.
        int functionField;
    } cases[] = {
        {"84 01 13 78563412", 2, 0, 0, "$01 ", 0},
        {"C4 01 13 78563412", 3, 0, 0, "$01 ", 0},
        {"84 80 10 13 78563412", 0, 4, 0, "$80 $10 ", 0},
        {"94 C0 40 13 78563412", 0, 0, 3, "$C0 $40 ", 1},
        {"64 13 78563412", 1, 0, 0, "", 2},
        // Ten extensions: the sums wrap at 32 bits.
        {"C4 FF FF FF FF FF FF FF FF FF 7F 13 78563412", -1, 0xFFFF, 1023,
         "$FF $FF $FF $FF $FF $FF $FF $FF $FF $7F ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        TObjectList list;
        Decode(list, Hex(c.block));
        ASSERT_EQ(list.Count(), 1);
        const TVariable_MBus& r = Record(list, 0);
        EXPECT_EQ(r.storage_number, c.storage);
        EXPECT_EQ(r.tarif, c.tariff);
        EXPECT_EQ(r.device, c.subunit);
        EXPECT_EQ(r.DIFE, QString::fromLatin1(c.dife));
        // The expected number of extensions is taken from the text, which has one dollar sign for
        // each DIFE; the row without extensions gives 0.
        EXPECT_EQ(r.numdife, QString::fromLatin1(c.dife).count(u'$'));
        EXPECT_EQ(r.function_fild, c.functionField);
    }
}

// A VIF of 7Ch or FCh is followed by a length byte and the unit as characters, last one first. The
// text stands before the VIFEs, so the walk has to step over it to find them.
TEST(MBusRecords, PlainTextUnitIsKeptReversedAndCut)
{
    TObjectList list;
    // Length 03h and the bytes 68 77 6B, "hwk" as received, give "kwh". Then come the VIFE 00h and
    // the data 31 32, which are the number 3231h = 12849 and no text.
    ASSERT_TRUE(Decode(list, Hex("02 FC 03 68776B 00 3132")));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Record(list, 0).VIF_ASCII, QStringLiteral("kwh"));
    // Tells a plain-text unit from an ordinary VIF, for which casovif is 0.
    EXPECT_EQ(Record(list, 0).casovif, 101);
    EXPECT_EQ(Record(list, 0).VIFE, QStringLiteral("$00 "));

    // A unit text of 255 characters keeps its first 192 received.
    QByteArray longUnit = Hex("01 7C FF");
    // The first 192 characters received are 'a' and the other 63 are 'z'. As the text is reversed,
    // a cut made after the reversal would keep the 'z' part, so a result of nothing but 'a' shows
    // that the cut counts from the first character received.
    for (int i = 0; i < 255; ++i)
        longUnit += char(i < 192 ? 'a' : 'z');
    // The one data byte of DIF 01h. Reading 7 shows that the walk skips all 255 characters
    // although it keeps only 192.
    longUnit += Hex("07");
    TObjectList cut;
    ASSERT_TRUE(Decode(cut, longUnit));
    ASSERT_EQ(cut.Count(), 1);
    EXPECT_EQ(Record(cut, 0).VIF_ASCII, QString(192, u'a'));
    EXPECT_EQ(Record(cut, 0).ValueStr, QStringLiteral("7"));
}

// What real meters send where a literal reading goes wrong: the value of a
// plain-text unit is the data field's number, ASCII values come last
// character first, long binary LVARs have their EN 13757-3:2013 lengths and
// the VIFEs after a manufacturer-specific VIFE are the manufacturer's bytes.
TEST(MBusRecords, RealMeterAnswers)
{
    // The expected values below are written with a decimal point.
    const platform::ScopedFormatSettings locale(mbustest::Formats(u'.'));
    // Sixteen different bytes, so that a wrong byte order or a wrong length changes the value; the
    // longer rows repeat them two, three or four times.
    const QByteArray sixteen = Hex("000102030405060708090A0B0C0D0E0F");
    const struct {
        const char* name;
        QByteArray block;
        // The rows with long binary data expect 2, as a second small record follows the long one.
        int records;
        // In the humidity row the data 22 15 is 1522h = 5410, and the VIFE 74h scales it by 10^-2,
        // which gives 54.1. In the manufacturer row FEFFFFFF is -2 and stays so, because the 01h
        // after the VIFE FFh is not read as a scale.
        const char* value;
        // The unit text turned round: 48 52 25 arrives as "HR%" and is kept as "%RH". It is empty
        // for a record with an ordinary VIF.
        const char* unit;
        const char* description;
        // Data bytes alone, without the length byte before them. The length codes F0h, F4h, F5h
        // and F6h mean 16, 32, 48 and 64 bytes, so the count cannot be had from the low nibble as
        // it can for E0h to EFh.
        int nbyte;
        int vifeKind;
    } cases[] = {
        {"humidity with a plain-text unit", Hex("02 FC 03 48 52 25 74 22 15"), 1, "54.1", "%RH",
         "Vif in following String - Moltiplicative Correction Factor: 10^(-2)", 2, 103},
        {"customer ID as text under a plain-text unit",
         Hex("0D 7C 08 44 49 20 2E 74 73 75 63 0A 45 4C 42 59 43 20 54 53 45 54"), 1, "TEST CYBLE", "cust. ID",
         "Vif in following String", 10, 0},
        {"fabrication number as text", Hex("0D 78 08 3837363534333231"), 1, "12345678", "", "Fabrication No", 8, 0},
        {"LVAR F0h: 16 bytes", Hex("0D FD 3B F0") + sixteen + Hex("04 13 E8030000"), 2, "2.00113767182725E37", "",
         "Data Container for Wireless M-Bus Protocol", 16, 130},
        {"LVAR F4h: 32 bytes", Hex("0D 13 F4") + sixteen + sixteen + Hex("04 13 E8030000"), 2, "6.80951863504032E72", "",
         "Volume m3", 32,
         0},
        {"LVAR F5h: 48 bytes", Hex("0D 13 F5") + sixteen.repeated(3) + Hex("04 13 E8030000"), 2, "2.31715911872376E111", "",
         "Volume m3",
         48, 0},
        {"LVAR F6h: 64 bytes", Hex("0D 13 F6") + sixteen.repeated(4) + Hex("04 13 E8030000"), 2, "7.88488389451757E149", "",
         "Volume m3",
         64, 0},
        {"manufacturer VIFEs after 7Fh", Hex("04 AB FF 01 FEFFFFFF"), 1, "-2", "",
         "Power W - Next VIFEs and Data of This Block Are Manufacturer Specific", 4, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectList list;
        EXPECT_TRUE(Decode(list, c.block));
        ASSERT_EQ(list.Count(), c.records);
        const TVariable_MBus& r = Record(list, 0);
        EXPECT_EQ(r.ValueStr, QString::fromLatin1(c.value));
        EXPECT_EQ(r.VIF_ASCII, QString::fromLatin1(c.unit));
        EXPECT_EQ(r.Desc_Type_Data, QString::fromUtf8(c.description));
        EXPECT_EQ(r.nbyte, c.nbyte);
        EXPECT_EQ(r.Type_Data_Vife, c.vifeKind);
        EXPECT_FALSE(r.errata);
        if (c.records == 2) {
            // The record behind the long one is "04 13 E8030000": 3E8h = 1000, scaled to 1 m3. It
            // reads so only if the walk resumed on the byte right after the long data.
            EXPECT_EQ(Record(list, 1).ValueStr, QStringLiteral("1"));
        }
    }
    TObjectList binary;
    Decode(binary, Hex("0D 13 F0") + sixteen);
    ASSERT_EQ(binary.Count(), 1);
    EXPECT_EQ(Record(binary, 0).DataFieldStr, QStringLiteral("Variable Length - Binary Number with 16 Bytes"));
    EXPECT_EQ(Record(binary, 0).descdim, QStringLiteral("Variable length: Binary number with 16 bytes"));
}

// Shows which bytes stop the walk over the records, and with what result. Among these rows only
// DIF 1Fh returns false: in M-Bus it says that more records follow in the next telegram, so a
// caller can take false as a reason to ask again.
TEST(MBusRecords, WalkEndings)
{
    // Two sound records ahead of most endings; they must stay in the list whatever stops the walk.
    // Several endings have another sound record behind them, and a count that stays at 2 shows
    // that it is not reached.
    const QByteArray two = Hex("04 13 78563412 02 5A 3412");
    const struct {
        QByteArray block;
        // The same block with two 2Fh bytes in front gives 1 record when wired, where the fillers
        // are skipped, and 3 when wireless, where each filler gets an entry.
        bool wireless;
        int records;
        bool result;
    } cases[] = {
        {two + Hex("0F 0102030405"), false, 2, true},
        {two + Hex("1F 0102030405"), false, 2, false},
        {two + Hex("1F"), false, 2, false},
        {two + Hex("3F 13 0102"), false, 2, true},
        {two + Hex("08 13 04 13 78563412"), false, 2, true},
        {two + Hex("04 7E 78563412 04 13 78563412"), false, 2, true},
        {two + Hex("04 FE 00 78563412 04 13 78563412"), false, 2, true},
        {Hex("2F 2F 04 13 78563412"), false, 1, true},
        {Hex("2F 2F 04 13 78563412"), true, 3, true},
        {Hex("8F 00 13 04 13 78563412"), false, 1, true},
        {Hex("0D 13 FB 04 13 78563412"), false, 1, true},
    };
    for (const auto& c : cases) {
        // The mode belongs in the trace because one block is used in both modes and its bytes
        // alone would not say which row failed.
        SCOPED_TRACE(c.block.toHex(' ').toStdString() + (c.wireless ? " wireless" : " wired"));
        TObjectList list;
        EXPECT_EQ(Decode(list, c.block, c.wireless), c.result);
        EXPECT_EQ(list.Count(), c.records);
    }
}

// Someone who reads a wireless list cannot take the index or the count as that of measured values:
// the fillers come first here and the volume record is at index 2.
TEST(MBusRecords, IdleFillersBecomePseudoRecordsOnlyWhenWireless)
{
    TObjectList list;
    Decode(list, Hex("2F 2F 04 13 78563412"), true);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Record(list, i).Real_Wireless_Var);
        // A filler is not an error, so errata does not set it apart from a real record;
        // Real_Wireless_Var does.
        EXPECT_FALSE(Record(list, i).errata);
        EXPECT_EQ(Record(list, i).DIF, QStringLiteral("$2F"));
    }
    EXPECT_TRUE(Record(list, 2).Real_Wireless_Var);
    EXPECT_EQ(Record(list, 2).Desc_Type_Data, QStringLiteral("Volume m3"));
}

// Length codes from F7h up are reserved, so the number of data bytes is unknown, and with it the
// place where the next record begins. The decoder keeps one entry marked as an error and stops.
TEST(MBusRecords, ReservedVariableLengthStaysAsNotDecodable)
{
    // The second block has a well-formed record after the reserved one; the count of 1 below shows
    // that the walk does not go looking for it.
    for (const char* block : {"0D 13 FB", "0D 13 F7 0102 04 13 01000000", "0D 13 FA", "0D 13 FF"}) {
        SCOPED_TRACE(block);
        TObjectList list;
        Decode(list, Hex(block));
        ASSERT_EQ(list.Count(), 1);
        const TVariable_MBus& r = Record(list, 0);
        EXPECT_TRUE(r.errata);
        EXPECT_EQ(r.sterror, QStringLiteral("Non analizabile"));
        // The error text stands in the value field too, so code that wants a number from ValueStr
        // has to look at errata first.
        EXPECT_EQ(r.ValueStr, QStringLiteral("Non analizabile"));
        EXPECT_EQ(r.DataFieldStr, QStringLiteral("Variable Length - Reserved"));
        EXPECT_EQ(r.descdim, QStringLiteral("Variable length: Reserved"));
    }
}

// Blocks that break off or exceed a limit. A record that is not complete leaves no entry, unlike a
// reserved length, while complete records before it are kept. Ten DIFEs and ten VIFEs are accepted
// and an eleventh of either ends the walk.
TEST(MBusRecords, HostileBlocksEndTheWalkInsideTheBlock)
{
    const struct {
        const char* name;
        QByteArray block;
        // 1 in the first row, where the second volume record has two of its four data bytes and is
        // dropped while the first stays.
        int records;
    } cases[] = {
        {"data past the end", Hex("04 13 78563412 04 13 7856"), 1},
        {"LVAR past the end", Hex("0D 13 05 4142"), 0},
        {"LVAR missing", Hex("0D 13"), 0},
        {"unit text past the end", Hex("01 7C FF 6162"), 0},
        {"unit length missing", Hex("01 FC"), 0},
        {"VIF missing", Hex("04"), 0},
        {"DIFE missing", Hex("84"), 0},
        {"VIFE missing", Hex("04 93"), 0},
        {"eleven DIFEs", Hex("84 80 80 80 80 80 80 80 80 80 80 00 13 78563412"), 0},
        {"ten DIFEs", Hex("84 80 80 80 80 80 80 80 80 80 00 13 78563412"), 1},
        {"eleven VIFEs", Hex("04 93 80 80 80 80 80 80 80 80 80 80 00 78563412"), 0},
        {"ten VIFEs", Hex("04 93 A0 A0 A0 A0 A0 A0 A0 A0 A0 20 78563412"), 1},
        {"phase VIFE at the end", Hex("01 93 FC 01"), 0},
        {"one byte", Hex("2F"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TObjectList list;
        // True for a broken block as well: the result tells whether more telegrams are to come,
        // not whether the block was complete. Damage shows only in the number of records.
        EXPECT_TRUE(Decode(list, c.block));
        EXPECT_EQ(list.Count(), c.records);
    }
    TObjectList empty;
    // An empty block is passed as -1, and then a null pointer is allowed. Both calls, wired with
    // null and wireless with a real byte, return true and add nothing.
    EXPECT_TRUE(Decode_Data_Records(empty, -1, nullptr, false));
    const quint8 nothing[1] = {0x04};
    EXPECT_TRUE(Decode_Data_Records(empty, -1, nothing, true));
    EXPECT_EQ(empty.Count(), 0);
}

// Each record carries the date and time of its decoding, in datagiorno and tempo, as text in the
// formats in force at that moment.
TEST(MBusRecords, DecodingTimeInTheUsersFormats)
{
    const platform::ScopedFormatSettings locale(mbustest::Formats(u'.'));
    // Replaces the clock for the whole process with a fixed moment, so the expected texts do not
    // depend on when the test runs.
    platform::SetNowForTesting([] { return QDateTime(QDate(2021, 12, 25), QTime(14, 5, 30)); });
    TObjectList list;
    Decode(list, Hex("04 13 78563412"));
    // Put back before the first assertion: ASSERT_EQ leaves the test when it fails, and the tests
    // after it would otherwise run with the fixed clock.
    platform::ResetClock();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(Record(list, 0).datagiorno, QStringLiteral("25/12/2021"));
    EXPECT_EQ(Record(list, 0).tempo, QStringLiteral("14:05:30"));
}

// Two threads decode different telegrams at the same time. State shared between decodings would
// let the text of one turn up in the records of the other.
TEST(MBusRecords, DecodingsOnSeveralThreadsDoNotMix)
{
    // Set before the threads start and released after both are joined, so the formats do not
    // change while they decode.
    const platform::ScopedFormatSettings locale(mbustest::Formats(u'.'));
    // Both blocks hold two records and differ in what they exercise: negative BCD in one, a
    // plain-text unit and a date with weekday in the other. The last record of each is compared.
    const QByteArray blocks[] = {Hex("04 13 78563412 0A 5A 34F2"), Hex("02 FC 03 68776B 00 3132 06 6D 1E05CEB92C00")};
    // One vector for each thread, so the threads can add to them without a lock; they are read
    // only after the joins.
    std::vector<QString> mismatches[2];
    auto work = [&](int which) {
        for (int i = 0; i < 200; ++i) {
            TObjectList list;
            Decode(list, blocks[which]);
            const QString last = Record(list, 1).ValueStr;
            const QString expected = which == 0 ? QStringLiteral("-23.4") : QStringLiteral("Saturday 25/12/21 14:05:30");
            if (last != expected)
                mismatches[which].push_back(last);
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_TRUE(mismatches[0].empty());
    EXPECT_TRUE(mismatches[1].empty());
}

// Covers the small conversions at their edges: sign, widest input, odd digits, negative arguments.
TEST(MBusRecords, NumericHelpers)
{
    // Digits come low byte first, and a nibble F at the very top means minus: "34F2" is -234 and
    // "F1" is -1. Other nibbles above 9 count with their value, so "0A" is 10. Nine bytes make 18
    // digits, which still fit in 64 bits.
    const struct {
        const char* bytes;
        qint64 value;
    } bcd[] = {{"3412", 1234}, {"34F2", -234}, {"12", 12}, {"F1", -1}, {"785634120000", 12345678},
               {"999999999999999999", 999999999999999999LL}, {"0A", 10}};
    for (const auto& c : bcd) {
        const QByteArray b = Hex(c.bytes);
        EXPECT_EQ(BCD_To_Int64(reinterpret_cast<const quint8*>(b.constData()), int(b.size())), c.value) << c.bytes;
    }
    EXPECT_EQ(PowerOfTen64(0), 1);
    EXPECT_EQ(PowerOfTen64(3), 1000);
    // 10^18 is the largest power of ten a signed 64-bit integer can hold.
    EXPECT_EQ(PowerOfTen64(18), 1000000000000000000LL);
    // A negative exponent gives 0, not a fraction, so the result must not be used as a divisor
    // without a check.
    EXPECT_EQ(PowerOfTen64(-1), 0);
    EXPECT_EQ(Two_Digit_Str(7), QStringLiteral("07"));
    EXPECT_EQ(Two_Digit_Str(0), QStringLiteral("00"));
    EXPECT_EQ(Two_Digit_Str(12), QStringLiteral("12"));
    // The text is filled up to two characters, and the minus sign counts as one of them, so -1
    // gets no zero.
    EXPECT_EQ(Two_Digit_Str(-1), QStringLiteral("-1"));
}
