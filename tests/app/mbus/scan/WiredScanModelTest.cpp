// The model test of the wired scan, played with fixed seeds (the fuzz target
// mbus_scan plays the same driver), and the named cases it found.

#include "tests/app/mbus/scan/WiredScanActs.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using mbusscan::Bus;
using mbusscan::SlaveFrame;
using mbusscan::Together;

TEST(WiredScanModel, MetersFoundAreExactlyTheSlavesThatAnswered)
{
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const mbusscan::Choose choose = [&](int n) { return int(random() % std::uint32_t(n)); };
        mbusscan::Driver driver;
        const QString broken = driver.Play(choose);
        EXPECT_TRUE(broken.isEmpty()) << "seed " << seed << ": " << broken.toStdString();
    }
}

// A secondary search at 9600 baud, two frames read a meter, replies that
// meet carrying bytes after them: the line the late-frame cases play on.
Bus SecondaryAt9600(bool serial)
{
    Bus bus;
    bus.secondary = true;
    bus.serial = serial;
    bus.baud = 9600;
    bus.cutAfter = 2;
    bus.together = Together::WithBytes;
    return bus;
}

// Meter 1 answers 3000 ms after its request, past the wait, while address 2
// is polled; meter 2 answers in time, 1000 ms after its request. Meter 1 is
// not found; meter 2 is, at its own address with its own record. With more
// announced, meter 1's frame must not make the scan read meter 2's records
// into it.
Bus LateMeter(bool serial, bool more)
{
    Bus bus;
    bus.serial = serial;
    mbusscan::Meter one{1, QStringLiteral("11111111"), {}};
    one.frames.reserve(2);
    one.frames.push_back(SlaveFrame(1, QStringLiteral("11111111"), "04 13 78563412", 1, more, 3000));
    if (more)
        one.frames.push_back(SlaveFrame(1, QStringLiteral("11111111"), "0C 06 78563412", 1, false, 20));
    mbusscan::Meter two{2, QStringLiteral("22222222"), {SlaveFrame(2, QStringLiteral("22222222"), "02 5A 3412", 1, false, 1000)}};
    bus.meters = {one, two};
    return bus;
}

TEST(WiredScanModel, LateAnswerIsNotTheNextAddresssAnswer)
{
    const struct {
        const char* name;
        bool serial;
        bool more;
    } cases[] = {
        {"over the gateway", false, false},
        {"over the gateway, more announced", false, true},
        {"over a serial line", true, false},
        {"over a serial line, more announced", true, true},
    };
    for (const auto& c : cases) {
        mbusscan::Driver driver;
        const QString broken = driver.Run(LateMeter(c.serial, c.more));
        EXPECT_TRUE(broken.isEmpty()) << c.name << ": " << broken.toStdString();
    }
}

// The secondary search selects meter A (11111111), whose answer misses the
// wait, then meter B (22222222), whose answer comes in time; A's late frame
// comes before B's (or while B's selection is answered). A is not found; B
// is, with its own identification and record, on either line. A's frame
// carries its identification (72h), or none (78h): then B, whose frame
// carries one, is still found.
TEST(WiredScanModel, LateAnswerIsNotTheNextSelectedMetersAnswer)
{
    const QString a = QStringLiteral("11111111");
    const QString b = QStringLiteral("22222222");
    for (const bool serial : {false, true}) {
        for (const bool named : {true, false}) {
            for (const int late : {2500, 3000, 3700, 3800, 4600}) {
                for (const int inTime : {150, 300, 1000}) {
                    Bus bus;
                    bus.secondary = true;
                    bus.serial = serial;
                    mbusscan::Frame lateFrame = SlaveFrame(0, a, "04 13 78563412", 1, false, late);
                    if (!named) {
                        lateFrame.bytes = mbusscan::LongFrameOf(0x08, 0, 0x78, mbusscan::Hex("04 13 78563412"));
                        lateFrame.ident.clear();
                    }
                    bus.meters = {{0, a, {lateFrame}}, {0, b, {SlaveFrame(0, b, "02 5A 3412", 1, false, inTime)}}};
                    mbusscan::Driver driver;
                    const QString broken = driver.Run(bus);
                    EXPECT_TRUE(broken.isEmpty()) << (serial ? "serial" : "gateway") << (named ? ", 72h" : ", 78h")
                                                  << ", A after " << late << " ms, B after " << inTime
                                                  << " ms: " << broken.toStdString();
                }
            }
        }
    }
}

