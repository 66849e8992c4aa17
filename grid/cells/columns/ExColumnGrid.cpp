// The column grid: the string grid's cell questions answered from the column
// definitions, the definitions kept one per column through column count
// changes, moves and width changes, and the column pop-up menus.

#include "grid/cells/columns/ExColumnGrid.h"

#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtWidgets/QMenu>

#include <algorithm>

// Layers per-column settings over the string grid: colours, fonts, borders, alignment, editors,
// formats, filters and menus are looked up by real column index, so hidden columns keep their
// definitions. Most cell queries fill in the column's values and then call the string grid's
// version, which can still change them. Counts are matched in both directions: a grid size change
// adds or deletes definitions, and a change to the collection resizes the grid through
// collectionChanged. Code that edits definitions on the grid's behalf holds TNoRecursiveUpdate, so
// that the second path does not answer the first.
struct TExColumnGrid::Private {
    std::unique_ptr<TGridColumnCollection> columns;
    bool columnMoving = false;
    // Lent to every empty data cell of a check-box column; never stored in a cell.
    TCellGraphic sharedCheckBox;
    // The definition of a grouped column, kept for ungrouping.
    TGridColumnItem spare;
    bool autoFilterDisplay = false;
};

namespace {

// Sets a flag for a scope and puts back what it held, also when an
// exception passes.
class TNoRecursiveUpdate {
public:
    // Keeping the old value lets guards nest: when an inner guard ends it puts back true, so the
    // outer one still holds.
    explicit TNoRecursiveUpdate(TGridColumnCollection& c) : c_(c), old_(c.NoRecursiveUpdate())
    {
        c_.SetNoRecursiveUpdate(true);
    }
    ~TNoRecursiveUpdate() { c_.SetNoRecursiveUpdate(old_); }
    TNoRecursiveUpdate(const TNoRecursiveUpdate&) = delete;
    TNoRecursiveUpdate& operator=(const TNoRecursiveUpdate&) = delete;

private:
    TGridColumnCollection& c_;
    bool old_;
};

}  // namespace

TExColumnGrid::TExColumnGrid(QWidget* AOwner) : TExStringGrid(AOwner), d(std::make_unique<Private>())
{
    // In a constructor this call reaches this class's own CreateColumnCollection, even if a
    // derived class overrides it.
    d->columns.reset(CreateColumnCollection());
    d->columns->OnUpdate = [this](TGridColumnCollection*) { collectionChanged(); };
    // OnUpdate is already connected here. Without the guard, an update raised after the second of
    // five definitions would reach collectionChanged with a count of 2 and could cut the grid down
    // to two columns.
    TNoRecursiveUpdate guard(*d->columns);
    SynchColumns();
}

TExColumnGrid::~TExColumnGrid()
{
    // The definitions go first; what the string grid does while it goes asks
    // the string grid's own answers.
    d->columns.reset();
}

TGridColumnCollection* TExColumnGrid::CreateColumnCollection() { return new TGridColumnCollection(this); }
TGridColumnCollection* TExColumnGrid::Columns() const { return d->columns.get(); }
void TExColumnGrid::SetColumns(const TGridColumnCollection& Value) { d->columns->Assign(Value); }
bool TExColumnGrid::AutoFilterDisplay() const { return d->autoFilterDisplay; }
void TExColumnGrid::SetAutoFilterDisplay(bool Value) { d->autoFilterDisplay = Value; }
bool TExColumnGrid::ColumnMoving() const { return d->columnMoving; }

// Names are compared exactly, case included. With duplicates the lowest index wins, and an unknown
// name gives null.
TGridColumnItem* TExColumnGrid::GetColumnByName(const QString& Name) const
{
    for (int i = 0; i < d->columns->Count(); ++i)
        if (d->columns->Items(i)->Name() == Name)
            return d->columns->Items(i);
    return nullptr;
}

