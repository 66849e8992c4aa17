#include "platform/office/workbook/FormulaShift.h"

#include "platform/office/workbook/CellAddress.h"

#include <algorithm>

namespace platform::office {

namespace {

constexpr int sheetRowCount = 1048576;
constexpr int sheetColumnCount = 16384;

bool isAsciiLetter(QChar C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool isDigit(QChar C) { return C >= u'0' && C <= u'9'; }

// Characters of names, numbers and references (a sheet name without quotes included).
bool isWordChar(QChar C)
{
    return C.unicode() >= 0x80 || isAsciiLetter(C) || isDigit(C) || C == u'_' || C == u'.' || C == u'$' ||
           C == u'\\' || C == u'?';
}

// One coordinate of a reference: "$C", "AB", "$12", "7".
struct RefPart {
    bool Absolute = false;
    int Value = 0;
};

// A column's letters from At (an optional "$" first); the position after them, or -1.
qsizetype readColumn(QStringView Word, qsizetype At, RefPart& Part)
{
    Part.Absolute = At < Word.size() && Word[At] == u'$';
    qsizetype i = At + (Part.Absolute ? 1 : 0);
    const qsizetype first = i;
    while (i < Word.size() && isAsciiLetter(Word[i]))
        ++i;
    if (i == first || i - first > 3)
        return -1;
    Part.Value = ExcelColumnIndex(Word.mid(first, i - first).toString());
    return Part.Value >= 1 && Part.Value <= sheetColumnCount ? i : -1;
}

qsizetype readRow(QStringView Word, qsizetype At, RefPart& Part)
{
    Part.Absolute = At < Word.size() && Word[At] == u'$';
    qsizetype i = At + (Part.Absolute ? 1 : 0);
    const qsizetype first = i;
    while (i < Word.size() && isDigit(Word[i]))
        ++i;
    if (i == first || i - first > 7)
        return -1;
    Part.Value = Word.mid(first, i - first).toInt();
    return Part.Value >= 1 && Part.Value <= sheetRowCount ? i : -1;
}

bool isColumnWord(QStringView Word, RefPart& Col) { return readColumn(Word, 0, Col) == Word.size(); }
bool isRowWord(QStringView Word, RefPart& Row) { return readRow(Word, 0, Row) == Word.size(); }
bool isCellWord(QStringView Word, RefPart& Col, RefPart& Row)
{
    const qsizetype at = readColumn(Word, 0, Col);
    return at > 0 && readRow(Word, at, Row) == Word.size();
}

bool moved(RefPart& Part, int By, int Count)
{
    if (!Part.Absolute)
        Part.Value += By;
    return Part.Value >= 1 && Part.Value <= Count;
}

QString columnText(const RefPart& Col) { return (Col.Absolute ? QStringLiteral("$") : QString()) + ExcelColumnName(Col.Value); }
QString rowText(const RefPart& Row) { return (Row.Absolute ? QStringLiteral("$") : QString()) + QString::number(Row.Value); }

class FormulaShifter {
public:
    FormulaShifter(const QString& Formula, int Rows, int Cols, std::vector<FormulaReference>* Refs = nullptr,
                   const DefinedNameText* Names = nullptr, int Depth = 0, int* Expansions = nullptr)
        : f_(Formula), rows_(Rows), cols_(Cols), refs_(Refs), names_(Names), depth_(Depth), expansions_(Expansions)
    {
    }

    // Whether the formula may read cells its text does not name.
    bool readsUnnamedCells() const { return unnamed_; }

    bool run(QString& Out)
    {
        while (i_ < f_.size()) {
            const QChar c = f_[i_];
            const bool ok = c == u'"'    ? quoted(u'"', false)
                            : c == u'\'' ? quoted(u'\'', true)
                            : c == u'['  ? bracketed()
                            : c == u']'  ? false
                            : c == u'#'  ? errorValue()
                            : isWordChar(c) ? word()
                                            : keep(1);
            if (!ok)
                return false;
        }
        Out = out_;
        return true;
    }

private:
    bool keep(qsizetype Length)
    {
        out_ += f_.mid(i_, Length);
        i_ += Length;
        return true;
    }

    qsizetype wordEnd(qsizetype From) const
    {
        while (From < f_.size() && isWordChar(f_[From]))
            ++From;
        return From;
    }

    // A text or a sheet name in quotes (a doubled quote stands for one); a
    // sheet name must be followed by "!".
    bool quoted(QChar Quote, bool SheetName)
    {
        for (qsizetype j = i_ + 1; j < f_.size(); ++j) {
            if (f_[j] != Quote)
                continue;
            if (j + 1 < f_.size() && f_[j + 1] == Quote) {
                ++j;
                continue;
            }
            if (SheetName && (j + 1 >= f_.size() || f_[j + 1] != u'!'))
                return false;
            if (SheetName)
                sheet_ = f_.mid(i_ + 1, j - i_ - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
            return keep(j + 1 - i_);
        }
        return false;
    }

    // A workbook index or a table's columns: kept whole, nested brackets and
    // "'" escapes included.
    bool bracketed()
    {
        unnamed_ = true;
        int depth = 0;
        for (qsizetype j = i_; j < f_.size(); ++j) {
            if (f_[j] == u'\'')
                ++j;
            else if (f_[j] == u'[')
                ++depth;
            else if (f_[j] == u']' && --depth == 0)
                return keep(j + 1 - i_);
        }
        return false;
    }

    // "#REF!", "#N/A", "#DIV/0!"; a "#" after a reference (its spill) stays alone.
    bool errorValue()
    {
        qsizetype j = i_ + 1;
        if (j >= f_.size() || !isAsciiLetter(f_[j]))
            return keep(1);
        while (j < f_.size() && (isAsciiLetter(f_[j]) || isDigit(f_[j]) || f_[j] == u'/' || f_[j] == u'_'))
            ++j;
        if (j < f_.size() && (f_[j] == u'!' || f_[j] == u'?'))
            ++j;
        return keep(j - i_);
    }

    // A name of something else: a function, a sheet, a table.
    bool namesOther(qsizetype End) const
    {
        return End < f_.size() && (f_[End] == u'(' || f_[End] == u'!' || f_[End] == u'[');
    }

    bool word()
    {
        const qsizetype end = wordEnd(i_);
        const QStringView text = QStringView(f_).mid(i_, end - i_);
        if (namesOther(end)) {
            nameOfOther(text, f_[end]);
            return keep(end - i_);
        }
        if (end < f_.size() && f_[end] == u':') {
            const qsizetype secondEnd = wordEnd(end + 1);
            const QStringView second = QStringView(f_).mid(end + 1, secondEnd - end - 1);
            RefPart a, b;
            if (!namesOther(secondEnd)) {
                if (isColumnWord(text, a) && isColumnWord(second, b))
                    return lines(secondEnd, a, b, cols_, sheetColumnCount, columnText);
                if (isRowWord(text, a) && isRowWord(second, b))
                    return lines(secondEnd, a, b, rows_, sheetRowCount, rowText);
            }
        }
        RefPart col, row;
        if (!isCellWord(text, col, row)) {
            if (!text.isEmpty() && !isDigit(text[0]) && text.compare(u"TRUE", Qt::CaseInsensitive) != 0 &&
                text.compare(u"FALSE", Qt::CaseInsensitive) != 0)
                definedName(text); // a defined name
            return keep(end - i_);
        }
        if (!moved(col, cols_, sheetColumnCount) || !moved(row, rows_, sheetRowCount))
            return false;
        note(row.Value, row.Value, col.Value, col.Value, row.Absolute);
        out_ += columnText(col) + rowText(row);
        i_ = end;
        return true;
    }

    // A defined name reads the cells its own text names, when the names are
    // known; a sheet-qualified name (Sheet1!Name) is taken as unknown.
    void definedName(QStringView Name)
    {
        // names within names are followed a few deep, and a formula's names
        // are read a bounded number of times in all (a name may use another
        // many times over)
        constexpr int maxDepth = 8;
        const bool followed = names_ && refs_ && expansions_ && sheet_.isEmpty() && depth_ < maxDepth && *expansions_ > 0;
        const QString* text = followed ? (*names_)(Name) : nullptr;
        if (!text) {
            unnamed_ = true;
            return;
        }
        --*expansions_;
        std::vector<FormulaReference> inner;
        FormulaShifter reader(*text, 0, 0, &inner, names_, depth_ + 1, expansions_);
        QString same;
        if (!reader.run(same) || reader.readsUnnamedCells())
            unnamed_ = true;
        refs_->insert(refs_->end(), inner.begin(), inner.end());
        rangeEnd_ = -1;
    }

    // A function, a sheet or a table named before "(", "!" or "[".
    void nameOfOther(QStringView Name, QChar Next)
    {
        if (Next == u'!')
            sheet_ = Name.toString();
        else if (Next == u'[' || Name.compare(u"INDIRECT", Qt::CaseInsensitive) == 0 ||
                 Name.compare(u"OFFSET", Qt::CaseInsensitive) == 0)
            unnamed_ = true;
    }

    // A reference read at i_: "A1" after "B2:" closes the range it opens.
    void note(int FirstRow, int LastRow, int FirstCol, int LastCol, bool RowsFixed)
    {
        if (!refs_)
            return;
        if (!refs_->empty() && rangeEnd_ >= 0 && rangeEnd_ + 1 == i_ && f_[rangeEnd_] == u':' && sheet_.isEmpty()) {
            FormulaReference& open = refs_->back();
            open.FirstRow = std::min(open.FirstRow, FirstRow);
            open.LastRow = std::max(open.LastRow, LastRow);
            open.FirstCol = std::min(open.FirstCol, FirstCol);
            open.LastCol = std::max(open.LastCol, LastCol);
            open.RowsFixed = open.RowsFixed && RowsFixed;
            rangeEnd_ = -1;
            return;
        }
        refs_->push_back({sheet_, FirstRow, LastRow, FirstCol, LastCol, RowsFixed});
        sheet_.clear();
        rangeEnd_ = wordEnd(i_);
    }

    // Whole columns "A:C" or whole rows "2:5".
    bool lines(qsizetype End, RefPart First, RefPart Last, int By, int Count, QString (*Text)(const RefPart&))
    {
        if (!moved(First, By, Count) || !moved(Last, By, Count))
            return false;
        if (Count == sheetColumnCount)
            note(1, sheetRowCount, First.Value, Last.Value, true);
        else
            note(First.Value, Last.Value, 1, sheetColumnCount, First.Absolute && Last.Absolute);
        out_ += Text(First) + u':' + Text(Last);
        i_ = End;
        return true;
    }

    const QString& f_;
    const int rows_;
    const int cols_;
    std::vector<FormulaReference>* refs_;
    const DefinedNameText* names_;
    const int depth_;
    int* expansions_;
    qsizetype i_ = 0;
    QString out_;
    // the sheet named before the next reference; where the last reference ended
    QString sheet_;
    qsizetype rangeEnd_ = -1;
    bool unnamed_ = false;
};

} // namespace

bool ShiftFormula(const QString& Formula, int Rows, int Cols, QString& Out)
{
    return FormulaShifter(Formula, Rows, Cols).run(Out);
}

bool FormulaReferences(const QString& Formula, std::vector<FormulaReference>& Out)
{
    return FormulaReferences(Formula, Out, DefinedNameText());
}

bool FormulaReferences(const QString& Formula, std::vector<FormulaReference>& Out, const DefinedNameText& Names)
{
    Out.clear();
    int expansions = 64;
    FormulaShifter reader(Formula, 0, 0, &Out, Names ? &Names : nullptr, 0, &expansions);
    QString same;
    return reader.run(same) && !reader.readsUnnamedCells();
}

} // namespace platform::office