// Meter A (00959015) is selected alone at the first digit and answers
// every request for its data long after the wait ran out: its first frame
// comes while it is selected one digit deeper and asked again, the next
// while it is asked a further time. Its late frames carry its own
// identification (72h) or none (7Ah), and may announce more. A is not
// found, nor does a late frame of it stand for its answer to a later
// request; meter B (10900110), answering in time, is found with its record.
TEST(WiredScanModel, MeterAnsweringEveryRequestLateIsNotFound)
{
    const QString a = QStringLiteral("00959015");
    const QString b = QStringLiteral("10900110");
    const auto unnamed = [](bool more, int delay) {
        mbusscan::Frame f{mbusscan::LongFrameOf(0x08, 0, 0x7A, mbusscan::Hex("2A 00 0000 04 13 78563412") +
                                                                   (more ? mbusscan::Hex("1F") : QByteArray())),
                          true, 1, more, QString(), 0, QStringLiteral("7Ah"), delay};
        return f;
    };
    const struct {
        const char* name;
        bool namedFirst;
        bool namedNext;
        bool more;
    } kinds[] = {
        {"72h then 7Ah, more", true, false, true},
        {"72h then 72h", true, true, false},
        {"7Ah then 72h, more", false, true, true},
        {"7Ah then 7Ah", false, false, false},
    };
    for (const bool serial : {false, true}) {
        for (const int baud : {9600, 2400}) {
            for (const auto& k : kinds) {
                const int wait = mbusscan::LongWait(baud);
                const auto frame = [&](bool named, int delay) {
                    return named ? SlaveFrame(0, a, "04 13 78563412", 1, k.more, delay) : unnamed(k.more, delay);
                };
                Bus bus;
                bus.secondary = true;
                bus.serial = serial;
                bus.echo = mbusscan::Echo::Apart;
                bus.baud = baud;
                bus.cutAfter = 3;
                bus.meters = {{0, a, {frame(k.namedFirst, wait + 1900), frame(k.namedNext, wait + 2000)}},
                              {1, b, {SlaveFrame(1, b, "02 5A 3412", 1, false, 20)}}};
                mbusscan::Driver driver;
                const QString broken = driver.Run(bus);
                EXPECT_TRUE(broken.isEmpty()) << (serial ? "serial" : "gateway") << ", " << baud << " baud, "
                                              << k.name << ": " << broken.toStdString();
            }
        }
    }
}