void TExColumnGrid::Loaded()
{
    TExStringGrid::Loaded();
    // collectionChanged ignores updates while the grid loads, so the definitions are matched to
    // the loaded column count here, before SetOrganization.
    SynchColumns();
    d->columns->SetOrganization();
}

int TExColumnGrid::GetVersionNr() const { return (3 << 24) | (1 << 16) | (3 << 8) | 1; }
QString TExColumnGrid::GetVersionString() const { return QStringLiteral("3.1.3.1 Aug, 2012"); }

// ---- keeping one definition per column ------------------------------------------------

void TExColumnGrid::SynchColumns()
{
    if (!d || !d->columns)
        return;
    TGridColumnCollection& columns = *d->columns;
    // Hidden columns count too: 8 shown and 2 hidden want 10 definitions. Definitions are added
    // and deleted at the end only, so a change in the middle must place its own, as InsertCols and
    // RemoveCols do.
    const int wanted = ColCount() + NumHiddenColumns();
    while (columns.Count() < wanted)
        columns.Add();
    while (columns.Count() > wanted)
        columns.Delete(columns.Count() - 1);
}

// The string grid's count change appends definitions at the end; they are
// taken back there and opened at the new columns instead.
void TExColumnGrid::InsertCols(int ColIndex, int CCount)
{
    const int before = TotalColCount();
    TExStringGrid::InsertCols(ColIndex, CCount);
    // The real growth is measured instead of trusting CCount. With 5 columns and 2 inserted at 1,
    // the size change has appended definitions 5 and 6; each pass drops the last one and opens a
    // new one at 1, so old definition 1 ends at 3.
    const int added = TotalColCount() - before;
    TNoRecursiveUpdate guard(*d->columns);
    // Clamped to the old count: with 5 columns, an index of 9 appends at 5 and -1 inserts at 0.
    const int at = std::min(std::max(ColIndex, 0), before);
    for (int i = 0; i < added; ++i) {
        d->columns->Delete(d->columns->Count() - 1);
        d->columns->Insert(at);
    }
}

// The definitions go first, so that the count change finds one per column
// left and touches none.
void TExColumnGrid::RemoveCols(int ColIndex, int CCount)
{
    const int total = TotalColCount();
    if (ColIndex >= 0 && ColIndex < total && CCount > 0) {
        TNoRecursiveUpdate guard(*d->columns);
        // A count that runs past the end is cut: with 5 columns, removing 4 from index 3 deletes
        // 2. The loop deletes at the same index each time because the later definitions move down
        // into it.
        const int gone = std::min(CCount, total - ColIndex);
        for (int i = 0; i < gone && ColIndex < d->columns->Count(); ++i)
            d->columns->Delete(ColIndex);
    }
    TExStringGrid::RemoveCols(ColIndex, CCount);
    // The first guard ended with its block, so a new one covers this call, which evens out any
    // difference left between the definitions and the grid's final count.
    TNoRecursiveUpdate guard(*d->columns);
    SynchColumns();
}

void TExColumnGrid::Group(int Colindex)
{
    // Copied before the base call, after which this index may hold another column's definition.
    // There is one spare, so grouping another valid column overwrites it; an index out of range
    // leaves it as it was.
    if (Colindex >= 0 && Colindex < d->columns->Count())
        d->spare.Assign(*d->columns->Items(Colindex));
    TExStringGrid::Group(Colindex);
}

void TExColumnGrid::UnGroup()
{
    // Read before the base call, which ends the grouping; -1 means no column was grouped and there
    // is nothing to restore.
    const int column = GroupColumn();
    TExStringGrid::UnGroup();
    if (column == -1 || column >= d->columns->Count())
        return;
    // the definition's header would overwrite the caption ungrouping gave back
    const QString caption = titleRows() > 0 ? Cells(column, 0) : QString();
    d->columns->Items(column)->Assign(d->spare);
    if (titleRows() > 0)
        SetCells(column, 0, caption);
}

