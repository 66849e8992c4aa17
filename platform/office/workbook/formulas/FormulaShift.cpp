#include "platform/office/workbook/formulas/FormulaShift.h"

#include "platform/office/workbook/formulas/CellAddress.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <tuple>
#include <utility>

namespace platform::office {

namespace {

constexpr int sheetRowCount = 1048576;
constexpr int sheetColumnCount = 16384;

// A set of function names written one after another, a blank after each
// but the last.
QSet<QString> functionNames(const char* Names)
{
    const QStringList names = QString::fromLatin1(Names).split(u' ');
    return {names.begin(), names.end()};
}

bool isAsciiLetter(QChar C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool isDigit(QChar C) { return C >= u'0' && C <= u'9'; }

// A column's name as a structured reference writes it: "'" takes the
// character after it as it is.
QString unescapedColumn(QStringView Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i)
        out += Text[Text[i] == u'\'' && i + 1 < Text.size() ? ++i : i];
    return out;
}

QString escapedColumn(const QString& Name)
{
    QString out;
    for (const QChar c : Name) {
        if (c == u'[' || c == u']' || c == u'#' || c == u'\'')
            out += u'\'';
        out += c;
    }
    return out;
}

// A name of other characters than letters, digits and "_" stands in
// brackets of its own.
bool columnNeedsBrackets(const QString& Name)
{
    return std::any_of(Name.begin(), Name.end(), [](QChar c) { return !c.isLetterOrNumber() && c != u'_'; });
}

bool isBlank(QChar C) { return C.isSpace(); }

// One name in a table's column list, as it is written there (escapes
// included): a column's or a part's of the table ("#Totals").
struct ListedName {
    qsizetype At = 0, Size = 0;
    bool Part = false;
    // in brackets of its own inside the list ("[[Menge]:[Preis]]")
    bool Bracketed = false;
};

// A table's column list read: "[Menge]", "[@Menge]", "[@[Menge neu]]",
// "[[#Totals],[Menge]]", "[[Menge]:[Preis]]", "[]".
struct TableColumnList {
    bool ThisRow = false;
    std::vector<ListedName> Names;
};

// The end of the name written from At up to the list's closing bracket End
// or, with Bracketed, up to its own "]"; -1 where a "[" stands in it
// unescaped (no spreadsheet reads such a name).
qsizetype listedNameEnd(QStringView Written, qsizetype At, qsizetype End, bool Bracketed)
{
    for (qsizetype i = At; i < End; ++i) {
        if (Written[i] == u'[')
            return -1;
        if (Bracketed && Written[i] == u']')
            return i;
        if (Written[i] == u'\'')
            ++i;
    }
    return Bracketed ? -1 : End;
}

qsizetype skipBlanks(QStringView Written, qsizetype At)
{
    while (At < Written.size() && isBlank(Written[At]))
        ++At;
    return At;
}

// A name written alone from At up to the list's closing bracket End; blanks
// after it are no part of it, unless escaped.
bool readLoneName(QStringView Written, qsizetype At, qsizetype End, TableColumnList& Read)
{
    const qsizetype nameEnd = listedNameEnd(Written, At, End, false);
    if (nameEnd < 0)
        return false;
    qsizetype last = At;
    for (qsizetype k = At; k < nameEnd; ++k) {
        const bool escaped = Written[k] == u'\'';
        k += escaped ? 1 : 0;
        if (escaped || !isBlank(Written[k]))
            last = k + 1;
    }
    if (last > At)
        Read.Names.push_back({At, last - At, Written[At] == u'#', false});
    return true;
}

// Names in brackets of their own from At, parted by "," or ":", up to the
// list's closing bracket End.
bool readBracketedNames(QStringView Written, qsizetype At, qsizetype End, TableColumnList& Read)
{
    for (qsizetype i = At;;) {
        const qsizetype nameEnd = listedNameEnd(Written, i + 1, End, true);
        if (nameEnd < 0)
            return false;
        Read.Names.push_back({i + 1, nameEnd - i - 1, nameEnd > i + 1 && Written[i + 1] == u'#', true});
        i = skipBlanks(Written, nameEnd + 1);
        if (i == End)
            return true;
        if (Written[i] != u',' && Written[i] != u':')
            return false;
        i = skipBlanks(Written, i + 1);
        if (i >= End || Written[i] != u'[')
            return false;
    }
}

// The names of a table's column list as Written, which starts with "["
// and ends with its own "]"; none when it is no reference a spreadsheet reads: a name
// written alone holds no "[", names in brackets of their own stand apart
// by "," or ":" and hold no "[" either, each unless escaped by "'".
std::optional<TableColumnList> readTableColumnList(QStringView Written)
{
    const qsizetype end = Written.size() - 1;
    TableColumnList columns;
    qsizetype i = skipBlanks(Written, 1);
    columns.ThisRow = i < end && Written[i] == u'@';
    i = skipBlanks(Written, i + (columns.ThisRow ? 1 : 0));
    const bool read = i < end && Written[i] == u'[' ? readBracketedNames(Written, i, end, columns) : readLoneName(Written, i, end, columns);
    return read ? std::optional<TableColumnList>(columns) : std::nullopt;
}

// The table's column list as Written, with each column renamed as Rename
// gives for Table; none when a new name is empty, which no column has ("[]" names
// all of them).
std::optional<QString> renamedColumnList(const QString& Table, QStringView Written, const TableColumnList& Read, const TableColumnRenamer& Rename)
{
    QString out;
    qsizetype kept = 0;
    for (const ListedName& name : Read.Names) {
        if (name.Part)
            continue;
        const std::optional<QString> renamed = Rename(Table, unescapedColumn(Written.mid(name.At, name.Size)));
        if (!renamed)
            continue;
        if (renamed->isEmpty())
            return std::nullopt;
        const bool ownBrackets = !name.Bracketed && columnNeedsBrackets(*renamed);
        out += Written.mid(kept, name.At - kept);
        out += ownBrackets ? u'[' + escapedColumn(*renamed) + u']' : escapedColumn(*renamed);
        kept = name.At + name.Size;
    }
    out += Written.mid(kept);
    return out;
}

// The names of the first and the last column a table's column list names;
// empty for all of its columns ("[#Data]", "[]").
std::pair<QString, QString> tableColumnNames(QStringView Written, const TableColumnList& Read)
{
    QStringList columns;
    for (const ListedName& name : Read.Names)
        if (!name.Part)
            columns << unescapedColumn(Written.mid(name.At, name.Size));
    if (columns.isEmpty())
        return {};
    return {columns.front(), columns.back()};
}

// Whether the list names the part of the table (a name written "#Totals").
bool namesTablePart(QStringView Written, const TableColumnList& Read, QStringView Part)
{
    return std::any_of(Read.Names.begin(), Read.Names.end(), [&](const ListedName& Name) {
        return Name.Part && Written.mid(Name.At, Name.Size).compare(Part, Qt::CaseInsensitive) == 0;
    });
}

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

