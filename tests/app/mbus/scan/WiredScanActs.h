#pragma once

// A model test of the wired scan: a bus of generated meters answers the scan
// over the gateway (UDP) or a serial line, with or without a converter that
// echoes the master's own frames (apart, or in one datagram with what
// follows), in time or late, and the meters the scan finds are compared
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
// - on the serial line two senders at once garble each other: a frame whose
//   bytes another sender's bytes cut apart (a late answer that is still
//   arriving when the polled meter answers) is no answer, neither the polled
//   meter's nor, late, the one its request owes;
// - a frame is the polled meter's answer only when it comes before the wait
//   for it runs out and, in the primary scan, its A field is the address
//   polled; a frame that comes late belongs to no one and is dropped, however
//   late it comes (in the pause after the wait, or while a later address is
//   polled), so a meter that answers late is not found and never lends its
//   frame or its records to another;
// - a found meter's records are those of its first frame and of every
//   further frame read while the frame before announced more (DIF 1Fh) and
//   fewer frames than Cut After were read; a further frame must come in time
//   and carry the first frame's A field and, when the first carried one, its
//   identification; one that does not ends the reading and the meter stays
//   found with what it gave; frames of CI 76h, 73h and 70h carry no records
//   the scan reads and end the meter's data;
// - the slave takes the A field of its first frame as its primary address
//   and, from the headers that carry one (72h, 76h, 73h), the
//   identification number as its decimal digits without leading zeros (at
//   least two);
// - the primary scan polls 0 to 250 in order and reports each address found
//   or not; two meters at one address answer over each other and neither is
//   found;
// - the secondary search finds every meter whose identification no other
//   meter shares, in ascending order of identification, and reports each;
//   meters that share one are never told apart and neither is found. The
//   selected meter's answer is the one whose identification has every digit
//   the selection fixed: a late answer of a meter selected before, which
//   comes while the next selected meter is asked, is dropped, and it never
//   lends its records to that meter nor takes its place. An answer without
//   an identification cannot be told from a late one: once a selected
//   meter's wait ran out (its first frame late or no slave's answer, or a
//   further frame announced and not given in time by its sender), the next
//   selected meter whose first frame carries no identification is not
//   found; a meter read to its end settles the debt. A late answer that
//   comes while a selection is answered is no collision. One
//   acknowledge alone selects one meter; several meters selected at once
//   answer with two acknowledges (in one piece, or as far apart as meters
//   may answer: up to 330 bit times and 50 ms after the selection) or an
//   acknowledge with other bytes after it, on the serial line as over the
//   gateway, and that is always a collision;
// - meters selected together answer each after its own delay, 11 to 330 bit
//   times after the selection; their acknowledges meet on the wire, where a
//   bit is high only while every meter sends a high bit (8 data bits, even
//   parity, one stop bit), and the UART of the master reads what the wire
//   carries: a byte it frames wrongly comes as the bits it sampled or as 00.
//   No meter under a prefix that several meters answered is lost. Meters
//   whose answers start less than a bit time apart (of one make, with the
//   same delay) put one clean acknowledge on the wire and then answer the
//   request for data over each other; a meter selected alone above the
//   eighth digit that gives no first frame is therefore selected one digit
//   deeper and asked again, down to the eighth digit. Its frame that comes
//   late is no answer to the new request either: a meter that answers every
//   request late is not found, though its late frame carries its own
//   identification. On the serial line, where a meter may stay silent, one
//   case cannot be told apart: while the meter selected before still owes
//   an answer without identification, a frame without one in the next
//   meter's wait is that answer or the meter's own, and the meter's late
//   frame that comes while it is asked again is its late answer or its
//   answer to the new request; whether it is found then, with what that
//   frame gives, is not told, but no other meter is lost for it. Over the
//   gateway, which answers each request once, it is not found;
// - the meters' delays count from the end of the master's frame on the
//   line, which at 300 baud takes long;
// - on the serial line, a byte that can start no frame ahead of a frame is
//   noise: the frame after it counts as if it came alone. In the secondary
//   search, anything beside one acknowledge, noise included, is a collision
//   up to the seventh digit, so a meter whose acknowledge comes with noise
//   is found at the eighth digit; a frame whose data hold the bytes of a
//   whole short frame is read whole, however the line cuts it into pieces;
// - Stop ends the scan after the meter being read; Abort at once. Either way
//   what was found is listed as the whole scan would list it, in order (an
//   aborted scan's last meter may hold only the frames read before the
//   abort); the window is told the end of a primary scan that ran out or was
//   stopped and of a secondary search that ran out, never of an abort cut
//   short.
//
// The same driver runs with fixed seeds in CTest and as the fuzz target
// mbus_scan.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <map>
#include <functional>
#include <limits>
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

// The wait for a meter's frame without the remote time-out, counted from
// the end of the request on the line, and the pauses before each frame of
// the two scans.
inline int LongWait(int baud)
{
    return 3245000 / baud + 400 + 50;
}
constexpr int Primary_Pause = 500;
constexpr int Secondary_Pause = 800;

// When a meter's frame comes after the request: in time, or after the wait
// ran out (in the pause that follows, or later still, while a later address
// is polled).
inline std::vector<int> Delays(int baud)
{
    const int wait = LongWait(baud);
    return {20, 20, 300, 1000, wait - 100, wait + 100, wait + 350, wait + Primary_Pause + 150,
            wait + Primary_Pause + 1200, wait + 1200};
}

