/*
 * Finds a lone half of a surrogate pair in the stored bytes of a text or memo field and turns it
 * into a refusal. MdbCheckWholeCharacters takes the field's bytes from libmdb's page buffer,
 * follows a memo to its long-value rows where needed, and hands them to MdbLoneHalf, which expands
 * them to UTF-16 units and looks for the half. What it throws is worded by
 * MdbHalfCharacterMessage. The offset it is given refers to the page in the buffer, so the check
 * has to run while that page is still loaded.
 */
#include "platform/office/database/reader/MdbTextUnits.h"

#include "platform/office/database/reader/MdbCondition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::office {

namespace {

constexpr int MemoHeadBytes = 12;
constexpr int PageRowOffsetMask = 0x1fff;
constexpr std::uint32_t MemoInline = 0x80000000u;
constexpr std::uint32_t MemoOnePage = 0x40000000u;
constexpr std::uint32_t MemoLengthMask = 0x3fffffffu;

std::uint32_t le32(const unsigned char* Bytes)
{
    return std::uint32_t(Bytes[0]) | std::uint32_t(Bytes[1]) << 8 | std::uint32_t(Bytes[2]) << 16 | std::uint32_t(Bytes[3]) << 24;
}

// The UTF-16LE units of a stored text: the compressed form (FF FE, then
// runs of one-byte characters and of whole units, each 0 byte switching
// between them) is expanded as libmdb expands it.
std::u16string unitsOf(std::string_view Stored)
{
    std::u16string units;
    const auto byte = [&](size_t At) { return char16_t(static_cast<unsigned char>(Stored[At])); };
    if (Stored.size() >= 2 && byte(0) == 0xff && byte(1) == 0xfe) {
        bool compressed = true;
        for (size_t at = 2; at < Stored.size();) {
            // The 0 byte is tested in both states. FF FE 41 00 3B 04 gives U+0041 from one byte,
            // switches, then gives U+043B from two.
            if (byte(at) == 0) {
                compressed = !compressed;
                ++at;
            } else if (compressed) {
                units.push_back(byte(at++));
            } else if (at + 1 < Stored.size()) {
                units.push_back(char16_t(byte(at) | byte(at + 1) << 8));
                at += 2;
            } else {
                break;
            }
        }
        return units;
    }
    for (size_t at = 0; at + 1 < Stored.size(); at += 2)
        units.push_back(char16_t(byte(at) | byte(at + 1) << 8));
    return units;
}

bool isHigh(char16_t U) { return U >= 0xd800 && U <= 0xdbff; }
bool isLow(char16_t U) { return U >= 0xdc00 && U <= 0xdfff; }

// One row of a long-value page, as bytes; empty when the page or row is not there.
std::string_view pageRow(MdbHandle* Mdb, std::uint32_t PageRow)
{
    void* buffer = nullptr;
    int offset = -1;
    size_t length = 0;
    if (mdb_find_pg_row(Mdb, int(PageRow), &buffer, &offset, &length) != 0 || !buffer || offset < 0)
        return {};
    const size_t start = size_t(offset & PageRowOffsetMask);
    const size_t page = size_t(Mdb->fmt->pg_size);
    // start is compared first, so page - start cannot wrap below zero.
    if (start > page || length > page - start)
        return {};
    return {static_cast<const char*>(buffer) + start, length};
}

// A memo's stored bytes: inline after its head, in one long-value row, or
// in a chain of rows each starting with the next row's address.
std::string memoBytes(MdbHandle* Mdb, int Start, int Size)
{
    // The caller has made sure that the twelve bytes of the head lie within the field. The first
    // four hold the form in the top bits and the length below; the next four hold a row's address.
    const auto* head = reinterpret_cast<const unsigned char*>(Mdb->pg_buf) + Start;
    const std::uint32_t word = le32(head);
    const size_t length = std::min<size_t>(word & MemoLengthMask, 2 * MdbFieldBufferBytes);
    if (word & MemoInline)
        return std::string(reinterpret_cast<const char*>(head) + MemoHeadBytes, size_t(Size - MemoHeadBytes));
    if (word & MemoOnePage)
        return std::string(pageRow(Mdb, le32(head + 4)));
    if (word & 0xff000000u)
        return {};
    std::string bytes;
    // Each row appended adds at least one byte, so a chain that leads back to itself ends once the
    // capped length is reached.
    for (std::uint32_t next = le32(head + 4); next != 0 && bytes.size() < length;) {
        const std::string_view row = pageRow(Mdb, next);
        if (row.size() <= 4)
            break;
        next = le32(reinterpret_cast<const unsigned char*>(row.data()));
        bytes.append(row.substr(4));
    }
    return bytes;
}

} // namespace

char16_t MdbLoneHalf(std::string_view Stored)
{
    const std::u16string units = unitsOf(Stored);
    for (size_t i = 0; i < units.size(); ++i) {
        // D83D DE00 is stepped over as a pair; DE00 D83D returns DE00, and a high half at the end
        // is returned too.
        if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1]))
            ++i;
        else if (isHigh(units[i]) || isLow(units[i]))
            return units[i];
    }
    return 0;
}

void MdbCheckWholeCharacters(MdbHandle* Mdb, const MdbColumn& Col, int Start, int Size, const char* Text)
{
    // A "?" is just a hint: a field where the user typed one is scanned as well and passes when
    // its units are whole.
    if (IS_JET3(Mdb) || !Text || !std::strchr(Text, '?') || Start < 0 || Size <= 0 ||
        size_t(Start) + size_t(Size) > sizeof(Mdb->pg_buf))
        return;
    std::string stored;
    if (Col.col_type == MDB_TEXT)
        stored.assign(reinterpret_cast<const char*>(Mdb->pg_buf) + Start, size_t(Size));
    else if (Col.col_type == MDB_MEMO && Size >= MemoHeadBytes)
        stored = memoBytes(Mdb, Start, Size);
    if (const char16_t half = MdbLoneHalf(stored))
        throw MdbHalfCharacter{Col.name, half};
}

std::string MdbHalfCharacterMessage(const MdbHalfCharacter& Half, std::uint64_t Record)
{
    char unit[8];
    std::snprintf(unit, sizeof unit, "%04X", unsigned(Half.unit));
    return "the field " + Half.column + " of record " + std::to_string(Record) + " holds U+" + unit +
           ", half of a UTF-16 character without its other half";
}

} // namespace platform::office