    // Each table column its structured references name is renamed as
    // Rename gives.
    void renameColumns(const TableColumnRenamer& Rename) { renamer_ = &Rename; }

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
                                            : punctuation(c);
            if (!ok)
                return false;
        }
        Out = out_;
        return true;
    }

    // The references of a defined name's text that no call of it reads:
    // the call that uses the name reads them.
    bool settled(size_t Ref) const { return reads_[Ref].settled; }

    // What the references no call reads are read as: each cell for where it
    // stands, as a formula =B2:B4 takes the row it stands in.
    void settleRest()
    {
        for (ReadOf& r : reads_)
            r.settled = true;
    }

private:
    // An opened parenthesis: a function's call (its name upper-case, without
    // the "_xlfn." of newer functions) or a group.
    struct Call {
        QString Function;
        int Id = 0;
        // the text positions where its arguments start
        std::vector<qsizetype> Args;
        // an array constant stands among its arguments: its ranges pair
        // with its cells by position
        bool Array = false;
    };

    // How the reference of the same index in refs_ is read: by the
    // innermost call around it, once that call closes.
    struct ReadOf {
        int call = -1;
        int arg = 0;
        bool settled = false;
    };

    // Functions that give each cell of a range its own result in its own
    // place (ISTEXT(B2:B4) is three Booleans where B2:B4 stand): their
    // ranges are read as the call around them reads theirs.
    static bool cellByCell(const QString& Function)
    {
        static const QSet<QString> each = functionNames(
            "ISTEXT ISNUMBER ISBLANK ISLOGICAL ISERROR ISERR ISNA ISNONTEXT N VALUE ABS SIGN INT "
            "ROUND TRUNC LEN UPPER LOWER TRIM IF IFERROR IFNA NOT YEAR MONTH DAY HOUR MINUTE SECOND");
        return each.contains(Function);
    }

    // The innermost call of a function around the text read now that reads
    // its ranges itself.
    const Call* innermostFunction() const
    {
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
            if (!it->Function.isEmpty() && !cellByCell(it->Function))
                return &*it;
        return nullptr;
    }

    // A reference just added to refs_ belongs to the innermost function's
    // call around it.
    void placeRef(bool Settled = false)
    {
        const Call* call = innermostFunction();
        ReadOf read;
        read.call = call ? call->Id : -1;
        read.arg = call ? int(call->Args.size()) - 1 : 0;
        read.settled = Settled;
        reads_.push_back(read);
    }

    bool punctuation(QChar C)
    {
        if (C == u'{') {
            ++braces_;
            for (Call& call : calls_)
                call.Array = true;
        } else if (C == u'}') {
            braces_ = std::max(0, braces_ - 1);
        } else if (C == u'(') {
            calls_.push_back({pendingFunction_, ++*callCount_, {i_ + 1}, false});
            pendingFunction_.clear();
        } else if (C == u',' && braces_ == 0 && !calls_.empty() && !calls_.back().Function.isEmpty()) {
            calls_.back().Args.push_back(i_ + 1);
        } else if (C == u')' && !calls_.empty()) {
            closeCall(calls_.back());
            calls_.pop_back();
        }
        return keep(1);
    }

    // The aggregates that read their ranges as a whole: their result is the
    // same whichever row of a range holds which cell, as long as the cells
    // of its ranges stay paired row by row.
    static bool readsWhole(const QString& Function)
    {
        static const QSet<QString> whole = functionNames(
            "SUM SUMSQ COUNT COUNTA COUNTBLANK AVERAGE AVERAGEA MIN MINA MAX MAXA PRODUCT MEDIAN "
            "STDEV STDEV.S STDEV.P STDEVA STDEVP STDEVPA VAR VAR.S VAR.P VARA VARP VARPA LARGE SMALL "
            "COUNTIF COUNTIFS SUMIF SUMIFS AVERAGEIF AVERAGEIFS MAXIFS MINIFS SUMPRODUCT AND OR RANK "
            "RANK.EQ RANK.AVG PERCENTILE QUARTILE ROWS COLUMNS SUBTOTAL");
        return whole.contains(Function);
    }

    // The text of argument Arg of a call closed at i_.
    QString argumentText(const Call& C, size_t Arg) const
    {
        const qsizetype end = Arg + 1 < C.Args.size() ? C.Args[Arg + 1] - 1 : i_;
        return f_.mid(C.Args[Arg], end - C.Args[Arg]).trimmed();
    }

    // The aggregates among them that pair the cells of their ranges row by
    // row: SUMPRODUCT(A, B) multiplies A's first cell with B's first.
    static bool pairsRows(const QString& Function)
    {
        static const QStringList paired{
            QStringLiteral("SUMPRODUCT"), QStringLiteral("SUMIF"),      QStringLiteral("SUMIFS"),  QStringLiteral("COUNTIFS"),
            QStringLiteral("AVERAGEIF"),  QStringLiteral("AVERAGEIFS"), QStringLiteral("MAXIFS"), QStringLiteral("MINIFS")};
        return paired.contains(Function);
    }

    // A call closes: the references read directly by it are read as its
    // function reads them.
    void closeCall(const Call& C)
    {
        if (!refs_ || C.Function.isEmpty())
            return;
        const bool exactLookup = C.Function == u"VLOOKUP" && C.Args.size() == 4 &&
                                 (argumentText(C, 3).compare(u"FALSE", Qt::CaseInsensitive) == 0 || argumentText(C, 3) == u"0");
        for (size_t i = 0; i < reads_.size(); ++i) {
            ReadOf& read = reads_[i];
            if (read.settled || read.call != C.Id)
                continue;
            read.settled = true;
            FormulaReference& ref = (*refs_)[i];
            if (C.Array)
                continue;
            if (readsWhole(C.Function)) {
                ref.Read = ReferenceRead::Whole;
                ref.Call = C.Id;
                ref.Paired = pairsRows(C.Function);
            } else if (exactLookup && read.arg == 1) {
                ref.Read = ReferenceRead::ByKey;
                ref.Call = C.Id;
            } else if (C.Function == u"OFFSET" && read.arg == 0) {
                // a table's sheet is known once the workbook's tables are:
                // its reader widens it there
                ref.WholeSheet = true;
                ref.FirstRow = ref.FirstCol = 1;
                ref.LastRow = sheetRowCount;
                ref.LastCol = sheetColumnCount;
                ref.RowsFixed = true;
            }
        }
    }

    void clearSheet()
    {
        sheet_.clear();
        sheetLast_.clear();
    }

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
            if (SheetName) {
                // a sheet's name holds no ":": one in quotes spans sheets
                const QString name = f_.mid(i_ + 1, j - i_ - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
                const qsizetype colon = name.indexOf(u':');
                sheet_ = colon < 0 ? name : name.left(colon);
                sheetLast_ = colon < 0 ? QString() : name.mid(colon + 1);
            }
            return keep(j + 1 - i_);
        }
        return false;
    }

    // A workbook index or a table's columns: kept whole, nested brackets and
    // "'" escapes included. A table's columns no spreadsheet reads make the
    // text unreadable.
    bool bracketed()
    {
        unnamed_ = true;
        int depth = 0;
        for (qsizetype j = i_; j < f_.size(); ++j) {
            if (f_[j] == u'\'')
                ++j;
            else if (f_[j] == u'[')
                ++depth;
            else if (f_[j] == u']' && --depth == 0) {
                // a workbook's index is followed by the sheet it names
                const QStringView written = QStringView(f_).mid(i_, j + 1 - i_);
                if (j + 1 < f_.size() && (isWordChar(f_[j + 1]) || f_[j + 1] == u'\'')) {
                    pendingTable_.clear();
                    return keep(j + 1 - i_);
                }
                // a name of another workbook ([1]!Name): no table or column
                // of this one, and no name of this one
                if (j + 1 < f_.size() && f_[j + 1] == u'!') {
                    pendingTable_.clear();
                    return keep(wordEnd(j + 2) - i_);
                }
                return tableColumns(written);
            }
        }
        return false;
    }

    // A table's columns: Bestand[Menge], [@Preis], Bestand[[#Totals],[Menge]].
    bool tableColumns(QStringView Written)
    {
        const std::optional<TableColumnList> read = readTableColumnList(Written);
        if (!read)
            return false;
        const std::optional<QString> renamed =
            renamer_ ? renamedColumnList(pendingTable_, Written, *read, *renamer_) : std::optional<QString>(Written.toString());
        if (!renamed)
            return false;
        if (refs_)
            noteTableColumns(Written, *read);
        out_ += *renamed;
        i_ += Written.size();
        pendingTable_.clear();
        return true;
    }

    void noteTableColumns(QStringView Written, const TableColumnList& Read)
    {
        const auto names = [&](QStringView Part) { return namesTablePart(Written, Read, Part); };
        FormulaReference ref;
        ref.Table = true;
        ref.TableName = pendingTable_;
        const bool all = names(u"#All");
        ref.TableThisRow = names(u"#This Row") || Read.ThisRow;
        ref.TableHeaders = all || names(u"#Headers");
        ref.TableTotals = all || names(u"#Totals");
        ref.TableData = all || names(u"#Data") || ref.TableThisRow || !(ref.TableHeaders || ref.TableTotals);
        std::tie(ref.TableFirstColumn, ref.TableLastColumn) = tableColumnNames(Written, Read);
        refs_->push_back(ref);
        placeRef();
        clearSheet();
        rangeEnd_ = -1;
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
            // a span of sheets: Liste:Bericht!B2
            if (!text.isEmpty() && !second.isEmpty() && secondEnd < f_.size() && f_[secondEnd] == u'!') {
                sheet_ = text.toString();
                sheetLast_ = second.toString();
                return keep(secondEnd - i_);
            }
            RefPart a, b;
            if (!namesOther(secondEnd)) {
                if (isColumnWord(text, a) && isColumnWord(second, b))
                    return lines(secondEnd, a, b, cols_, sheetColumnCount, columnText);
                if (isRowWord(text, a) && isRowWord(second, b))
                    return lines(secondEnd, a, b, rows_, sheetRowCount, rowText);
            }
        }
        // a word written like a cell (N2) that the workbook defines as a
        // name is that name, as the spreadsheet that took the name reads it
        if (namesDefined(text)) {
            definedName(text);
            return keep(end - i_);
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

    bool namesDefined(QStringView Word) const
    {
        return names_ && *names_ && refs_ && sheet_.isEmpty() && !Word.isEmpty() && !Word.contains(u'$') && (*names_)(Word);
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
            // a name no definition knows may be a table's, read whole
            if (refs_ && sheet_.isEmpty()) {
                FormulaReference table;
                table.Table = true;
                table.TableName = Name.toString();
                refs_->push_back(table);
                placeRef();
                rangeEnd_ = -1;
            }
            return;
        }
        --*expansions_;
        std::vector<FormulaReference> inner;
        FormulaShifter reader(*text, 0, 0, &inner, names_, depth_ + 1, expansions_);
        reader.callCount_ = callCount_;
        QString same;
        if (!reader.run(same) || reader.readsUnnamedCells())
            unnamed_ = true;
        for (size_t r = 0; r < inner.size(); ++r) {
            refs_->push_back(inner[r]);
            placeRef(reader.settled(r));
        }
        rangeEnd_ = -1;
    }

    // A function, a sheet or a table named before "(", "!" or "[".
    void nameOfOther(QStringView Name, QChar Next)
    {
        if (Next == u'!') {
            sheet_ = Name.toString();
            sheetLast_.clear();
            return;
        }
        if (Next == u'[') {
            pendingTable_ = Name.toString();
            unnamed_ = true;
            return;
        }
        QString function = Name.toString().toUpper();
        for (const auto& prefix : {QStringLiteral("_XLFN."), QStringLiteral("_XLWS.")})
            if (function.startsWith(prefix))
                function.remove(0, prefix.size());
        pendingFunction_ = function;
        if (function == u"OFFSET")
            unnamed_ = true;
        if (function == u"INDIRECT") {
            unnamed_ = true;
            if (refs_) {
                // the cells it reads are named by a text: any of any sheet
                FormulaReference any;
                any.AnySheet = true;
                any.FirstRow = any.FirstCol = 1;
                any.LastRow = sheetRowCount;
                any.LastCol = sheetColumnCount;
                any.RowsFixed = true;
                refs_->push_back(any);
                placeRef(true);
            }
        }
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
        FormulaReference ref;
        ref.Sheet = sheet_;
        ref.SheetLast = sheetLast_;
        ref.FirstRow = FirstRow;
        ref.LastRow = LastRow;
        ref.FirstCol = FirstCol;
        ref.LastCol = LastCol;
        ref.RowsFixed = RowsFixed;
        refs_->push_back(ref);
        placeRef();
        clearSheet();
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
    // the sheet named before the next reference (the last of a span of
    // sheets apart); where the last reference ended
    QString sheet_;
    QString sheetLast_;
    qsizetype rangeEnd_ = -1;
    bool unnamed_ = false;
    // the calls open at i_, the name before the next "(" and before the
    // next "[", the array constants open, the calls so far
    std::vector<Call> calls_;
    QString pendingFunction_;
    QString pendingTable_;
    int braces_ = 0;
    // the calls counted in the whole formula, the texts of its names included
    int ownCallCount_ = 0;
    int* callCount_ = &ownCallCount_;
    std::vector<ReadOf> reads_;
    const TableColumnRenamer* renamer_ = nullptr;
};

} // namespace

bool ShiftFormula(const QString& Formula, int Rows, int Cols, QString& Out)
{
    return FormulaShifter(Formula, Rows, Cols).run(Out);
}

bool RenameColumnReferences(const QString& Formula, const TableColumnRenamer& Rename, QString& Out)
{
    FormulaShifter renamer(Formula, 0, 0);
    renamer.renameColumns(Rename);
    return renamer.run(Out);
}

bool FormulaReadsItsPlace(const QString& Formula)
{
    static const QRegularExpression ownPlace(QStringLiteral(R"((?<![\w.])(?:(?:ROW|COLUMN)\s*\(\s*\)|CELL\s*\([^,()]*\)))"),
                                             QRegularExpression::CaseInsensitiveOption);
    return ownPlace.match(Formula).hasMatch();
}

bool FormulaStaysMoved(const QString& Formula, int Rows, int Cols)
{
    QString moved;
    return ShiftFormula(Formula, Rows, Cols, moved) && moved == Formula && !FormulaReadsItsPlace(Formula);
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
    const bool read = reader.run(same);
    reader.settleRest();
    return read && !reader.readsUnnamedCells();
}

} // namespace platform::office
