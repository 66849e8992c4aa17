#pragma once

// The condition of a query (its WHERE clause), evaluated by the reader
// itself on every row the table gives. libmdbsql parses the condition, but
// its own test passes every row or none for currency and numeric columns,
// memo fields, dates against texts and null tests, and only warns: so the
// reader takes the parsed condition out of libmdb's hands, checks once that
// it can evaluate every comparison in it, and then selects the rows itself.
// Comparisons follow SQL: a NULL field compares as unknown, and a row is
// selected only when its condition is true.

#include <memory>
#include <string>

extern "C" {
#include <mdbtools.h>
}

namespace platform::office {

// A comparison the reader cannot evaluate; Condition is its text
// ("Price > 'cheap'"), Reason says why.
struct MdbConditionRefused {
    std::string condition;
    std::string reason;
};

// A field the condition reads lies outside its row or page.
struct MdbConditionDamage {};

class MdbRowCondition {
public:
    // Takes Table's parsed condition (none: every row is selected) and makes
    // libmdb pass every row of a whole-table scan; throws MdbConditionRefused.
    explicit MdbRowCondition(MdbTableDef* Table);
    // Gives the parsed condition back, for libmdbsql to free with the table.
    ~MdbRowCondition();
    MdbRowCondition(const MdbRowCondition&) = delete;
    MdbRowCondition& operator=(const MdbRowCondition&) = delete;

    // Whether the row libmdb fetched last is selected.
    bool selectsFetchedRow() const;

    struct Node;

private:
    MdbTableDef* table_;
    MdbSargNode* parsed_;
    std::unique_ptr<Node> root_;
};

// The text of a field longer than this (in UTF-8) is refused. libmdb binds
// each field into a buffer of MdbFieldBufferBytes, cutting a longer text at
// a character's end: a text that fits the limit comes whole, and one that is
// cut is still longer than the limit.
inline constexpr size_t MdbMaxFieldBytes = size_t(1) << 20;
inline constexpr size_t MdbFieldBufferBytes = MdbMaxFieldBytes + 8;

// Throws MdbHalfCharacter (MdbTextUnits.h) when the field of Col at Start
// (Size bytes of the page libmdb holds; a memo's head for a memo), whose
// text libmdb gave as Text, holds half of a UTF-16 pair standing alone.
void MdbCheckWholeCharacters(MdbHandle* Mdb, const MdbColumn& Col, int Start, int Size, const char* Text);

} // namespace platform::office
