// A query the database reader got no result for, looked at to say why:
// whatever the text, the reason is found or not found without a fault, and a
// reason found is a sentence naming what stops the query.

#include "fuzz/FuzzSupport.h"

#include "platform/office/database/reader/MdbQueryDiagnosis.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string sql(reinterpret_cast<const char*>(data), size);
    const std::string reason = MdbUnrunQueryReason(sql, [](const std::string& Table) -> std::optional<std::vector<std::string>> {
        if (Table == "DateTest" || Table == "datetest")
            return std::vector<std::string>{"IDCol", "ShortTextCol", "LongTextCol", "DateCol", "YesNoColumn"};
        return std::nullopt;
    });
    if (!reason.empty() && reason.find(' ') == std::string::npos)
        __builtin_trap();
    return 0;
}
