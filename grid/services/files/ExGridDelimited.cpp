// Delimited (CSV), fixed-width and aligned plain text files. The CSV loader
// guesses the delimiter from the first two lines when none is set, for this
// load only, grows the grid in steps of 1000 rows and sets the final count
// once. A CR or LF inside a fixed-width field is written as a blank, so that a
// grid row stays one line of the file. Fixed widths and the aligned table
// count the characters a user sees; a fixed-width file is written in the
// ANSI code page unless a text needs UTF-8 (then with its mark), and read by
// its mark, as UTF-8 when it is UTF-8, else in the ANSI code page.
//
// A CSV save builds the whole file in one text, encodes it once and writes it
// once. A CSV load decodes the file once and reads its lines and fields as
// views of that text, so that the only texts it makes are the cells' own; it
// makes them a block of lines ahead, column after column, in the order the
// cell store keeps them. Without a byte-order mark a CSV is read as UTF-8
// when it is valid UTF-8 holding bytes above 127, as the fixed-width loader
// and the append take such bytes, else in the ANSI code page.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "grid/services/office/OfficeSession.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/CodePages.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/TextEncoding.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <exception>
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace {

const QString DelimiterCandidates = QStringLiteral(",;#\t|@*-+&");

bool IsBlank(QChar ch) { return ch == u' '; }

// Leading blanks go, at least one character stays.
QStringView WithoutLeadingBlanks(QStringView Text)
{
    qsizetype n = 0;
    while (n + 1 < Text.size() && IsBlank(Text[n]))
        ++n;
    return Text.sliced(n);
}

QString Wrapped(const QString& Text) { return u'"' + Text + u'"'; }

// How often Ch occurs outside double quotes.
int CountOutsideQuotes(QChar Ch, const QString& Line)
{
    int count = 0;
    bool quoted = false;
    for (const QChar c : Line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == Ch && !quoted)
            ++count;
    }
    return count;
}

// How many fields Ch cuts in Line: a "-" or "+" that is the sign of a
// number or the separator of a date ("-1234.50", "2024-03-07": before a
// digit, after no letter) cuts none, as the grid writes such fields whole.
int FieldCuts(QChar Ch, const QString& Line)
{
    const bool sign = Ch == u'-' || Ch == u'+';
    int cuts = 0;
    for (qsizetype i = Line.indexOf(Ch); i >= 0; i = Line.indexOf(Ch, i + 1)) {
        const bool beforeDigit = i + 1 < Line.size() && Line[i + 1].isDigit();
        if (!sign || !beforeDigit || (i > 0 && Line[i - 1].isLetter()))
            ++cuts;
    }
    return cuts;
}

// A delimiter cuts every line it is guessed from: a mark that stands in the
// heading alone ("Set-point", "Meter #", "E-mail" above the addresses) or in
// the values alone, or only as signs and date separators, is a character of
// the texts, and a column of them stays one column.
bool CutsEveryLine(QChar Ch, const QString& L1, const QString& L2)
{
    return FieldCuts(Ch, L1) > 0 && (L2.isEmpty() || FieldCuts(Ch, L2) > 0);
}

// Picks the delimiter the first two lines agree on. The one the grid writes
// (",") wins when it cuts both lines (or the only one) into as many fields,
// the lines read as the grid writes them (Written1, Written2: a line break
// inside a quoted field is the field's), so that signs, dates and addresses
// in the grid's own files never count as delimiters; otherwise odd runs
// first, then plain counts, then the larger count of either line; a null
// character when no candidate occurs. Only a candidate that cuts both lines
// (the only one) counts (CutsEveryLine).
QChar GuessDelimiter(const QString& L1, const QString& L2, const QString& Written1, const QString& Written2)
{
    const QChar written = DelimiterCandidates[0];
    const int fields = CountOutsideQuotes(written, Written1);
    if (fields > 0 && (Written2.isEmpty() || fields == CountOutsideQuotes(written, Written2)))
        return written;
    QString candidates = DelimiterCandidates;
    candidates.removeIf([&](QChar ch) { return !CutsEveryLine(ch, L1, L2); });
    QChar chosen;
    int best = 0;
    for (QChar ch : candidates) {
        const int n = CountClosingQuotes(ch, L1);
        if (n == CountClosingQuotes(ch, L2) && n > best) {
            best = n;
            chosen = ch;
        }
    }
    if (best == 0)
        for (QChar ch : candidates) {
            const int n = int(L1.count(ch));
            if (n == int(L2.count(ch)) && n > best) {
                best = n;
                chosen = ch;
            }
        }
    if (best == 0)
        for (QChar ch : candidates) {
            const int n = int(std::max(L1.count(ch), L2.count(ch)));
            if (n > best) {
                best = n;
                chosen = ch;
            }
        }
    return chosen;
}

// The text of a field that began with a double quote: up to the closing
// quote, doubled quotes made single; Rest keeps what follows the quote. A
// quote that never closes quotes the rest of the line, which is the field's
// text then: a file spoilt by a stray quote loses none of its text.
QString TakeQuotedField(QStringView& Rest)
{
    Rest = Rest.sliced(1);
    int index = 0;
    if (FindClosingQuote(u'"', Rest, index) == 0) {
        QString field = CollapseDoubledChar(u'"', Rest.toString());
        Rest = {};
        return field;
    }
    const QString field = CollapseDoubledChar(u'"', Rest.first(index - 1).toString());
    Rest = Rest.sliced(index);
    return field;
}

// The text of the last field of a line that begins with a double quote:
// that quote and one at its end removed, doubled quotes made single, every
// other character kept.
QString LastQuotedFieldText(QStringView Field)
{
    Field = Field.sliced(1);
    if (Field.endsWith(u'"'))
        Field.chop(1);
    return CollapseDoubledChar(u'"', Field.toString());
}

bool OnlyBlanks(QStringView Text) { return std::ranges::all_of(Text, IsBlank); }


// The first line of a text, or with MultiLine the longest line, in the
// characters the user sees.
int LongestLine(const QString& Text, bool MultiLine)
{
    int longest = 0;
    qsizetype start = 0;
    while (true) {
        qsizetype end = Text.indexOf(u'\r', start);
        if (end < 0)
            end = Text.size();
        longest = std::max(longest, gridfiles::SeenLength(QStringView(Text).sliced(start, end - start)));
        if (!MultiLine || end >= Text.size())
            return longest;
        start = end + 1;
        if (start < Text.size() && Text[start] == u'\n')
            ++start;
    }
}

