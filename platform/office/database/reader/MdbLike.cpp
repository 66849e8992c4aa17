/*
 * Tests a whole text against a wildcard pattern without recursion. Both are first decoded to one
 * array element per character, so matching is plain indexing. One forward scan then follows, going
 * back only to the latest %.
 */
#include "platform/office/database/reader/MdbLike.h"

#include <glib.h>

#include <memory>
#include <string>

namespace platform::office {

namespace {

struct GFree {
    void operator()(gchar* Text) const { g_free(Text); }
};

std::u32string charactersOf(std::string_view Utf8, bool CaseBlind)
{
    // Folding can lengthen a text: ß becomes ss, which _ counts as two characters.
    const std::unique_ptr<gchar, GFree> folded(CaseBlind ? g_utf8_casefold(Utf8.data(), gssize(Utf8.size())) : nullptr);
    const std::string_view from = folded ? std::string_view(folded.get()) : Utf8;
    std::u32string out;
    const char* const end = from.data() + from.size();
    for (const char* at = from.data(); at < end; at = g_utf8_next_char(at))
        out.push_back(char32_t(g_utf8_get_char_validated(at, gssize(end - at))));
    return out;
}

} // namespace

bool MdbLikeMatches(std::string_view Text, std::string_view Pattern, bool CaseBlind)
{
    const std::u32string text = charactersOf(Text, CaseBlind);
    const std::u32string pattern = charactersOf(Pattern, CaseBlind);
    // The last % seen and the place in the text it has taken up to: a
    // mismatch lets that % take one character more.
    size_t t = 0, p = 0, starP = std::u32string::npos, starT = 0;
    while (t < text.size()) {
        // Tested before equality, or a % in the text would use up the wildcard as a literal.
        if (p < pattern.size() && pattern[p] == U'%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP != std::u32string::npos) {
            // For "aab" against "%ab", b fails against a at t = 1; % takes the first a and
            // matching resumes there.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%')
        ++p;
    return p == pattern.size();
}

} // namespace platform::office
