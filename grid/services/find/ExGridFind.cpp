// Finding, replacing and the prefix search of the grid. The walk order lives
// in ExGridFindScan; here each cell is read and tested, a hit moves the
// current cell, and ExportNotification hears the start (0), every cell
// examined (1, its row) and the end (2 without a hit, 4 after one).

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/util/ExUtilFilter.h"
#include "grid/services/find/ExGridFindScan.h"

#include <QtCore/QScopeGuard>

#include <set>
#include <utility>

namespace {

const QString EmptyCellText = QStringLiteral("\"\"");

} // namespace

TPoint TExStringGrid::SearchCell() const { return p->searchCell; }
void TExStringGrid::SetSearchCell(TPoint Value) { p->searchCell = Value; }
TFindParams TExStringGrid::FindParams() const { return p->findParams; }
QString TExStringGrid::SearchCache() const { return p->searchCache; }
QString TExStringGrid::SearchCacheWide() const { return p->searchCacheWide; }
bool TExStringGrid::FindBusy() const { return p->findBusy; }
int TExStringGrid::FindCol() const { return p->findCol; }
void TExStringGrid::SetFindCol(int Value) { p->findCol = Value; }
int TExStringGrid::FindRow() const { return p->findRow; }
void TExStringGrid::SetFindRow(int Value) { p->findRow = Value; }

TPoint TExStringGrid::FindInCells(TPoint StartCell, const QString& s, TFindParams FindParams, bool Wide,
                                  const QString& ws)
{
    p->findParams = FindParams;
    p->findBusy = true;
    const bool matchCase = FindParams.Contains(fnMatchCase);
    p->searchCache = matchCase ? s : s.toUpper();
    p->searchCacheWide = matchCase ? ws : ws.toUpper();
    TFindGridShape shape;
    shape.ColCount = ColCount();
    shape.RowCount = RowCount();
    shape.FixedCols = FixedCols();
    // the records are searched: the title rows are no records also while
    // every record is hidden and they stand as no fixed rows
    shape.FixedRows = titleRows();
    shape.FixedRightCols = FixedRightCols();
    shape.FixedFooters = RowCount() - dataRowEnd();
    shape.NumHiddenColumns = NumHiddenColumns();
    shape.NumHiddenRows = NumHiddenRows();
    shape.Selection = Selection();
    shape.Col = Col();
    shape.Row = Row();
    shape.FindCol = p->findCol;
    shape.FindRow = p->findRow;
    const TIntList& ignored = *p->ignoreColumns;
    const TFindScan scan(shape, FindParams, StartCell, [&ignored](int c) { return ignored.HasValue(c); });
    if (!scan.Searchable())
        return {-1, -1};
    if (isFindMiss(StartCell))
        p->foundRanges.clear();
    const TPoint hit = scan.Run([this, Wide](int c, int r) {
        ExportNotification(1, r);
        return CellMatchesFind(c, r, Wide) && firstHitOfRange(c, r);
    });
    if (isFindMiss(hit)) {
        p->findBusy = false;
        return hit;
    }
    p->searchCell = hit;
    if (FindParams.Contains(fnAutoGoto))
        goToFindHit(hit.X, hit.Y, FindParams);
    return hit;
}

// The current cell moves to a hit; a hit in a hidden row first opens its
// node. A hit in a hidden column or a fixed cell leaves the current cell where
// it is, since neither can hold it.
void TExStringGrid::goToFindHit(int ACol, int ARow, TFindParams FindParams)
{
    int row = ARow;
    if (FindParams.Contains(fnIncludeHiddenRows) && NumHiddenRows() > 0) {
        if (IsHiddenRow(ARow)) {
            bool hasNodes = false;
            for (int r = FixedRows(); r < RowCount() && !hasNodes; ++r)
                hasNodes = IsNode(r);
            if (hasNodes)
                ExpandNode(RealRowIndex(FindNodeOfRow(ARow)));
        }
        row = DisplRowIndex(ARow);
    }
    const int col = FindParams.Contains(fnIncludeHiddenColumns) ? (IsHiddenColumn(ACol) ? -1 : DisplColIndex(ACol)) : ACol;
    const bool rowInside = isRecordRow(row) && !IsHiddenRow(RealRowIndex(row));
    // with no record shown the current cell stays parked: a hit in a
    // hidden row has no cell to take it
    if (!rowInside && currentCellParked())
        return;
    if (p->mouseActions->DisjunctRowSelect()) {
        if (!rowInside)
            return;
        ClearRowSelect();
        SetRowSelect(row, true);
        SetRow(row);
        return;
    }
    if (rowInside)
        SetRow(row);
    if (col >= FixedCols() && col < ColCount())
        SetCol(col);
}