// The width of a cell-store column in the aligned table, whose second
// lines go under their column.
int LongestLineWidth(TExStringGrid& Grid, int ACol)
{
    int width = 0;
    for (int r = 0; r < Grid.RowCount(); ++r) {
        QString text;
        Grid.GetCellSaveText(ACol, r, text);
        width = std::max(width, LongestLine(text, Grid.Multilinecells()));
    }
    return width;
}

QString Padded(const QString& Text, int Width)
{
    const int seen = gridfiles::SeenLength(Text);
    return seen >= Width ? Text : Text + QString(Width - seen, u' ');
}

QString Aligned(const QString& Text, int Width, TAlignment Align)
{
    const int seen = gridfiles::SeenLength(Text);
    if (Align == taRightJustify)
        return QString(std::max(0, Width - seen), u' ') + Text;
    if (Align == taCenter && seen < Width) {
        const int sides = (Width - seen + 1) / 2;
        return QString(sides, u' ') + Text + QString(sides, u' ');
    }
    return Text;
}

} // namespace

// ---- delimited files: saving ----------------------------------------------------------------

namespace {

// One cell text as a field of a delimited line, converted to the OEM code
// page first, as the reader converts a line before it cuts it into fields.
// A text holding a character 11 of its own, which the quoted form reads as
// CR LF, is quoted in the literal form whenever it is quoted at all;
// unquoted it stays as it is. With JavaCSV a text the tilde form cannot
// bring back is always in the literal form, and a text holding the
// delimiter is quoted, so that it stays one field. A text that starts with
// a blank is quoted too: the reader drops a field's leading blanks before
// its opening quote, never inside the quotes, so the blanks come back.
QString EncodeField(QString t, QChar Delim, const TExStringGrid& Grid)
{
    if (Grid.OemConvert())
        AnsiToOemText(t);
    if (Grid.JavaCSV() && NeedsLiteralTildeForm(t))
        return QuoteLiteralField(t);
    const bool leadingBlank = !t.isEmpty() && IsBlank(t.front());
    if (!Grid.JavaCSV() && t.contains(QChar(11))) {
        const bool quoted = Grid.AlwaysQuotes() || leadingBlank || t.contains(u'"') || t.contains(Delim) ||
                            t.contains(u'\r') || t.contains(u'\n');
        return quoted ? QuoteLiteralField(t) : t;
    }
    t = DoubleEmbeddedQuotes(t);
    bool quoted = false;
    if (Grid.AlwaysQuotes() || leadingBlank || (!t.contains(Delim) && t.contains(u'"'))) {
        t = Wrapped(t);
        quoted = true;
    }
    if (t.isEmpty()) {
        if (Grid.JavaCSV())
            t = QStringLiteral("^");
        else if (Grid.QuoteEmptyCells())
            t = QStringLiteral("\"\"");
    }
    const bool breaks = t.contains(u'\r') || t.contains(u'\n');
    if (t.contains(Delim) || breaks) {
        if (Grid.JavaCSV()) {
            CrToTilde(t);
            if (!quoted && t.contains(Delim))
                t = Wrapped(t);
        } else if (quoted)
            t.replace(QLatin1String("\r\n"), QString(QChar(11)));
        else
            QuoteCellForExport(t);
    }
    return t;
}

// The text a delimited file is built in. Characters are copied straight into
// room made ahead, which doubles when it runs out, rather than appended one
// piece at a time, each append checking and perhaps copying the whole text.
class CsvText {
public:
    explicit CsvText(QString Start) : m_text(std::move(Start)), m_used(m_text.size()) {}

    qsizetype Size() const { return m_used; }
    // Room for Total units in all, allocated as asked: a size rounded up
    // could pass the size the allocator keeps for reuse, so that every save
    // would map, and fault in, new memory.
    void Reserve(qsizetype Total)
    {
        if (Total > m_text.size()) {
            m_text.reserve(Total);
            m_text.resize(Total);
        }
    }
    // Room for at least Count more units; Commit says how many were written.
    char16_t* Room(qsizetype Count)
    {
        if (m_used + Count > m_text.size())
            m_text.resize(std::max(m_used + Count, m_text.size() * 2));
        return reinterpret_cast<char16_t*>(m_text.data()) + m_used;
    }
    void Commit(qsizetype Count) { m_used += Count; }
    void Append(QStringView Text)
    {
        std::copy(Text.utf16(), Text.utf16() + Text.size(), Room(Text.size()));
        Commit(Text.size());
    }
    void Append(char16_t Ch)
    {
        *Room(1) = Ch;
        Commit(1);
    }
    QString Take()
    {
        m_text.truncate(m_used);
        return std::move(m_text);
    }

private:
    QString m_text;
    qsizetype m_used;
};

// Whether a text goes into a delimited line as it stands: it holds no
// quote, no delimiter and no line break (with JavaCSV neither a "~" nor a
// "^"), is not empty, starts with no blank, and the grid neither converts
// nor quotes every field. Found in one pass over the text.
bool IsPlainField(const QString& Text, QChar Delim, const TExStringGrid& Grid)
{
    if (Text.isEmpty() || IsBlank(Text.front()) || Grid.OemConvert() || Grid.AlwaysQuotes())
        return false;
    const bool java = Grid.JavaCSV();
    for (const QChar ch : Text)
        if (ch == u'"' || ch == Delim || ch == u'\r' || ch == u'\n' || (java && (ch == u'~' || ch == u'^')))
            return false;
    return true;
}

void AppendField(CsvText& Out, const QString& Text, QChar Delim, const TExStringGrid& Grid)
{
    if (IsPlainField(Text, Delim, Grid))
        Out.Append(Text);
    else
        Out.Append(EncodeField(Text, Delim, Grid));
}

// Room for the rows still to come, each a quarter longer than the first,
// rather than growing the text step by step; a guess beyond 256 M characters
// is left to ordinary growth.
void ReserveForRows(CsvText& Out, qsizetype FirstRow, int RowsLeft)
{
    const qsizetype wanted = Out.Size() + FirstRow * 5 / 4 * RowsLeft;
    if (RowsLeft > 0 && wanted < (qsizetype(1) << 28))
        Out.Reserve(wanted);
}

// Whether nothing can run while a grid is saved and nothing can change the
// stored texts on their way out: no file progress or save-cell handler, no
// number format, display text, URL or group count to apply to them, and a
// grid of no derived class (which could read its cells differently). Then
// GetCellSaveText gives a cell without properties its stored text, unless
// that text is rich text or markup.
bool SavesStoredTexts(const TExStringGrid& Grid)
{
    if (typeid(Grid) != typeid(TExStringGrid) || Grid.OnSaveCell || Grid.OnFileProgress)
        return false;
    if (!Grid.SaveVirtCells())
        return true;
    return !Grid.OnGetFloatFormat && !Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.URLShowInText() &&
           !Grid.Grouping()->ShowGroupCount();
}

enum class StoredText { Written, NeedsQuoting, NeedsSaveText };

// Writes a stored cell text that goes into the line as it stands (not empty,
// no quote, delimiter, CR or LF) in one pass that copies while it checks. A text
// that may be rich text or markup ("{" first, or a "<") is for
// GetCellSaveText; either way nothing is written.
class StoredTextWriter {
public:
    explicit StoredTextWriter(char16_t Delim) : m_delim(Delim)
    {
        m_kinds.fill(0);
        m_kinds[u'"'] = m_kinds[u'\r'] = m_kinds[u'\n'] = Quoting;
        m_kinds[u'<'] = Markup;
        if (Delim < m_kinds.size())
            m_kinds[Delim] |= Quoting;
    }

