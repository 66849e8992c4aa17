#include "platform/core/runtime/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    constexpr int MiB = 1024 * 1024;
    // The heap grows in steps of 32 MiB, gives back only what lies free
    // above 128 MiB, and blocks under 32 MiB (a column of 100,000 rows' cells)
    // come from the heap, not from mappings made and unmade for each.
    mallopt(M_TOP_PAD, 32 * MiB);
    mallopt(M_TRIM_THRESHOLD, 128 * MiB);
    mallopt(M_MMAP_THRESHOLD, 32 * MiB);
#endif
}

} // namespace platform