void TExColumnGrid::AfterBulkCellChange()
{
    TExStringGrid::AfterBulkCellChange();
    TNoRecursiveUpdate guard(*d->columns);
    SynchColumns();
}

void TExColumnGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    TExStringGrid::SizeChanged(OldColCount, OldRowCount);
    if (!d || !d->columns)
        return;
    // The grid leads here and the definitions follow. The guard keeps the added or deleted
    // definitions from setting the column count again through collectionChanged.
    TNoRecursiveUpdate guard(*d->columns);
    SynchColumns();
}

void TExColumnGrid::collectionChanged()
{
    TGridColumnCollection& columns = *d->columns;
    // Updates inside a BeginUpdate block, under a guard or during loading are ignored, since the
    // definitions may not match the grid's columns yet.
    if (columns.UpdateCount() > 0 || columns.NoRecursiveUpdate() || IsLoading())
        return;
    // Definitions include the hidden columns but ColCount does not: 10 definitions with 2 hidden
    // give 8. The count is set only if a column remains beside the fixed ones, so 2 shown with 2
    // fixed leaves the grid as it is.
    const int shown = columns.Count() - NumHiddenColumns();
    if (shown != ColCount() && FixedCols() < shown)
        SetColCount(shown);
    SynchHeaders();
    Invalidate();
}

void TExColumnGrid::SynchHeaders()
{
    if (titleRows() <= 0)
        return;
    TGridColumnCollection& columns = *d->columns;
    for (int i = 0; i < columns.Count(); ++i) {
        TGridColumnItem* item = columns.Items(i);
        const QString cell = Cells(i, 0);
        // A caption that exists only in the title cell is taken into the definition first;
        // otherwise the refill below would put the empty header over it.
        if (item->Header().isEmpty() && !cell.isEmpty())
            item->SetHeaderField(cell);
    }
    RefillColumnHeaders();
}

void TExColumnGrid::RefillColumnHeaders()
{
    TStringList* headers = ColumnHeaders();
    // The grid shows the headers once, when the whole list is in place.
    headers->BeginUpdate();
    headers->Clear();
    for (int i = 0; i < d->columns->Count(); ++i)
        headers->Add(d->columns->Items(i)->Header());
    headers->EndUpdate();
}

void TExColumnGrid::BeforeShowColumnHeaders()
{
    const TStringList* headers = ColumnHeaders();
    // This runs the other way from RefillColumnHeaders, from the list into the definitions. With 3
    // strings and 5 definitions, the last two keep the headers they have.
    const int count = std::min(headers->Count(), d->columns->Count());
    for (int i = 0; i < count; ++i)
        d->columns->Items(i)->SetHeaderField(headers->Strings(i));
}

// The definition travels with its column: a copy is appended, the original
// leaves, a new one at the target takes the copy's settings.
void TExColumnGrid::HandleColumnMoved(int FromIndex, int ToIndex)
{
    TGridColumnCollection& columns = *d->columns;
    const int topRow = TopRow();
    // Both indexes are converted before the base call, because moving the column can change which
    // real column a displayed one stands for. The event at the end reports these same values.
    const int realFrom = DisplayToRealCol(FromIndex);
    const int realTo = DisplayToRealCol(ToIndex);
    {
        TNoRecursiveUpdate guard(columns);
        TExStringGrid::HandleColumnMoved(FromIndex, ToIndex);
        if (realFrom < columns.Count() && realTo < columns.Count()) {
            columns.BeginUpdate();
            TScopedFlag moving(d->columnMoving, true);
            // Moving A from 0 to 2 in A B C D goes through A B C D A, then B C D A, then B C A D
            // A, and ends as B C A D. The copy is held by pointer because its index shifts on the
            // way.
            TGridColumnItem* copy = columns.Add();
            copy->Assign(*columns.Items(realFrom));
            columns.Delete(realFrom);
            columns.Insert(realTo)->Assign(*copy);
            columns.Delete(columns.Count() - 1);
            columns.EndUpdate();
        }
        // Puts back the scroll position noted before the move.
        SetTopRow(topRow);
    }
    if (OnAfterColumnMoved)
        OnAfterColumnMoved(this, realFrom, realTo);
}