    StoredText Write(CsvText& Out, const QString& Text) const
    {
        const qsizetype n = Text.size();
        // an empty text, and one starting with a blank, is quoted
        if (n == 0 || IsBlank(Text.front()))
            return StoredText::NeedsQuoting;
        const char16_t* s = reinterpret_cast<const char16_t*>(Text.constData());
        char16_t* d = Out.Room(n);
        unsigned kinds = s[0] == u'{' ? Markup : 0;
        // four units at a time: a lane of a word equal to a unit sought
        // becomes zero after the XOR, which the borrow test finds
        qsizetype i = 0;
        quint64 quoting = 0;
        quint64 markup = 0;
        for (; i + 4 <= n; i += 4) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            std::memcpy(d + i, &word, 8);
            quoting |= zeroLane(word ^ Lanes(u'"')) | zeroLane(word ^ Lanes(u'\r')) | zeroLane(word ^ Lanes(u'\n')) |
                       zeroLane(word ^ m_delimLanes);
            markup |= zeroLane(word ^ Lanes(u'<'));
        }
        kinds |= (quoting ? Quoting : 0) | (markup ? Markup : 0);
        for (; i < n; ++i) {
            const char16_t ch = s[i];
            d[i] = ch;
            kinds |= ch < m_kinds.size() ? m_kinds[ch] : ch == m_delim ? Quoting : 0;
        }
        if (kinds & Markup)
            return StoredText::NeedsSaveText;
        if (kinds & Quoting)
            return StoredText::NeedsQuoting;
        Out.Commit(n);
        return StoredText::Written;
    }

private:
    enum : quint8 { Quoting = 1, Markup = 2 };
    static constexpr quint64 Lanes(char16_t Unit) { return 0x0001000100010001ull * Unit; }
    // the top bit of each lane of Word that is zero (and perhaps of lanes
    // above one), none when no lane is zero
    static constexpr quint64 zeroLane(quint64 Word)
    {
        return (Word - 0x0001000100010001ull) & ~Word & 0x8000800080008000ull;
    }

    char16_t m_delim;
    quint64 m_delimLanes = Lanes(m_delim);
    // what each ASCII character asks for
    std::array<quint8, 128> m_kinds;
};


// The lines go straight into one text (CR LF after each, as a string list
// writes them) rather than through a list of lines. When nothing can run
// during the save and the stored texts are the saved ones, the save range's
// real columns are found once and each cell's stored text is copied as it
// is read; any other cell, and every cell of other grids, goes through
// GetCellSaveText.
void WriteCSVFile(TExStringGrid& Grid, const QString& FileName, bool Append, bool Unicode)
{
    const gridfiles::NodesOpenForSave nodesOpen(Grid);
    // an append refuses a loaded file another program changed, and a
    // missing file, before anything is built
    if (Append) {
        gridfiles::LoadedFiles::Of(Grid).CheckUnchanged(FileName);
        (void)gridfiles::ReadFile(FileName);
    }
    CsvText text{QString()};
    const qsizetype first = text.Size();
    const QChar delim = Grid.Delimiter().isNull() ? QChar(u',') : Grid.Delimiter();
    const int startCol = Grid.SaveStartCol();
    const int lastCol = Grid.SaveEndCol() + gridfiles::HiddenWidening(Grid);
    const bool stored = SavesStoredTexts(Grid);
    // the tilde form changes texts the writer would pass as they stand
    const bool asTheyStand = !Grid.OemConvert() && !Grid.AlwaysQuotes() && !Grid.JavaCSV();
    const StoredTextWriter writer(delim.unicode());
    const TStringGrid& store = Grid;
    std::vector<int> realCols;
    if (stored)
        for (int c = startCol; c <= lastCol; ++c)
            realCols.push_back(gridfiles::SavedRealCol(Grid, c));
    gridfiles::Progress progress(Grid);
    Grid.ExportNotification(esExportStart, Grid.SaveStartRow());
    for (int r = Grid.SaveStartRow(); r <= Grid.SaveEndRow(); ++r) {
        Grid.ExportNotification(esExportNextRow, r);
        for (int c = startCol; c <= lastCol; ++c) {
            if (c > startCol)
                text.Append(delim.unicode());
            if (stored) {
                const int rc = realCols[size_t(c - startCol)];
                // the raw slots (GridObjects, GridCells) straight from the store
                if (!store.Objects(rc, r)) {
                    const QString cell = store.Cells(rc, r);
                    const StoredText written = asTheyStand ? writer.Write(text, cell) : StoredText::NeedsQuoting;
                    if (written == StoredText::Written)
                        continue;
                    if (written == StoredText::NeedsQuoting && !cell.startsWith(u'{') && !cell.contains(u'<')) {
                        AppendField(text, cell, delim, Grid);
                        continue;
                    }
                }
                QString saved;
                Grid.GetCellSaveText(rc, r, saved);
                AppendField(text, saved, delim, Grid);
                continue;
            }
            AppendField(text, gridfiles::SaveText(Grid, c, r), delim, Grid);
        }
        text.Append(gridfiles::CrLf);
        if (r == Grid.SaveStartRow())
            ReserveForRows(text, text.Size() - first, Grid.SaveEndRow() - r);
        progress.Report(r - Grid.SaveStartRow(), Grid.SaveRowCount() - 1);
    }
    Grid.ExportNotification(esExportDone, -1);
    if (Append) {
        gridfiles::AppendToTextFile(Grid, FileName, text.Take(), Unicode ? TEncoding::UTF8 : TEncoding::ANSI, true);
    } else {
        QString all = text.Take();
        const TEncoding encoding = Unicode ? TEncoding::UTF8 : gridfiles::AnsiOrUtf8(all);
        gridfiles::WriteTextFile(Grid, FileName, std::move(all), encoding);
    }
}

} // namespace

