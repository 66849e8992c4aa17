// Received wireless telegrams: identities, signal strength, the plain and
// encrypted layouts, mode 5 and mode 7 decryption (telegrams encrypted by
// libcrypto), and datagrams that end too early.

#include "app/mbus/scan/UMBusScanDecodeTelegram.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "tests/app/mbus/aes/OpenSslPeer.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>

namespace {

using mbustest::Hex;

using mbustest::Key;
// Sixteen bytes, one AES block, so it can be encrypted without padding. The record 04 13 holds
// 0x12345678 = 305419896 in thousandths of a m3, hence the "305419.896" expected below.
const QByteArray Plain = Hex("2F2F 04 13 78563412 2F2F2F2F2F2F2F2F");
const QByteArray Header = Hex("44 2C2D 78563412 01 07"); // C, manufacturer, address, version, type

// A datagram of the module: the L field, the telegram from its C field, and
// what the module adds after the records: Telit two bytes and the signal
// byte (L + 3 bytes), RadioCrafts one byte and the signal byte (L + 1).
QByteArray Datagram(const QByteArray& body, TRadioModule module, quint8 signal = 0x50)
{
    // L counts the body and part of what the module adds, so the same body gets a different L for
    // each module. A body of 33 bytes gives L = 34 and 37 bytes in all for Telit, L = 35 and 36
    // bytes in all for RadioCrafts.
    if (module == rmTelit)
        return char(body.size() + 1) + body + QByteArray(2, '\0') + char(signal);
    return char(body.size() + 2) + body + '\0' + char(signal);
}

// The high nibble of configLow is the number of encrypted 16-byte blocks: 0x10 announces the one
// block of Plain, while 0x20 announces 32 bytes, more than the telegram holds.
QByteArray Mode5(const QByteArray& plain, const QByteArray& key, int configLow = 0x10)
{
    const QByteArray head = Header + Hex("8C 20 33 7A 5A 00") + char(configLow) + '\x05';
    // The IV is the link-layer identity followed by eight copies of the access number. That number
    // is the 5A after CI 7A, not the 33 of the 8C header; the two must stay in step with the head
    // built above.
    QByteArray iv = Hex("2C2D 78563412 01 07") + QByteArray(8, '\x5A');
    return head + aespeer::Cipher(key, iv, plain, true);
}

// The mode is in the low five bits of configHigh. 0x27 therefore still says mode 7, with bit 5 set
// on top.
QByteArray Mode7(const QByteArray& plain, const QByteArray& key, int configHigh = 0x07)
{
    const QByteArray counter = Hex("01000000");
    // The length 0F covers the fifteen bytes after it: 2 + 1 + 4 for the counter + 8. Changing any
    // of these parts means changing the length too.
    const QByteArray afl = Hex("90 0F 002C 05") + counter + Hex("1122334455667788");
    const QByteArray tpl = Hex("7A 5A 00 10") + char(configHigh) + '\x00';
    // The payload is not encrypted with the meter's key but with one derived from it. The CMAC
    // input is exactly one block: 1 zero byte + 4 of the counter + 4 of the address + 7 bytes of
    // 07. The counter and address must equal those sent in the telegram, or the receiver derives
    // another key.
    const QByteArray messageKey = aespeer::Cmac(key, QByteArray(1, '\0') + counter + Hex("78563412") + QByteArray(7, '\x07'));
    return Header + Hex("8C 20 33") + afl + tpl + aespeer::Cipher(messageKey, QByteArray(16, '\0'), plain, true);
}

using mbustest::Meter;

// The received meters live in a global list, and the tests expect fixed indexes in it. It is
// emptied before and after each test, so that the first telegram of a test gets index 0.
class TelegramTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    // Frames the body as the given module would and decodes it at the fixed time "when". A test
    // that needs another time of arrival has to call Decode_wMBus_Datagram itself.
    TTelegramResult Decode(const QByteArray& body, TRadioModule module = rmTelit, quint8 signal = 0x50)
    {
        return Decode_wMBus_Datagram(Datagram(body, module, signal), module, when);
    }
    // The first telegram makes the meter; then it gets the key.
    void Known(const QByteArray& body, const QByteArray& key)
    {
        // Needs an empty list, otherwise the index is not 0. This first telegram is framed for
        // Telit whatever module the test uses afterwards.
        ASSERT_EQ(Decode(body).Index, 0);
        if (key.isEmpty())
            return;
        // Both are needed: the key bytes and the flag that puts them to use. With an empty key the
        // meter stays as the first telegram made it.
        Meter(0).Enable_Key = true;
        std::copy(key.begin(), key.end(), Meter(0).Key.begin());
    }
    // Gives one text per record in telegram order. Each 2F byte is a record of its own without a
    // real variable, so Plain begins with two "filler" entries before the volume.
    QStringList Records() const
    {
        QStringList out;
        const TObjectList& list = Meter(0).List_Var;
        for (int i = 0; i < list.Count(); ++i) {
            const auto& v = mbustest::Record(list, i);
            out << (v.Real_Wireless_Var ? v.Desc_Type_Data + " " + v.ValueStr : QStringLiteral("filler"));
        }
        return out;
    }
    // As a day count from 30 December 1899 this is 45293.5, the half being noon; the DateTime
    // checks compare with that number.
    QDateTime when = QDateTime(QDate(2024, 1, 2), QTime(12, 0));
};