void TExColumnGrid::ColWidthsChanged()
{
    TExStringGrid::ColWidthsChanged();
    if (IsLoading() || IsDestroying() || !d)
        return;
    // Only displayed columns are visited, so a hidden column keeps its stored width. With real
    // column 1 hidden, displayed column 2 writes to definition 3.
    for (int c = 0; c < ColCount(); ++c)
        if (TGridColumnItem* item = definition(DisplayToRealCol(c)))
            item->SetStoredWidth(ColWidths(c));
}

// ---- the cell questions ------------------------------------------------------------------

TGridColumnItem* TExColumnGrid::definition(int ACol) const
{
    // Expects a real index, so callers holding a displayed column convert it with DisplayToRealCol
    // first. The result is null once the destructor has dropped the collection, and callers test
    // for null.
    return d && d->columns ? d->columns->Items(ACol) : nullptr;
}

// A data cell of a defined column: not in the fixed columns or rows and,
// when asked, not in the right fixed columns or the footer rows either.
bool TExColumnGrid::isDataCell(int ACol, int ARow, bool excludeRightFixedAndFooter)
{
    if (!definition(ACol) || ACol < FixedCols() || ARow < titleRows())
        return false;
    if (!excludeRightFixedAndFooter)
        return true;
    // ACol is a real index, so hidden columns are added to the limit: 6 shown, 1 hidden and 1
    // right fixed make columns below 6 data. With 10 rows and 1 footer, rows below 9 are.
    return ACol < ColCount() + NumHiddenColumns() - FixedRightCols() && ARow < RowCount() - FixedFooters();
}

void TExColumnGrid::QueryDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                               TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA,
                                               TVAlignment& VA, bool& WW, TCellGradientDirection& GD)
{
    const TGridColumnItem* item = definition(ACol);
    if (!item) {
        TExStringGrid::QueryDefaultCellProperties(ACol, ARow, AFont, ABrush, AColorTo, AMirrorColor, AMirrorColorTo,
                                                  HA, VA, WW, GD);
        return;
    }
    AFont->Assign(*item->Font());
    ABrush->SetColor(item->Color());
    AColorTo = clNone;
    HA = ARow < titleRows() ? item->HeaderAlignment() : item->Alignment();
    VA = VAlignment();
    WW = WordWrap();
    GD = GradientVertical;
    // Fixed and banded cells report clNone, so that the column's own colour does not stand in for
    // the fixed or band colour.
    const bool fixedCell = ACol < FixedCols() || ARow < titleRows() || item->Fixed();
    if (fixedCell || (Bands()->Active() && item->ShowBands())) {
        ABrush->SetColor(clNone);
        AColorTo = clNone;
    }
}

QString TExColumnGrid::GetFormattedCell(int ACol, int ARow)
{
    const TGridColumnItem* item = definition(ACol);
    if (!item)
        return TExStringGrid::GetFormattedCell(ACol, ARow);
    const QString text = Cells(ACol, ARow);
    QString format = item->FloatFormat();
    // Whole numbers count as floats here, so "12" takes the column's format as well. The event is
    // raised for any text, and its answers for isFloat and format decide whether the text is
    // returned unchanged.
    bool isFloat = DetectNumberKind(text) == nkInteger || DetectNumberKind(text) == nkFloat;
    if (OnGetFloatFormat)
        OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    if (format.isEmpty() || !isFloat)
        return text;
    return FormatCellNumber(text, format);
}

void TExColumnGrid::QueryFloatFormat(int ACol, int ARow, QString& AFormat)
{
    // The base call comes first here, so a column's own format, when it has one, replaces the
    // grid's answer.
    TExStringGrid::QueryFloatFormat(ACol, ARow, AFormat);
    if (const TGridColumnItem* item = definition(ACol); item && !item->FloatFormat().isEmpty())
        AFormat = item->FloatFormat();
}