void TExStringGrid::SaveToCSV(const QString& FileName, bool Unicode) { WriteCSVFile(*this, FileName, false, Unicode); }

void TExStringGrid::AppendToCSV(const QString& FileName, bool Unicode) { WriteCSVFile(*this, FileName, true, Unicode); }

// ---- delimited files: loading ---------------------------------------------------------------

namespace {

// Where the first CR or LF at or after From is (n when there is none).
template <typename Unit>
qsizetype FindBreak(const Unit* s, qsizetype From, qsizetype n)
{
    qsizetype end = From;
    while (end < n && s[end] != Unit('\r') && s[end] != Unit('\n'))
        ++end;
    return end;
}

// Where the quote closing a quoted field is, the field's text starting at
// From: the last quote of the first odd run of quotes (doubled quotes are
// the field's own), or of a run reaching the end; -1 without one.
template <typename Unit>
qsizetype ClosingQuoteFrom(const Unit* s, qsizetype From, qsizetype n)
{
    for (qsizetype i = From; i < n; ++i) {
        if (s[i] != Unit('"'))
            continue;
        qsizetype run = i;
        while (run < n && s[run] == Unit('"'))
            ++run;
        if ((run - i) % 2 == 1 || run == n)
            return run - 1;
        i = run - 1;
    }
    return -1;
}

// Where the line starting at From ends once the delimiter is known: at the
// first CR or LF outside a quoted field. A field is quoted when it begins
// (after blanks) with a double quote at the start of the line or after a
// delimiter; a break inside it belongs to the text when its closing quote
// is followed by the delimiter, a break or the end, so that the grid's own
// files read back every line break a cell holds, while a quote that never
// closes properly ends the line at its first break as before.
template <typename Unit>
qsizetype QuotedLineEnd(const Unit* s, qsizetype From, qsizetype n, char16_t Delim)
{
    qsizetype end = From;
    while (end < n && s[end] != Unit('\r') && s[end] != Unit('\n') && s[end] != Unit('"'))
        ++end;
    if (end >= n || s[end] != Unit('"'))
        return end;
    const auto isBreak = [s](qsizetype At) { return s[At] == Unit('\r') || s[At] == Unit('\n'); };
    bool fieldStart = true;
    for (qsizetype pos = From; pos < n;) {
        const char16_t ch = char16_t(s[pos]);
        if (ch == u'\r' || ch == u'\n')
            return pos;
        if (fieldStart && ch == u' ') {
            ++pos;
            continue;
        }
        if (fieldStart && ch == u'"') {
            const qsizetype close = ClosingQuoteFrom(s, pos + 1, n);
            if (close < 0)
                return FindBreak(s, pos, n);
            const bool crossed = FindBreak(s, pos, n) < close;
            const bool proper = close + 1 >= n || char16_t(s[close + 1]) == Delim || isBreak(close + 1);
            if (crossed && !proper)
                return FindBreak(s, pos, n);
            pos = close + 1;
            fieldStart = false;
            continue;
        }
        fieldStart = Delim != 0 && ch == Delim;
        ++pos;
    }
    return n;
}

// The lines of a delimited file as a string list reads them: each ends at a
// CR, an LF or a CR LF, and a break at the very end starts no further line;
// once the delimiter is known (SpanQuotedFields), a break inside a quoted
// field does not end the line.
// They are read a block at a time into a text of the block's own, which the
// cells read from it share. Bytes that are all ASCII (which no byte-order
// mark is) read the same in every code page and are widened block by block;
// any other file is decoded whole once.
class DelimitedLines {
public:
    explicit DelimitedLines(const QByteArray& Bytes) : m_bytes(Bytes), m_ascii(IsAscii(Bytes))
    {
        if (!m_ascii)
            m_text = gridfiles::DecodeUserText(Bytes);
        m_size = m_ascii ? m_bytes.size() : m_text.size();
    }

    bool IsEmpty() const { return m_size == 0; }

    void SpanQuotedFields(QChar Delim)
    {
        m_quoted = true;
        m_delim = Delim.unicode();
    }

    // The lines from the start.
    int Count() const
    {
        int count = 0;
        for (qsizetype pos = 0; pos < m_size; pos = next(lineEnd(pos)))
            ++count;
        return count;
    }

    // The line of that index as a text of its own (empty when there is none).
    QString Line(int Index) const
    {
        qsizetype pos = 0;
        for (int i = 0; i < Index && pos < m_size; ++i)
            pos = next(lineEnd(pos));
        if (pos >= m_size)
            return {};
        const qsizetype size = lineEnd(pos) - pos;
        return m_ascii ? QString::fromLatin1(m_bytes.constData() + pos, size) : m_text.mid(pos, size);
    }

    // Whether a line may hold a character that decoding a field changes:
    // "~", "^" or character 11.
    bool MayHoldDecodedCharacters() const
    {
        if (!m_ascii)
            return m_text.contains(u'~') || m_text.contains(QChar(11)) || m_text.contains(u'^');
        return m_bytes.contains('~') || m_bytes.contains('\x0b') || m_bytes.contains('^');
    }

