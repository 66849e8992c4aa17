#pragma once

// The UTF-16 of text and memo fields as the later formats store it. libmdb
// turns a unit it cannot decode (half of a surrogate pair without its other
// half) into "?", silently; the reader looks at the stored units of a field
// whose text holds "?" and refuses one that holds such a half
// (MdbCheckWholeCharacters, beside the condition that reads fields too).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::office {

// A text or memo field holding a lone half of a surrogate pair.
struct MdbHalfCharacter {
    std::string column;
    char16_t unit;
};

// The first unit of Stored (UTF-16LE, or the format's compressed form that
// starts with FF FE) that is half of a surrogate pair standing alone; 0 when
// every unit decodes.
char16_t MdbLoneHalf(std::string_view Stored);

// The refusal naming the field and its record (1 for the table's first).
std::string MdbHalfCharacterMessage(const MdbHalfCharacter& Half, std::uint64_t Record);

} // namespace platform::office
