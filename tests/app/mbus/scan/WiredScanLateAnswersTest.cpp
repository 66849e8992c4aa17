// The wired scan against a line whose answers come late or beside noise:
// a meter whose answer misses its wait must cost no later meter its place,
// the gateway's late NO_SLAVE for one request must not end the next meter's
// wait, and noise bytes beside an acknowledge or a frame must not lose the
// meter selected by all eight digits.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using mbustest::Hex;
using mbustest::LongFrameOf;

QByteArray Named(const QString& digits, quint8 address = 0)
{
    QByteArray id = QByteArray::fromHex(digits.toLatin1());
    std::reverse(id.begin(), id.end());
    return LongFrameOf(0x08, address, 0x72, id + Hex("4304 01 07 2A 00 0000") + Hex("04 13 78563412"));
}

QByteArray Unnamed(quint8 ci = 0x78)
{
    return LongFrameOf(0x08, 0, ci, (ci == 0x7A ? Hex("2A 00 0000") : QByteArray()) + Hex("04 13 11223344"));
}

QByteArray Garbled(const QString& digits)
{
    QByteArray b = Named(digits);
    b[b.size() - 2] = char(b[b.size() - 2] ^ 0x01);
    return b;
}

struct LineMeter {
    int primary;
    QString digits;
    QByteArray reply; // the answer to its request for data; empty: none
    int delay;        // ms from the request to the answer
    int noSlaveAt;    // the gateway's NO_SLAVE for a meter without answer, ms
};

// Bytes the line adds: after an acknowledge (ms after it, negative: before
// it) and after a meter's frame.
struct Noise {
    QByteArray bytes;
    int atAck = 0;
    bool afterFrame = false;
};

class LateLine : public TScanLink {
public:
    LateLine()
    {
        platform::SetClockForTesting([this] { return now_; });
        worker_.SetSleepForTesting([this](int ms) { advance(ms); });
        clear();
    }
    ~LateLine() override
    {
        worker_.SetLinkForTesting(nullptr);
        worker_.SetSleepForTesting({});
        platform::ResetClock();
        clear();
    }
    LateLine(const LateLine&) = delete;
    LateLine& operator=(const LateLine&) = delete;

    bool serial = false;
    std::vector<LineMeter> meters;
    Noise noise;

    // The meters found: "primary/identification/records", in order.
    QStringList Run(bool secondary)
    {
        worker_.SetLinkForTesting(this);
        worker_.Start_Scan(secondary ? 1 : 0, serial ? shSerial : shEthernet, {}, false, 1, false, 0, false, false, 1,
                           2400, QStringLiteral("127.0.0.2"));
        for (int step = 0; step < 4000000 && worker_.FInScan; ++step) {
            Poll();
            worker_.Scan_Decode();
            advance(10);
        }
        QStringList found;
        std::lock_guard lock(List_Slave_MBus.Lock());
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            found << QStringLiteral("%1/%2/%3").arg(s->Primary_Addresss).arg(s->Secondary_Addresss).arg(s->List_Var.Count());
        }
        return found;
    }

    void Activate() override {}
    void Close() override {}
    void Send(const QByteArray& r, quint16) override
    {
        if (r.startsWith("Telvor_Enable"))
            return add(20, "\n\rAnalyzer_Mode Enabled!\n\r");
        if (r.startsWith("Telvor_Disable"))
            return add(20, "\n\rAnalyzer_Mode Disabled!\n\r");
        if (r.startsWith("Telvor_"))
            return add(20, "\n\rDone!");
        const QByteArray noSlave("NO_SLAVE\n\r");
        if (r.size() == 17 && quint8(r[6]) == 0x52) {
            std::vector<int> matching;
            for (size_t i = 0; i < meters.size(); ++i)
                if (selects(r, meters[i].digits))
                    matching.push_back(int(i));
            selected_ = matching.size() == 1 ? matching[0] : -1;
            if (matching.empty())
                return serial ? void() : add(20, noSlave);
            add(60, matching.size() == 1 ? Hex("E5") : Hex("E5 E5"));
            if (!noise.bytes.isEmpty() && noise.atAck != 0)
                add(60 + noise.atAck, noise.bytes);
            return;
        }
        if (r.size() != 5 || quint8(r[0]) != 0x10 || quint8(r[1]) == 0x40)
            return quint8(r[1]) == 0x40 && quint8(r[2]) == 0xFF ? add(30, Hex("E5")) : void();
        const LineMeter* m = nullptr;
        for (const LineMeter& candidate : meters)
            if ((quint8(r[2]) == 0xFD && selected_ >= 0 && &candidate == &meters[size_t(selected_)]) ||
                (quint8(r[2]) != 0xFD && candidate.primary == quint8(r[2])))
                m = &candidate;
        if (!m || m->reply.isEmpty()) {
            if (!serial)
                add(m ? m->noSlaveAt : 20, noSlave);
            return;
        }
        add(m->delay, m->reply);
        if (noise.afterFrame)
            add(m->delay + 3, noise.bytes);
    }
    void Poll() override
    {
        while (auto reply = gatherer_.Take(GetTickCount()))
            worker_.UDP_Read(*reply);
    }
    bool Holds_Bytes() const override { return gatherer_.Holds_Bytes(); }