TCellType TExColumnGrid::GetCellType(int ACol, int ARow)
{
    const TCellType kind = TExStringGrid::GetCellType(ACol, ARow);
    // A type the cell already has wins; only an empty data cell of a check-box column turns into a
    // check box.
    if (kind != ctEmpty || IsDestroying() || !isDataCell(ACol, ARow, true))
        return kind;
    return definition(ACol)->Editor() == edDataCheckBox ? ctDataCheckBox : kind;
}

TCellGraphic* TExColumnGrid::GetCellGraphic(int ACol, int ARow)
{
    TCellGraphic* graphic = TExStringGrid::GetCellGraphic(ACol, ARow);
    if (graphic || !isDataCell(ACol, ARow, true) || definition(ACol)->Editor() != edDataCheckBox)
        return graphic;
    // The shared object is set again on each call so that it follows the current control style.
    // Callers must neither delete it nor take it as belonging to one cell.
    d->sharedCheckBox.CellType = ctVirtCheckBox;
    d->sharedCheckBox.CellTransparent = ControlLook()->ControlStyle() == csFlat;
    return &d->sharedCheckBox;
}

namespace {

void clampToBounds(int& width, int low, int high)
{
    // A bound of 0 means none: with low 20 and high 0, 15 becomes 20 and 500 stays. The upper
    // bound is applied last, so it wins if the two cross.
    if (low > 0 && width < low)
        width = low;
    if (high > 0 && width > high)
        width = high;
}

}  // namespace

void TExColumnGrid::AdjustColumnSize(int ACol, int& AWidth)
{
    if (const TGridColumnItem* item = definition(ACol))
        clampToBounds(AWidth, item->MinSize(), item->MaxSize());
    TExStringGrid::AdjustColumnSize(ACol, AWidth);
}

void TExColumnGrid::AdjustAutoColumnSize(int ACol, int& AWidth)
{
    if (const TGridColumnItem* item = definition(ACol))
        clampToBounds(AWidth, item->AutoMinSize(), item->AutoMaxSize());
    TExStringGrid::AdjustAutoColumnSize(ACol, AWidth);
}

void TExColumnGrid::QueryCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    // Fixed rows count here as well; footers and right fixed columns do not.
    if (isDataCell(ACol, std::max(ARow, titleRows()), true) && ARow < RowCount() - FixedFooters()) {
        const TGridColumnItem* item = definition(ACol);
        // The test above lifts a title row to the first data row, so row 0 under one title row
        // passes and gets the header font here.
        const bool fixedRow = ARow < titleRows();
        if (item->Fixed())
            ABrush->SetColor(FixedColor());
        else if (!fixedRow && !(item->ShowBands() && Bands()->Active()))
            ABrush->SetColor(item->Color());
        AFont->Assign(fixedRow ? *item->HeaderFont() : *item->Font());
        // Cell properties come after the column's values, so a colour set on the cell wins; clNone
        // keeps the column's.
        if (HasCellProperties(ACol, ARow)) {
            const TCellProperties* props = CellProperties(ACol, ARow);
            if (props->BrushColor() != clNone)
                ABrush->SetColor(props->BrushColor());
            if (props->FontColor() != clNone)
                AFont->SetColor(props->FontColor());
        }
    }
    TExStringGrid::QueryCellColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::QueryCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (const TGridColumnItem* item = definition(ACol)) {
        const bool edge = ACol < FixedCols() || ARow < titleRows() ||
                          ACol >= ColCount() + NumHiddenColumns() - FixedRightCols() ||
                          ARow >= RowCount() - FixedFooters();
        if (edge) {
            // Edge cells take the fixed print font and leave the brush as it was passed in.
            AFont->Assign(*PrintSettings()->FixedFont());
        } else {
            if (item->Fixed())
                ABrush->SetColor(FixedColor());
            else if (!(item->ShowBands() && Bands()->Active() && Bands()->Print()))
                ABrush->SetColor(item->PrintColor());
            const TCellProperties* props = HasCellProperties(ACol, ARow) ? CellProperties(ACol, ARow) : nullptr;
            if (props && props->BrushColor() != clNone)
                ABrush->SetColor(props->BrushColor());
            if (item->PrintFontCustom()) {
                AFont->Assign(*item->PrintFont());
                // Unset properties (clNone, no styles, size 0, empty name) are skipped, so an
                // empty style set does not turn off the column's bold.
                if (props) {
                    if (props->FontColor() != clNone)
                        AFont->SetColor(props->FontColor());
                    if (props->FontStyle() != TFontStyles())
                        AFont->SetStyle(props->FontStyle());
                    if (props->FontSize() != 0)
                        AFont->SetSize(props->FontSize());
                    if (!props->FontName().isEmpty())
                        AFont->SetName(props->FontName());
                }
            } else {
                AFont->Assign(*PrintSettings()->Font());
            }
        }
    }
    TExStringGrid::QueryCellPrintColor(ACol, ARow, AState, ABrush, AFont);
}

