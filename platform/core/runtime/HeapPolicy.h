#pragma once

namespace platform {

// Has the process keep the memory it frees for its next allocations instead
// of handing it back to the system at once. A grid of 100,000 rows frees and
// takes again tens of megabytes in one act (rows hidden into their records
// and shown again, a file read over the rows); with the C library's default
// the heap shrinks after each act and every page is faulted in anew the next
// time, which costs more than the act itself. Called first thing by main().
void KeepFreedMemoryForReuse();

} // namespace platform
