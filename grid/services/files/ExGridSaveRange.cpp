// The rectangle every export writes, the helpers the file formats share, a
// cell's text as a number and the footer refresh after bulk changes.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/CodePages.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QtCore/QLocale>
#include <QtCore/QStringConverter>
#include <QtCore/QTextBoundaryFinder>

int TExStringGrid::SaveStartCol() const { return p->saveFixedCells || p->saveFixedCols ? 0 : FixedCols(); }

int TExStringGrid::SaveEndCol() const
{
    return p->saveFixedCells || p->saveFixedCols ? ColCount() - 1 : ColCount() - FixedRightCols() - 1;
}

int TExStringGrid::SaveColCount() const
{
    return p->saveFixedCells || p->saveFixedCols ? ColCount() : ColCount() - FixedCols() - FixedRightCols();
}

// Without the fixed cells the range holds the records and only them: it
// starts below the title rows and ends above the footer rows, also while
// every record is hidden or removed and the fixed rows are lowered for a
// while (the range is then empty, never a title row taken for a record).
int TExStringGrid::SaveStartRow() const { return p->saveFixedCells || p->saveFixedRows ? 0 : titleRows(); }

// The last row of a shown footer of style fsFixedLastRow is never part of
// the range, fixed cells saved or not: the grid computes its totals, so a
// file holding them would load them back as a data row under a footer that
// adds them once more.
int TExStringGrid::SaveEndRow() const
{
    if (p->saveFixedCells || p->saveFixedRows)
        return footerRowStart() - 1;
    return std::max(dataRowEnd(), SaveStartRow()) - 1;
}

int TExStringGrid::SaveRowCount() const { return SaveEndRow() - SaveStartRow() + 1; }

// A whole load replaces the records: the grouping of the old ones ends
// first (its header and summary rows go, the grouped column comes back),
// so that nothing of it lands on a loaded record or groups them again.
void TExStringGrid::prepareWholeLoad()
{
    gridfiles::WholeLoadQuestion::Ask(*this);
    // the marks belonged to the records the load replaces
    if (p->mouseActions->DisjunctRowSelect())
        ClearRowSelect();
    if (p->groupColumn != -1)
        UnGroup();
    forgetEditsBeforeLoad();
    // A load lays the file over the records shown and keeps what the file
    // leaves empty. While every record is hidden (by hand or by a filter
    // that matches none) it lays the file over all of them, shown again, so
    // that hiding them first loses no text a load would keep: the same file
    // gives the same grid as with the records shown.
    if (!p->gridItems.empty() && titleRows() >= dataRowEnd())
        showHiddenRecords([](const TGridItem&) { return true; });
    if (HasNodeRows())
        RemoveAllNodes();
    splitMergesOverSaveRange();
    p->loadedSheet = {};
    if (p->gridItems.empty() && p->filterLevel == 0)
        return;
    // hiding every data row lowered the fixed rows for a while: they come
    // back with the rows, so that the file's records go below them and no
    // caption row is taken for a record
    const int fixed = std::max(p->hidingFixedRows, p->filterLevel > 0 ? p->filterFixedRows : -1);
    p->gridItems.clear();
    p->standInRow = false;
    p->filterLevel = 0;
    p->filterActive = false;
    p->hidingFixedRows = -1;
    if (fixed > FixedRows()) {
        if (RowCount() <= fixed)
            setRowCountInPlace(fixed + 1);
        SetFixedRows(fixed);
    }
}

void TExStringGrid::preparePartialLoad(TPoint& Point)
{
    EndEditBeforeReshape();
    if (p->groupColumn == -1)
        return;
    const int realRow = Point.Y >= FixedRows() && Point.Y < RowCount() ? DisplayToRealRow(Point.Y) : -1;
    const int realCol = Point.X >= 0 && Point.X < ColCount() ? DisplayToRealCol(Point.X) : -1;
    ExpandAll();
    if (realRow >= 0) {
        // the header and summary rows above the record go with the grouping
        const int shown = RealToDisplayRow(realRow);
        int grouping = 0;
        for (int r = FixedRows(); r < shown; ++r)
            grouping += isGroupingRow(r) ? 1 : 0;
        Point.Y = shown - grouping;
    }
    const int groupedColumn = std::min(p->groupColumn, TotalColCount());
    UnGroup();
    if (realCol >= 0)
        Point.X = RealToDisplayCol(realCol >= groupedColumn ? realCol + 1 : realCol);
}