    // Reads up to Wanted lines on into Lines, views of Block() that stay
    // valid until the next call.
    void Read(int Wanted, std::vector<QStringView>& Lines)
    {
        Lines.clear();
        m_starts.clear();
        m_ends.clear();
        while (int(m_starts.size()) < Wanted && m_pos < m_size) {
            m_starts.push_back(m_pos);
            m_ends.push_back(lineEnd(m_pos));
            m_pos = next(m_ends.back());
        }
        if (m_starts.empty())
            return;
        const qsizetype base = m_starts.front();
        const qsizetype size = m_ends.back() - base;
        // a text of its own even when it is the whole file
        m_block = m_ascii ? QString::fromLatin1(m_bytes.constData() + base, size)
                          : QString(m_text.constData() + base, size);
        const QStringView block = m_block;
        for (size_t i = 0; i < m_starts.size(); ++i)
            Lines.push_back(block.sliced(m_starts[i] - base, m_ends[i] - m_starts[i]));
    }

    // Raises the load-size error when a line of the Count lines from First
    // cuts into more than Most fields (StartRow: the row the first is read
    // into). A line has no more fields than characters and one, so only
    // lines that long are cut.
    void CheckFieldCount(int First, int Count, QChar Delim, int Most, int StartRow) const;

    // The text the lines last read are views of.
    QString& Block() { return m_block; }

    // Reads again from the line of that index in the lines last read.
    void ReadAgainFrom(int Index) { m_pos = m_starts[size_t(Index)]; }

private:
    qsizetype lineEnd(qsizetype From) const
    {
        if (m_quoted)
            return m_ascii ? QuotedLineEnd(m_bytes.constData(), From, m_size, m_delim)
                           : QuotedLineEnd(m_text.utf16(), From, m_size, m_delim);
        return m_ascii ? FindBreak(m_bytes.constData(), From, m_size) : FindBreak(m_text.utf16(), From, m_size);
    }
    // Where the line after one ending at End starts.
    qsizetype next(qsizetype End) const
    {
        if (End + 1 < m_size && unit(End) == u'\r' && unit(End + 1) == u'\n')
            ++End;
        return End + 1;
    }
    char16_t unit(qsizetype At) const { return m_ascii ? char16_t(m_bytes[At]) : m_text[At].unicode(); }

    const QByteArray& m_bytes;
    const bool m_ascii;
    QString m_text;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    bool m_quoted = false;
    char16_t m_delim = 0;
    QString m_block;
    // where the lines last read start and end
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_ends;
};

// A cell text that shares the characters of the block it was read from
// rather than holding a copy of them. A Qt string may point anywhere into a
// block it shares, which lives as long as one of its strings does, and a
// string that changes is copied first; the character after the text (the
// delimiter or line break, already read) becomes the NUL that a string's
// characters end with. Chars is the block's (unshared) data, taken before
// the first text shares it.
QString SharedText(QString& Block, char16_t* Chars, QStringView Text)
{
    char16_t* begin = Chars + (Text.utf16() - reinterpret_cast<const char16_t*>(Block.constData()));
    const qsizetype end = begin - Chars + Text.size();
    if (end < Block.size())
        Chars[end] = 0;
    QString::DataPointer& block = Block.data_ptr();
    block.d_ptr()->ref();
    return QString(QString::DataPointer(block.d_ptr(), begin, Text.size()));
}

// Where Ch first is in Text, or -1; fields are short, so a plain loop beats
// the general search.
qsizetype IndexOfUnit(QStringView Text, QChar Ch)
{
    const char16_t* s = Text.utf16();
    const char16_t ch = Ch.unicode();
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (s[i] == ch)
            return i;
    return -1;
}

// Whether decoding a field may change it: a "^" alone or a "~" (JavaCSV), a
// character 11, or the CR LF that marks the literal form (only a quoted
// field holds one); and whether any field of a text may be such a field.
bool DecodingMayChange(QStringView Field)
{
    return Field.contains(u'~') || Field.contains(QChar(11)) || Field == u"^" || Field.startsWith(u"\r\n");
}

bool DecodingMayChangeAny(QStringView Text)
{
    return Text.contains(u'~') || Text.contains(QChar(11)) || Text.contains(u'^');
}

// One field of a line: a view of the file text until its own text is made,
// or the text made at once for a quoted field.
struct LoadField {
    QStringView view;
    QString text;
    bool made = false;
    bool mayChange = false;
    bool quoted = false;
};

// The fields of a block of lines read ahead of storing them, as
// SplitDelimitedLine of earlier versions cut them: while the rest of the line
// holds the delimiter, leading blanks go, a field in double quotes runs to
// its closing quote (doubled quotes made single; without a closing quote the
// rest of the line is its text), any other runs to the delimiter; the rest
// after the last delimiter is the last field, its leading blanks dropped and
// a double quote at either end removed. A quoted field whose closing quote
// is followed by more than blanks before the next delimiter (`"e"x,f`) runs
// to that delimiter and reads as a last field does (`e"x`): no text of a
// spoilt field is lost.
class FieldBlock {
public:
    int Lines() const { return int(m_starts.size()) - 1; }
    LoadField* begin(int Line) { return m_fields.data() + m_starts[size_t(Line)]; }
    LoadField* end(int Line) { return m_fields.data() + m_starts[size_t(Line) + 1]; }

    void Clear()
    {
        m_fields.clear();
        m_starts.assign(1, 0);
        m_lines.clear();
    }

    // Cuts a line into its fields; MayChange tells whether the line may hold
    // a field that decoding changes.
    void AddLine(QStringView Line, QChar Delim, bool MayChange)
    {
        QStringView rest = Line;
        while (!Delim.isNull()) {
            qsizetype at = IndexOfUnit(rest, Delim);
            if (at < 0)
                break;
            const qsizetype before = rest.size();
            rest = WithoutLeadingBlanks(rest);
            if (rest.startsWith(u'"')) {
                // text after the closing quote, before the next delimiter,
                // stays with the field, which then reads as the last field
                // of a line does; blanks alone there are padding, as they
                // are before the opening quote
                const QStringView quoted = rest;
                QString text = TakeQuotedField(rest);
                at = IndexOfUnit(rest, Delim);
                const QStringView runOn = at < 0 ? rest : rest.first(at);
                if (!OnlyBlanks(runOn))
                    text = LastQuotedFieldText(quoted.first(quoted.size() - rest.size() + runOn.size()));
                addText(std::move(text));
                if (at < 0) {
                    rest = {};
                    break;
                }
                rest = rest.sliced(at + 1);
                continue;
            }
            if (rest.size() != before)
                at = IndexOfUnit(rest, Delim);
            // A blank as the delimiter, dropped with the leading blanks: the
            // field is the rest of the line, which then also ends it.
            if (at < 0) {
                addView(rest, MayChange);
                break;
            }
            addView(rest.first(at), MayChange);
            rest = rest.sliced(at + 1);
        }
        if (!rest.isEmpty()) {
            rest = WithoutLeadingBlanks(rest);
            if (rest.startsWith(u'"')) {
                addText(LastQuotedFieldText(rest));
            } else {
                addView(rest, MayChange);
            }
        }
        m_starts.push_back(m_fields.size());
    }

