#pragma once

// How two cell texts compare when rows are sorted, apart from the grid: the
// style a pair of texts is detected as, the comparisons that need nothing but
// the texts (text, numbers, dates, times), and where blanks go. Styles that ask
// the grid (check boxes, images, markup, the compare events) stay with the
// grid. The caller reads the locale's separators once and passes them in.

#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObj.h"

#include <QtCore/QString>

#include <vector>

struct TFormatSettings;

// An integer, a decimal number or a number in scientific notation.
bool IsSortNumber(const QString& Text, const TFormatSettings& Format);

// What the style detection reads of one text, gathered in one place so that
// a sort run can read it once per cell instead of once per comparison.
struct TSortTextFacts {
    bool Number = false;           // IsSortNumber
    bool DateInPlace = false;      // the date separator at the second or third character
    bool TimeInPlace = false;      // the same for the time separator
    bool HasDateSeparator = false;
    bool HasTimeSeparator = false;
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

// Takes the first Prefix and Suffix out of Text, in place, and reads what is left.
TSortNumber ReadSortNumber(QString& Text, const QString& Prefix, const QString& Suffix, bool Financial,
                           const TFormatSettings& Format);

// -1, 0 or 1; two texts that are no numbers at all are equal.
int CompareSortNumbers(const TSortNumber& First, const TSortNumber& Second);

// The style the automatic style becomes for two texts: check boxes when the
// first cell holds one, numbers when the first text is one, dates, date-times
// or times when both texts carry the locale's separators where a date or a
// time has them, else text (case-blind with IgnoreCase).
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

// One cell of the sorted column as a sort run prepared it: its text and what
// the comparisons read of it, moving with its row while the rows move.
struct TSortKey {
    QString Text;
    bool Prepared = false;
    bool CheckBox = false;
    TSortTextFacts Facts;
    TSortNumber Number; // read with the run's prefix and suffix
    QString Upper;      // the case-blind form, made at the first case-blind comparison
    bool HasUpper = false;

    const QString& UpperText();
};

// The keys of one column for one sort run: one for each row of the sorted
// range and one for the pivot's spare row, with the prefix and suffix their
// numbers were read with.
struct TSortKeys {
    int Column = -1;
    QString Prefix;
    QString Suffix;
    int FirstRow = 0;
    std::vector<TSortKey> Keys;
    int PivotRow = -1;
    TSortKey Pivot;

    // The prepared key of a row, or none.
    TSortKey* At(int Row)
    {
        TSortKey* key = nullptr;
        if (Row == PivotRow)
            key = &Pivot;
        else if (Row >= FirstRow && Row - FirstRow < int(Keys.size()))
            key = &Keys[size_t(Row - FirstRow)];
        return key && key->Prepared ? key : nullptr;
    }
};