bool TExStringGrid::CellMatchesFind(int ACol, int ARow, bool Wide)
{
    const TFindParams o = p->findParams;
    const int col = o.Contains(fnIncludeHiddenColumns) ? ACol : DisplayToRealCol(ACol);
    QString text = textWithoutTags(o.Contains(fnIncludeHiddenRows) ? AllCells(col, ARow) : Cells(col, ARow));
    const bool matchCase = o.Contains(fnMatchCase);
    if (!matchCase)
        text = text.toUpper();
    if (o.Contains(fnIgnoreHTMLTags))
        text = StripMarkupTags(text);
    if (p->searchCache == EmptyCellText || (Wide && p->searchCacheWide == EmptyCellText))
        return text.isEmpty();
    const QString& sought = Wide ? p->searchCacheWide : p->searchCache;
    if (o.Contains(fnMatchRegular))
        return EvaluateFilterCondition(sought, text, matchCase);
    const int pos = sought.isEmpty() ? 0 : int(text.indexOf(sought)) + 1;
    const bool placed = o.Contains(fnMatchStart) ? pos == 1 : pos > 0;
    return placed && (!o.Contains(fnMatchFull) || sought == text);
}

// A merged range shows one text in all its cells: a find reports it at the
// first of them it meets, and passes the others.
bool TExStringGrid::firstHitOfRange(int ACol, int ARow)
{
    const TFindParams o = p->findParams;
    const int col = o.Contains(fnIncludeHiddenColumns) ? ACol : DisplayToRealCol(ACol);
    const bool realRows = o.Contains(fnIncludeHiddenRows);
    if (realRows && IsHiddenRow(ARow))
        return true;
    const int row = realRows ? DisplRowIndex(ARow) : ARow;
    if (!IsMergedCell(col, row))
        return true;
    const TPoint base = BaseCell(col, row);
    return p->foundRanges.insert({base.X, RealRowIndex(base.Y)}).second;
}

// The node row whose block holds real row ARow.
int TExStringGrid::FindNodeOfRow(int ARow)
{
    int total = FixedRows();
    for (int i = FixedRows(); i < RowCount() - 1; ++i) {
        if (IsNode(i))
            total += GetNodeSpan(i);
        if (total >= ARow)
            return i;
    }
    return RowCount() - 1;
}

// Keeps the current row off the last visible rows after a find moved it.
void TExStringGrid::keepFoundRowInView()
{
    const int f = p->floatingFooter->Visible() ? 2 : 0;
    if (TopRow() + VisibleRowCount() - 2 - f < Row() && VisibleRowCount() + FixedRows() + f < RowCount()) {
        const int top = TopRow() + f + 1;
        if (top <= RowCount() - 1)
            SetTopRow(top);
    }
}

TPoint TExStringGrid::Find(TPoint StartCell, const QString& s, TFindParams FindParams)
{
    ExportNotification(0, -1);
    const TPoint hit = FindInCells(StartCell, s, FindParams, false, QString());
    ExportNotification(isFindMiss(hit) ? 2 : 4, -1);
    if (FindParams.Contains(fnAutoGoto))
        keepFoundRowInView();
    return hit;
}

TPoint TExStringGrid::FindWide(TPoint StartCell, const QString& s, TFindParams FindParams)
{
    ExportNotification(0, -1);
    const TPoint hit = FindInCells(StartCell, QString(), FindParams, true, s);
    ExportNotification(isFindMiss(hit) ? 2 : 4, -1);
    return hit;
}

TPoint TExStringGrid::FindFirst(const QString& s, TFindParams FindParams)
{
    p->searchCell = Find(TPoint{-1, -1}, s, FindParams);
    return p->searchCell;
}

TPoint TExStringGrid::FindNext()
{
    p->searchCell = Find(p->searchCell, p->searchCache, p->findParams);
    return p->searchCell;
}