TEST_F(TelegramTest, SignalStrengthOfEachModule)
{
    // The expected values fit a byte read as signed. Telit: -b - 2, so 0x50 = 80 gives -82 and
    // 0xFE = -2 gives 0. RadioCrafts: b / 2 rounded toward zero, plus 1, so 0xB5 = -75 gives -37 +
    // 1 = -36 and 0xFF = -1 gives 0 + 1 = 1.
    const struct {
        TRadioModule module;
        quint8 last;
        int rssi;
    } cases[] = {
        {rmTelit, 0x50, -82}, {rmTelit, 0xFE, 0}, {rmTelit, 0x00, -2},
        {rmRadioCrafts, 0xB5, -36}, {rmRadioCrafts, 0x10, 9}, {rmRadioCrafts, 0xFF, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Telegram_RSSI(c.module, c.last), c.rssi) << int(c.module) << " " << int(c.last);
}

TEST_F(TelegramTest, NewMeterTakesBothIdentitiesAndIsStoredUndecrypted)
{
    // The short header of CI 7A carries no identity, so the application-layer fields are filled
    // from the link header and both addresses agree. A new meter has no key yet, hence no records.
    const TTelegramResult r = Decode(Mode5(Plain, Key), rmRadioCrafts, 0xB5);
    ASSERT_EQ(r.Index, 0);
    const TSlave_wMBus& s = Meter(0);
    EXPECT_EQ(s.Message_Type, 0x44);
    // Numbers travel low byte first: 2C2D is read as 0x2D2C, and 78563412 as 0x12345678.
    EXPECT_EQ(s.ALA_Manufacturer, 0x2D2C);
    EXPECT_EQ(s.ALA_Manu_str, Trova_Man(0x2D2C));
    EXPECT_EQ(s.ALA_Address, 0x12345678);
    EXPECT_EQ(s.ALA_Version, 1);
    EXPECT_EQ(s.ALA_DeviceType, 7);
    EXPECT_EQ(s.LLA_Address, 0x12345678);
    EXPECT_EQ(s.RSSI, -36);
    EXPECT_EQ(s.RadioCrafts_Ind_Tab_Decript, -1);
    EXPECT_TRUE(s.Cripted);
    EXPECT_EQ(s.List_Var.Count(), 0);
    EXPECT_DOUBLE_EQ(s.DateTime, 45293.5);

    // A CI with its own application-layer identity makes another meter.
    const QByteArray other = Header + Hex("72 21436587 3412 02 03 5A 00 0000") + Hex("2F2F 04 13 78563412");
    // Both telegrams share one link header, yet this is a second meter: the application-layer
    // identity decides, not the link-layer one. Its configuration 0000 announces no encryption, so
    // its records are read without a key.
    EXPECT_EQ(Decode(other).Index, 1);
    EXPECT_EQ(Meter(1).ALA_Address, 0x87654321);
    EXPECT_EQ(Meter(1).ALA_Manufacturer, 0x1234);
    EXPECT_EQ(Meter(1).ALA_Version, 2);
    EXPECT_EQ(Meter(1).LLA_Address, 0x12345678);
    EXPECT_FALSE(Meter(1).Cripted);
    EXPECT_EQ(Decode(other).Index, 1) << "heard again, the same meter";
}

TEST_F(TelegramTest, KnownMeterIsDecryptedOrStaysEncrypted)
{
    const QStringList volume = {"filler", "filler", "Volume m3 305419.896"};
    const QByteArray wrongKey = Hex("FF0102030405060708090A0B0C0D0E0F");
    // The configuration names mode 5 but zero encrypted blocks, so the records are in the clear
    // and need no key.
    const QByteArray plain7A = Header + Hex("7A 5A 00 00 05") + Hex("2F2F 04 13 78563412");
    // Unlike the telegrams of Mode5, this one has no 8C header and its IV is all zeros. It is
    // expected to stay encrypted even for a meter that has the key.
    const QByteArray encrypted7A = Header + Hex("7A 5A 00 10 05") + aespeer::Cipher(Key, QByteArray(16, '\0'), Plain, true);
    const struct {
        const char* name;
        QByteArray telegram;
        QByteArray key;
        bool cripted;
        QStringList firstRecords;
    } cases[] = {
        {"mode 5 with its key", Mode5(Plain, Key), Key, false, volume},
        {"mode 7 with its key", Mode7(Plain, Key), Key, false, volume},
        {"mode 5 keyless", Mode5(Plain, Key), {}, true, {}},
        {"mode 7 keyless", Mode7(Plain, Key), {}, true, {}},
        {"mode 5 wrong key", Mode5(Plain, Key), wrongKey, true, {}},
        {"mode 7 wrong key", Mode7(Plain, Key), wrongKey, true, {}},
        {"CI 7A plain, keyless", plain7A, {}, false, volume},
        {"CI 7A mode 5 with the key", encrypted7A, Key, true, {}},
        {"mode 7 with bit 5 of the configuration", Mode7(Plain, Key, 0x27), Key, true, {}},
        {"mode 5 longer than the datagram", Mode5(Plain, Key, 0x20), Key, true, {}},
    };
    for (const auto& c : cases) {
        for (TRadioModule module : {rmTelit, rmRadioCrafts}) {
            Clear();
            // The telegram is decoded twice: once to create the meter without a key, then again
            // with the key of the case in place. The second result is the one checked.
            Known(c.telegram, c.key);
            const TTelegramResult r = Decode(c.telegram, module);
            EXPECT_EQ(r.Index, 0) << c.name;
            EXPECT_EQ(Meter(0).Cripted, c.cripted) << c.name << " " << int(module);
            const QStringList records = Records();
            // mid() of an empty list is empty, so a case without expected records also proves that
            // none were stored.
            EXPECT_EQ(records.mid(0, 3), c.firstRecords) << c.name << " " << int(module);
            for (const QString& rest : records.mid(3))
                EXPECT_EQ(rest, "filler") << c.name;
        }
    }
}

TEST_F(TelegramTest, Mode7PlaintextWithoutFillersKeepsTheEarlierState)
{
    Known(Mode7(Plain, Key), Key);
    ASSERT_TRUE(Decode(Mode7(Plain, Key), rmTelit, 0x50).Stored);
    ASSERT_EQ(Records().mid(0, 3).size(), 3);
    // A later time and another signal byte (0x20 would give -34) make it visible if an unread
    // telegram changed the stored time or strength.
    const QDateTime later = when.addSecs(60);
    const TTelegramResult r =
        Decode_wMBus_Datagram(Datagram(Mode7(Hex("00112233445566778899AABBCCDDEEFF"), Key), rmTelit, 0x20), rmTelit, later);
    EXPECT_EQ(r.Index, 0);
    // The meter is found, so the index is valid, but its contents were not replaced. A caller has
    // to look at Stored as well as Index.
    EXPECT_FALSE(r.Stored);
    EXPECT_EQ(Records().mid(0, 3), QStringList({"filler", "filler", "Volume m3 305419.896"}));
    EXPECT_EQ(Meter(0).RSSI, -82);
    EXPECT_DOUBLE_EQ(Meter(0).DateTime, 45293.5);
    // Its line says that the telegram was not read, so that the key can be given again.
    EXPECT_TRUE(Meter(0).Cripted);
}

// A telegram that cannot be decrypted, after telegrams that were, says so in
// the meter's line and leaves its records and the user's ticks as they were;
// the next telegram read replaces the records and keeps the ticks.
TEST_F(TelegramTest, AnUndecryptableTelegramKeepsTheRecordsAndTheirTicks)
{
    const QByteArray wrongKey = Hex("FF0102030405060708090A0B0C0D0E0F");
    const QStringList volume = {"filler", "filler", "Volume m3 305419.896"};
    const struct {
        const char* name;
        QByteArray telegram;
        QByteArray key; // the meter's key when it arrives; empty: none
    } cases[] = {
        {"mode 5 keyless", Mode5(Plain, Key), {}},
        {"mode 5 wrong key", Mode5(Plain, Key), wrongKey},
        {"mode 7 keyless", Mode7(Plain, Key), {}},
        {"mode 7 wrong key", Mode7(Plain, Key), wrongKey},
        {"mode 5 longer than the datagram", Mode5(Plain, Key, 0x20), Key},
        {"CI 7A mode 5", Header + Hex("7A 5A 00 10 05") + aespeer::Cipher(Key, QByteArray(16, '\0'), Plain, true), Key},
    };
    // An empty key only switches the use of the key off; the old key bytes stay in the meter. The
    // meter is changed under the list's lock.
    const auto setKey = [](const QByteArray& key) {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        Meter(0).Enable_Key = !key.isEmpty();
        if (!key.isEmpty())
            std::copy(key.begin(), key.end(), Meter(0).Key.begin());
    };
    for (const auto& c : cases) {
        for (TRadioModule module : {rmTelit, rmRadioCrafts}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(module)));
            Clear();
            // Every case starts from a meter that has been read with the right key, so that there
            // are records and ticks to lose.
            Known(Mode5(Plain, Key), Key);
            ASSERT_TRUE(Decode(Mode5(Plain, Key), module).Stored);
            ASSERT_EQ(Records().mid(0, 3), volume);
            // Index 2 is the volume, after the two fillers.
            mbustest::Record(Meter(0).List_Var, 2).Enable = false;

            setKey(c.key);
            EXPECT_EQ(Decode(c.telegram, module).Index, 0);
            EXPECT_TRUE(Meter(0).Cripted);
            EXPECT_EQ(Records().mid(0, 3), volume);
            EXPECT_FALSE(mbustest::Record(Meter(0).List_Var, 2).Enable);
            // A neighbour that is still ticked shows that the ticks are kept record by record.
            EXPECT_TRUE(mbustest::Record(Meter(0).List_Var, 0).Enable);

            setKey(Key);
            // The reading telegram uses mode 7 although the records came from mode 5: the tick
            // belongs to the record, not to the way it was encrypted.
            ASSERT_TRUE(Decode(Mode7(Plain, Key), module).Stored);
            EXPECT_FALSE(Meter(0).Cripted);
            ASSERT_EQ(Records().mid(0, 3), volume);
            EXPECT_FALSE(mbustest::Record(Meter(0).List_Var, 2).Enable);
        }
    }
}