void TExColumnGrid::QueryCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Passing false lets right fixed columns and footer rows take the column's borders too.
    if (isDataCell(ACol, ARow, false)) {
        Borders = definition(ACol)->Borders();
        APen->Assign(*definition(ACol)->BorderPen());
    }
    TExStringGrid::QueryCellBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::QueryCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (isDataCell(ACol, ARow, false) && definition(ACol)->PrintBorderCustom()) {
        Borders = definition(ACol)->PrintBorders();
        APen->Assign(*definition(ACol)->PrintBorderPen());
    }
    TExStringGrid::QueryCellPrintBorder(ACol, ARow, APen, Borders);
}

void TExColumnGrid::QueryCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (const TGridColumnItem* item = definition(ACol)) {
        HAlign = ARow < titleRows() ? item->HeaderAlignment() : item->Alignment();
        // The cell's own properties replace the column's alignment, in title rows as well.
        if (HasCellProperties(ACol, ARow))
            HAlign = CellProperties(ACol, ARow)->Alignment();
    }
    TExStringGrid::QueryCellAlignment(ACol, ARow, HAlign, VAlign);
}

void TExColumnGrid::QuerySortFormat(int ACol, TSortStyle& AStyle, QString& APrefix, QString& ASuffix)
{
    if (const TGridColumnItem* item = definition(ACol)) {
        AStyle = item->SortStyle();
        APrefix = item->SortPrefix();
        ASuffix = item->SortSuffix();
    }
    TExStringGrid::QuerySortFormat(ACol, AStyle, APrefix, ASuffix);
}

// The combo editor gets a fresh copy of the column's items every time, so a
// column never shows the items another column loaded before it.
void TExColumnGrid::ConfigureCellEditor(int ACol, int ARow, TEditorType& AEditor)
{
    if (const TGridColumnItem* item = definition(ACol)) {
        if (isDataCell(ACol, ARow, false)) {
            AEditor = item->Editor();
            // Combo, spin and edit link are set up whatever editor the column uses, so none keeps
            // the settings of the column edited before.
            TGridCombo* combo = EditCombo();
            QStringList items;
            for (int i = 0; i < item->ComboItems()->Count(); ++i)
                items << item->ComboItems()->Strings(i);
            combo->Items().Assign(items);
            combo->SetDropDownCount(item->DropDownCount());
            TGridSpin* spin = SpinEdit();
            spin->SetMinValue(item->SpinMin());
            spin->SetMaxValue(item->SpinMax());
            spin->SetIncrement(item->SpinStep());
            SetEditLink(item->EditLink());
            ControlLook()->SetDropDownCount(item->DropDownCount());
        }
        if (!item->FloatFormat().isEmpty())
            SetFloatFormat(item->FloatFormat());
    }
    TExStringGrid::ConfigureCellEditor(ACol, ARow, AEditor);
}