void TExStringGrid::splitMergesOverSaveRange()
{
    if (!HasCellProps())
        return;
    const int firstCol = SaveStartCol() == 0 ? 0 : DisplayToRealCol(SaveStartCol());
    for (int r = SaveStartRow(); r < RowCount(); ++r)
        for (int c = firstCol; c < TotalColCount(); ++c)
            if (IsMergedCell(c, r))
                SplitCells(c, r);
}

bool TExStringGrid::OemConvert() const { return p->oemConvert; }
void TExStringGrid::SetOemConvert(bool Value) { p->oemConvert = Value; }

namespace {

// The length of the longest start of a text that is a decimal number: sign,
// digits with at most one ".", an exponent only when digits follow it.
int NumberPrefixLength(const QString& s)
{
    int i = 0;
    const int n = int(s.size());
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    int digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'-' || s[j] == u'+'))
            ++j;
        const int start = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        if (j > start)
            i = j;
    }
    return i;
}

} // namespace

double TExStringGrid::CellToReal(int ACol, int ARow)
{
    const QString text = Cells(ACol, ARow);
    if (text.isEmpty())
        return 0;
    const QString numeric = ExtractNumericText(text);
    const int length = NumberPrefixLength(numeric);
    if (length < numeric.size() || length == 0)
        throw EExGridError(QStringLiteral("Error at position: %1 in Cell [%2, %3].")
                               .arg(length + 1)
                               .arg(ACol)
                               .arg(ARow));
    const double value = QLocale::c().toDouble(numeric);
    return value;
}

namespace gridfiles {

HeldFooterRows::HeldFooterRows(TExStringGrid& Grid, int Count, bool Appending) : m_grid(Grid)
{
    m_grid.p->footersHeldByLoad = true;
    const int n = std::clamp(Count, 0, std::max(Grid.RowCount() - Grid.FixedRows(), 0));
    m_savedWithFile = !Appending && n > RowsBelowSaveRange(Grid);
    if (Appending)
        m_fileFooters = 0;
    m_rows.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
        const int r = Grid.RowCount() - n + k;
        Row& row = m_rows[size_t(k)];
        for (int c = 0; c < Grid.TotalColCount(); ++c) {
            row.texts.push_back(Grid.GridCells(c, r));
            row.objects.push_back(Grid.GridObjects(c, r));
            Grid.SetGridCells(c, r, QString());
            Grid.SetGridObjects(c, r, nullptr);
        }
    }
}

HeldFooterRows::~HeldFooterRows() { m_grid.p->footersHeldByLoad = false; }

int HeldFooterRows::SavedFooterRows(const TExStringGrid& Grid)
{
    return std::max(0, Grid.SaveEndRow() + 1 - std::max(Grid.dataRowEnd(), Grid.SaveStartRow()));
}

// a column the file leaves out was not read: it tells nothing
bool HeldFooterRows::readsColumn(int RealCol) const
{
    const bool withHidden = m_grid.SaveHiddenCells();
    if (m_grid.IsHiddenColumn(RealCol) && !withHidden)
        return false;
    const int at = withHidden ? RealCol : m_grid.RealToDisplayCol(RealCol);
    return at >= m_grid.SaveStartCol() && at <= m_grid.SaveEndCol() + (withHidden ? m_grid.NumHiddenColumns() : 0);
}

bool HeldFooterRows::fileEndsWithFooter() const
{
    const int n = Count();
    const int first = m_grid.RowCount() - 2 * n;
    if (!m_savedWithFile || n == 0 || first < m_grid.FixedRows())
        return false;
    for (int k = 0; k < n; ++k) {
        const Row& row = m_rows[size_t(k)];
        for (int c = 0; c < int(row.texts.size()); ++c)
            if (readsColumn(c) && m_grid.GridCells(c, first + k) != row.texts[size_t(c)])
                return false;
    }
    return true;
}