// What the user unticked on a meter's record stays so whatever the meter
// sends between two full telegrams, and is saved so.
TEST_F(TelegramTest, AnUntickedRecordStaysUntickedThroughEveryTelegramBetween)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSaveConfXML options;
    options.File_Name = dir.filePath(QStringLiteral("M_Bus.xml"));
    TMBusScanDecode worker(false);
    const QByteArray full = mbustest::FullTelegram(Header);
    for (const auto& between : mbustest::TelegramsBetween(Header)) {
        for (TRadioModule module : {rmTelit, rmRadioCrafts}) {
            SCOPED_TRACE(std::string(between.name) + " " + std::to_string(int(module)));
            Clear();
            ASSERT_TRUE(Decode(full, module).Stored);
            ASSERT_EQ(Meter(0).List_Var.Count(), 3);
            mbustest::Record(Meter(0).List_Var, 1).Enable = false; // the flow temperature
            ASSERT_EQ(Decode(between.body, module).Index, 0);
            ASSERT_EQ(Decode(full, module).Index, 0);
            // Checked before the ticks: if another record had moved to index 1, the comparison
            // below would test the wrong one. value(1) gives an empty text instead of failing when
            // there are too few records.
            ASSERT_TRUE(Records().value(1).startsWith("Flow Temperature")) << Records().value(1).toStdString();
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(mbustest::Record(Meter(0).List_Var, i).Enable, i != 1) << i;
            ASSERT_TRUE(worker.Save_XML_Conf_Wireless(options, false));
            // Closed when it goes out of scope at the end of the round, before the next round
            // saves to the same path.
            QFile file(options.File_Name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray saved = file.readAll();
            // Positions in the saved file count from 1, so the unticked record with index 1
            // appears as Position 2.
            EXPECT_TRUE(saved.contains("<Variabile Enable=\"1\" Position=\"1\"")) << saved.toStdString();
            EXPECT_TRUE(saved.contains("<Variabile Enable=\"0\" Position=\"2\"")) << saved.toStdString();
            EXPECT_TRUE(saved.contains("<Variabile Enable=\"1\" Position=\"3\"")) << saved.toStdString();
        }
    }
}