// When a meter selected by its secondary address answers: in time, or late
// enough that its frame comes while the next selected meter is asked.
inline std::vector<int> Secondary_Delays(int baud)
{
    const int wait = LongWait(baud);
    return {20, 20, 150, 300, 1000, wait - 100, wait + 700, wait + 1200, wait + 1900, wait + 2000, wait + 2800};
}

// One frame a meter answers with, and what the model expects of it.
struct Frame {
    QByteArray bytes;
    bool answer = false;  // a slave's answer
    int records = 0;      // records the scan reads from it
    bool more = false;    // it announces a further frame
    QString ident;        // the identification the slave shows; empty when none
    quint8 address = 0;   // its A field
    QString name;
    int delay = 20;       // ms from the request to the frame
};

struct Meter {
    int primary = 0;
    QString digits; // the eight digits of its identification
    std::vector<Frame> frames;
    size_t next = 0;
    // Bit times from a selection to its acknowledge on the wire; 0: drawn
    // for each selection. Or, when not -1, the moment exactly, in 1/16 of a
    // bit time.
    int ackBits = 0;
    int ackTicks = -1;
};

// How the meters selected together answer a selection.
enum class Together { Joined, Apart, WithBytes, WithBytesApart, Garbled, Wire };

// What the master's UART reads of acknowledges (E5) that meters start on the
// wire at the moments given, in 1/16 of a bit time: each byte it frames,
// with the moment its stop bit was sampled. A byte framed wrongly (its stop
// bit low, its parity not even) comes as 00 when `errorsAsZero`, else as
// the data bits sampled.
inline std::vector<std::pair<int, quint8>> UartReading(const std::vector<int>& starts, bool errorsAsZero)
{
    constexpr int Tick = 16; // samples per bit time
    static const int bits[11] = {0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1}; // start, E5 from bit 0, parity, stop
    const auto level = [&](int t) {
        for (int s : starts)
            if (t >= s && t < s + 11 * Tick && !bits[(t - s) / Tick])
                return 0;
        return 1;
    };
    int end = 0;
    for (int s : starts)
        end = std::max(end, s + 11 * Tick);
    std::vector<std::pair<int, quint8>> read;
    for (int t = 0; t < end; ++t) {
        if (level(t))
            continue;
        if (level(t + Tick / 2)) // a glitch, no start bit
            continue;
        const auto sample = [&](int bit) { return level(t + Tick / 2 + bit * Tick); };
        int value = 0;
        int ones = 0;
        for (int i = 0; i < 8; ++i) {
            value |= sample(1 + i) << i;
            ones += sample(1 + i);
        }
        const bool framed = sample(10) == 1 && (ones + sample(9)) % 2 == 0;
        const int stop = t + Tick / 2 + 10 * Tick;
        read.emplace_back(stop, framed || !errorsAsZero ? quint8(value) : quint8(0));
        t = stop; // the receiver looks for the next start bit after the stop bit
    }
    return read;
}

// Whether the line hands back the master's frames, and how.
enum class Echo { None, Apart, Joined };

// A scan and the bus it runs on. Stop and Abort come at the driver's step
// given, -1: never.
struct Bus {
    bool secondary = false;
    bool serial = false;
    Echo echo = Echo::None;
    bool sndNke = false;
    bool appReset = false;
    int cutAfter = 0;
    Together together = Together::Joined;
    int apart = 30; // ms between the parts of a reply given apart
    int first = 20; // ms from the selection to the first part
    int baud = 2400;
    // The serial line puts a noise byte (00, FF, 10 or 68) ahead of every
    // answer, or after it: after an acknowledge only a byte that can start
    // no frame, as a 10 or 68 there is the start of another answer.
    bool noise = false;
    char noiseByte = 0;
    bool noiseAfter = false;
    // The master's UART gives a byte it frames wrongly as 00.
    bool errorsAsZero = false;
    int stopAt = -1;
    int abortAt = -1;
    std::vector<Meter> meters;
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
        {"04 13 78563412", 1}, {"02 5A 3412", 1}, {"0C 06 78563412", 1}, {"2F", 0}, {"0D 13 03 414243", 1},
        // Data that hold the bytes of a whole short frame, 10 7B 05 80 16.
        {"0D 13 05 107B058016", 1}};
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

// A meter's answer with the long header (CI 72h), its records given as hex
// and counted, with 1Fh after them when it announces more.
inline Frame SlaveFrame(quint8 address, const QString& digits, const char* records, int count, bool more, int delay)
{
    QByteArray data = IdentBytes(digits, false) + Hex("4304 01 07 2A 00 0000") + Hex(records);
    if (more)
        data += '\x1F';
    return {LongFrameOf(0x08, address, 0x72, data), true, count, more, IdentText(digits), address,
            QStringLiteral("72h"), delay};
}

class Driver {
public:
    Driver()
    {
        platform::SetClockForTesting([this] { return now_; });
        worker_.SetSleepForTesting([this](int ms) { sleep(ms); });
        clear();
    }
    ~Driver()
    {
        worker_.SetLinkForTesting(nullptr);
        worker_.SetSleepForTesting({});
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
        return Run(busFrom());
    }

