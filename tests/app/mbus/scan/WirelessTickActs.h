#pragma once

// A model test of the user's ticks on wireless meters' records. Acts: a
// meter sends one of its telegrams (full, short, with the long header,
// fillers only, CI 8Dh with CI 90h, two records of the same codes, or
// encrypted); the user ticks or unticks a record of a meter's list; the tree
// shows a meter; the user clicks a node of the tree shown (also one whose
// record the last telegram did not carry); the result is saved. The model
// holds what the user chose, by record, and which records each meter's last
// readable telegram carried.
//
// The rules, from what a user of the listening expects:
// - a tick stays as the user left it for as long as the meter is listened
//   to, whatever telegrams come between; a record never chosen is ticked;
// - a telegram read replaces the meter's records with its own; one that
//   stays encrypted leaves them; CI 8Dh with CI 90h leaves none;
// - the network file saves each real record's tick as its "Enable".
//
// The same driver runs with fixed seeds in CTest and as the fuzz target
// wmbus_ticks.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UMBusScanDecodeTelegram.h"
#include "app/shell/UComon.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTreeWidgetItem>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace wmbusticks {

// Takes a choice among n options (n > 0); -1 when the source is spent.
using Choose = std::function<int(int n)>;

struct Kind {
    const char* name;
    const char* afterLink;          // the telegram after its link header, in hex
    bool readable;                  // false: stays encrypted, the records stay
    std::vector<const char*> records; // the records it carries, by identity
};

inline const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"full", "7A 5A 00 00 00 04 13 78563412 02 5A 3412 0C 06 78563412", true, {"volume", "flow", "energy"}},
        {"short", "7A 5B 00 00 00 04 13 79563412", true, {"volume"}},
        {"fillers only", "7A 5C 00 00 00 2F2F2F2F", true, {"filler", "filler#2", "filler#3", "filler#4"}},
        {"CI 8Dh with 90h", "8D 20 5D 00000000 0000 90 0F 2F2F 04 13 78563412", true, {}},
        {"volume twice", "7A 5E 00 00 00 04 13 79563412 04 13 80563412", true, {"volume", "volume#2"}},
        {"energy and flow", "7A 5F 00 00 00 0C 06 78563412 02 5A 3512", true, {"energy", "flow"}},
        {"encrypted", "7A 60 00 10 05 55555555555555555555555555555555", false, {}},
    };
    return kinds;
}

inline bool IsReal(const QString& identity)
{
    return !identity.startsWith(QLatin1String("filler"));
}

// A meter's link header: C field, manufacturer ABC, its address, version 1,
// device type 7.
inline QByteArray Link(int meter)
{
    return QByteArray::fromHex("444304") + char(0x10 + meter) + QByteArray::fromHex("5634120107");
}

struct MeterModel {
    int index = -1; // in the list; -1 while not heard
    QStringList records;
    std::map<QString, bool> ticks; // what the user chose; absent: ticked
    bool tick(const QString& identity) const
    {
        const auto t = ticks.find(identity);
        return t == ticks.end() || t->second;
    }
};

struct ShownNode {
    std::unique_ptr<QTreeWidgetItem> item;
    QString identity;
    bool checked;
};

class Driver {
public:
    static constexpr int Meters = 3;

    explicit Driver(QString file)
        : file_(std::move(file))
    {
        Clear();
    }
    ~Driver()
    {
        Clear();
    }