// Meter A (00595099) gives its first frame in time and announces more; its
// second frame, without identification (78h), comes after the wait, while
// meter B (01000111), selected next, is asked. That frame is held and
// dropped: it cannot be told from B's answer. B's own first frame comes late
// as well, while B is selected one digit deeper and asked again, and ahead
// of B's answer in time to that request. One frame answers one request: B's
// late frame is no answer to the new request, and B is found with the frame
// that came after it, whether that frame carries B's identification or
// none (its answer to a further request would come late).
TEST(WiredScanModel, LateFrameOfAMeterAskedAgainAfterAnotherMetersLateFrameIsNotItsAnswer)
{
    const QString a = QStringLiteral("00595099");
    const QString b = QStringLiteral("01000111");
    const auto unnamed = [](const char* records, int count, int delay) {
        return mbusscan::Frame{mbusscan::LongFrameOf(0x08, 1, 0x78, mbusscan::Hex(records)), true, count, false,
                               QString(), 1, QStringLiteral("78h"), delay};
    };
    const auto named76 = [&](int delay) {
        return mbusscan::Frame{mbusscan::LongFrameOf(0x08, 1, 0x76, mbusscan::IdentBytes(b, true) +
                                                                       mbusscan::Hex("0443 01 07 2A 00 0000")),
                               true, 0, false, mbusscan::IdentText(b), 1, QStringLiteral("76h"), delay};
    };
    const struct {
        const char* name;
        mbusscan::Frame inTime; // B's answer to the request one digit deeper
    } answers[] = {
        {"76h with B's identification", named76(300)},
        {"72h with B's identification", SlaveFrame(1, b, "02 5A 3412", 1, false, 300)},
        {"78h without identification, two records", unnamed("02 5A 3412 0C 06 78563412", 2, 300)},
    };
    for (const bool serial : {false, true}) {
        for (const auto& answer : answers) {
            const int late = mbusscan::LongWait(9600) + 1900;
            Bus bus = SecondaryAt9600(serial);
            bus.meters = {{1, a, {SlaveFrame(1, a, "04 13 78563412", 1, true, 20), unnamed("04 13 11223344", 1, late)}},
                          {1, b, {unnamed("04 13 55667788", 1, late), answer.inTime, unnamed("04 13 99887766", 1, late)}}};
            mbusscan::Driver driver;
            const QString broken = driver.Run(bus);
            EXPECT_TRUE(broken.isEmpty()) << (serial ? "serial" : "gateway") << ", B answers with " << answer.name
                                          << ": " << broken.toStdString();
        }
    }
}

// Meter Y (11111109) answers every request late, without identification,
// and so does meter X (11111110), selected after it: Y's late frame comes
// in X's wait and is dropped, as it cannot be told from X's answer. Over the
// gateway, which answers each request once, X still owes one answer: asked
// again one digit deeper, the frame that comes late is that one, and X,
// whose answers all come late, is not found. On the serial line a meter may
// stay silent: the same bytes come at the same times when Y never answers
// and X's answer to the request one digit deeper is in time, so whether X is
// found, with its late frame's record, is not told. Either way Y is not
// found, no meter is listed with another's identification, and meter Z
// (99999990), selected after them and answering in time, is found.
TEST(WiredScanModel, MeterAnsweringLateAfterAnotherLateMeter)
{
    const auto late = [](const QString& digits, int delay) {
        return mbusscan::Meter{1, digits, {mbusscan::Frame{mbusscan::LongFrameOf(0x08, 1, 0x78, mbusscan::Hex("04 13 11223344")),
                                                           true, 1, false, QString(), 1, QStringLiteral("78h"), delay}}};
    };
    const struct {
        const char* name;
        bool serial;
        QStringList allowed; // what the scan may list
    } lines[] = {
        {"gateway: X not found", false, {"1/99999990/1"}},
        {"serial: X found or not", true, {"1/99999990/1", "1//1 1/99999990/1"}},
    };
    for (const auto& line : lines) {
        for (const int baud : {9600, 2400}) {
            for (const int after : {1900, 2000}) {
                const int delay = mbusscan::LongWait(baud) + after;
                Bus bus;
                bus.secondary = true;
                bus.serial = line.serial;
                bus.baud = baud;
                bus.meters = {late(QStringLiteral("11111109"), delay), late(QStringLiteral("11111110"), delay),
                              {1, QStringLiteral("99999990"), {SlaveFrame(1, QStringLiteral("99999990"), "02 5A 3412", 1, false, 20)}}};
                mbusscan::Driver driver;
                const QString broken = driver.Run(bus);
                EXPECT_TRUE(broken.isEmpty()) << line.name << ", " << baud << " baud, answers " << delay
                                              << " ms after each request: " << broken.toStdString();
                const QString listed = mbusscan::Driver::Listed().join(u' ');
                EXPECT_TRUE(line.allowed.contains(listed)) << line.name << ", " << baud << " baud, answers " << delay
                                                           << " ms after each request: listed " << listed.toStdString();
            }
        }
    }
}

