// What a gateway or a serial line answers during a wired scan: the input's
// first byte chooses the scan (bit 0 secondary, bit 1 serial line, bit 2
// application reset, bit 3 SND_NKE, bit 4 fixed frame-count bit, bit 5 its
// value, bits 6-7 Cut_After), then each part [length][bytes] answers one
// request (length 0: no answer). Over the serial line each answer comes in
// two pieces through the reply gatherer. The scan is stepped under a clock
// that moves with each step; every input must reach the closing step, and
// nothing may read past an answer.
//
// An input beginning with "W" runs the wireless listening instead: the next
// byte chooses the mode (low three bits) and whether a key is given once the
// module listens (bit 3); the parts answer the module's requests as above,
// with two-byte lengths (most significant first), as a RadioCrafts module
// answers with 257 bytes.
// Once the module listens (and the key, if any, is given) the parts not yet
// used arrive as received datagrams and the listening is stopped.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"

#include <cstdlib>
#include <mutex>

namespace {

quint32 FakeNow = 0;

class FuzzLink : public TScanLink {
public:
    FuzzLink(TMBusScanDecode& worker, const QByteArray& answers, bool serial, bool wide = false)
        : worker_(worker)
        , answers_(answers)
        , serial_(serial)
        , wide_(wide)
    {
    }
    void Activate() override {}
    void Close() override {}
    void Send(const QByteArray&, quint16) override
    {
        if (pos_ >= answers_.size())
            return;
        int length = quint8(answers_[pos_]);
        int head = 1;
        if (wide_) {
            length = length << 8 | (pos_ + 1 < answers_.size() ? quint8(answers_[pos_ + 1]) : 0);
            head = 2;
        }
        const QByteArray answer = answers_.mid(pos_ + head, length);
        pos_ += head + length;
        if (answer.isEmpty())
            return;
        if (!serial_) {
            worker_.UDP_Read(answer);
            return;
        }
        gatherer_.Clear();
        gatherer_.Add(answer.left(answer.size() / 2), FakeNow);
        later_ = answer.mid(answer.size() / 2);
    }
    bool Exhausted() const { return pos_ >= answers_.size(); }
    // A listening module asks nothing more: the parts not yet used arrive as
    // received datagrams, as the gateway passes on what the module hears.
    void DeliverRest()
    {
        while (!Exhausted())
            Send({}, 0);
    }
    void Poll() override
    {
        if (!later_.isEmpty()) {
            gatherer_.Add(later_, FakeNow);
            later_.clear();
        }
        if (auto reply = gatherer_.Take(FakeNow))
            worker_.UDP_Read(*reply);
    }

private:
    TMBusScanDecode& worker_;
    QByteArray answers_;
    bool serial_;
    bool wide_;
    int pos_ = 0;
    TSerialReplyGatherer gatherer_;
    QByteArray later_;
};

void Wireless(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const quint8 config = data[0];
    const int modes[] = {1, 5, 11, 15, 17, 1, 5, 11};
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
        auto* meter = new TSlave_wMBus;
        meter->RadioCrafts_Ind_Tab_Decript = -1;
        List_Slave_wMBus.Add(meter);
    }
    TMBusScanDecode worker(false);
    worker.SetPausesForTesting({0, 0, 0, 0});
    FuzzLink link(worker, fuzz::Bytes(data + 1, size - 1), false, true);
    worker.SetLinkForTesting(&link);
    if (!worker.Start_Scan_Wireless(shEthernet, "127.0.0.2", false, nullptr, false, 3, modes[config & 7], 5100))
        std::abort();
    bool keyPending = config & 8;
    for (int step = 0; step < 2000000 && worker.FInScan; ++step) {
        worker.Scan_Decode_Wireless();
        FakeNow += 97;
        const int s = worker.Step_Scan;
        if (s != 134 && s != 320)
            continue;
        if (keyPending) {
            keyPending = false;
            if (!worker.Insert_Wireless_Key(0, std::array<quint8, 16>{1, 2, 3}))
                std::abort();
        } else {
            // Listening lasts until the user stops it.
            link.DeliverRest();
            worker.Stop_Scan();
        }
    }
    if (worker.FInScan)
        std::abort();
    worker.SetLinkForTesting(nullptr);
    std::lock_guard lock(List_Slave_wMBus.Lock());
    List_Slave_wMBus.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size == 0)
        return 0;
    if (data[0] == 'W') {
        platform::SetClockForTesting([] { return quint64(FakeNow); });
        Wireless(data + 1, size - 1);
        platform::ResetClock();
        return 0;
    }
    const quint8 config = data[0];
    const bool serial = config & 2;
    platform::SetClockForTesting([] { return quint64(FakeNow); });
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }
    {
        TMBusScanDecode worker(false);
        worker.SetPausesForTesting({0, 0, 0, 0});
        FuzzLink link(worker, fuzz::Bytes(data + 1, size - 1), serial);
        worker.SetLinkForTesting(&link);
        if (!worker.Start_Scan(config & 1, serial ? shSerial : shEthernet, nullptr, false, (config & 32) ? 1 : 0,
                               config & 16, config >> 6, config & 8, config & 4, 1, 2400, "127.0.0.2"))
            std::abort();
        for (int step = 0; step < 2000000 && worker.FInScan; ++step) {
            link.Poll();
            worker.Scan_Decode();
            FakeNow += 97;
        }
        if (worker.FInScan)
            std::abort();
        worker.SetLinkForTesting(nullptr);
    }
    platform::ResetClock();
    std::lock_guard lock(List_Slave_MBus.Lock());
    List_Slave_MBus.Clear();
    return 0;
}