    // A line converted from the OEM code page, kept while the block is.
    QStringView KeepLine(QString Line)
    {
        m_lines.push_back(std::move(Line));
        return m_lines.back();
    }

    // Makes the texts of the fields still seen through views: an empty one as
    // it is, one read from Block by sharing Block's characters, one of a
    // converted line as a copy (column after column, as the cell store keeps
    // them).
    void MakeTexts(QString& Block)
    {
        // the block is not shared yet: its data are the characters the views see
        char16_t* chars = Block.isEmpty() ? nullptr : reinterpret_cast<char16_t*>(Block.data());
        const std::less_equal<const char16_t*> notAfter;
        size_t columns = 0;
        for (int i = 0; i < Lines(); ++i)
            columns = std::max(columns, size_t(end(i) - begin(i)));
        for (size_t k = 0; k < columns; ++k)
            for (int i = 0; i < Lines(); ++i)
                if (begin(i) + k < end(i)) {
                    LoadField& field = begin(i)[k];
                    if (field.made)
                        continue;
                    const bool inBlock = chars && notAfter(chars, field.view.utf16()) &&
                                         notAfter(field.view.utf16() + field.view.size(), chars + Block.size());
                    field.text = field.view.isEmpty() || !inBlock ? field.view.toString()
                                                                   : SharedText(Block, chars, field.view);
                    field.made = true;
                }
    }

private:
    void addView(QStringView View, bool MayChange)
    {
        LoadField& field = m_fields.emplace_back();
        field.view = View;
        field.mayChange = MayChange && DecodingMayChange(View);
    }
    void addText(QString Text)
    {
        LoadField& field = m_fields.emplace_back();
        field.mayChange = DecodingMayChange(Text);
        field.text = std::move(Text);
        field.made = true;
        field.quoted = true;
    }

    std::vector<LoadField> m_fields;
    std::vector<size_t> m_starts{0};
    // std::vector moves its texts without moving their characters, so views
    // into them stay valid
    std::vector<QString> m_lines;
};

void DelimitedLines::CheckFieldCount(int First, int Count, QChar Delim, int Most, int StartRow) const
{
    FieldBlock fields;
    qsizetype pos = 0;
    for (int i = 0; i < First + Count && pos < m_size; ++i) {
        const qsizetype end = lineEnd(pos);
        if (i >= First && end - pos + 1 > Most) {
            const QString line = m_ascii ? QString::fromLatin1(m_bytes.constData() + pos, end - pos)
                                         : m_text.mid(pos, end - pos);
            fields.Clear();
            fields.AddLine(line, Delim, false);
            const int n = int(fields.end(0) - fields.begin(0));
            if (n > Most)
                gridfiles::CheckLoadSize(gridfiles::MaxLoadCols - Most + n, StartRow + i - First + 1);
        }
        pos = next(end);
    }
}

// Lines read ahead of storing: many when nothing can run between two cells
// of a load, else one, so that a handler sees each line as it is read.
constexpr int ReadAheadLines = 1024;

} // namespace