// Meter A (00000011) gives its first frame in time and announces more; its
// second frame, without identification, comes late, in the wait of meter B
// (01000111), selected next, and is dropped. B's first frame comes late as
// well, after its answer in time to the request one digit deeper, which
// announces more and is followed by a further frame. A late frame that comes
// while a meter is asked again cannot be told from its answer to the new
// request: B may be found with either, or not, but A keeps its record and
// B is listed with no other meter's identification.
TEST(WiredScanModel, LateFrameOfAMeterAskedAgainMayComeAfterItsAnswerToTheNewRequest)
{
    const QString a = QStringLiteral("00000011");
    const QString b = QStringLiteral("01000111");
    const auto unnamed = [](quint8 address, const char* records, bool more, int delay) {
        return mbusscan::Frame{mbusscan::LongFrameOf(0x08, address, 0x78,
                                                     mbusscan::Hex(records) + (more ? mbusscan::Hex("1F") : QByteArray())),
                               true, 1, more, QString(), address, QStringLiteral("78h"), delay};
    };
    for (const bool serial : {false, true}) {
        const int late = mbusscan::LongWait(9600) + 1900;
        Bus bus = SecondaryAt9600(serial);
        bus.meters = {{0, a, {SlaveFrame(0, a, "04 13 78563412", 1, true, 20), unnamed(0, "04 13 11223344", false, late)}},
                      {1, b, {unnamed(1, "04 13 55667788", false, late), unnamed(1, "02 5A 3412", true, 20),
                              unnamed(1, "0C 06 78563412", false, 20)}}};
        mbusscan::Driver driver;
        const QString broken = driver.Run(bus);
        EXPECT_TRUE(broken.isEmpty()) << (serial ? "serial" : "gateway") << ": " << broken.toStdString();
        const QStringList listed = mbusscan::Driver::Listed();
        EXPECT_TRUE(!listed.isEmpty() && listed.front() == QStringLiteral("0/11/1") && listed.size() <= 2 &&
                    (listed.size() == 1 || listed.back().startsWith(QStringLiteral("1//"))))
            << (serial ? "serial" : "gateway") << ": listed " << listed.join(u' ').toStdString();
    }
}

// Meter D (10091100) is selected alone at the second digit and answers
// late, without identification; asked again one digit deeper, its late
// frame comes in the new wait, then its answer in time, also without
// identification. Its late frame paid what it owed and the answer after it
// is its own: nothing is owed when the search moves on, so meter A
// (11010091), whose answer without identification comes in time, is found
// with that first frame, not with its answer to a request one digit deeper.
TEST(WiredScanModel, MeterAskedAgainAnswersInTheOrderAsked)
{
    const QString d = QStringLiteral("10091100");
    const QString a = QStringLiteral("11010091");
    const auto unnamed = [](quint8 address, const char* records, int count, bool more, int delay) {
        return mbusscan::Frame{mbusscan::LongFrameOf(0x08, address, 0x78,
                                                     mbusscan::Hex(records) + (more ? mbusscan::Hex("1F") : QByteArray())),
                               true, count, more, QString(), address, QStringLiteral("78h"), delay};
    };
    for (const bool serial : {false, true}) {
        for (const int answerAt : {300, 1000}) {
            const int late = mbusscan::LongWait(2400) + 2000;
            Bus bus;
            bus.secondary = true;
            bus.serial = serial;
            bus.meters = {{0, d, {unnamed(0, "04 13 11223344", 1, false, late),
                                  unnamed(0, "02 5A 3412 0C 06 78563412", 2, true, answerAt)}},
                          {251, a, {unnamed(251, "04 13 55667788", 1, false, 1000), SlaveFrame(251, a, "02 5A 3412", 1, false, 20)}},
                          {0, QStringLiteral("11519150"), {SlaveFrame(0, QStringLiteral("11519150"), "0C 06 78563412", 1, false, 20)}}};
            mbusscan::Driver driver;
            const QString broken = driver.Run(bus);
            EXPECT_TRUE(broken.isEmpty()) << (serial ? "serial" : "gateway") << ", D's answer after " << answerAt
                                          << " ms: " << broken.toStdString();
        }
    }
}