    // What the last scan listed: primary/identification/records, in order.
    static QStringList Listed()
    {
        QStringList out;
        for (const auto& [slave, records] : slaves())
            out << QStringLiteral("%1/%2").arg(slave).arg(records);
        return out;
    }

    // Runs the scan on the bus given (a named case) and checks what it found.
    QString Run(Bus bus)
    {
        if (!choose_)
            choose_ = [](int) { return 0; };
        bus_ = std::move(bus);
        describe();
        link_ = std::make_unique<Link>(*this);
        worker_.SetLinkForTesting(link_.get());
        const bool started = worker_.Start_Scan(bus_.secondary ? 1 : 0, bus_.serial ? shSerial : shEthernet,
                                                [this](int k, int v, int f, int s) { calls_.push_back({k, v, f, s}); },
                                                false, 1, false, bus_.cutAfter, bus_.sndNke, bus_.appReset, 1, bus_.baud,
                                                "127.0.0.2");
        if (!started)
            return QStringLiteral("the scan did not start\n") + log_.join(u'\n');
        for (int step = 0; step < 3000000 && worker_.FInScan; ++step) {
            if (step == bus_.stopAt && worker_.FInScan) {
                stopped_ = true;
                worker_.Stop_Scan();
            }
            if (step == bus_.abortAt && worker_.FInScan) {
                aborted_ = true;
                worker_.Abort_Scan();
            }
            link_->Poll();
            worker_.Scan_Decode();
            // While nothing is on its way only the waits run out: the clock
            // then moves in longer strides.
            advance(link_->Quiet() ? 250 : 20);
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

    // The worker's pauses pass on the model's clock; what is due meanwhile
    // arrives.
    void sleep(int ms) { advance(std::max(ms, 0)); }

    void advance(int ms)
    {
        const quint64 until = now_ + quint64(ms);
        while (link_) {
            const std::optional<quint64> due = link_->NextDue();
            if (!due || *due > until)
                break;
            now_ = std::max(now_, *due);
            link_->Deliver(now_);
        }
        now_ = until;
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
        f.address = a;
        return f;
    }

    Bus busFrom()
    {
        Bus bus;
        bus.secondary = pick(2);
        bus.serial = pick(2);
        bus.echo = Echo(pick(3));
        bus.sndNke = pick(2);
        bus.appReset = pick(2);
        bus.cutAfter = pick(4);
        bus.together = Together(pick(6));
        bus.errorsAsZero = pick(2);
        static const int bauds[] = {2400, 2400, 300, 9600};
        bus.baud = bauds[pick(4)];
        static const int aparts[] = {10, 30, 45};
        bus.apart = aparts[pick(3)];
        static const int moments[] = {-1, -1, -1, 3, 60, 400, 2500};
        const int when = moments[pick(7)];
        if (pick(2))
            bus.stopAt = when;
        else
            bus.abortAt = when;
        bus.noise = pick(2);
        static const char noiseBytes[] = {0x00, char(0xFF), 0x10, 0x68};
        bus.noiseByte = noiseBytes[pick(4)];
        bus.noiseAfter = pick(2);
        static const int primaries[] = {0, 1, 2, 250, 251, 1};
        for (int n = pick(6); n > 0; --n) {
            Meter m;
            m.primary = primaries[pick(6)];
            // Few digit values, so that identifications share long prefixes.
            for (int d = 0; d < 8; ++d)
                m.digits += QStringLiteral("0159").at(pick(4));
            for (int k = pick(3) + 1; k > 0; --k) {
                Frame f = frameOf(m);
                // In the secondary search a late frame that is no slave's
                // answer would pass for a collision of the selection it
                // meets: only slaves' answers come late there.
                if (!bus.secondary)
                    f.delay = Delays(bus.baud)[size_t(pick(int(Delays(bus.baud).size())))];
                else if (f.answer)
                    f.delay = Secondary_Delays(bus.baud)[size_t(pick(int(Secondary_Delays(bus.baud).size())))];
                m.frames.push_back(std::move(f));
            }
            bus.meters.push_back(std::move(m));
        }
        return bus;
    }

    void describe()
    {
        static const char* const together[] = {"in one piece", "apart", "with bytes after", "with bytes apart",
                                               "garbled", "on the wire"};
        log_ << QStringLiteral("%1 scan over %2%3, SND_NKE %4, reset %5, cut after %6, together %7 (%8 ms)%9%10")
                    .arg(bus_.secondary ? "secondary" : "primary",
                         bus_.serial ? (bus_.noise ? QStringLiteral("a serial line with noise %1 %2")
                                                              .arg(quint8(bus_.noiseByte), 2, 16, QChar(u'0'))
                                                              .arg(bus_.noiseAfter ? "after" : "before")
                                                        : QStringLiteral("a serial line"))
                                     : QStringLiteral("the gateway"),
                         bus_.echo == Echo::Apart    ? " that echoes"
                         : bus_.echo == Echo::Joined ? " that echoes joined"
                                                     : "")
                    .arg(bus_.sndNke)
                    .arg(bus_.appReset)
                    .arg(bus_.cutAfter)
                    .arg(QString::fromLatin1(together[int(bus_.together)]))
                    .arg(bus_.apart)
                    .arg(bus_.stopAt >= 0 ? QStringLiteral(", stop at step %1").arg(bus_.stopAt) : QString(),
                         bus_.abortAt >= 0 ? QStringLiteral(", abort at step %1").arg(bus_.abortAt) : QString());
        for (const Meter& m : bus_.meters) {
            QStringList names;
            for (const Frame& f : m.frames)
                names << f.name + (f.more ? QStringLiteral(" (more)") : QString()) +
                             QStringLiteral(" after %1 ms").arg(f.delay);
            log_ << QStringLiteral("meter at %1, %2: %3").arg(m.primary).arg(m.digits, names.join(QStringLiteral(", ")));
        }
    }

    // ------------------------------------------------------------ the line

    // A part of what the line brings after a master's frame: its bytes, ms
    // after the frame.
    struct Part {
        int at;
        QByteArray bytes;
    };

    std::vector<int> matching(const QByteArray& selection) const
    {
        QString mask;
        for (int b = 10; b >= 7; --b)
            mask += QString::fromLatin1(selection.mid(b, 1).toHex());
        std::vector<int> found;
        for (size_t i = 0; i < bus_.meters.size(); ++i) {
            bool all = true;
            for (int d = 0; d < 8; ++d)
                all = all && (mask[d] == u'f' || mask[d] == bus_.meters[i].digits[d]);
            if (all)
                found.push_back(int(i));
        }
        return found;
    }

    std::vector<int> atAddress(int a) const
    {
        std::vector<int> found;
        if (a == 0xFD)
            return selectedAll_;
        for (size_t i = 0; i < bus_.meters.size(); ++i)
            if (bus_.meters[i].primary == a)
                found.push_back(int(i));
        return found;
    }

    // Several meters answering a selection at once.
    // The acknowledges of the meters selected, as the wire and the UART give
    // them: each meter after its own delay, whole bit times apart with a
    // fraction of a bit time shared, or less than a bit time after another
    // (meters of one make answer after the same delay).
    std::vector<Part> onTheWire(const std::vector<int>& meters)
    {
        constexpr int Tick = 16;
        const int fraction = pick(Tick);
        std::vector<int> starts;
        for (int i : meters) {
            const Meter& m = bus_.meters[size_t(i)];
            if (m.ackTicks >= 0) {
                starts.push_back(m.ackTicks);
                continue;
            }
            if (!starts.empty() && m.ackBits <= 0 && pick(4) == 0) {
                starts.push_back(std::min(starts[size_t(pick(int(starts.size())))] + pick(Tick), 330 * Tick + Tick - 1));
                continue;
            }
            int bits = m.ackBits;
            if (bits <= 0)
                bits = 11 + pick(320);
            while (std::find(starts.begin(), starts.end(), bits * Tick + fraction) != starts.end())
                bits = bits >= 330 ? 11 : bits + 1;
            starts.push_back(bits * Tick + fraction);
        }
        std::vector<Part> parts;
        QStringList shown;
        for (const auto& [tick, byte] : UartReading(starts, bus_.errorsAsZero)) {
            const int bitTimes = tick / Tick;
            // In whole ms after the selection, rounded up: the byte is there
            // once its stop bit was sampled.
            const int at = int((qint64(tick) * 1000 + qint64(Tick) * bus_.baud - 1) / (qint64(Tick) * bus_.baud));
            parts.push_back({at, QByteArray(1, char(byte))});
            shown << QStringLiteral("%1@%2").arg(byte, 2, 16, QChar(u'0')).arg(bitTimes);
        }
        log_ << QStringLiteral("the wire: %1").arg(shown.join(u' '));
        return parts;
    }

    // Milliseconds the master's frame takes on the line, 11 bits a byte.
    int lineTime(const QByteArray& frame) const
    {
        return int((qint64(frame.size()) * 11 * 1000 + bus_.baud - 1) / bus_.baud);
    }

    std::vector<Part> together(const std::vector<int>& meters)
    {
        if (bus_.together == Together::Wire)
            return onTheWire(meters);
        switch (bus_.together) {
        case Together::Joined: return {{bus_.first, Hex("E5 E5")}};
        case Together::Apart: return {{bus_.first, Hex("E5")}, {bus_.first + bus_.apart, Hex("E5")}};
        case Together::WithBytes: return {{bus_.first, Hex("E5 68 0B")}};
        case Together::WithBytesApart: return {{bus_.first, Hex("E5")}, {bus_.first + bus_.apart, Hex("68 0B 0B")}};
        case Together::Garbled:
        case Together::Wire: break;
        }
        return {{20, bus_.serial ? Hex("F7") : Hex("E5 E5")}};
    }

    // What the meters put on the line after a master's frame; empty: nobody
    // answered.
    std::vector<Part> lineAnswer(const QByteArray& r)
    {
        const QByteArray collision = bus_.serial ? Hex("F7") : Hex("E5 E5");
        if (r.size() == 5 && quint8(r[0]) == 0x10) {
            const std::vector<int> m = atAddress(quint8(r[2]));
            if (m.empty())
                return {};
            if (quint8(r[1]) == 0x40)
                return quint8(r[2]) == 0xFF ? std::vector<Part>() : std::vector<Part>{{20, Hex("E5")}};
            if (m.size() > 1)
                return {{20, bus_.meters[size_t(m[0])].frames[0].bytes.left(7) + collision}};
            Meter& meter = bus_.meters[size_t(m[0])];
            const Frame& f = meter.frames[std::min(meter.next, meter.frames.size() - 1)];
            answering_ = {m[0], int(meter.next)};
            ++meter.next;
            return {{f.delay, f.bytes}};
        }
        if (r.size() == 17 && quint8(r[6]) == 0x52) {
            const std::vector<int> m = matching(r);
            selected_ = m.size() == 1 ? m[0] : -1;
            selectedAll_ = m;
            selectedDepth_ = 0;
            for (int b = 7; b <= 10; ++b)
                selectedDepth_ += (quint8(r[b]) >> 4 != 0x0F) + ((quint8(r[b]) & 0x0F) != 0x0F);
            if (m.empty())
                return {};
            if (m.size() == 1 && bus_.together != Together::Wire)
                return {{20, Hex("E5")}};
            return together(m);
        }
        if (r.size() == 9 && quint8(r[6]) == 0x50)
            return quint8(r[5]) != 0xFF && !atAddress(quint8(r[5])).empty() ? std::vector<Part>{{20, Hex("E5")}}
                                                                            : std::vector<Part>();
        return {};
    }

    // The gateway's texts and the line's bytes, one datagram for each; or
    // the serial line's bytes, in pieces, through the reply gatherer. What
    // the meters send comes when it is due, whatever the master sent since.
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
            const quint64 now = d_.now_;
            if (bytes.startsWith("Telvor_")) {
                add(now + 20, gatewayText(bytes));
                return;
            }
            if (bytes.size() == 5 && quint8(bytes[0]) == 0x10 && quint8(bytes[1]) != 0x40 &&
                quint8(bytes[2]) == 0xFD && d_.selected_ >= 0) {
                d_.asked_[d_.selected_].push_back(now + quint64(d_.lineTime(bytes)));
                d_.askedDepth_[d_.selected_].push_back(d_.selectedDepth_);
            }
            d_.answering_ = {-1, -1};
            std::vector<Part> answer = d_.lineAnswer(bytes);
            // The meters answer once the master's frame has left on the line.
            for (Part& part : answer)
                part.at += d_.lineTime(bytes);
            if (d_.bus_.serial) {
                const std::pair<int, int> frameOf = d_.answering_;
                if (d_.bus_.noise) {
                    const char byte = d_.bus_.noiseByte;
                    const bool startsFrame = byte == 0x10 || byte == 0x68;
                    for (Part& part : answer) {
                        if (!d_.bus_.noiseAfter)
                            part.bytes.prepend(byte);
                        else if (!(startsFrame && part.bytes.contains(char(0xE5))))
                            part.bytes.append(byte);
                    }
                }
                if (d_.bus_.echo != Echo::None)
                    answer.insert(answer.begin(), Part{1, bytes});
                // A meter's frame is the last part of its answer, after the
                // echo.
                if (frameOf.first >= 0)
                    d_.frameParts_[frameOf] = d_.nextPart_ + int(answer.size()) - 1;
                for (const Part& part : answer) {
                    const int id = d_.nextPart_++;
                    // A part comes in up to three pieces, 5 ms apart.
                    const int pieces = 1 + d_.pick(3);
                    int at = 0;
                    for (int i = 0; i < pieces && at < part.bytes.size(); ++i) {
                        const int left = int(part.bytes.size()) - at;
                        const int size = i + 1 == pieces ? left : 1 + d_.pick(left);
                        add(now + quint64(part.at + 5 * i), part.bytes.mid(at, size), id);
                        at += size;
                    }
                }
                return;
            }
            if (answer.empty())
                answer.push_back({20, QByteArray("NO_SLAVE\n\r")});
            if (d_.bus_.echo == Echo::Joined) {
                // The gateway passes on the echo and the reply together.
                answer.front().bytes.prepend(bytes);
            } else if (d_.bus_.echo == Echo::Apart) {
                add(now + 1, bytes);
            }
            for (const Part& part : answer)
                add(now + quint64(part.at), part.bytes);
        }
        void Poll() override
        {
            while (auto reply = gatherer_.Take(GetTickCount()))
                d_.worker_.UDP_Read(*reply);
        }
        bool Holds_Bytes() const override { return gatherer_.Holds_Bytes(); }
        // Nothing on its way, nor bytes the gatherer may still hold.
        bool Quiet() const
        {
            return pending_.empty() && !gatherer_.Holds_Bytes() &&
                   quint32(GetTickCount() - lastAdded_) > 2 * TSerialReplyGatherer::Reply_Gap;
        }
        std::optional<quint64> NextDue() const
        {
            if (pending_.empty())
                return std::nullopt;
            return pending_.begin()->first;
        }
        // What arrives at the time: the oldest due.
        void Deliver(quint64 now)
        {
            const auto first = pending_.begin();
            if (first == pending_.end() || first->first > now)
                return;
            const QByteArray bytes = first->second.first;
            d_.delivered_.push_back(first->second.second);
            pending_.erase(first);
            if (d_.bus_.serial) {
                lastAdded_ = quint32(now);
                gatherer_.Add(bytes, lastAdded_);
            } else {
                d_.worker_.UDP_Read(bytes);
            }
        }

    private:
        // The part a piece belongs to, -1 when it is a part of its own.
        void add(quint64 due, const QByteArray& bytes, int part = -1)
        {
            pending_.emplace(due, std::make_pair(bytes, part));
        }

        static QByteArray gatewayText(const QByteArray& command)
        {
            if (command == "Telvor_Enable_Analyzer_Mode")
                return "\n\rAnalyzer_Mode Enabled!\n\r";
            if (command == "Telvor_Disable_Analyzer_Mode")
                return "\n\rAnalyzer_Mode Disabled!\n\r";
            return "\n\rDone!";
        }

        Driver& d_;
        // In order of arrival; parts due together keep the order they were sent.
        std::multimap<quint64, std::pair<QByteArray, int>> pending_;
        TSerialReplyGatherer gatherer_;
        quint32 lastAdded_ = 0;
    };

