#pragma once

// The rule of the DeviceNet offsets: every position a byte names lies in the
// data area, and no two output bytes share one (input bytes may).

#include "app/tables/fieldbus/devicenet/UDefOffset.h"

// The message of the first fault in slave order and byte order, empty when
// there is none; `check` ends up holding the output positions in use.
QString DefOffset_Fault(const std::vector<std::unique_ptr<TSlave_DN>>& slaves, TByteOffsetArray& check);
