#pragma once

// A stand-in for the gateway in analyzer mode: the service commands, and an
// M-Bus line of scripted meters that answer SND_NKE, application reset,
// REQ_UD2 (frame 0 for FCB set, frame 1 for FCB clear) and the secondary
// selection (E5 for one match, NO_SLAVE for none, E5 E5 for several). The
// model answers from the test thread (through a test link) or from a UDP
// endpoint on 127.0.0.2:10000 that records every datagram.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "platform/net/UdpEndpoint.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>
#include <optional>

namespace mbustest {

inline const QByteArray NoSlave("NO_SLAVE\n\r");

struct ScriptedMeter {
    int primary = -1;
    QString secondary; // eight digits
    QList<QByteArray> frames;
};

struct GatewayModel {
    QList<ScriptedMeter> meters;
    bool analyzer = true;       // answers the service commands
    QByteArray enableAnswer = "\n\rAnalyzer_Mode Enabled!\n\r";
    int selected = -1;          // meter index selected by secondary address

    bool matches(const ScriptedMeter& m, const QByteArray& mask) const
    {
        // b7 carries digits 7 and 8, b10 digits 1 and 2.
        QString digits;
        for (int b = 10; b >= 7; --b) {
            const quint8 v = quint8(mask[b]);
            digits += QChar(v >> 4 == 0xF ? '?' : char('0' + (v >> 4)));
            digits += QChar((v & 0xF) == 0xF ? '?' : char('0' + (v & 0xF)));
        }
        for (int i = 0; i < 8; ++i)
            if (digits[i] != '?' && digits[i] != m.secondary[i])
                return false;
        return true;
    }

    int byPrimary(int a) const
    {
        for (int i = 0; i < meters.size(); ++i)
            if (meters[i].primary == a)
                return i;
        return -1;
    }

    std::optional<QByteArray> answer(const QByteArray& r)
    {
        if (r.startsWith("Telvor_")) {
            if (!analyzer)
                return std::nullopt;
            if (r == "Telvor_Enable_Analyzer_Mode")
                return enableAnswer;
            if (r == "Telvor_Disable_Analyzer_Mode")
                return QByteArray("\n\rAnalyzer_Mode Disabled!\n\r");
            if (r.startsWith("Telvor_S_M:") && r.size() == 17)
                return QByteArray("\n\rDone!");
            return std::nullopt;
        }
        if (r.size() == 5 && quint8(r[0]) == 0x10) {
            const int a = quint8(r[2]);
            const int m = a == 0xFD ? selected : byPrimary(a);
            if (quint8(r[1]) == 0x40)
                return m >= 0 || a == 0xFF ? QByteArray("\xE5", 1) : NoSlave;
            if (m < 0)
                return NoSlave;
            const auto& frames = meters[m].frames;
            return frames.value(quint8(r[1]) == 0x7B ? 0 : qMin(1, int(frames.size()) - 1));
        }
        if (r.size() == 17 && quint8(r[6]) == 0x52) {
            int count = 0;
            for (int i = 0; i < meters.size(); ++i)
                if (matches(meters[i], r)) {
                    ++count;
                    selected = i;
                }
            if (count != 1)
                selected = -1;
            return count == 0 ? NoSlave : count == 1 ? QByteArray("\xE5", 1) : QByteArray("\xE5\xE5", 2);
        }
        if (r.size() == 9 && quint8(r[6]) == 0x50)
            return byPrimary(quint8(r[5])) >= 0 ? QByteArray("\xE5", 1) : NoSlave;
        return NoSlave;
    }
};

// What answers a request: a reply, or none.
using Answerer = std::function<std::optional<QByteArray>(const QByteArray&)>;

// The model behind a UDP endpoint on the gateway's port.
class ScriptedGateway {
public:
    explicit ScriptedGateway(GatewayModel model)
        : ScriptedGateway([this](const QByteArray& r) { return model_.answer(r); }, TMBusScanDecode::Service_Port)
    {
        std::lock_guard lock(mutex_);
        model_ = std::move(model);
    }

    // Any answerer on 127.0.0.2 at the port.
    ScriptedGateway(Answerer answerer, quint16 port)
        : answerer_(std::move(answerer))
    {
        endpoint_.AddBinding("127.0.0.2", port);
        endpoint_.SetOnRead([this](const QByteArray& data, const QString& peer, quint16 port) {
            std::optional<QByteArray> reply;
            {
                std::lock_guard lock(mutex_);
                received_.append(data);
                reply = answerer_(data);
            }
            if (reply)
                endpoint_.Send(peer, port, *reply);
        });
        endpoint_.SetActive(true);
    }

    // The listener stops before the members its handler uses go.
    ~ScriptedGateway() { endpoint_.SetActive(false); }

    QList<QByteArray> Received() const
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Sends a datagram of the gateway's own, as a radio telegram is.
    void SendTo(const QString& address, quint16 port, const QByteArray& data) { endpoint_.Send(address, port, data); }

private:
    GatewayModel model_;
    Answerer answerer_;
    TUdpEndpoint endpoint_;
    mutable std::mutex mutex_;
    QList<QByteArray> received_;
};

// A link that records what the worker sends and answers it from a model,
// stepping on the caller's thread.
class ModelLink : public TScanLink {
public:
    ModelLink(TMBusScanDecode& worker, GatewayModel* model)
        : worker_(worker)
        , model_(model)
    {
    }
    ModelLink(TMBusScanDecode& worker, Answerer answerer)
        : worker_(worker)
        , model_(nullptr)
        , answerer_(std::move(answerer))
    {
    }
    void Activate() override { ++activations; }
    void Close() override { ++closes; }
    void Send(const QByteArray& bytes, quint16 port) override
    {
        sent.append(bytes);
        ports.append(port);
        if (model_)
            if (auto reply = model_->answer(bytes))
                worker_.UDP_Read(*reply);
        if (answerer_)
            if (auto reply = answerer_(bytes))
                worker_.UDP_Read(*reply);
    }
    QList<QByteArray> sent;
    QList<quint16> ports;
    int activations = 0;
    int closes = 0;

private:
    TMBusScanDecode& worker_;
    GatewayModel* model_;
    Answerer answerer_;
};

} // namespace mbustest