    // ------------------------------------------------------------ the model

    struct Expected {
        int meter;
        quint8 address;
        QString ident;
        int records;
        // Its late frame may have come while it was asked again: which of
        // its frames were read is not told.
        bool anyRecords = false;
        // Whether it is found at all is not told either.
        bool maybe = false;
        // The identification the late frame shows, which it is listed with
        // when that frame was taken.
        QString lateIdent;
        // The identifications of its answers in time to its later requests,
        // which it is listed with when its reading was cut short by the late
        // frame and it was asked again.
        QStringList laterIdents;
    };

    // What the scan should find of the meter (nothing, or the slave), and
    // whether its reading ends with a wait that ran out: its first frame not
    // taken, or a further frame asked for and not given in time by the
    // first frame's sender.
    struct Reading {
        std::optional<Expected> found;
        bool ranOut = true;
        // The frame that came after its wait ran out, ending the reading; -1
        // when the reading ended otherwise.
        int late = -1;
        // When no request brought its first frame in time: the meter as its
        // first late frame that came while it was asked again gives it, a
        // slave's answer not garbled on the line (the identifications of its
        // further such frames beside it).
        std::optional<Expected> lateAnswer = std::nullopt;
    };

    // Whether another sender's bytes came on the serial line between the
    // first and the last byte of the frame the meter sent for its request
    // given (counted from 0).
    bool garbled(int meter, int request) const
    {
        const auto part = frameParts_.find({meter, request});
        if (part == frameParts_.end())
            return false;
        const auto first = std::find(delivered_.begin(), delivered_.end(), part->second);
        if (first == delivered_.end())
            return false;
        const auto last = std::find(delivered_.rbegin(), delivered_.rend(), part->second).base();
        return std::any_of(first, last, [&](int id) { return id != part->second; });
    }

