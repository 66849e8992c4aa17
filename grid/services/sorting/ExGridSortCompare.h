#pragma once

// How two cell texts compare when rows are sorted, apart from the grid: the
// style a pair of texts is detected as, the comparisons that need nothing but
// the texts (text, numbers, dates, times), and where blanks go. Styles that ask
// the grid (check boxes, images, markup, the compare events) stay with the
// grid. The caller reads the locale's separators once and passes them in.

#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObj.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

struct TFormatSettings;

// An integer, a decimal number or a number in scientific notation, as the
// one reader of numbers reads it (DetectNumberKind).
bool IsSortNumber(const QString& Text, const TFormatSettings& Format);

// What the style detection reads of one text, gathered in one place so that
// a sort run can read it once per cell instead of once per comparison.
struct TSortTextFacts {
    bool Number : 1 = false;      // IsSortNumber
    bool Time : 1 = false; // a time of day of the locale (ParseLocaleTime)
    bool Date : 1 = false; // a date or a date and time that cannot be a time
};

TSortTextFacts SortTextFacts(const QString& Text, const TFormatSettings& Format);

// The number a text stands for in a number sort (an empty text counts as
// read), and whether nothing was left of it once the prefix and suffix were
// taken out.
struct TSortNumber {
    double Value = 0;
    bool Parsed = false;
    bool Empty = false;
};

// Takes the first Prefix and Suffix out of Text, in place, and reads what is
// left by the one reader of numbers (platform::ReadLocaleNumber), as the
// grid's Floats does: the locale's thousands separators where they group
// digits, in the plain and the financial sort alike, so that a text sorts as
// the number every other route reads.
TSortNumber ReadSortNumber(QString& Text, const QString& Prefix, const QString& Suffix, const TFormatSettings& Format);

// -1, 0 or 1; two texts that are no numbers at all are equal.
int CompareSortNumbers(const TSortNumber& First, const TSortNumber& Second);

// The style the automatic style becomes for two texts: check boxes when the
// first cell holds one, numbers when the first text is one, times when both
// read as times of day of the locale, dates and times when both read as
// dates (with or without a time), else text (case-blind with IgnoreCase). A
// column whose texts all read as numbers, dates or times so sorts by those
// values in every locale, whatever order its fields are written in.
TSortStyle DetectSortStyle(const QString& First, const QString& Second, bool FirstIsCheckBox, bool IgnoreCase,
                           const TFormatSettings& Format);
TSortStyle DetectSortStyle(const TSortTextFacts& First, const TSortTextFacts& Second, bool FirstIsCheckBox,
                           bool IgnoreCase);

// The alphanumeric styles compare as numbers when both texts are numbers,
// else as text; every other style stays.
TSortStyle ResolveAlphaNumeric(TSortStyle Style, const QString& First, const QString& Second,
                               const TFormatSettings& Format);
TSortStyle ResolveAlphaNumeric(TSortStyle Style, bool FirstIsNumber, bool SecondIsNumber);

// Whether CompareSortTexts decides the style on its own.
bool IsTextSortStyle(TSortStyle Style);

// -1, 0 or 1 as First is below, equal to or above Second. The number styles
// take the first prefix and suffix out of each text, in place, so that the
// blank rule afterwards sees the texts that were compared.
int CompareSortTexts(TSortStyle Style, QString& First, QString& Second, const QString& Prefix,
                     const QString& Suffix, const TFormatSettings& Format);

// With exactly one of the texts empty, the result that sends the blank to the
// BlankPos end whatever the direction; otherwise Result itself.
int ApplySortBlanks(int Result, const QString& First, const QString& Second, TSortDirection Direction,
                    TSortBlankPosition BlankPos);
int ApplySortBlanks(int Result, bool FirstEmpty, bool SecondEmpty, TSortDirection Direction,
                    TSortBlankPosition BlankPos);

// What one comparison of the grid reads besides the cells, and whether the
// texts it compared were empty, for the blank rule.
struct TSortCompareTexts {
    const QString& Prefix;
    const QString& Suffix;
    const TFormatSettings& Format;
    bool FirstEmpty = false;
    bool SecondEmpty = false;
};