void TExStringGrid::readCSVBytes(const QByteArray& Bytes, bool Insert, int MaxRows)
{
    TExStringGrid& Grid = *this;
    DelimitedLines lines(Bytes);
    if (lines.IsEmpty())
        throw Exception(QStringLiteral("File is empty"));
    const int hidden = gridfiles::HiddenWidening(Grid);
    QChar delim = Grid.Delimiter();
    if (delim.isNull()) {
        const QString l1 = lines.Line(0);
        const QString l2 = lines.Line(1);
        lines.SpanQuotedFields(DelimiterCandidates[0]);
        delim = GuessDelimiter(l1, l2, lines.Line(0), lines.Line(1));
    }
    lines.SpanQuotedFields(delim);
    const int first = Grid.LoadFirstRow() ? 0 : 1;
    const int all = lines.Count();
    const int counted = all - first;
    const int toLoad = std::max(MaxRows > 0 ? std::min(counted, MaxRows) : counted, 0);
    // the whole file is checked against the limits before the grid changes:
    // a refused load leaves the grid and its undo history as they were
    gridfiles::CheckLoadSize(Grid.ColCount(), (Insert ? Grid.RowCount() : Grid.SaveStartRow()) + toLoad);
    lines.CheckFieldCount(first, toLoad, delim, gridfiles::MaxLoadCols - Grid.SaveStartCol() + hidden,
                         Insert ? Grid.RowCount() : Grid.SaveStartRow());
    // the footer sums the rows once they are all in, not at every thousand
    // rows the grid grows by
    TFooterCalcHeld footerHeld(*this);
    TPoint noPoint{-1, -1};
    if (Insert)
        preparePartialLoad(noPoint);
    else
        prepareWholeLoad();
    // the cell-store column of each field's column of the save range
    std::vector<int> realCols;
    const auto realCol = [&](int c) {
        while (int(realCols.size()) <= c)
            realCols.push_back(gridfiles::SavedRealCol(Grid, int(realCols.size())));
        return realCols[size_t(c)];
    };
    int row = Insert ? Grid.RowCount() : Grid.SaveStartRow();
    // the records go before the fixed footer rows, which keep their texts
    // and stay last; other rows a save leaves out stay below them
    gridfiles::HeldFooterRows footer(Grid, Insert ? Grid.FixedFooters() : gridfiles::WholeLoadFooters(Grid), Insert);
    const int below = Insert ? 0 : std::max(gridfiles::RowsBelowSaveRange(Grid) - footer.Count(), 0);
    if (Insert)
        row -= footer.Count();
    if (Grid.OnFileProgress) {
        const int rows = row + all + footer.Count() + below;
        gridfiles::CheckLoadSize(Grid.ColCount(), rows);
        Grid.SetRowCount(rows);
    }
    std::vector<QStringView> read;
    if (first == 1)
        lines.Read(1, read);
    const bool mayChange = lines.MayHoldDecodedCharacters();
    // the rows this load may store into: each column gets room for them at
    // its first cell
    const int rowsReached = std::min(row + toLoad, gridfiles::MaxLoadRows);
    int reservedCols = Grid.SaveStartCol();
    // Lines are read ahead and their texts made column after column when
    // nothing can run between two cells (no handler, no derived class);
    // otherwise each line is read as its turn comes.
    const bool readAhead = typeid(Grid) == typeid(TExStringGrid) && !Grid.OnLoadCell && !Grid.OnFileProgress;
    gridfiles::Progress progress(Grid);
    FieldBlock block;
    int loaded = 0;
    while (MaxRows <= 0 || loaded < MaxRows) {
        const int wanted = readAhead ? ReadAheadLines : 1;
        lines.Read(MaxRows <= 0 ? wanted : std::min(wanted, MaxRows - loaded), read);
        if (read.empty())
            break;
        const bool oem = Grid.OemConvert();
        block.Clear();
        for (const QStringView line : read) {
            if (oem) {
                QString converted = line.toString();
                OemToAnsiText(converted);
                const QStringView kept = block.KeepLine(std::move(converted));
                block.AddLine(kept, delim, DecodingMayChangeAny(kept));
            } else {
                block.AddLine(line, delim, mayChange);
            }
        }
        block.MakeTexts(lines.Block());
        for (int i = 0; i < block.Lines(); ++i) {
            if (Grid.OemConvert() != oem) {
                // the setting changed on the way: the lines left are read again
                lines.ReadAgainFrom(i);
                break;
            }
            if (row >= Grid.RowCount() - Grid.FixedFooters()) {
                gridfiles::CheckLoadSize(Grid.ColCount(), row + 1);
                Grid.SetRowCount(row + 1000);
            }
            int c = Grid.SaveStartCol();
            for (LoadField* field = block.begin(i); field != block.end(i); ++field) {
                // a quoted field in the literal form is the text as it
                // stands; otherwise a "~" stands for CR LF (JavaCSV), and a
                // character 11 does only in a quoted field
                if (field->mayChange) {
                    if (Grid.JavaCSV()) {
                        if (!field->quoted || !TakeLiteralField(field->text, NeedsLiteralTildeForm))
                            TildeToCrLf(field->text);
                    } else if (field->quoted && !TakeLiteralField(field->text, HoldsVerticalTab)) {
                        VerticalTabsToCrLf(field->text);
                    }
                }
                gridfiles::CheckLoadSize(c + 1 - hidden, row + 1);
                for (; reservedCols <= c; ++reservedCols)
                    Grid.ReserveGridRows(realCol(reservedCols), rowsReached);
                // what SetCellLoadText of this class does without a handler
                if (readAhead && !Grid.OnLoadCell)
                    Grid.SetGridCells(realCol(c), row, field->text);
                else
                    Grid.SetCellLoadText(realCol(c), row, field->text);
                if (Grid.ColCount() < c + 1 - hidden)
                    Grid.SetColCount(c + 1 - hidden);
                ++c;
            }
            ++row;
            ++loaded;
            if (counted > 0)
                progress.Report(loaded, counted);
        }
    }
    Grid.SetRowCount(std::max(1, row + footer.Count() + below));
    p->maxRowCount = RowCount();
    footer.Restore();
    Grid.FireCellsChanged(TRect{0, 0, Grid.ColCount(), Grid.RowCount()});
    Grid.AfterBulkCellChange();
}

// A file without a byte loads nothing; one with only a mark has no line.
void TExStringGrid::LoadFromCSV(const QString& FileName, int MaxRows)
{
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::WholeCells);
    const QByteArray bytes = gridfiles::ReadFile(FileName);
    if (!bytes.isEmpty())
        readCSVBytes(bytes, false, MaxRows);
}

// Rows appended to a grouped grid go into their groups: the grouping is
// made again around them, with the sums and the groups the user contracted;
// a refused file leaves the groups as they were.
void TExStringGrid::InsertFromCSV(const QString& FileName, int MaxRows)
{
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::InsertedCells);
    const QByteArray bytes = gridfiles::ReadFile(FileName);
    if (bytes.isEmpty())
        return;
    if (p->groupColumn == -1 || p->isGrouping) {
        readCSVBytes(bytes, true, MaxRows);
        return;
    }
    std::exception_ptr refused;
    regroupAround(
        [&] {
            try {
                readCSVBytes(bytes, true, MaxRows);
            } catch (...) {
                refused = std::current_exception();
            }
        },
        false);
    if (refused)
        std::rethrow_exception(refused);
}

void TExStringGrid::LoadFromCSVStream(QIODevice& AStream, int MaxRows) { readCSVBytes(AStream.readAll(), false, MaxRows); }

// ---- fixed-width files ----------------------------------------------------------------------

namespace {

// A cell's text as a fixed-width file holds it: each line break a blank, so
// that a grid row stays one line of the file.
QString FixedWidthText(TExStringGrid& Grid, int ACol, int ARow)
{
    QString t = gridfiles::SaveText(Grid, ACol, ARow);
    return t.replace(u'\r', u' ').replace(u'\n', u' ');
}

// The width a column of the save range takes when the caller names none:
// its longest text as the file holds it, so that no cell is cut.
int ColumnCharWidth(TExStringGrid& Grid, int ACol)
{
    int width = 0;
    for (int r = 0; r < Grid.RowCount(); ++r)
        width = std::max(width, gridfiles::SeenLength(FixedWidthText(Grid, ACol, r)));
    return width;
}

// In the ANSI code page, or in UTF-8 with its mark when a text has a
// character the code page cannot hold: the loader reads both back.
void WriteFixedLines(TExStringGrid& Grid, const TStringList& Lines, const QString& FileName)
{
    const QString text = Lines.Text();
    gridfiles::WriteFileWhole(Grid, FileName, platform::EncodeText(text, gridfiles::AnsiOrUtf8(text)));
}

} // namespace