// Only cells whose text really changes count and are written: a cell that
// passes a condition without holding the literal text stays as it is. A cell
// the highlighting tagged is replaced in its own text, which it then holds
// untagged; a group header's shown count is no part of its text. A replace
// is the user's write: a cell the edit check refuses (its ReadOnly flag,
// OnCanEditCell), in a shown or a hidden record, and the title and footer
// rows keep their texts, and the cells it writes are one step of the
// history.
int TExStringGrid::Replace(const QString& OrigStr, const QString& NewStr, TFindParams FindParams)
{
    // the step opens with the first cell written: a Replace that writes
    // nothing leaves the history as it was
    TExGridUndoRedo* undo = UndoRedo();
    bool stepOpen = false;
    const auto stepEnds = qScopeGuard([&] {
        if (stepOpen)
            undo->StopSequence();
    });
    const auto write = [&](int ACol, int ARow, const QString& Value) {
        if (undo && !stepOpen) {
            undo->StartSequence();
            stepOpen = true;
        }
        writeForUser(ACol, ARow, Value);
    };
    int count = 0;
    const Qt::CaseSensitivity cs = FindParams.Contains(fnMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    std::set<std::pair<int, int>> replacedRanges;
    for (TPoint hit = Find(TPoint{-1, -1}, OrigStr, FindParams); !isFindMiss(hit);
         hit = Find(hit, OrigStr, FindParams)) {
        if (OrigStr.isEmpty())
            continue;
        const int col = FindParams.Contains(fnIncludeHiddenColumns) ? hit.X : DisplayToRealCol(hit.X);
        const bool hiddenRows = FindParams.Contains(fnIncludeHiddenRows);
        const int shownRow = hiddenRows ? (IsHiddenRow(hit.Y) ? -1 : DisplRowIndex(hit.Y)) : hit.Y;
        // A merged range holds one text, in its base cell, which the other
        // cells show and are found with: the first cell of the range found
        // changes the base's text once, also when the base's column is
        // hidden and the walk never reaches it.
        if (shownRow >= 0 && IsMergedCell(col, shownRow)) {
            const TPoint base = BaseCell(col, shownRow);
            if (!replacedRanges.insert({base.X, base.Y}).second)
                continue;
            const QString stored = withoutGroupCount(base.X, base.Y, Cells(base.X, base.Y));
            const QString text = textWithoutTags(stored);
            const QString changed = QString(text).replace(OrigStr, NewStr, cs);
            if (changed == text || !recordPassesEditCheck(base.X, base.Y))
                continue;
            forgetTaggedText(stored);
            write(base.X, base.Y, changed);
            if (ShowModified()->Enabled())
                SetRowModified(base.Y, true);
            ++count;
            continue;
        }
        const QString stored = hiddenRows ? AllCells(col, hit.Y) : withoutGroupCount(col, hit.Y, Cells(col, hit.Y));
        const QString text = textWithoutTags(stored);
        const QString changed = QString(text).replace(OrigStr, NewStr, cs);
        const bool mayWrite = shownRow >= 0 ? recordPassesEditCheck(col, shownRow) : hiddenRecordPassesEditCheck(col, hit.Y);
        if (changed == text || !mayWrite)
            continue;
        forgetTaggedText(stored);
        if (shownRow >= 0)
            write(col, shownRow, changed);
        else
            SetAllCells(col, hit.Y, changed);
        if (ShowModified()->Enabled() && shownRow >= 0)
            SetRowModified(shownRow, true);
        ++count;
    }
    return count;
}

int TExStringGrid::Search(const QString& s)
{
    if (RowCount() < 2)
        return -1;
    const TSortSettings& sort = *p->sortSettings;
    int col = FixedCols();
    if (sort.Show() && !sort.IndexShow())
        col = sort.Column();
    else if (sort.Show() && p->sortIndexes->Count() > 0)
        col = p->sortIndexes->SortColumns(0);
    if (col < 0 || col >= ColCount() + NumHiddenColumns())
        return -1;
    for (int r = titleRows(); r < dataRowEnd(); ++r)
        if (GetStrippedCell(col, r).left(s.size()).toUpper() == s)
            return r;
    return -1;
}

// Typing-to-go: the typed text so far (or the last character) finds its row
// in the sort column; a miss starts the text over.
void TExStringGrid::typeToGo(QChar Key)
{
    const char16_t c = Key.unicode();
    if (c != 8 && c < 32)
        return;
    QString text = p->searchInc;
    if (p->navigation->AutoGotoIncremental()) {
        if (c == 8)
            text.chop(1);
        else
            text += Key;
    } else {
        text = Key;
    }
    SetSearchInc(text);
    const int row = Search(text.toUpper());
    if (row == -1)
        SetSearchInc(QString());
    else
        SetRow(row);
}