    bool InTime(int delay) const { return delay < LongWait(bus_.baud); }

    const Frame& frameAt(int index, size_t request) const
    {
        const Meter& m = bus_.meters[size_t(index)];
        return m.frames[std::min(request, m.frames.size() - 1)];
    }

    // The reading of the meter whose first frame answers the request given
    // (counted from 0).
    Reading readingFrom(int index, size_t first) const
    {
        const auto frame = [&](size_t i) -> const Frame& { return frameAt(index, first + i); };
        const auto answered = [&](size_t i) { return frame(i).answer && !garbled(index, int(first + i)); };
        if (!answered(0) || !InTime(frame(0).delay))
            return {std::nullopt, true, InTime(frame(0).delay) ? -1 : int(first)};
        Expected e{index, frame(0).address, frame(0).ident, frame(0).records, false, false, QString(), {}};
        bool more = frame(0).more;
        for (size_t read = 1; more && int(read) < bus_.cutAfter; ++read) {
            const Frame& f = frame(read);
            const bool sameSender = f.address == frame(0).address && (frame(0).ident.isEmpty() || f.ident == frame(0).ident);
            if (!answered(read) || !InTime(f.delay) || !sameSender)
                return {e, true, InTime(f.delay) ? -1 : int(first + read)};
            e.records += f.records;
            more = f.more;
        }
        return {e, false};
    }

