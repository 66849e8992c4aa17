// M-Bus telegrams: the input as a long frame stored as a wired slave
// (exactly a slave's answer makes one), as what a line that echoes hands
// back (the master's frames ahead of the reply), and as a block of data
// records decoded in wired and in wireless mode. The decoder must stay inside
// what it is given.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace {

// A slave's answer by the rules of the line, written apart from the program:
// 68 L L 68, L + 6 bytes, the checksum from the C field on, 16; no master's
// bit (40h) in the C field; a CI a slave answers with, followed by at least
// its header.
bool slaveAnswer(const quint8* f, size_t n)
{
    if (n < 9 || f[0] != 0x68 || f[3] != 0x68 || f[1] != f[2] || size_t(f[1]) + 6 != n || f[n - 1] != 0x16)
        return false;
    unsigned sum = 0;
    for (size_t i = 4; i + 2 < n; ++i)
        sum += f[i];
    if (quint8(sum) != f[n - 2] || (f[4] & 0x40) != 0)
        return false;
    static const std::map<quint8, size_t> header = {{0x70, 0}, {0x72, 12}, {0x73, 16}, {0x76, 12}, {0x78, 0}, {0x7A, 4}};
    const auto h = header.find(f[6]);
    return h != header.end() && n >= 9 + h->second;
}

} // namespace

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
        // Exactly a slave's answer makes a slave; one whose records are not
        // all read says so, a variable-data answer does not.
        if ((index >= 0) != slaveAnswer(copy.get(), size_t(length)))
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
    // What a line that echoes hands back: the master's frames ahead of the
    // reply are whole frames within the input.
    const int echo = Master_Frames_Ahead(copy.get(), length);
    if (echo < 0 || echo > length || (echo > 0 && copy[0] != 0x10 && copy[0] != 0x68))
        std::abort();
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
