/*
 * Feeds hand-built wired M-Bus answers to Store_Wired_Slave and checks the slave it leaves in the
 * global List_Slave_MBus: header fields, records, description and returned index. Index -1 asks
 * for a new slave, an index already in the list adds a further frame to that slave, and a refusal
 * returns -1 and leaves the list as it was. The complete flag comes back false after a frame whose
 * records end with 1F, which announces more. As the list outlives a single test, the fixture
 * empties it before and after each one.
 */
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include "app/shell/UComon.h"

#include <gtest/gtest.h>

#include <mutex>

using mbustest::ExactCopy;
using mbustest::Hex;
using mbustest::Record;
using mbustest::RspUd;

namespace {

class WiredSlaves : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }

    // Hands the frame over as a bare pointer and a length, so the callee has only that length to
    // find the end by. The copy is held until the call returns.
    static int store(const QByteArray& frame, int index, bool& complete)
    {
        const auto copy = ExactCopy(frame);
        return Store_Wired_Slave(copy.get(), int(frame.size()), index, complete);
    }

    // The cast is unchecked: i must be an index that store() returned since the last clear().
    static TSlave_MBus& slave(int i) { return *static_cast<TSlave_MBus*>(List_Slave_MBus.Items(i)); }
};

} // namespace

TEST_F(WiredSlaves, HeaderFieldsOfTheFirstFrame)
{
    // The identification is given in wire order, low byte first, so 78563412 reads as 12345678.
    // Leading zeros are dropped (45230100 gives 12345), but zero itself still gives "00". The
    // manufacturer holds three 5-bit letters, each offset by 64: 0x0443 is 1, 2, 3 and so ABC,
    // while 0x0401 is 1, 0, 1 and gives A?A because 0 is no letter.
    const struct {
        const char* ident;
        quint16 manufacturer;
        quint8 medium;
        const char* secondary;
        const char* letters;
        const char* mediumText;
    } cases[] = {
        {"78563412", 0x0443, 8, "12345678", "ABC", "Heat Cost Allocator."},
        {"45230100", 0x0000, 12, "12345", "???", "Heat (inlet) "},
        {"00000000", 0x0401, 200, "00", "A?A", "Other"},
        {"99999999", 0x0420, 25, "99999999", "AA?", "A/D Converter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        bool complete = false;
        // Every case passes -1 and the list is not cleared in between, which is why four slaves
        // are counted after the loop.
        const int index = store(RspUd(Hex(c.ident), c.manufacturer, 0x17, c.medium, Hex("04 13 78563412")), -1, complete);
        ASSERT_GE(index, 0);
        const TSlave_MBus& s = slave(index);
        EXPECT_EQ(s.Primary_Addresss, 1);
        EXPECT_EQ(s.Secondary_Addresss, QString::fromLatin1(c.secondary));
        EXPECT_EQ(s.Manufacture, c.manufacturer);
        EXPECT_EQ(s.descManufacture, QString::fromLatin1(c.letters));
        EXPECT_EQ(s.Version, 0x17);
        EXPECT_EQ(s.Medium, c.medium);
        EXPECT_EQ(s.descmedium, QString::fromLatin1(c.mediumText));
        EXPECT_EQ(s.Status, 0);
        EXPECT_TRUE(s.description.isEmpty());
        EXPECT_EQ(s.List_Var.Count(), 1);
        EXPECT_TRUE(complete);
    }
    EXPECT_EQ(List_Slave_MBus.Count(), 4);
}

TEST_F(WiredSlaves, FurtherFramesAddRecordsToTheirSlave)
{
    // Starts as true so that the false expected after the first frame must have been written by
    // the call.
    bool complete = true;
    const int first = store(RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F")), -1, complete);
    ASSERT_EQ(first, 0);
    EXPECT_FALSE(complete);
    // A second meter is stored before the first one's further frame arrives, so the index has to
    // choose the slave, not the order of arrival.
    const int other = store(RspUd(Hex("11111111"), 0x0443, 1, 7, Hex("0A 5A 34F2")), -1, complete);
    ASSERT_EQ(other, 1);
    EXPECT_TRUE(complete);

    // The second frame carries another header; the slave keeps its first one.
    EXPECT_EQ(store(RspUd(Hex("22222222"), 0x0001, 9, 3, Hex("02 6C B92C 0F 010203")), 0, complete), 0);
    EXPECT_TRUE(complete);
    EXPECT_EQ(List_Slave_MBus.Count(), 2);
    const TSlave_MBus& s = slave(0);
    EXPECT_EQ(s.Secondary_Addresss, QStringLiteral("12345678"));
    EXPECT_EQ(s.Medium, 7);
    // One record comes from each frame: 1F at the end of the first and 0F with its three bytes in
    // the second add none. The date B9 2C is 0x2CB9: day 0x19 = 25, month 0xC = 12, and year bits
    // 5 from the low byte plus 16 from the high byte make 21.
    ASSERT_EQ(s.List_Var.Count(), 2);
    EXPECT_EQ(Record(s.List_Var, 0).Desc_Type_Data, QStringLiteral("Volume m3"));
    EXPECT_EQ(Record(s.List_Var, 1).ValueStr, QStringLiteral("25/12/21"));
    EXPECT_EQ(slave(1).List_Var.Count(), 1);
}

// The shortest answer taken is the CI's header and nothing more; one byte
// less, with its length and checksum made to hold, is no answer.
TEST_F(WiredSlaves, ShortestFrameOfEachCIGivesASlaveWithoutRecords)
{
    // A long frame costs nine bytes around its data: four up to the second 68, then C, address and
    // CI, then checksum and stop byte. With the 12-byte header of 72h and 76h that makes 21, with
    // the 16 bytes of 73h 25, and with the 4 bytes of 7Ah 13.
    const struct {
        quint8 ci;
        QByteArray header;
        int length;
    } cases[] = {
        {0x72, Hex("78563412 4304 01 07 2A 00 0000"), 21},
        {0x76, Hex("12345678 0443 01 07 2A 00 0000"), 21},
        {0x73, Hex("78563412 2A 00 0000 01000000 02000000"), 25},
        {0x7A, Hex("2A 00 0000"), 13},
        {0x78, QByteArray(), 9},
        {0x70, QByteArray(), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ci));
        clear();
        const QByteArray frame = mbustest::LongFrame(c.ci, c.header);
        ASSERT_EQ(frame.size(), c.length);
        bool complete = false;
        EXPECT_EQ(store(frame, -1, complete), 0);
        EXPECT_TRUE(complete);
        ASSERT_EQ(List_Slave_MBus.Count(), 1);
        EXPECT_EQ(slave(0).List_Var.Count(), 0);
        // CI 78h and 70h have no header, so there is no byte to take away for the refusal half of
        // the test.
        if (c.header.isEmpty())
            continue;
        clear();
        EXPECT_EQ(store(mbustest::LongFrame(c.ci, c.header.chopped(1)), -1, complete), -1);
        EXPECT_EQ(List_Slave_MBus.Count(), 0);
    }
}

// A master's frame, or one whose length or checksum does not hold, makes no
// slave, also as a further frame of a slave already read.
TEST_F(WiredSlaves, FramesThatAreNoSlavesAnswerAreRefused)
{
    using mbustest::LongFrameOf;
    QByteArray sum = mbustest::LongFrame(0x78, Hex("04 13 78563412"));
    // The checksum is the last byte but one. Flipping a single bit leaves the length and stop byte
    // right, so only the sum can cause the refusal.
    sum[sum.size() - 2] = char(sum[sum.size() - 2] ^ 1);
    QByteArray length = mbustest::LongFrame(0x78, Hex("04 13 78563412"));
    // Both length bytes change together, from 9 to 8, so they still agree with each other and only
    // disagree with the bytes present.
    length[1] = length[2] = char(length[1] - 1);
    // The C fields 53h and 73h carry the bit 40h of a master's frame, which rules them out even
    // with the slave's CI 72h. The fourth has a slave's C field, 08h, but a CI that is a command.
    const QByteArray frames[] = {
        LongFrameOf(0x53, 1, 0x51, Hex("01 FD 17 00")),
        LongFrameOf(0x73, 0xFD, 0x52, Hex("78563412 FFFF FF FF")),
        LongFrameOf(0x53, 1, 0x72, Hex("78563412 4304 01 07 2A 00 0000")),
        LongFrameOf(0x08, 1, 0x51, Hex("04 13 78563412")),
        sum,
        length,
    };
    bool complete = false;
    // The trailing 1F leaves complete false here, so the first refusal in the loop has to set it
    // to true itself. A caller that reads on while complete is false thus stops after a refusal.
    ASSERT_EQ(store(RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F")), -1, complete), 0);
    for (const QByteArray& frame : frames) {
        SCOPED_TRACE(frame.toHex(' ').toStdString());
        EXPECT_EQ(store(frame, -1, complete), -1);
        EXPECT_EQ(store(frame, 0, complete), -1);
        EXPECT_TRUE(complete);
    }
    EXPECT_EQ(List_Slave_MBus.Count(), 1);
    EXPECT_EQ(slave(0).List_Var.Count(), 1);
}

TEST_F(WiredSlaves, ShortFramesAndUnknownIndexesAreRefused)
{
    const QByteArray frame = RspUd(Hex("78563412"), 0x0443, 1, 7, QByteArray());
    // The whole frame is 21 bytes; the cut at 20 lacks nothing but its stop byte.
    for (int length : {0, 1, 7, 19, 20}) {
        SCOPED_TRACE(length);
        bool complete = false;
        EXPECT_EQ(store(frame.left(length), -1, complete), -1);
        EXPECT_TRUE(complete);
    }
    bool complete = false;
    // A null pointer is refused even when the length claims 40 bytes.
    EXPECT_EQ(Store_Wired_Slave(nullptr, 40, -1, complete), -1);
    EXPECT_EQ(List_Slave_MBus.Count(), 0);
    // The frame itself is valid, but index 0 names no slave in an empty list. It is refused
    // instead of creating one.
    EXPECT_EQ(store(RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412")), 0, complete), -1);
    EXPECT_EQ(List_Slave_MBus.Count(), 0);
}

// Every valid answer is a meter that answered, whatever its CI: its header
// is read as the CI lays it out, its records where the decoder reads them,
// and what is not decoded is said in the slave's description.
TEST_F(WiredSlaves, EveryAnswerIsAMeterWhateverItsCI)
{
    const QByteArray records = Hex("04 13 78563412 02 5A 3412");
    // The status byte 05 sits at a different place for each CI: offset 9 after 72h and 76h, 5
    // after 73h, 1 after 7Ah. 78h and 70h have none and leave 0. Only 72h and 76h name a
    // manufacturer. The record count is 0 where the records are not decoded, and the description
    // then says why.
    const struct {
        quint8 ci;
        QByteArray afterCI;
        const char* secondary;
        int manufacturer;
        int status;
        int recordCount;
        const char* description;
    } cases[] = {
        {0x72, Hex("78563412 4304 01 07 2A 05 0000") + records, "12345678", 0x0443, 5, 2, ""},
        {0x76, Hex("12345678 0443 01 07 2A 05 0000") + Hex("04 13 12345678"), "12345678", 0x0443, 5, 0,
         "CI 76h: data records sent most significant byte first are not decoded"},
        {0x73, Hex("78563412 2A 05 0000 01000000 02000000"), "12345678", 0, 5, 0,
         "CI 73h: the fixed data structure is not decoded"},
        {0x7A, Hex("2A 05 0000") + records, "", 0, 5, 2, "CI 7Ah: the answer carries no identification"},
        {0x78, records + records, "", 0, 0, 4, "CI 78h: the answer carries no identification"},
        {0x70, Hex("01"), "", 0, 0, 0, "CI 70h: the meter reports application error 01h"},
        {0x70, QByteArray(), "", 0, 0, 0, "CI 70h: the meter reports an application error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ci));
        clear();
        const QByteArray frame = mbustest::LongFrame(c.ci, c.afterCI);
        bool complete = false;
        ASSERT_EQ(store(frame, -1, complete), 0);
        EXPECT_TRUE(complete);
        const TSlave_MBus& s = slave(0);
        EXPECT_EQ(s.Primary_Addresss, 1);
        EXPECT_EQ(s.Secondary_Addresss, QString::fromLatin1(c.secondary));
        EXPECT_EQ(s.Manufacture, c.manufacturer);
        EXPECT_EQ(s.Status, c.status);
        EXPECT_EQ(s.List_Var.Count(), c.recordCount);
        EXPECT_EQ(s.description, QString::fromLatin1(c.description));
        if (c.recordCount > 0) {
            EXPECT_EQ(Record(s.List_Var, 0).Desc_Type_Data, QStringLiteral("Volume m3"));
        }
    }
    // A further frame whose records are not decoded ends the slave's data
    // and adds nothing.
    clear();
    // The first frame's 1F leaves the slave open; the 73h frame returns the slave's index, not -1,
    // and closes it, while the record already read stays.
    bool complete = false;
    ASSERT_EQ(store(RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F")), -1, complete), 0);
    EXPECT_FALSE(complete);
    const QByteArray fixed = mbustest::LongFrame(0x73, Hex("78563412 2A 00 0000 01000000 02000000"));
    EXPECT_EQ(store(fixed, 0, complete), 0);
    EXPECT_TRUE(complete);
    EXPECT_EQ(slave(0).List_Var.Count(), 1);
}

TEST_F(WiredSlaves, RecordsStopBeforeTheChecksum)
{
    // The last record claims four data bytes but only two precede the
    // checksum: it must not take the checksum and stop byte as data.
    QByteArray frame = RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 04 13 7856"));
    bool complete = false;
    // A cut last record does not make the frame a refusal: the slave is stored with the one whole
    // record before it.
    ASSERT_EQ(store(frame, -1, complete), 0);
    EXPECT_EQ(slave(0).List_Var.Count(), 1);
}

TEST(MBusHeaderTexts, ManufacturerAndMedium)
{
    // Codes 65 to 90 are the letters; their neighbours 64 and 91 fix both ends of the range.
    // 0x6A7A splits into 26, 19, 26, hence ZSZ, and 0x7FFF into 31 three times, each past Z.
    EXPECT_EQ(Manufacturer_Letter(65), QStringLiteral("A"));
    EXPECT_EQ(Manufacturer_Letter(90), QStringLiteral("Z"));
    EXPECT_EQ(Manufacturer_Letter(64), QStringLiteral("?"));
    EXPECT_EQ(Manufacturer_Letter(91), QStringLiteral("?"));
    EXPECT_EQ(Trova_Man(0x0443), QStringLiteral("ABC"));
    EXPECT_EQ(Trova_Man(0x6A7A), QStringLiteral("ZSZ"));
    EXPECT_EQ(Trova_Man(0x7FFF), QStringLiteral("???"));

    // The codes stand at the edges of the ranges: 15 has a text of its own, 16 and 21 fall to
    // "Other", 22 has a text again. Negative codes and those past the table also give "Other". The
    // trailing space in "Heat (inlet) " is part of the expected text.
    const struct {
        int code;
        const char* text;
    } media[] = {{0, "Other"}, {4, "Heat (outlet)"}, {7, "Water"}, {8, "Heat Cost Allocator."}, {12, "Heat (inlet) "},
                 {15, "Unknown Medium"}, {16, "Other"}, {21, "Other"}, {22, "Cold Water"}, {25, "A/D Converter"},
                 {26, "Other"}, {200, "Other"}, {-1, "Other"}};
    for (const auto& m : media)
        EXPECT_EQ(Medium_Description(m.code), QString::fromLatin1(m.text)) << m.code;
}

TEST(MBusSlaves, NewObjectsAndRecordRelease)
{
    TSlave_wMBus meter;
    EXPECT_TRUE(meter.Enable);
    EXPECT_FALSE(meter.Enable_Key);
    EXPECT_EQ(meter.Node, nullptr);
    // A reference to the meter's own list, so the count after Cancel_Var shows that the same list
    // was emptied.
    TObjectList& records = meter.List_Var;
    mbustest::Decode(records, Hex("04 13 78563412 0A 5A 34F2"));
    ASSERT_EQ(records.Count(), 2);
    meter.Cancel_Var();
    EXPECT_EQ(records.Count(), 0);

    const TVariable_MBus fresh;
    EXPECT_EQ(fresh.vifvalue, -1);
    EXPECT_TRUE(fresh.Enable);
    EXPECT_FALSE(fresh.Real_Wireless_Var);
}