void HeldFooterRows::Restore()
{
    const int n = Count();
    int saved = m_fileFooters >= 0 ? m_fileFooters : (fileEndsWithFooter() ? n : 0);
    // the file's footer rows stand right above the held ones, below the title rows
    saved = std::clamp(saved, 0, std::max(m_grid.RowCount() - n - m_grid.FixedRows(), 0));
    const int top = m_grid.RowCount() - n - saved;
    auto fileTexts = std::vector<std::vector<QString>>(size_t(saved));
    for (int j = 0; j < saved; ++j)
        for (int c = 0; c < m_grid.TotalColCount(); ++c)
            fileTexts[size_t(j)].push_back(m_grid.GridCells(c, top + j));
    // the footer keeps as many rows as the grid held or the file gave
    const int footers = std::max(saved, n);
    if (std::min(saved, n) > 0)
        m_grid.RemoveRows(top, std::min(saved, n));
    for (int j = 0; j < footers; ++j) {
        const int r = m_grid.RowCount() - footers + j;
        const Row* held = j < n ? &m_rows[size_t(j)] : nullptr;
        for (int c = 0; c < m_grid.TotalColCount(); ++c) {
            const bool fromFile = j < saved && readsColumn(c);
            if (!held && !fromFile)
                continue;
            const QString heldText = held && c < int(held->texts.size()) ? held->texts[size_t(c)] : QString();
            m_grid.SetGridCells(c, r, fromFile ? fileTexts[size_t(j)][size_t(c)] : heldText);
            if (!held)
                continue;
            // a row the load cut off and grew again may still stand here
            // with its cells' properties: the footer row takes their place
            m_grid.FreeCellProperties(c, r);
            m_grid.SetGridObjects(c, r, c < int(held->objects.size()) ? held->objects[size_t(c)] : nullptr);
        }
    }
    if (footers > m_grid.FixedFooters())
        m_grid.SetFixedFooters(footers);
}

namespace {
WholeLoadQuestion* askedBeforeWholeLoad = nullptr;
} // namespace

WholeLoadQuestion::WholeLoadQuestion(const TExStringGrid& Grid, std::function<bool()> Agreed)
    : m_grid(&Grid), m_agreed(std::move(Agreed)), m_outer(askedBeforeWholeLoad)
{
    askedBeforeWholeLoad = this;
}

WholeLoadQuestion::~WholeLoadQuestion() { askedBeforeWholeLoad = m_outer; }

void WholeLoadQuestion::Ask(const TExStringGrid& Grid)
{
    for (WholeLoadQuestion* q = askedBeforeWholeLoad; q; q = q->m_outer) {
        if (q->m_grid != &Grid || !q->m_agreed)
            continue;
        const std::function<bool()> agreed = std::exchange(q->m_agreed, nullptr);
        if (!agreed())
            throw WholeLoadDeclined{};
        return;
    }
}

void CheckLoadSize(int Cols, int Rows)
{
    if (Cols > MaxLoadCols || Rows > MaxLoadRows)
        throw EExGridError(QStringLiteral("Grid size %1 x %2 exceeds the limit").arg(Cols).arg(Rows));
}

void CheckLoadCells(int Cols, int Rows)
{
    CheckLoadSize(Cols, Rows);
    if (qint64(std::max(Cols, 0)) * qint64(std::max(Rows, 0)) > MaxLoadCells)
        throw EExGridError(QStringLiteral("Grid size %1 x %2 exceeds the limit").arg(Cols).arg(Rows));
}

void Progress::Report(double Step, double Steps)
{
    if (!m_grid.OnFileProgress)
        return;
    const int percent = int(std::nearbyint(Step / std::max(1.0, Steps) * 100));
    if (percent == m_last)
        return;
    m_last = percent;
    m_grid.OnFileProgress(&m_grid, percent);
}

int HiddenWidening(const TExStringGrid& Grid) { return Grid.SaveHiddenCells() ? Grid.NumHiddenColumns() : 0; }

int SavedRealCol(const TExStringGrid& Grid, int ACol)
{
    return Grid.SaveHiddenCells() ? ACol : Grid.DisplayToRealCol(ACol);
}