void TExColumnGrid::QueryFixedCell(int ACol, int ARow, bool& AIsFixed)
{
    if (isDataCell(ACol, ARow, false))
        AIsFixed = definition(ACol)->Fixed();
    TExStringGrid::QueryFixedCell(ACol, ARow, AIsFixed);
}

// Editing follows the definitions alone: goEditing plays no part, since
// selecting a cell switches it on where this answers editable.
void TExColumnGrid::QueryCellEditable(int ACol, int ARow, bool& CanEdit)
{
    // The incoming value is dropped, and the string grid's own version of this method is not
    // called.
    CanEdit = false;
    if (!IsLoading() && isDataCell(ACol, ARow, false))
        CanEdit = !definition(ACol)->ReadOnly() && !definition(ACol)->Fixed();
    // A merged cell is judged by the properties of its base cell. The call at the end passes the
    // row before the column.
    const TPoint base = BaseCell(ACol, ARow);
    if (CanEdit && HasCellProperties(base.X, base.Y))
        CanEdit = !CellProperties(base.X, base.Y)->ReadOnly();
    QueryCanEditCell(base.Y, base.X, CanEdit);
}

void TExColumnGrid::QueryPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (const TGridColumnItem* item = definition(ACol))
        IsPassword = item->Password();
    TExStringGrid::QueryPasswordCell(ACol, ARow, IsPassword);
}

bool TExColumnGrid::QueryHasComboBox(int ACol, int ARow)
{
    bool hasCombo = false;
    if (isDataCell(ACol, ARow, false)) {
        const TEditorType editor = definition(ACol)->Editor();
        hasCombo = editor == edComboEdit || editor == edComboList;
    }
    // The event is asked last and can add or remove the combo box for any cell, even one outside
    // the data.
    if (OnHasComboBox)
        OnHasComboBox(this, ACol, ARow, hasCombo);
    return hasCombo;
}

void TExColumnGrid::QueryCheckTrue(int ACol, int ARow, QString& Value)
{
    TExStringGrid::QueryCheckTrue(ACol, ARow, Value);
    // The column's value replaces the base answer in data cells; footers and right fixed columns
    // keep the base answer.
    if (isDataCell(ACol, ARow, true))
        Value = definition(ACol)->CheckTrue();
}

void TExColumnGrid::QueryCheckFalse(int ACol, int ARow, QString& Value)
{
    TExStringGrid::QueryCheckFalse(ACol, ARow, Value);
    if (isDataCell(ACol, ARow, true))
        Value = definition(ACol)->CheckFalse();
}

bool TExColumnGrid::BuildColumnFilterList(int ACol)
{
    FilterList()->SetSorted(false);
    TExStringGrid::BuildColumnFilterList(ACol);
    const TGridColumnItem* item = definition(ACol);
    if (!item || item->Filter()->Count() == 0)
        return false;
    TStringList* list = FilterList();
    // Sorting must be off: ApplyFilterDropDownSelection uses the picked position as an index into
    // the column's own entries, so the order has to match. An entry "Large=>100" is listed as
    // "Large".
    list->SetSorted(false);
    list->Clear();
    for (int i = 0; i < item->Filter()->Count(); ++i) {
        const QString entry = item->Filter()->Strings(i);
        const int eq = entry.indexOf(u'=');
        list->Add(eq >= 0 ? entry.left(eq) : entry);
    }
    return true;
}

