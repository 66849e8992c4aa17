#pragma once

// A model test of the wired scan: a bus of generated meters answers the scan
// over the gateway (UDP) or a serial line, with or without a converter that
// echoes the master's own frames (apart, or in one datagram with what
// follows), and the meters the scan finds are compared
// with the meters the model says answered.
//
// The rules, from the line's and the scan's behaviour and what a user of the
// scan expects:
// - a meter answers the request for its data with its next frame; the frame
//   makes it a meter when it is a slave's answer: 68 L L 68, L + 6 bytes,
//   the checksum of the bytes from the C field on, 16; a C field without the
//   master's bit (40h); a CI a slave answers with (70h, 72h, 73h, 76h, 78h,
//   7Ah) followed at least by that CI's header (12 bytes after 72h and 76h,
//   the 16 of the fixed data structure after 73h, 4 after 7Ah, none after
//   78h and 70h), whatever number of records follows;
// - what the line echoes of the master's frames is never an answer;
// - a found meter's records are those of its first frame and of every
//   further frame read while the frame before announced more (DIF 1Fh) and
//   fewer frames than Cut After were read; a further frame that is no
//   answer ends the reading and the meter stays found with what it gave;
//   frames of CI 76h, 73h and 70h carry no records the scan reads and end
//   the meter's data;
// - the slave takes the A field of its first frame as its primary address
//   and, from the headers that carry one (72h, 76h, 73h), the
//   identification number as its decimal digits without leading zeros (at
//   least two);
// - the primary scan polls 0 to 250 in order and reports each address found
//   or not; two meters at one address answer over each other and neither is
//   found;
// - the secondary search finds every meter whose identification no other
//   meter shares, in ascending order of identification, and reports each;
//   meters that share one are never told apart and neither is found.
//
// The same driver runs with fixed seeds in CTest and as the fuzz target
// mbus_scan.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/Clock.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace mbusscan {

// Takes a choice among n options (n > 0); -1 when the source is spent.
using Choose = std::function<int(int n)>;

using mbustest::Hex;
using mbustest::LongFrameOf;

// One frame a meter answers with, and what the model expects of it.
struct Frame {
    QByteArray bytes;
    bool answer = false;  // a slave's answer
    int records = 0;      // records the scan reads from it
    bool more = false;    // it announces a further frame
    QString ident;        // the identification the slave shows; empty when none
    quint8 address = 0;   // its A field
    QString name;
};

struct Meter {
    int primary = 0;
    QString digits; // the eight digits of its identification
    std::vector<Frame> frames;
    size_t next = 0;
};

// The records a frame may carry, each one record the scan reads but the
// filler.
struct RecordKind {
    const char* bytes;
    int records;
};

inline const std::vector<RecordKind>& RecordKinds()
{
    static const std::vector<RecordKind> kinds = {
        {"04 13 78563412", 1}, {"02 5A 3412", 1}, {"0C 06 78563412", 1}, {"2F", 0}, {"0D 13 03 414243", 1}};
    return kinds;
}

// The identification as its header carries it: BCD, least significant byte
// first (or most significant first).
inline QByteArray IdentBytes(const QString& digits, bool mostSignificantFirst)
{
    QByteArray b = QByteArray::fromHex(digits.toLatin1());
    if (!mostSignificantFirst)
        std::reverse(b.begin(), b.end());
    return b;
}