// Meter 1's answer comes 3000 ms late and garbled (its length byte one too
// many), in the pause before address 2 is polled, so the serial line hands
// it over in one piece with the echo of the next request and meter 2's
// answer. Meter 1 is not found; meter 2 is, with its record.
TEST(WiredScanModel, LateGarbledAnswerIsNotReadWithTheNextAnswer)
{
    const struct {
        const char* name;
        mbusscan::Echo echo;
        bool reset;
    } cases[] = {
        {"no echo", mbusscan::Echo::None, false},
        {"echo apart", mbusscan::Echo::Apart, false},
        {"echo joined, reset and SND_NKE first", mbusscan::Echo::Joined, true},
    };
    for (const auto& c : cases) {
        Bus bus;
        bus.serial = true;
        bus.echo = c.echo;
        bus.appReset = c.reset;
        bus.sndNke = c.reset;
        QByteArray garbled = mbusscan::LongFrameOf(0x08, 1, 0x78, mbusscan::Hex("04 13 78563412"));
        garbled[1] = garbled[2] = char(garbled[1] + 1);
        mbusscan::Frame late{garbled, false, 0, false, QString(), 1, QStringLiteral("length byte"), 3000};
        bus.meters = {{1, QStringLiteral("11111111"), {late}},
                      {2, QStringLiteral("22222222"), {SlaveFrame(2, QStringLiteral("22222222"), "02 5A 3412", 1, false, 20)}}};
        mbusscan::Driver driver;
        const QString broken = driver.Run(bus);
        EXPECT_TRUE(broken.isEmpty()) << c.name << ": " << broken.toStdString();
    }
}

// A further frame of another sender (another A field, another
// identification) is not the meter's: the meter keeps its first frame only.
TEST(WiredScanModel, FurtherFrameOfAnotherSenderIsNotTheMeters)
{
    const QString digits = QStringLiteral("11111111");
    const struct {
        const char* name;
        mbusscan::Frame second;
    } cases[] = {
        {"another A field", SlaveFrame(7, digits, "02 5A 3412", 1, false, 20)},
        {"another identification", SlaveFrame(1, QStringLiteral("11119999"), "02 5A 3412", 1, false, 20)},
    };
    for (const auto& c : cases) {
        Bus bus;
        bus.cutAfter = 3;
        bus.meters = {mbusscan::Meter{1, digits, {SlaveFrame(1, digits, "04 13 78563412", 1, true, 20), c.second}}};
        mbusscan::Driver driver;
        const QString broken = driver.Run(bus);
        EXPECT_TRUE(broken.isEmpty()) << c.name << ": " << broken.toStdString();
    }
}

// Three meters, two of which share the first four digits: the selection of
// 1234 is answered by both at once, and the search must go deeper to find
// each of them, whatever shape their acknowledges take on either line.
TEST(WiredScanModel, TwoAcknowledgesToASelectionAreACollision)
{
    const struct {
        const char* name;
        bool serial;
        Together together;
        int apart;
    } cases[] = {
        {"serial, E5 E5 in one piece", true, Together::Joined, 0},
        {"serial, E5 and E5 10 ms apart", true, Together::Apart, 10},
        {"serial, E5 and E5 30 ms apart", true, Together::Apart, 30},
        {"serial, E5 and E5 45 ms apart", true, Together::Apart, 45},
        {"serial, E5 with bytes after", true, Together::WithBytes, 0},
        {"serial, E5 and bytes 30 ms apart", true, Together::WithBytesApart, 30},
        {"gateway, E5 E5 in one datagram", false, Together::Joined, 0},
        {"gateway, E5 and E5 10 ms apart", false, Together::Apart, 10},
        {"gateway, E5 and E5 30 ms apart", false, Together::Apart, 30},
        {"gateway, E5 and E5 45 ms apart", false, Together::Apart, 45},
        {"gateway, E5 with bytes after", false, Together::WithBytes, 0},
        {"gateway, E5 and bytes 45 ms apart", false, Together::WithBytesApart, 45},
    };
    for (const auto& c : cases) {
        Bus bus;
        bus.secondary = true;
        bus.serial = c.serial;
        bus.together = c.together;
        bus.apart = c.apart;
        for (const char* digits : {"12345678", "12349999", "55555555"}) {
            const QString d = QString::fromLatin1(digits);
            bus.meters.push_back(mbusscan::Meter{0, d, {SlaveFrame(0, d, "04 13 78563412", 1, false, 20)}});
        }
        mbusscan::Driver driver;
        const QString broken = driver.Run(bus);
        EXPECT_TRUE(broken.isEmpty()) << c.name << ": " << broken.toStdString();
    }
}