TEST_F(TelegramTest, NothingIsReadPastTheDatagram)
{
    // Shorter than the link header, the CI and the signal byte: ignored.
    EXPECT_EQ(Decode_wMBus_Datagram(Hex("0A 44 2C2D 78563412 01 07 50"), rmTelit, when).Index, -1);
    EXPECT_EQ(Decode_wMBus_Datagram(QByteArray(), rmRadioCrafts, when).Index, -1);
    EXPECT_EQ(List_Slave_wMBus.Count(), 0);
    // A CI header longer than the datagram: the meter, encrypted, no variables.
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"CI 72 header cut", Header + Hex("72 21436587")},
        {"CI 8C header cut", Header + Hex("8C 20 33 7A 5A")},
        {"CI 8D cut", Header + Hex("8D 20")},
        {"CI 7A no configuration", Header + Hex("7A 5A")},
    };
    for (const auto& c : cases) {
        Clear();
        // The first round creates the meter, the second meets it as a known one; a cut header must
        // end the same way on both paths.
        for (int round = 0; round < 2; ++round) {
            // RadioCrafts framing adds only two bytes after the body. For "7A 5A" that leaves
            // three bytes after the CI, where access number, status and configuration take four.
            EXPECT_EQ(Decode(c.body, rmRadioCrafts).Index, 0) << c.name;
            EXPECT_TRUE(Meter(0).Cripted) << c.name;
            EXPECT_EQ(Meter(0).List_Var.Count(), 0) << c.name;
        }
    }
}