// One cell as a sort run read it: its text and what the comparisons read of
// it. Prepared is false for a cell that must be read at every comparison (its
// text comes from another cell).
// Its fields are packed into one cache line: a run keeps one per row and
// moves them with their rows.
struct TSortKey {
    QString Text;
    QString Upper; // the case-blind form, made at the first case-blind comparison
    double NumberValue = 0; // the number, read at the first number comparison
    bool Prepared : 1 = false;
    bool CheckBox : 1 = false;
    bool HasNumber : 1 = false;
    bool HasUpper : 1 = false;
    bool NumberParsed : 1 = false;
    bool NumberEmpty : 1 = false;
    TSortTextFacts Facts;

    // The number with the column's prefix and suffix taken out.
    TSortNumber NumberOf(const QString& Prefix, const QString& Suffix, const TFormatSettings& Format)
    {
        if (!HasNumber)
            readNumber(Prefix, Suffix, Format);
        return {NumberValue, NumberParsed, NumberEmpty};
    }
    const QString& UpperText();

private:
    void readNumber(const QString& Prefix, const QString& Suffix, const TFormatSettings& Format);
};

// A column's format as the sort-format query answers it: the style and the
// prefix and suffix. With no format event set it depends on the column alone,
// so a run with keys asks once per column.
struct TSortColumnFormat {
    TSortStyle Style = TSortStyle::ssAutomatic;
    QString Prefix;
    QString Suffix;
};

// The keys of a column that ties reach, made the first time a tie needs the
// column and filled one cell at a time as comparisons need them. They stay
// where they were made: the rows carry the number that finds them
// (TSortKeys::Identity), so a row swap moves one number, not a key per column.
// A column whose cells stay while rows move (SingleColumn sorts move only the
// sorted column) finds its keys by position instead.
struct TSortTieColumn {
    TSortColumnFormat Format;
    bool Moves = true;
    // per row number: the index into Keys, NotRead, or Unkeyable; made at
    // the first key read
    std::vector<int> Slots;
    std::vector<TSortKey> Keys;
    static constexpr int NotRead = -1;
    static constexpr int Unkeyable = -2;
};

// The keys of one sort run over the rows FirstRow.. of a range. The sorted
// column's keys are read for every row at the start and move with their rows;
// the pivot's spare row has its own copy. Columns that ties reach have
// TSortTieColumn keys, found through the row numbers.
struct TSortKeys {
    int Column = -1;
    TSortColumnFormat Format;
    bool ColumnMoves = true; // whether the sorted column's cells move with the rows
    int FirstRow = 0;
    std::vector<TSortKey> Keys;
    int PivotRow = -1;
    TSortKey Pivot;
    // The number of each row of the range: its place when the run began,
    // moving with the row. The pivot's copy has the number of the row it was
    // copied from (PivotIdentity) and that row's place then (PivotPlace).
    std::vector<int> Identity;
    int PivotIdentity = -1;
    int PivotPlace = -1;
    // by real column; empty until a tie reaches the column
    std::vector<std::unique_ptr<TSortTieColumn>> TieColumns;

    // The sorted column's key slot of a row, prepared or not; none for a row
    // outside the range.
    TSortKey* Slot(int Row)
    {
        if (Row == PivotRow)
            return &Pivot;
        if (Row >= FirstRow && Row - FirstRow < int(Keys.size()))
            return &Keys[size_t(Row - FirstRow)];
        return nullptr;
    }

    // The prepared key of a row, or none.
    TSortKey* At(int Row)
    {
        TSortKey* key = Slot(Row);
        return key && key->Prepared ? key : nullptr;
    }

    // Where a tie column keeps the key of a row: its row number, or its
    // place for a column whose cells stay (Moves false); -1 outside the range.
    int TieSlot(bool Moves, int Row) const
    {
        if (Row == PivotRow)
            return Moves ? PivotIdentity : PivotPlace;
        if (Row >= FirstRow && Row - FirstRow < int(Identity.size()))
            return Moves ? Identity[size_t(Row - FirstRow)] : Row - FirstRow;
        return -1;
    }
};
