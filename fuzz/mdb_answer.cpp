// The database reader program's answer as the program reads it: bytes in,
// rows or an error out, every value turned into its text.

#include "fuzz/FuzzSupport.h"

#include "platform/office/database/MdbDatabase.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    try {
        const MdbResult result = ReadMdbAnswer(fuzz::Bytes(data, size), QStringLiteral("base.mdb"), QStringLiteral("SELECT * FROM T"));
        for (const auto& row : result.Rows) {
            if (row.size() != size_t(result.Names.size()))
                __builtin_trap();
            for (const MdbField& field : row)
                if (field.Value.Type() != OleType::Error)
                    (void)field.Value.ToText();
        }
    } catch (const EOleError&) {
    }
    return 0;
}
