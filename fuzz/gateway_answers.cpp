// What a gateway or a serial line answers during a wired scan: the input's
// first byte chooses the scan (bit 0 secondary, bit 1 serial line, bit 2
// application reset, bit 3 SND_NKE, bit 4 fixed frame-count bit, bit 5 its
// value, bits 6-7 Cut_After), then each part [length][bytes] answers one
// request (length 0: no answer). Over the serial line each answer comes in
// two pieces through the reply gatherer. The scan is stepped under a clock
// that moves with each step; every input must reach the closing step, and
// nothing may read past an answer.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/shell/UComon.h"
#include "platform/core/Clock.h"

#include <cstdlib>
#include <mutex>

namespace {

quint32 FakeNow = 0;

class FuzzLink : public TScanLink {
public:
    FuzzLink(TMBusScanDecode& worker, const QByteArray& answers, bool serial)
        : worker_(worker)
        , answers_(answers)
        , serial_(serial)
    {
    }
    void Activate() override {}
    void Close() override {}
    void Send(const QByteArray&, quint16) override
    {
        if (pos_ >= answers_.size())
            return;
        const int length = quint8(answers_[pos_]);
        const QByteArray answer = answers_.mid(pos_ + 1, length);
        pos_ += 1 + length;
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
    int pos_ = 0;
    TSerialReplyGatherer gatherer_;
    QByteArray later_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size == 0)
        return 0;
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