int LoadedColCount(const TExStringGrid& Grid, int Shown)
{
    int keep = 1;
    for (int c = Grid.TotalColCount() - 1; c >= 0; --c)
        if (Grid.IsHiddenColumn(c)) {
            keep = c + 1 - Grid.NumHiddenColumns();
            break;
        }
    return std::max(Shown, keep);
}

void SetLoadedColCount(TExStringGrid& Grid, int Shown) { Grid.SetColCount(LoadedColCount(Grid, Shown)); }

NodesOpenForSave::NodesOpenForSave(TExStringGrid& Grid) : m_grid(Grid)
{
    if (!Grid.HasNodeRows())
        return;
    m_topRow = Grid.TopRow();
    m_row = Grid.Row();
    m_col = Grid.Col();
    // real rows stay where they are while rows are shown or hidden
    m_opened = Grid.OpenContractedNodes();
    m_nodes = m_opened.Nodes;
}

NodesOpenForSave::~NodesOpenForSave()
{
    if (m_nodes.empty())
        return;
    try {
        m_grid.CloseOpenedNodes(m_opened);
        if (m_grid.Row() != m_row && m_row < m_grid.RowCount())
            m_grid.SetRow(m_row);
        if (m_grid.Col() != m_col && m_col < m_grid.ColCount())
            m_grid.SetCol(m_col);
        if (m_grid.TopRow() != m_topRow && m_topRow < m_grid.RowCount())
            m_grid.SetTopRow(m_topRow);
    } catch (const std::exception&) {
        // the file is written; a node left open loses no row
    }
}

bool NodesOpenForSave::WasContracted(int ARow) const
{
    if (m_nodes.empty())
        return false;
    const int real = m_grid.DisplayToRealRow(ARow);
    return std::binary_search(m_nodes.begin(), m_nodes.end(), real);
}

bool IsShownAnchorOfHiddenBase(const TExStringGrid& Grid, int RealCol, int ARow)
{
    const TPoint base = Grid.BaseCell(RealCol, ARow);
    if (base.Y != ARow || base.X >= RealCol || !Grid.IsHiddenColumn(base.X))
        return false;
    for (int c = base.X + 1; c < RealCol; ++c)
        if (!Grid.IsHiddenColumn(c))
            return false;
    return true;
}

QString SaveText(TExStringGrid& Grid, int ACol, int ARow)
{
    QString text;
    Grid.GetCellSaveText(SavedRealCol(Grid, ACol), ARow, text);
    return text;
}

QByteArray ReadFile(const QString& FileName)
{
    QByteArray bytes;
    QString error;
    if (!platform::ReadRegularFile(FileName, platform::File_Read_Limit, bytes, &error))
        throw EFOpenError(error);
    return bytes;
}

SeenText::SeenText(QStringView Text) : m_text(Text)
{
    // the common case without combining marks, surrogates or CR LF pairs
    const bool simple = std::all_of(Text.begin(), Text.end(), [](QChar ch) { return ch.unicode() < 0x300 && ch != u'\r'; });
    if (simple) {
        m_starts.resize(size_t(Text.size()) + 1);
        for (qsizetype i = 0; i <= Text.size(); ++i)
            m_starts[size_t(i)] = i;
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text.data(), Text.size());
    m_starts.push_back(0);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        m_starts.push_back(at);
    if (m_starts.back() != Text.size())
        m_starts.push_back(Text.size());
}

QString SeenText::Mid(int Start, int Count) const
{
    const int first = std::clamp(Start, 0, Length());
    const int last = std::clamp(first + std::max(Count, 0), first, Length());
    return m_text.sliced(m_starts[size_t(first)], m_starts[size_t(last)] - m_starts[size_t(first)]).toString();
}

QString DecodeUserText(const QByteArray& Bytes) { return platform::DecodeInForm(Bytes, platform::FormOfBytes(Bytes)); }

TEncoding AnsiOrUtf8(const QString& Text)
{
    const bool ascii = std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii || StringFromAnsi(AnsiFromString(Text)) == Text ? TEncoding::ANSI : TEncoding::UTF8;
}

QByteArray Utf16Bytes(const QString& Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size() * 2);
    for (QChar ch : Text) {
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

} // namespace gridfiles