void TExStringGrid::SaveToFixed(const QString& FileName, TIntList& Positions)
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    const int lastCol = SaveEndCol() + gridfiles::HiddenWidening(*this);
    for (int c = SaveStartCol(); c <= lastCol; ++c)
        if (c - SaveStartCol() >= Positions.Count())
            Positions.Add(ColumnCharWidth(*this, c) + 1);
    TStringList lines;
    gridfiles::Progress progress(*this);
    ExportNotification(esExportStart, SaveStartRow());
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(esExportNextRow, r);
        QString line;
        for (int c = SaveStartCol(); c <= lastCol; ++c) {
            const int width = std::max(0, Positions.GetInteger(c - SaveStartCol()));
            line += Padded(gridfiles::SeenMid(FixedWidthText(*this, c, r), 0, width), width);
        }
        lines.Add(line);
        progress.Report(r - SaveStartRow(), SaveRowCount() - 1);
    }
    ExportNotification(esExportDone, -1);
    WriteFixedLines(*this, lines, FileName);
}

void TExStringGrid::LoadFromFixed(const QString& FileName, TIntList& Positions, bool DoTrim, int MaxRows)
{
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::WholeCells);
    QByteArray bytes;
    if (!platform::ReadRegularFile(FileName, platform::File_Read_Limit, bytes))
        throw EExGridError(QStringLiteral("File ") + FileName + QStringLiteral(" not found"));
    // a field is given by its start and the next start: fewer than two
    // positions name no field, and the load is refused before the grid changes
    if (Positions.Count() < 2)
        throw EExGridError(QStringLiteral("Fixed-width load needs at least two field positions"));
    // the file's columns are those of the save range; the columns right of
    // it stay
    const int cols = SaveStartCol() + Positions.Count() - 1 + gridfiles::ColsRightOfSaveRange(*this);
    TStringList lines;
    lines.SetText(gridfiles::DecodeUserText(bytes));
    const int toLoad = MaxRows != -1 ? std::min(lines.Count(), std::max(MaxRows, 1)) : lines.Count();
    gridfiles::CheckLoadSize(cols, SaveStartRow() + toLoad + gridfiles::WholeLoadFooters(*this));
    // the footer sums the rows once they are all in, not at every row added
    TFooterCalcHeld footerHeld(*this);
    // The lines lay over the records and keep those they do not reach: the
    // hidden ones too, shown again, so that the same file gives the same
    // grid whether some records were hidden or none.
    gridfiles::WholeLoadQuestion::Ask(*this);
    forgetEditsBeforeLoad();
    if (p->groupColumn != -1)
        UnGroup();
    showHiddenRecords([](const TGridItem&) { return true; });
    prepareWholeLoad();
    // the records go before the fixed footer rows, which keep their texts
    gridfiles::HeldFooterRows footer(*this, gridfiles::WholeLoadFooters(*this));
    gridfiles::SetLoadedColCount(*this, cols - gridfiles::HiddenWidening(*this));
    Positions.Sort([](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; });
    int row = SaveStartRow();
    for (int i = 0; i < lines.Count(); ++i) {
        if (row >= RowCount() - footer.Count())
            SetRowCount(row + 1 + footer.Count());
        const QString line = lines[i];
        const gridfiles::SeenText seen(line);
        for (int k = 0; k + 1 < Positions.Count(); ++k) {
            const int start = std::max(1, Positions.GetInteger(k));
            const int length = std::max(0, Positions.GetInteger(k + 1) - Positions.GetInteger(k));
            QString field = seen.Mid(start - 1, length);
            if (DoTrim)
                field = Trim(field);
            SetCellLoadText(gridfiles::SavedRealCol(*this, SaveStartCol() + k), row, field);
        }
        ++row;
        if (MaxRows != -1 && i + 1 >= MaxRows)
            break;
    }
    footer.Restore();
    FireCellsChanged(TRect{0, 0, ColCount(), RowCount()});
    AfterBulkCellChange();
}

// ---- aligned plain text -----------------------------------------------------------------------

namespace {

void WriteASCIIFile(TExStringGrid& Grid, const QString& FileName, bool Append, bool Unicode)
{
    const gridfiles::NodesOpenForSave nodesOpen(Grid);
    const grid_office::WaitCursor wait;
    TStringList lines;
    const TRect table = gridfiles::TableCells(Grid);
    const int fc = table.Left, fr = table.Top, lastRow = table.Bottom;
    const int lastCol = table.Right + gridfiles::HiddenWidening(Grid);
    std::vector<int> real, width, offset;
    int start = 0;
    for (int c = fc; c <= lastCol; ++c) {
        real.push_back(gridfiles::SavedRealCol(Grid, c));
        width.push_back(LongestLineWidth(Grid, real.back()));
        offset.push_back(start);
        start += width.back() + 1;
    }
    gridfiles::Progress progress(Grid);
    Grid.ExportNotification(esExportStart, fr);
    for (int r = fr; r <= lastRow; ++r) {
        Grid.ExportNotification(esExportNextRow, r);
        QString main;
        std::vector<QString> more;
        for (size_t i = 0; i < real.size(); ++i) {
            QString t;
            Grid.GetCellSaveText(real[i], r, t);
            TAlignment align = taLeftJustify;
            TVAlignment valign = vtaTop;
            Grid.ComputeCellAlignment(real[i], r, align, valign);
            const QStringList parts = t.split(QStringLiteral("\r\n"));
            if (Grid.Multilinecells())
                for (qsizetype k = 1; k < parts.size(); ++k) {
                    if (more.size() < size_t(k))
                        more.emplace_back();
                    QString& line = more[size_t(k - 1)];
                    line = Padded(line, offset[i]) + Aligned(parts[k], width[i], align);
                }
            const QString cell = Aligned(parts[0], width[i], align);
            main += gridfiles::SeenLength(cell) > width[i] ? cell : Padded(cell, width[i] + 1);
        }
        lines.Add(main);
        for (const QString& line : more)
            lines.Add(line);
        progress.Report(r - fr, lastRow - fr);
    }
    Grid.ExportNotification(esExportDone, -1);
    if (Append)
        gridfiles::AppendToTextFile(Grid, FileName, lines.Text(), Unicode ? TEncoding::Unicode : TEncoding::ANSI, false);
    else
        gridfiles::WriteTextFile(Grid, FileName, lines.Text(), Unicode ? TEncoding::Unicode : gridfiles::AnsiOrUtf8(lines.Text()));
}

} // namespace

void TExStringGrid::SaveToASCII(const QString& FileName, bool Unicode) { WriteASCIIFile(*this, FileName, false, Unicode); }

void TExStringGrid::AppendToASCII(const QString& FileName, bool Unicode) { WriteASCIIFile(*this, FileName, true, Unicode); }
