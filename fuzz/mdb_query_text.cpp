// The text of a database query as the program checks it before a reader is
// started: refused with a reason, or handed on with nothing of it lost (only
// decimals added to whole numbers of a condition and past 32 bits).

#include "fuzz/FuzzSupport.h"

#include "platform/office/database/MdbQueryText.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString run = MdbQueryToRun(sql);
        qsizetype at = 0;
        for (const QChar c : run)
            if (at < sql.size() && sql[at] == c)
                ++at;
        if (at != sql.size())
            __builtin_trap();
    } catch (const MdbQueryRefused& refused) {
        if (refused.reason.isEmpty())
            __builtin_trap();
    }
    return 0;
}