// Meters selected together may answer from 11 up to 330 bit times and 50 ms
// after the selection: acknowledges that far apart are one reply, a
// collision, at a slow baud rate as at 2400, over either line.
TEST(WiredScanModel, AcknowledgesAsFarApartAsMetersMayAnswerAreOneReply)
{
    const struct {
        int baud, first, second;
    } spreads[] = {{2400, 20, 120}, {2400, 20, 200}, {300, 40, 400}, {300, 40, 900}};
    for (const auto& s : spreads) {
        for (const bool serial : {false, true}) {
            Bus bus;
            bus.secondary = true;
            bus.serial = serial;
            bus.baud = s.baud;
            bus.together = Together::Apart;
            bus.first = s.first;
            bus.apart = s.second - s.first;
            for (const char* digits : {"12345678", "12349999", "55555555"}) {
                const QString d = QString::fromLatin1(digits);
                bus.meters.push_back(mbusscan::Meter{0, d, {SlaveFrame(0, d, "04 13 78563412", 1, false, 20)}});
            }
            mbusscan::Driver driver;
            const QString broken = driver.Run(bus);
            EXPECT_TRUE(broken.isEmpty()) << s.baud << " baud, " << (serial ? "serial" : "gateway") << ", at "
                                          << s.first << " and " << s.second << " ms: " << broken.toStdString();
        }
    }
}

} // namespace

