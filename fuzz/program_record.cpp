// The record of a running update program, left beside the bank files by an
// earlier run of the configurator: any bytes read as a record either give a
// process identity that writes back to the same record, or none.

#include "fuzz/FuzzSupport.h"

#include "platform/process/ProcessRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::Bytes(data, size);
    const std::optional<platform::ProcessIdentity> read = platform::ParseProcessRecord(text);
    if (!read)
        return 0;
    if (read->pid <= 0)
        std::abort();
    if (platform::ParseProcessRecord(platform::ProcessRecordText(*read)) != read)
        std::abort();
    // Asking the system about the recorded process never fails.
    (void)platform::RunningProcess(read->pid);
    return 0;
}