TEST_F(TelegramTest, OnlyDatagramsOfTheirLengthAreTelegramsWhileListening)
{
    TMBusScanDecode worker(false);
    worker.MBusType = mtWireless;
    worker.Wireless_Receive_Message = true;
    const QByteArray body = Mode5(Plain, Key);
    // The body has 33 bytes. Telit expects L + 3: its own datagram has 34 + 3 = 37 bytes and fits,
    // the RadioCrafts one has 36 where 35 + 3 = 38 are due. RadioCrafts expects L + 1: 35 + 1 = 36
    // fits, 37 against 34 + 1 = 35 does not. One extra byte is enough to be refused.
    const struct {
        TRadioModule module;
        QByteArray datagram;
        int meters;
    } cases[] = {
        {rmTelit, Datagram(body, rmTelit), 1},
        {rmTelit, Datagram(body, rmRadioCrafts), 0},
        {rmRadioCrafts, Datagram(body, rmRadioCrafts), 1},
        {rmRadioCrafts, Datagram(body, rmTelit), 0},
        {rmTelit, Datagram(body, rmTelit) + '\0', 0},
    };
    for (const auto& c : cases) {
        Clear();
        worker.RadioModule = c.module;
        worker.Answer_Arrived = false;
        worker.UDP_Read(c.datagram);
        // While listening, a datagram of the wrong length is dropped; it must not pass for the
        // answer to a command either.
        EXPECT_FALSE(worker.Answer_Arrived);
        EXPECT_EQ(List_Slave_wMBus.Count(), c.meters) << int(c.module) << " " << c.datagram.size();
    }
    // Not listening: the datagram is an answer.
    Clear();
    worker.Wireless_Receive_Message = false;
    worker.UDP_Read(Datagram(body, rmTelit));
    EXPECT_TRUE(worker.Answer_Arrived);
    EXPECT_EQ(List_Slave_wMBus.Count(), 0);
}

TEST_F(TelegramTest, FindAndHexHelpers)
{
    Decode(Mode5(Plain, Key));
    // Only the version differs from the first meter, which is enough for a second entry.
    Decode(Header.left(1) + Hex("2C2D 78563412 02 07 7A 00 00 00 00"));
    // Type comes before version here and in the call, the reverse of their order in the telegram.
    // Each of the three misses changes a single field, so every one of manufacturer, address and
    // type has to match.
    const struct {
        quint16 manufacturer;
        quint32 address;
        quint8 type, version;
        int index;
    } finds[] = {
        {0x2D2C, 0x12345678, 7, 1, 0}, {0x2D2C, 0x12345678, 7, 2, 1}, {0x2D2D, 0x12345678, 7, 1, -1},
        {0x2D2C, 0x12345679, 7, 1, -1}, {0x2D2C, 0x12345678, 8, 1, -1},
    };
    for (const auto& f : finds) {
        // The caller holds the list's lock during the search.
        std::lock_guard lock(List_Slave_wMBus.Lock());
        EXPECT_EQ(Find_wMBus_Slave(f.manufacturer, f.address, f.type, f.version), f.index) << f.version;
    }
    // Lower case is accepted, a last digit without a partner is dropped ("2F2F0" gives two bytes),
    // and a pair that is not hexadecimal becomes 00 instead of being skipped.
    const struct {
        const char* text;
        QByteArray bytes;
    } hexes[] = {
        {"", {}}, {"00ff7A", Hex("00FF7A")}, {"2F2F0", Hex("2F2F")}, {"zz10", Hex("0010")},
    };
    for (const auto& h : hexes)
        EXPECT_EQ(HexStr_To_Bytes(QString::fromLatin1(h.text)), h.bytes) << h.text;
}

} // namespace