namespace {

QString Shown(const std::vector<std::pair<int, quint8>>& read)
{
    QStringList out;
    for (const auto& [tick, byte] : read)
        out << QStringLiteral("%1@%2").arg(byte, 2, 16, QChar(u'0')).arg(tick / 16);
    return out.join(u' ');
}

// What the master's UART reads when meters' acknowledges meet on the wire.
TEST(WiredScanModel, TheWireCarriesTheAndOfTheAcknowledges)
{
    const struct {
        std::vector<int> bits; // each meter's delay in bit times
        bool errorsAsZero;
        const char* read;
    } cases[] = {
        {{11}, false, "e5@21"},
        {{11, 13, 60}, false, "85@21 e5@70"},
        {{11, 13}, false, "85@21"},
        {{11, 60}, false, "e5@21 e5@70"},
        {{11, 12}, false, "c0@21"},
        {{11, 12, 40}, false, "c0@21 e5@50"},
        {{11, 13, 200}, false, "85@21 e5@210"},
        // Five bits apart: the stop bit is sampled low, and what the second
        // meter still sends after it holds no whole start bit.
        {{11, 16}, false, "a5@21"},
        {{11, 16}, true, "00@21"},
    };
    for (const auto& c : cases) {
        std::vector<int> starts;
        for (int b : c.bits)
            starts.push_back(b * 16);
        EXPECT_EQ(Shown(mbusscan::UartReading(starts, c.errorsAsZero)), QString::fromLatin1(c.read))
            << c.bits.size() << " meters from " << c.bits.front() << " bit times";
    }
}

// Meters that share the first digits answer a selection together, each
// after its own delay, and the wire ANDs their acknowledges: three meters
// after 11, 13 and 60 bit times leave a garbled byte and a clean E5 after
// it. No meter under the prefix is lost, at any baud rate; two meters are
// the control.
TEST(WiredScanModel, ThreeMetersCollidingOnTheWireAreAllFound)
{
    const struct {
        std::vector<int> bits;
    } spreads[] = {{{11, 13, 60}}, {{11, 13, 200}}, {{11, 12, 40}}, {{11, 13}}, {{11, 60}}, {{11, 330}}};
    for (const auto& s : spreads) {
        for (const int baud : {300, 2400, 9600}) {
            for (const bool noise : {false, true}) {
                Bus bus;
                bus.secondary = true;
                bus.serial = true;
                bus.baud = baud;
                bus.together = Together::Wire;
                bus.noise = noise;
                bus.noiseByte = char(0xFF);
                const char* const digits[] = {"12345601", "12345602", "12345603"};
                for (size_t i = 0; i < s.bits.size(); ++i) {
                    const QString d = QString::fromLatin1(digits[i]);
                    mbusscan::Meter m{0, d, {SlaveFrame(0, d, "04 13 78563412", 1, false, 20)}};
                    m.ackBits = s.bits[i];
                    bus.meters.push_back(m);
                }
                mbusscan::Driver driver;
                const QString broken = driver.Run(bus);
                EXPECT_TRUE(broken.isEmpty()) << baud << " baud, " << s.bits.size() << " meters from "
                                              << s.bits.front() << " bit times" << (noise ? ", with noise" : "")
                                              << ": " << broken.toStdString();
            }
        }
    }
}

} // namespace

// Meters of one make answer a selection after the same delay: acknowledges
// that start less than a bit time apart leave one clean E5 on the wire, and
// the frames the meters then send together garble. And at a low baud rate
// the selection itself is long on the line: a meter answering late within
// the bit times allowed still counts from the frame's end. Every meter is
// found, over a serial line as over the gateway.
TEST(WiredScanModel, AcknowledgesMeetingAsOneAndLateAcknowledgesAreAllFound)
{
    const struct {
        const char* name;
        bool serial;
        int baud;
        std::vector<int> ticks; // each meter's acknowledge, 1/16 bit time after the selection
    } cases[] = {
        {"two at once, 2400 serial", true, 2400, {176, 176}},
        {"half a bit apart, 2400 serial", true, 2400, {176, 184}},
        {"a quarter bit apart, 300 serial", true, 300, {320, 324}},
        {"two at once, 2400 gateway", false, 2400, {176, 176}},
        {"three at once, 9600 serial", true, 9600, {176, 176, 176}},
        {"one after 268 bit times, 300 serial", true, 300, {268 * 16}},
        {"one after 300 bit times, 300 serial", true, 300, {300 * 16}},
        {"one after 330 bit times, 300 serial", true, 300, {330 * 16}},
        {"one after 330 bit times, 300 gateway", false, 300, {330 * 16}},
        {"after 11 and 330 bit times, 300 serial", true, 300, {11 * 16, 330 * 16}},
        {"after 11 and 330 bit times, 300 gateway", false, 300, {11 * 16, 330 * 16}},
    };
    for (const auto& c : cases) {
        Bus bus;
        bus.secondary = true;
        bus.serial = c.serial;
        bus.baud = c.baud;
        bus.together = Together::Wire;
        const char* const digits[] = {"12345601", "12345602", "12345603"};
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            const QString d = QString::fromLatin1(digits[i]);
            mbusscan::Meter m{0, d, {SlaveFrame(0, d, "04 13 78563412", 1, false, 20)}};
            m.ackTicks = c.ticks[i];
            bus.meters.push_back(m);
        }
        mbusscan::Driver driver;
        const QString broken = driver.Run(bus);
        EXPECT_TRUE(broken.isEmpty()) << c.name << ": " << broken.toStdString();
    }
}