private:
    static void clear()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }
    static bool selects(const QByteArray& r, const QString& digits)
    {
        QString mask;
        for (int b = 10; b >= 7; --b)
            mask += QString::fromLatin1(r.mid(b, 1).toHex());
        for (int d = 0; d < 8; ++d)
            if (mask[d] != u'f' && mask[d] != digits[d])
                return false;
        return true;
    }
    void add(int at, const QByteArray& bytes) { pending_.emplace(now_ + quint64(at), bytes); }
    void advance(int ms)
    {
        const quint64 until = now_ + quint64(ms);
        while (!pending_.empty() && pending_.begin()->first <= until) {
            now_ = std::max(now_, pending_.begin()->first);
            const QByteArray b = pending_.begin()->second;
            pending_.erase(pending_.begin());
            if (serial)
                gatherer_.Add(b, quint32(now_));
            else
                worker_.UDP_Read(b);
        }
        now_ = until;
    }

    quint64 now_ = 1000;
    std::multimap<quint64, QByteArray> pending_;
    TSerialReplyGatherer gatherer_;
    TMBusScanDecode worker_{false};
    int selected_ = -1;
};

const QString A = QStringLiteral("11111111");
const QString B = QStringLiteral("22222222");
const QString C = QStringLiteral("33333333");
const QString D = QStringLiteral("44444444");

// A meter that owes its answer (late, garbled, or silent with the gateway's
// NO_SLAVE late) before meters whose answers carry no identification: each
// of them is found, every one with its own record. A frame without
// identification that comes while the answer is still owed cannot be told
// from the late answer: on a serial line, where a silent meter's answer is
// never seen to come, the next such meter is not taken at first, but is
// asked again one digit deeper, its frame settling the debt, and is found.
TEST(WiredScanLateAnswers, AMeterThatOwesItsAnswerCostsNoLaterMeterItsPlace)
{
    const struct {
        const char* name;
        bool serial;
        QByteArray aReply;
        int aDelay;
        int aNoSlave;
        QByteArray bcReply;
        QStringList expected;
    } cases[] = {
        {"gateway, A 72h 2500 ms late, B C 78h", false, Named(A), 2500, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
        {"gateway, A 72h 3800 ms late, B C 78h", false, Named(A), 3800, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
        {"gateway, A 72h 4600 ms late, B C 7Ah", false, Named(A), 4600, 0, Unnamed(0x7A), {"0//1", "0//1", "0/44444444/1"}},
        {"serial, A 72h 2500 ms late, B C 78h", true, Named(A), 2500, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
        {"serial, A 72h 3800 ms late, B C 7Ah", true, Named(A), 3800, 0, Unnamed(0x7A), {"0//1", "0//1", "0/44444444/1"}},
        {"serial, A 72h 4600 ms late, B C 78h", true, Named(A), 4600, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
        {"gateway, A garbled, B C 78h", false, Garbled(A), 150, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
        {"serial, A garbled, B C 7Ah", true, Garbled(A), 150, 0, Unnamed(0x7A), {"0//1", "0//1", "0/44444444/1"}},
        {"gateway, A silent, NO_SLAVE 3700 ms late, B C 78h", false, QByteArray(), 0, 3700, Unnamed(),
         {"0//1", "0//1", "0/44444444/1"}},
        {"serial, A silent, B C 78h", true, QByteArray(), 0, 0, Unnamed(), {"0//1", "0//1", "0/44444444/1"}},
    };
    for (const auto& c : cases) {
        LateLine line;
        line.serial = c.serial;
        line.meters = {{0, A, c.aReply, c.aDelay, c.aNoSlave},
                       {0, B, c.bcReply, 150, 200},
                       {0, C, c.bcReply, 150, 200},
                       {0, D, Named(D), 150, 200}};
        EXPECT_EQ(line.Run(true).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
    }
}

// The gateway answers every request once, in the order asked: a NO_SLAVE
// that comes after the wait for a silent meter ran out is that meter's, and
// the next meter's frame is still awaited.
TEST(WiredScanLateAnswers, ALateNoSlaveIsTheRequestBeforesAnswer)
{
    for (const bool secondary : {false, true}) {
        for (const int noSlaveAt : {1700, 2500, 3000, 3800}) {
            for (const int bDelay : {150, 1000}) {
                LateLine line;
                line.meters = {{1, A, QByteArray(), 0, noSlaveAt}, {2, B, Named(B, 2), bDelay, 200}};
                EXPECT_EQ(line.Run(secondary).join(u' ').toStdString(), "2/22222222/1")
                    << (secondary ? "secondary" : "primary") << ", NO_SLAVE after " << noSlaveAt << " ms, B after "
                    << bDelay << " ms";
            }
        }
    }
}

// On a serial line a noise byte before or after the acknowledge of the
// one meter selected, or after a meter's frame, loses no meter.
TEST(WiredScanLateAnswers, NoiseBesideAnAcknowledgeOrAFrameLosesNoMeter)
{
    const struct {
        const char* name;
        Noise noise;
    } cases[] = {
        {"00 before the acknowledge", {Hex("00"), -55}}, {"FF before the acknowledge", {Hex("FF"), -55}},
        {"10 before the acknowledge", {Hex("10"), -55}}, {"68 before the acknowledge", {Hex("68"), -55}},
        {"00 after the acknowledge", {Hex("00"), 2}},    {"FF after the acknowledge", {Hex("FF"), 2}},
        {"00 after each frame", {Hex("00"), 0, true}},   {"FF after each frame", {Hex("FF"), 0, true}},
        {"10 after each frame", {Hex("10"), 0, true}},   {"68 after each frame", {Hex("68"), 0, true}},
    };
    for (const auto& c : cases) {
        LateLine line;
        line.serial = true;
        line.noise = c.noise;
        line.meters = {{0, A, Named(A), 150, 0}, {0, B, Named(B), 150, 0}, {0, QStringLiteral("22222223"),
                                                                           Named(QStringLiteral("22222223")), 150, 0}};
        EXPECT_EQ(line.Run(true).join(u' ').toStdString(), "0/11111111/1 0/22222222/1 0/22222223/1") << c.name;
    }
}

} // namespace