    // In the secondary search, a meter selected alone above the eighth
    // digit that gives no first frame may be several meters whose
    // acknowledges met as one: it is selected again one digit deeper and
    // asked again, down to the eighth digit. Its late frame belongs to no
    // one, its own next request included: a meter none of whose requests
    // brought its first frame in time is not found. A late frame that comes
    // while the meter is asked again cannot be told from the answer to that
    // request, which may be taken for the late one in its place: whether
    // the meter is found then, and with which of its frames (or at which of
    // its later requests), is not told. When none of its requests was
    // answered in time, the same holds on the serial line after a late
    // answer without identification owed by the meter selected before (see
    // expectedFound): the late frame is kept as what the meter may be found
    // with.
    Reading readingOf(int index, int firstTry = 0) const
    {
        const auto depths = askedDepth_.find(index);
        if (!bus_.secondary || depths == askedDepth_.end())
            return readingFrom(index, 0);
        const auto& asked = asked_.at(index);
        const int tries = 9 - depths->second.front();
        std::optional<QString> late;
        std::optional<Expected> lateAnswer = std::nullopt;
        Reading r;
        // Requests before the first one read still send their late frames.
        for (int t = 0; t < tries; ++t) {
            if (t >= firstTry)
                r = readingFrom(index, size_t(t));
            if (r.found) {
                if (late) {
                    r.found->anyRecords = true;
                    r.found->maybe = true;
                    r.found->lateIdent = *late;
                    for (int later = t + 1; later < tries; ++later)
                        if (const Reading next = readingFrom(index, size_t(later)); next.found)
                            r.found->laterIdents << next.found->ident;
                }
                return r;
            }
            const Frame& f = frameAt(index, size_t(t));
            if (f.answer && !InTime(f.delay) && size_t(t + 1) < asked.size() &&
                asked[size_t(t)] + quint64(f.delay) + 60 >= asked[size_t(t + 1)]) {
                late = f.ident;
                if (garbled(index, t))
                    continue;
                if (lateAnswer)
                    lateAnswer->laterIdents << f.ident;
                else
                    lateAnswer = Expected{index, f.address, f.ident, f.records, true, true, f.ident, {}};
            }
        }
        r.lateAnswer = lateAnswer;
        return r;
    }

