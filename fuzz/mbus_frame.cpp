// M-Bus telegrams: the input as an RSP_UD long frame stored as a wired
// slave (every answer of a meter makes one, whatever its CI), and as a block of data
// records decoded in wired and in wireless mode. The decoder must stay inside
// what it is given.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"

#include <cstdlib>
#include <memory>
#include <mutex>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    // An exact copy, so that the sanitizers see a read past its end.
    auto copy = std::make_unique<quint8[]>(size + (size == 0));
    std::copy(data, data + size, copy.get());
    const int length = int(std::min<size_t>(size, 1 << 20));

    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
        bool complete = false;
        const int index = Store_Wired_Slave(copy.get(), length, -1, complete);
        // Every frame long enough to be an answer makes a slave; one whose
        // records are not all read says so, a variable-data answer does not.
        if ((index >= 0) != (length >= 21))
            std::abort();
        if (index >= 0) {
            const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(index));
            if (slave->description.isEmpty() != (copy[6] == 0x72))
                std::abort();
        }
        if (index >= 0 && Store_Wired_Slave(copy.get(), length, index, complete) != index)
            std::abort();
        List_Slave_MBus.Clear();
    }
    for (bool wireless : {false, true}) {
        TObjectList records;
        (void)Decode_Data_Records(records, length - 1, copy.get(), wireless);
        for (int i = 0; i < records.Count(); ++i) {
            const auto* r = static_cast<const TVariable_MBus*>(records.Items(i));
            if (r->nbyte < 0 || r->nbyte > 255 || r->totdati.size() != 2 * r->nbyte)
                std::abort();
        }
    }
    return 0;
}