// A pick in a column's own list: the entry's condition, with the column's
// case rule, becomes the column's condition; AutoFilterDisplay shows the
// picked name as the header.
void TExColumnGrid::ApplyFilterDropDownSelection(TObject*, int ItemIndex)
{
    const int column = FilterCol();
    TGridColumnItem* item = definition(column);
    if (item && ItemIndex >= 0 && ItemIndex < item->Filter()->Count()) {
        const QString entry = item->Filter()->Strings(ItemIndex);
        // Only the first equals sign splits: "Large=>=100" gives the name "Large" and the
        // condition ">=100". An entry without one serves as both, and "All=" gives an empty
        // condition, which removes the column's filter below.
        const int eq = entry.indexOf(u'=');
        const QString shown = eq >= 0 ? entry.left(eq) : entry;
        QString condition = eq >= 0 ? entry.mid(eq + 1) : entry;
        if (d->autoFilterDisplay)
            item->SetHeader(shown);
        // The filter is switched off while the condition changes and applied again afterwards.
        // Without AutoFilterUpdate the condition is stored but not applied here.
        if (AutoFilterUpdate())
            SetFilterActive(false);
        if (OnFilterSelect)
            OnFilterSelect(this, column, ItemIndex, shown, condition);
        if (condition.isEmpty()) {
            Filter()->RemoveColumnFilter(column);
        } else {
            TFilterData* data = Filter()->ColumnFilter(column);
            data->SetCondition(condition);
            data->SetCaseSensitive(item->FilterCaseSensitive());
            data->SetMethod(fmExpression);
        }
        if (AutoFilterUpdate())
            ApplyPickedFilter();
    }
    SetFilterCol(-1);
}

// ---- the in-place editor --------------------------------------------------------------------

int TExColumnGrid::GetEditLimit()
{
    const int realCol = DisplayToRealCol(Col());
    const TGridColumnItem* item = definition(realCol);
    if (item && realCol >= FixedCols())
        return item->EditLength();
    return TExStringGrid::GetEditLimit();
}

QString TExColumnGrid::GetEditMask(int ACol, int ARow)
{
    const QString own = TExStringGrid::GetEditMask(ACol, ARow);
    const int realCol = DisplayToRealCol(ACol);
    const TGridColumnItem* item = definition(realCol);
    // The grid's own mask comes first and the column's only fills an empty one, while GetEditLimit
    // puts the column's length first.
    if (own.isEmpty() && item && realCol >= FixedCols())
        return item->EditMask();
    return own;
}

// ---- column pop-up menus -----------------------------------------------------------------------

void TExColumnGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TExStringGrid::MouseDown(Button, Shift, X, Y);
    showColumnPopup(Button, X, Y);
}

void TExColumnGrid::showColumnPopup(TMouseButton Button, int X, int Y)
{
    const TGridCoord hit = MouseCoord(X, Y);
    if (hit.X < 0 || hit.Y < 0)
        return;
    const TGridColumnItem* item = definition(DisplayToRealCol(hit.X));
    if (!item || !item->ColumnPopup())
        return;
    const TColumnPopupType type = item->ColumnPopupType();
    const bool left = type == cpFixedCellsLClick || type == cpNormalCellsLClick || type == cpAllCellsLClick;
    // The first test pairs left clicks with the left-click types. A middle click would pass it for
    // a right-click type, so the second test turns it away.
    if ((Button == mbLeft) != left || (Button != mbLeft && Button != mbRight))
        return;
    // The event announces a menu that shows, so a click in rows the type
    // leaves out raises nothing.
    const bool fixedRow = hit.Y < titleRows();
    const bool allCells = type == cpAllCellsLClick || type == cpAllCellsRClick;
    const bool fixedType = type == cpFixedCellsLClick || type == cpFixedCellsRClick;
    // Fixed means the title rows here, not the fixed columns: with one title row, a fixed type
    // answers in row 0 and a normal type from row 1 down.
    if (!allCells && fixedRow != fixedType)
        return;
    QMenu* menu = item->ColumnPopup();
    // The handler gets the displayed column, not the real one, and runs before the menu opens, so
    // it can still adjust the items.
    if (OnColumnPopup)
        OnColumnPopup(this, hit.X, hit.Y, menu);
    const TRect r = CellRect(hit.X, hit.Y);
    menu->popup(viewport()->mapToGlobal(QPoint(r.Left, r.Bottom)));
}
