#pragma once

// LIKE of a query's condition, by characters rather than bytes.

#include <string_view>

namespace platform::office {

// Whether a text matches a LIKE pattern, both UTF-8: % takes any run of
// characters, _ exactly one (never one past the text's end); CaseBlind
// compares case-folded.
bool MdbLikeMatches(std::string_view Text, std::string_view Pattern, bool CaseBlind);

} // namespace platform::office