    // Plays acts until the source is spent or an invariant breaks; the
    // broken invariant and the acts played, or empty.
    QString Play(const Choose& choose)
    {
        for (;;) {
            const int act = choose(4);
            if (act < 0)
                return {};
            const QString done = act == 0 ? hear(choose) : act == 1 ? toggle(choose) : act == 2 ? show(choose)
                                                                                                   : clickNode(choose);
            if (done.isEmpty())
                continue;
            log_ << done;
            QString broken = check();
            if (broken.isEmpty() && choose(8) == 0)
                broken = checkSaved();
            if (!broken.isEmpty())
                return broken + QStringLiteral("\nafter: ") + log_.join(QStringLiteral("; "));
        }
    }

private:
    static void Clear()
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    static TSlave_wMBus& Slave(int index) { return *static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(index)); }
    static TVariable_MBus& Record(TSlave_wMBus& s, int i) { return *static_cast<TVariable_MBus*>(s.List_Var.Items(i)); }

    QString hear(const Choose& choose)
    {
        const int m = choose(Meters);
        const int k = choose(int(Kinds().size()));
        if (m < 0 || k < 0)
            return {};
        const Kind& kind = Kinds()[size_t(k)];
        const QByteArray body = Link(m) + QByteArray::fromHex(QByteArray(kind.afterLink).replace(' ', ""));
        const QByteArray datagram = char(body.size() + 1) + body + QByteArray(2, '\0') + '\x50';
        const TTelegramResult r = Decode_wMBus_Datagram(datagram, rmTelit, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        MeterModel& meter = meters_[m];
        if (meter.index < 0)
            meter.index = heard_++;
        if (kind.readable) {
            meter.records.clear();
            for (const char* identity : kind.records)
                meter.records << QString::fromLatin1(identity);
        }
        if (r.Index != meter.index)
            log_ << QStringLiteral("meter %1 heard at %2").arg(meter.index).arg(r.Index);
        return QStringLiteral("meter %1 sends %2").arg(m).arg(QString::fromLatin1(kind.name));
    }

    // The user's tick on a record of the meter's list, as the table does.
    QString toggle(const Choose& choose)
    {
        const int m = choose(Meters);
        MeterModel& meter = meters_[std::max(m, 0)];
        if (m < 0 || meter.records.isEmpty())
            return {};
        const int r = choose(int(meter.records.size()));
        if (r < 0)
            return {};
        const QString identity = meter.records[r];
        const bool now = !meter.tick(identity);
        meter.ticks[identity] = now;
        std::lock_guard lock(List_Slave_wMBus.Lock());
        TSlave_wMBus& s = Slave(meter.index);
        if (r < s.List_Var.Count())
            Record(s, r).Enable = now;
        return QStringLiteral("meter %1 %2 %3").arg(m).arg(now ? "ticks" : "unticks").arg(identity);
    }

    // The tree shows a meter: every node of an earlier tree is forgotten, a
    // node per record shows the record's tick.
    QString show(const Choose& choose)
    {
        const int m = choose(Meters);
        if (m < 0 || meters_[m].index < 0)
            return {};
        std::lock_guard lock(List_Slave_wMBus.Lock());
        for (int i = 0; i < List_Slave_wMBus.Count(); ++i)
            Slave(i).Forget_Nodes();
        shown_.clear();
        shownMeter_ = m;
        TSlave_wMBus& s = Slave(meters_[m].index);
        for (int i = 0; i < s.List_Var.Count() && i < meters_[m].records.size(); ++i) {
            auto item = std::make_unique<QTreeWidgetItem>();
            Record(s, i).Node = item.get();
            shown_.push_back({std::move(item), meters_[m].records[i], Record(s, i).Enable});
        }
        return QStringLiteral("the tree shows meter %1").arg(m);
    }

    // A click on a node of the tree shown, whose record may since have gone.
    QString clickNode(const Choose& choose)
    {
        if (shown_.empty())
            return {};
        const int n = choose(int(shown_.size()));
        if (n < 0)
            return {};
        ShownNode& node = shown_[size_t(n)];
        node.checked = !node.checked;
        MeterModel& meter = meters_[shownMeter_];
        meter.ticks[node.identity] = node.checked;
        std::lock_guard lock(List_Slave_wMBus.Lock());
        if (!Slave(meter.index).Choose_By_Node(node.item.get(), node.checked))
            log_ << QStringLiteral("the node of %1 reached no record").arg(node.identity);
        return QStringLiteral("a click %1 %2 in the tree").arg(node.checked ? "ticks" : "unticks").arg(node.identity);
    }

    QString check()
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        if (List_Slave_wMBus.Count() != heard_)
            return QStringLiteral("%1 meters listed, %2 heard").arg(List_Slave_wMBus.Count()).arg(heard_);
        for (const auto& [m, meter] : meters_) {
            if (meter.index < 0)
                continue;
            TSlave_wMBus& s = Slave(meter.index);
            if (s.List_Var.Count() != meter.records.size())
                return QStringLiteral("meter %1 has %2 records, not %3").arg(m).arg(s.List_Var.Count()).arg(meter.records.size());
            for (int i = 0; i < s.List_Var.Count(); ++i)
                if (Record(s, i).Enable != meter.tick(meter.records[i]))
                    return QStringLiteral("meter %1: %2 is %3").arg(m).arg(meter.records[i]).arg(Record(s, i).Enable ? "ticked" : "unticked");
        }
        for (const QString& line : log_)
            if (line.contains(QLatin1String(" heard at ")) || line.contains(QLatin1String("reached no record")))
                return line;
        return {};
    }

    // The saved file holds every real record of each meter with its tick.
    QString checkSaved()
    {
        if (heard_ == 0)
            return {};
        TMBusScanDecode worker(false);
        TSaveConfXML options;
        options.File_Name = file_;
        if (!worker.Save_XML_Conf_Wireless(options, false))
            return QStringLiteral("not saved");
        platform::XmlDocument doc;
        if (!doc.LoadFile(file_))
            return QStringLiteral("the saved file does not load");
        const QList<platform::XmlElement> nodes = doc.Root().Children(QStringLiteral("Nodo"));
        for (const auto& [m, meter] : meters_) {
            if (meter.index < 0)
                continue;
            QStringList expected;
            for (int i = 0; i < meter.records.size(); ++i)
                if (IsReal(meter.records[i]))
                    expected << QStringLiteral("%1:%2").arg(i + 1).arg(meter.tick(meter.records[i]) ? 1 : 0);
            QStringList saved;
            for (const auto& v : nodes.value(meter.index).Children(QStringLiteral("Variabile")))
                saved << v.Attribute(QStringLiteral("Position")) + u':' + v.Attribute(QStringLiteral("Enable"));
            if (saved != expected)
                return QStringLiteral("meter %1 saved %2, not %3").arg(m).arg(saved.join(u' ')).arg(expected.join(u' '));
        }
        log_ << QStringLiteral("saved");
        return {};
    }

    QString file_;
    std::map<int, MeterModel> meters_;
    int heard_ = 0;
    std::vector<ShownNode> shown_;
    int shownMeter_ = -1;
    QStringList log_;
};

} // namespace wmbusticks
