// A datagram that the radio module passes on while the gateway listens. The
// input's first byte chooses the module (bit 0: RadioCrafts) and the next
// sixteen are the key the meter gets; the rest is the datagram. It goes
// through UDP_Read while listening (only a datagram of its L field's length
// is a telegram), then, once the meter is known and keyed, through the
// decoder again so that the decryption paths run; nothing may read past it,
// and what it does not read leaves the meter's records and ticks.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UMBusScanDecodeTelegram.h"
#include "app/shell/UComon.h"

#include <QDateTime>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

void Clear()
{
    std::lock_guard lock(List_Slave_wMBus.Lock());
    List_Slave_wMBus.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size < 17)
        return 0;
    const TRadioModule module = (data[0] & 1) ? rmRadioCrafts : rmTelit;
    std::array<quint8, 16> key{};
    std::copy(data + 1, data + 17, key.begin());
    const QByteArray datagram = fuzz::Bytes(data + 17, size - 17);
    Clear();
    {
        TMBusScanDecode worker(false);
        worker.MBusType = mtWireless;
        worker.RadioModule = module;
        worker.Wireless_Receive_Message = true;
        worker.UDP_Read(datagram);
        if (worker.Answer_Arrived)
            std::abort(); // a datagram while listening is never an answer
    }
    const QDateTime when(QDate(2024, 1, 1), QTime(0, 0));
    const TTelegramResult first = Decode_wMBus_Datagram(datagram, module, when);
    if (first.Index >= 0) {
        // The user unticks every other record of a meter that was heard in
        // plain; what is unticked stays so when the meter sends again.
        std::vector<bool> ticks;
        {
            std::lock_guard lock(List_Slave_wMBus.Lock());
            auto* meter = static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(first.Index));
            if (!meter->Cripted) {
                for (int i = 0; i < meter->List_Var.Count(); ++i) {
                    auto* record = static_cast<TVariable_MBus*>(meter->List_Var.Items(i));
                    record->Enable = i % 2 == 1;
                    ticks.push_back(record->Enable);
                }
            }
            meter->Enable_Key = true;
            meter->Key = key;
        }
        const TTelegramResult again = Decode_wMBus_Datagram(datagram, module, when);
        if (again.Index != first.Index)
            std::abort(); // the same telegram names the same meter
        std::lock_guard lock(List_Slave_wMBus.Lock());
        const auto* meter = static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(first.Index));
        // A telegram not read leaves the records it found, and their ticks.
        if (!ticks.empty() && meter->Cripted && meter->List_Var.Count() != int(ticks.size()))
            std::abort();
        if (!ticks.empty() && meter->List_Var.Count() == int(ticks.size())) {
            for (int i = 0; i < meter->List_Var.Count(); ++i)
                if (static_cast<const TVariable_MBus*>(meter->List_Var.Items(i))->Enable != ticks[size_t(i)])
                    std::abort();
        }
    }
    Clear();
    return 0;
}