inline QString IdentText(const QString& digits)
{
    QString t = digits;
    while (t.size() > 2 && t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

// Whether the line hands back the master's frames, and how.
enum class Echo { None, Apart, Joined };

class Driver {
public:
    Driver()
    {
        platform::SetClockForTesting([this] { return now_; });
        clear();
    }
    ~Driver()
    {
        worker_.SetLinkForTesting(nullptr);
        platform::ResetClock();
        clear();
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Builds a bus and a scan from the source, runs the scan to its end and
    // checks what it found; the broken rule and the bus, or empty.
    QString Play(const Choose& choose)
    {
        choose_ = choose;
        setUp();
        link_ = std::make_unique<Link>(*this);
        worker_.SetLinkForTesting(link_.get());
        worker_.SetPausesForTesting({0, 0, 0, 0});
        const bool started = worker_.Start_Scan(secondary_ ? 1 : 0, serial_ ? shSerial : shEthernet,
                                                [this](int k, int v, int f, int s) { calls_.push_back({k, v, f, s}); },
                                                false, 1, false, cutAfter_, sndNke_, appReset_, 1, 2400, "127.0.0.2");
        if (!started)
            return QStringLiteral("the scan did not start\n") + log_.join(u'\n');
        for (int step = 0; step < 3000000 && worker_.FInScan; ++step) {
            link_->Poll();
            worker_.Scan_Decode();
            // While nothing is on its way only the waits run out: the clock
            // then moves in longer strides.
            now_ += link_->Quiet() ? 250 : 20;
            link_->Deliver();
        }
        const QString broken = worker_.FInScan ? QStringLiteral("the scan did not end") : check();
        worker_.SetLinkForTesting(nullptr);
        return broken.isEmpty() ? QString() : broken + u'\n' + log_.join(u'\n');
    }

private:
    int pick(int n) { return std::max(choose_(n), 0); }

    static void clear()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }

    // ------------------------------------------------------------ the bus

    Frame frameOf(const Meter& m)
    {
        static const quint8 slaveControls[] = {0x08, 0x18, 0x28, 0x38};
        const quint8 control = slaveControls[pick(4)];
        const auto a = quint8(m.primary);
        QByteArray records;
        int count = 0;
        for (int r = pick(4); r > 0; --r) {
            const RecordKind& k = RecordKinds()[size_t(pick(int(RecordKinds().size())))];
            records += Hex(k.bytes);
            count += k.records;
        }
        const int end = pick(3); // 0 nothing, 1 more follows, 2 manufacturer data
        if (end == 1)
            records += '\x1F';
        else if (end == 2)
            records += Hex("0F 01 02 03");
        const QByteArray id = IdentBytes(m.digits, false);
        const QByteArray longHeader = id + Hex("4304 01 07 2A 00 0000");
        const QByteArray shortHeader = Hex("2A 00 0000");
        Frame f;
        f.address = a;
        const int kind = pick(17);
        const auto slave = [&](const char* name, quint8 ci, const QByteArray& header, bool read, bool named) {
            f = {LongFrameOf(control, a, ci, header + records), true, read ? count : 0, read && end == 1,
                 named ? IdentText(m.digits) : QString(), a, QString::fromLatin1(name)};
        };
        const auto none = [&](const char* name, QByteArray bytes) {
            f = {std::move(bytes), false, 0, false, QString(), a, QString::fromLatin1(name)};
        };
        switch (kind) {
        case 0: slave("72h", 0x72, longHeader, true, true); break;
        case 1: slave("76h", 0x76, IdentBytes(m.digits, true) + Hex("0443 01 07 2A 00 0000"), false, true); break;
        case 2: slave("73h", 0x73, id + Hex("2A 00 0000 01000000 02000000"), false, true); break;
        case 3: slave("7Ah", 0x7A, shortHeader, true, false); break;
        case 4: slave("78h", 0x78, QByteArray(), true, false); break;
        case 5:
            f = {LongFrameOf(control, a, 0x70, pick(2) ? Hex("01") : QByteArray()), true, 0, false, QString(), a,
                 QStringLiteral("70h")};
            break;
        case 6: slave("72h again", 0x72, longHeader, true, true); break;
        case 7: slave("78h again", 0x78, QByteArray(), true, false); break;
        case 8: none("SND_UD CI 51h", LongFrameOf(0x53, a, 0x51, records)); break;
        case 9: none("master's bit with CI 72h", LongFrameOf(0x73, a, 0x72, longHeader + records)); break;
        case 10: none("72h header cut", LongFrameOf(control, a, 0x72, longHeader.left(11))); break;
        case 11: none("7Ah header cut", LongFrameOf(control, a, 0x7A, shortHeader.left(3))); break;
        case 12: none("73h fixed data cut", LongFrameOf(control, a, 0x73, id + Hex("2A 00 0000 01000000 020000"))); break;
        case 13: none("CI 7Bh", LongFrameOf(control, a, 0x7B, shortHeader + records)); break;
        case 14: {
            QByteArray b = LongFrameOf(control, a, 0x78, records);
            b[b.size() - 2] = char(b[b.size() - 2] + 1);
            none("checksum", b);
            break;
        }
        case 15: {
            QByteArray b = LongFrameOf(control, a, 0x78, records);
            b[1] = b[2] = char(b[1] + 1);
            none("length byte", b);
            break;
        }
        default: none("acknowledge", Hex("E5")); break;
        }
        return f;
    }

    void setUp()
    {
        secondary_ = pick(2);
        serial_ = pick(2);
        echo_ = Echo(pick(3));
        sndNke_ = pick(2);
        appReset_ = pick(2);
        cutAfter_ = pick(4);
        log_ << QStringLiteral("%1 scan over %2%3, SND_NKE %4, reset %5, cut after %6")
                    .arg(secondary_ ? "secondary" : "primary", serial_ ? "a serial line" : "the gateway",
                         echo_ == Echo::Apart ? " that echoes" : echo_ == Echo::Joined ? " that echoes joined" : "")
                    .arg(sndNke_)
                    .arg(appReset_)
                    .arg(cutAfter_);
        static const int primaries[] = {0, 1, 2, 250, 251, 1};
        for (int n = pick(6); n > 0; --n) {
            Meter m;
            m.primary = primaries[pick(6)];
            // Few digit values, so that identifications share long prefixes.
            for (int d = 0; d < 8; ++d)
                m.digits += QStringLiteral("0159").at(pick(4));
            for (int k = pick(3) + 1; k > 0; --k)
                m.frames.push_back(frameOf(m));
            QStringList names;
            for (const Frame& f : m.frames)
                names << f.name + (f.more ? QStringLiteral(" (more)") : QString());
            log_ << QStringLiteral("meter at %1, %2: %3").arg(m.primary).arg(m.digits, names.join(QStringLiteral(", ")));
            meters_.push_back(std::move(m));
        }
    }

    // ------------------------------------------------------------ the line

    std::vector<int> matching(const QByteArray& selection) const
    {
        QString mask;
        for (int b = 10; b >= 7; --b)
            mask += QString::fromLatin1(selection.mid(b, 1).toHex());
        std::vector<int> found;
        for (size_t i = 0; i < meters_.size(); ++i) {
            bool all = true;
            for (int d = 0; d < 8; ++d)
                all = all && (mask[d] == u'f' || mask[d] == meters_[i].digits[d]);
            if (all)
                found.push_back(int(i));
        }
        return found;
    }

    std::vector<int> atAddress(int a) const
    {
        std::vector<int> found;
        if (a == 0xFD) {
            if (selected_ >= 0)
                found.push_back(selected_);
            return found;
        }
        for (size_t i = 0; i < meters_.size(); ++i)
            if (meters_[i].primary == a)
                found.push_back(int(i));
        return found;
    }

    // What the meters put on the line after a master's frame; empty: nobody
    // answered.
    QByteArray lineAnswer(const QByteArray& r)
    {
        const QByteArray collision = serial_ ? Hex("F7") : Hex("E5 E5");
        if (r.size() == 5 && quint8(r[0]) == 0x10) {
            const std::vector<int> m = atAddress(quint8(r[2]));
            if (m.empty())
                return {};
            if (quint8(r[1]) == 0x40)
                return quint8(r[2]) == 0xFF ? QByteArray() : Hex("E5");
            if (m.size() > 1)
                return meters_[size_t(m[0])].frames[0].bytes.left(7) + collision;
            Meter& meter = meters_[size_t(m[0])];
            const Frame& f = meter.frames[std::min(meter.next, meter.frames.size() - 1)];
            ++meter.next;
            return f.bytes;
        }
        if (r.size() == 17 && quint8(r[6]) == 0x52) {
            const std::vector<int> m = matching(r);
            selected_ = m.size() == 1 ? m[0] : -1;
            return m.empty() ? QByteArray() : m.size() == 1 ? Hex("E5") : collision;
        }
        if (r.size() == 9 && quint8(r[6]) == 0x50)
            return quint8(r[5]) != 0xFF && !atAddress(quint8(r[5])).empty() ? Hex("E5") : QByteArray();
        return {};
    }

    // The gateway's texts and the line's bytes, one datagram per step; or
    // the serial line's bytes, in pieces, through the reply gatherer.
    class Link : public TScanLink {
    public:
        explicit Link(Driver& d)
            : d_(d)
        {
        }
        void Activate() override {}
        void Close() override {}
        void Send(const QByteArray& bytes, quint16) override
        {
            pending_.clear();
            gatherer_.Clear();
            if (bytes.startsWith("Telvor_")) {
                pending_.push_back(gatewayText(bytes));
                return;
            }
            const QByteArray answer = d_.lineAnswer(bytes);
            if (d_.serial_) {
                const QByteArray all = (d_.echo_ != Echo::None ? bytes : QByteArray()) + answer;
                for (int at = 0; at < all.size();) {
                    const int piece = 1 + d_.pick(int(all.size()) - at);
                    pending_.push_back(all.mid(at, piece));
                    at += piece;
                }
                return;
            }
            const QByteArray reply = answer.isEmpty() ? QByteArray("NO_SLAVE\n\r") : answer;
            if (d_.echo_ == Echo::Joined) {
                // The gateway passes on the echo and the reply together.
                pending_.push_back(bytes + reply);
                return;
            }
            if (d_.echo_ == Echo::Apart)
                pending_.push_back(bytes);
            pending_.push_back(reply);
        }
        void Poll() override
        {
            if (auto reply = gatherer_.Take(GetTickCount()))
                d_.worker_.UDP_Read(*reply);
        }
        // Nothing on its way, nor bytes the gatherer may still hold.
        bool Quiet() const
        {
            return pending_.empty() && quint32(GetTickCount() - lastAdded_) > 2 * TSerialReplyGatherer::Reply_Gap;
        }
        // What arrives while the worker steps.
        void Deliver()
        {
            if (pending_.empty())
                return;
            const QByteArray bytes = pending_.front();
            pending_.pop_front();
            if (d_.serial_) {
                lastAdded_ = GetTickCount();
                gatherer_.Add(bytes, lastAdded_);
            }
            else {
                d_.worker_.UDP_Read(bytes);
            }
        }

    private:
        static QByteArray gatewayText(const QByteArray& command)
        {
            if (command == "Telvor_Enable_Analyzer_Mode")
                return "\n\rAnalyzer_Mode Enabled!\n\r";
            if (command == "Telvor_Disable_Analyzer_Mode")
                return "\n\rAnalyzer_Mode Disabled!\n\r";
            return "\n\rDone!";
        }

        Driver& d_;
        std::deque<QByteArray> pending_;
        TSerialReplyGatherer gatherer_;
        quint32 lastAdded_ = 0;
    };

    // ------------------------------------------------------------ the model

    struct Expected {
        int meter;
        quint8 address;
        QString ident;
        int records;
    };

    // What the scan should find of the meter: nothing, or the slave.
    std::optional<Expected> expectedOf(int index) const
    {
        const Meter& m = meters_[size_t(index)];
        const auto frame = [&](size_t i) -> const Frame& { return m.frames[std::min(i, m.frames.size() - 1)]; };
        if (!frame(0).answer)
            return std::nullopt;
        Expected e{index, frame(0).address, frame(0).ident, frame(0).records};
        bool more = frame(0).more;
        for (size_t read = 1; more && int(read) < cutAfter_ && frame(read).answer; ++read) {
            e.records += frame(read).records;
            more = frame(read).more;
        }
        return e;
    }

    std::vector<Expected> expectedFound() const
    {
        std::vector<Expected> found;
        if (!secondary_) {
            for (int a = 0; a <= 250; ++a) {
                const std::vector<int> m = atAddress(a);
                if (m.size() == 1)
                    if (auto e = expectedOf(m[0]))
                        found.push_back(*e);
            }
            return found;
        }
        std::vector<int> order(meters_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [this](int a, int b) { return meters_[size_t(a)].digits < meters_[size_t(b)].digits; });
        for (int i : order) {
            const auto shared = std::count_if(meters_.begin(), meters_.end(),
                                              [&](const Meter& m) { return m.digits == meters_[size_t(i)].digits; });
            if (shared == 1)
                if (auto e = expectedOf(i))
                    found.push_back(*e);
        }
        return found;
    }

    std::vector<std::tuple<int, int, int, int>> expectedCalls(const std::vector<Expected>& found) const
    {
        const int kind = secondary_ ? 2 : 1;
        std::vector<std::tuple<int, int, int, int>> calls = {{1, 0, 0, kind}};
        if (!secondary_) {
            for (int a = 0; a <= 250; ++a) {
                const bool isFound = std::any_of(found.begin(), found.end(), [a](const Expected& e) {
                    return e.address == a;
                });
                calls.push_back({2, a, isFound ? 1 : 0, kind});
            }
        } else {
            for (const Expected& e : found)
                calls.push_back({2, int(e.ident.toUInt(nullptr, 16)), 1, kind});
        }
        calls.push_back({3, 0, 0, kind});
        return calls;
    }

    QString check() const
    {
        if (worker_.FResult != 1)
            return QStringLiteral("the scan ended with result %1").arg(int(worker_.FResult));
        const std::vector<Expected> found = expectedFound();
        std::lock_guard lock(List_Slave_MBus.Lock());
        QStringList listed;
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            listed << QStringLiteral("%1/%2/%3").arg(s->Primary_Addresss).arg(s->Secondary_Addresss).arg(s->List_Var.Count());
        }
        QStringList expected;
        for (const Expected& e : found)
            expected << QStringLiteral("%1/%2/%3").arg(e.address).arg(e.ident).arg(e.records);
        if (listed != expected)
            return QStringLiteral("found %1, expected %2").arg(listed.join(u' '), expected.join(u' '));
        if (calls_ != expectedCalls(found)) {
            QStringList said;
            for (const auto& [k, v, f, s] : calls_)
                if (k != 2 || f == 1)
                    said << QStringLiteral("(%1,%2,%3,%4)").arg(k).arg(v).arg(f).arg(s);
            return QStringLiteral("the window was told %1").arg(said.join(u' '));
        }
        return {};
    }

    Choose choose_;
    quint64 now_ = 1000;
    TMBusScanDecode worker_{false};
    std::unique_ptr<Link> link_;
    std::vector<Meter> meters_;
    int selected_ = -1;
    bool secondary_ = false;
    bool serial_ = false;
    Echo echo_ = Echo::None;
    bool sndNke_ = false;
    bool appReset_ = false;
    int cutAfter_ = 0;
    std::vector<std::tuple<int, int, int, int>> calls_;
    QStringList log_;
};

} // namespace mbusscan