    std::optional<Expected> expectedOf(int index) const { return readingOf(index).found; }

    std::vector<Expected> expectedFound(unsigned either = 0, int* uncertain = nullptr) const
    {
        std::vector<Expected> found;
        if (!bus_.secondary) {
            for (int a = 0; a <= 250; ++a) {
                const std::vector<int> m = atAddress(a);
                if (m.size() == 1)
                    if (auto e = expectedOf(m[0]))
                        found.push_back(*e);
            }
            return found;
        }
        std::vector<int> order(bus_.meters.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return bus_.meters[size_t(a)].digits < bus_.meters[size_t(b)].digits; });
        // A meter whose answer came after its wait ran out owes it until
        // it comes, but no later than the next selected meter's wait. That
        // meter's first frame, when it carries no identification, cannot be
        // told from the late answer: it is taken once the late answer came
        // before the meter was asked, or came in its wait with an
        // identification; a late answer without one in its wait makes two
        // frames no one can tell apart, and neither is taken. A late answer
        // that comes as the meter is asked may fall on either side.
        struct Owed {
            quint64 at = 0;
            bool named = false;
            bool pending = false; // a late answer is still on its way
        };
        Owed owed;
        int open = 0;
        for (int i : order) {
            const auto shared = std::count_if(bus_.meters.begin(), bus_.meters.end(),
                                              [&](const Meter& m) { return m.digits == bus_.meters[size_t(i)].digits; });
            if (shared != 1)
                continue;
            const auto asked = asked_.find(i);
            Reading r = readingOf(i);
            // A meter no other shares an identification with is selected
            // alone at the latest at the eighth digit and asked for its
            // data: one the search never asked is lost, unless the scan was
            // cut before it came to it.
            if (asked == asked_.end()) {
                if (r.found)
                    found.push_back(*r.found);
                continue;
            }
            const Meter& m = bus_.meters[size_t(i)];
            const quint64 tB = asked->second.front();
            constexpr quint64 margin = 60;
            const bool before = owed.at + margin < tB;
            if (r.found && owed.pending && m.frames[0].ident.isEmpty()) {
                const bool near = !before && owed.at <= tB + margin;
                bool taken = before || (owed.named && owed.at < tB + quint64(LongWait(bus_.baud)));
                if (near && !owed.named)
                    taken = (either >> open++) & 1;
                // Its frame not taken, it is selected one digit deeper and
                // asked again, while digits are left; the late answer is
                // seen by then or its meter's debt was settled.
                if (!taken)
                    r = readingOf(i, 1);
            } else if (!r.found && r.lateAnswer && bus_.serial && owed.pending && !owed.named && !before) {
                // On the serial line, where a meter may stay silent, a late
                // answer without identification still owed as the meter is
                // asked may be taken for the meter's own, and the meter's
                // late frame that comes while it is asked again for its
                // answer to the new request: it may be found with what that
                // frame gives, or not.
                r.found = r.lateAnswer;
            }
            if (r.found && r.found->maybe && !((either >> open++) & 1))
                r.found.reset();
            owed = Owed{};
            if (r.late >= 0 && size_t(r.late) < asked->second.size()) {
                const Frame& f = m.frames[std::min(size_t(r.late), m.frames.size() - 1)];
                // A late answer garbled on the line never comes as one.
                owed = garbled(i, r.late) ? Owed{std::numeric_limits<quint64>::max() / 2, false, true}
                                          : Owed{asked->second[size_t(r.late)] + quint64(f.delay), !f.ident.isEmpty(), true};
            }
            if (r.found)
                found.push_back(*r.found);
        }
        if (uncertain)
            *uncertain = open;
        return found;
    }

    using Call = std::tuple<int, int, int, int>;

    // The meters' reports of the whole scan, in order.
    std::vector<Call> expectedReports(const std::vector<Expected>& found) const
    {
        const int kind = bus_.secondary ? 2 : 1;
        std::vector<Call> calls;
        if (!bus_.secondary) {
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
        return calls;
    }

    static QString said(const std::vector<Call>& calls)
    {
        QStringList out;
        for (const auto& [k, v, f, s] : calls)
            if (k != 2 || f == 1)
                out << QStringLiteral("(%1,%2,%3,%4)").arg(k).arg(v).arg(f).arg(s);
        return out.join(u' ');
    }

    QString checkCalls(const std::vector<Expected>& found, int listed) const
    {
        const int kind = bus_.secondary ? 2 : 1;
        const std::vector<Call> reports = expectedReports(found);
        const bool cut = stopped_ || aborted_;
        const auto told = [&] { return QStringLiteral("the window was told %1").arg(said(calls_)); };
        // A scan aborted before its search began tells nothing.
        if (calls_.empty() && aborted_ && listed == 0)
            return {};
        if (calls_.empty() || calls_.front() != Call{1, 0, 0, kind})
            return told();
        const bool ended = calls_.size() > 1 && std::get<0>(calls_.back()) == 3;
        if (ended && calls_.back() != Call{3, 0, 0, kind})
            return told();
        const std::vector<Call> middle(calls_.begin() + 1, calls_.end() - (ended ? 1 : 0));
        if (middle.size() > reports.size() || !std::equal(middle.begin(), middle.end(), reports.begin()))
            return told();
        const bool whole = middle.size() == reports.size();
        if (!cut && (!whole || !ended))
            return told();
        // An aborted scan may have stored the meter it was reading without
        // telling; otherwise every meter listed was told.
        const auto toldFound = int(std::count_if(middle.begin(), middle.end(), [](const Call& c) {
            return std::get<2>(c) == 1;
        }));
        if (toldFound != listed && !(aborted_ && toldFound + 1 == listed))
            return told();
        // The end is told of a scan that ran out, and of a primary scan that
        // was stopped; of a stopped secondary search, or a scan aborted
        // before its end, never.
        if (ended && !whole && !(stopped_ && !bus_.secondary))
            return told();
        if (!ended && !aborted_ && !(stopped_ && bus_.secondary))
            return told();
        return {};
    }

    QString check() const
    {
        int uncertain = 0;
        expectedFound(0, &uncertain);
        QString broken;
        for (unsigned either = 0; either < (1u << std::min(uncertain, 8)); ++either) {
            broken = checkWith(expectedFound(either));
            if (broken.isEmpty())
                break;
        }
        return broken;
    }

    // The slaves the scan listed, as primary/identification, with the
    // records of each.
    static std::vector<std::pair<QString, int>> slaves()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        std::vector<std::pair<QString, int>> listed;
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            listed.emplace_back(QStringLiteral("%1/%2").arg(s->Primary_Addresss).arg(s->Secondary_Addresss),
                                s->List_Var.Count());
        }
        return listed;
    }

    QString checkWith(std::vector<Expected> found) const
    {
        if (worker_.FResult != 1)
            return QStringLiteral("the scan ended with result %1").arg(int(worker_.FResult));
        QStringList listed;
        std::vector<int> records;
        for (const auto& [slave, count] : slaves()) {
            listed << slave;
            records.push_back(count);
        }
        for (size_t i = 0; i < found.size() && i < size_t(listed.size()); ++i) {
            Expected& e = found[i];
            if (!e.anyRecords)
                continue;
            for (const QString& ident : QStringList{e.lateIdent} + e.laterIdents)
                if (listed[qsizetype(i)] == QStringLiteral("%1/%2").arg(e.address).arg(ident))
                    e.ident = ident;
        }
        QStringList expected;
        for (const Expected& e : found)
            expected << QStringLiteral("%1/%2/%3").arg(e.address).arg(e.ident).arg(e.records);
        const auto show = [&] {
            QStringList all;
            for (int i = 0; i < listed.size(); ++i)
                all << listed[i] + u'/' + QString::number(records[size_t(i)]);
            return QStringLiteral("found %1, expected %2").arg(all.join(u' '), expected.join(u' '));
        };
        const bool cut = stopped_ || aborted_;
        if (listed.size() > int(found.size()) || (!cut && listed.size() != int(found.size())))
            return show();
        for (int i = 0; i < listed.size(); ++i) {
            const Expected& e = found[size_t(i)];
            const int r = records[size_t(i)];
            // The meter being read when the scan was aborted: the frames read.
            const bool lastAborted = aborted_ && i + 1 == listed.size();
            if (listed[i] != QStringLiteral("%1/%2").arg(e.address).arg(e.ident) ||
                (!e.anyRecords && (lastAborted ? r > e.records : r != e.records)))
                return show();
        }
        return checkCalls(found, int(listed.size()));
    }

    Choose choose_;
    quint64 now_ = 1000;
    TMBusScanDecode worker_{false};
    std::unique_ptr<Link> link_;
    Bus bus_;
    int selected_ = -1;
    // When each meter selected by its secondary address was asked for its
    // frames, in order.
    std::map<int, std::vector<quint64>> asked_;
    // How many digits the selection fixed at each of those requests.
    std::map<int, std::vector<int>> askedDepth_;
    int selectedDepth_ = 0;
    std::vector<int> selectedAll_;
    bool stopped_ = false;
    bool aborted_ = false;
    std::vector<Call> calls_;
    QStringList log_;
    // The serial line's parts: the frame each meter sent for each request
    // (meter, request counted from 0), and the part of each piece in the
    // order the pieces arrived.
    std::pair<int, int> answering_{-1, -1};
    std::map<std::pair<int, int>, int> frameParts_;
    std::vector<int> delivered_;
    int nextPart_ = 0;
};

} // namespace mbusscan
