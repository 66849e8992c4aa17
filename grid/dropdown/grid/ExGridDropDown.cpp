// The grid drop-down: its value (ItemIndex, the row-item link, the selection
// steps), opening the pop-up grid, choosing and closing, and its looks.

#include "grid/dropdown/grid/ExGridDropDownPrivate.h"

#include "grid/dropdown/base/ColumnListLooks.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QScopedValueRollback>

#include <cstdint>

TCustomExGridDropDown::TCustomExGridDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), d(std::make_unique<Data>(this))
{
    // Set before the CreatePopupForm call below, which copies this colour into the new grid.
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetSelectionColorStyle(scOffice2007);
    // A virtual call from a constructor reaches this class's CreateItems even when a descendant
    // overrides it, so a descendant with richer items has to put its own list in place later.
    d->items.reset(CreateItems(this));
    d->searchFooter = std::make_unique<TSearchFooter>(this, false);
    d->mouseActions = std::make_unique<TMouseActions>(this);
    d->navigation.SetHomeEndKey(heFirstLastRow);
    // The base made the pop-up form before this class existed.
    CreatePopupForm();
}

TCustomExGridDropDown::~TCustomExGridDropDown()
{
    // The grid goes with the pop-up form; its events must not reach a
    // drop-down that is half gone.
    if (d->grid)
        d->grid->SetDropDown(nullptr);
}

quint32 TCustomExGridDropDown::QueryVersionNumber() const { return (6u << 24) | (0u << 16) | (1u << 8) | 1u; }

// The grid is made once, with the form as its owner. A later call keeps that grid and only repeats
// the set-up after it.
void TCustomExGridDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    TDropDownForm* form = DropDownForm();
    if (!form || !d)
        return;
    if (!d->grid)
        d->grid = new griddropdown::TExColGrid(form);
    griddropdown::TExColGrid* grid = d->grid;
    grid->SetDropDown(this);
    grid->setGeometry(0, 0, grid->width(), 180);
    grid->SetColor(DropDownColor());
    grid->Navigation()->SetHomeEndKey(heFirstLastRow);
}

griddropdown::TExColGrid* TCustomExGridDropDown::GetPopupGrid() const { return d->grid; }

// --- properties -----------------------------------------------------------------------

griddropdown::TDropDownItems* TCustomExGridDropDown::Items() const { return d->items.get(); }
// Copies into the existing list, so the object Items() returned earlier stays the same one. Null
// leaves the items as they are.
void TCustomExGridDropDown::SetItems(const griddropdown::TDropDownItems* Value)
{
    if (Value)
        d->items->Assign(*Value);
}
griddropdown::TDropDownColumns* TCustomExGridDropDown::Columns() const { return &d->columns; }
void TCustomExGridDropDown::SetColumns(const griddropdown::TDropDownColumns* Value)
{
    if (Value)
        d->columns.Assign(*Value);
}
TFont* TCustomExGridDropDown::HeaderFont() const { return d->headerFont.get(); }
void TCustomExGridDropDown::SetHeaderFont(const TFont* Value)
{
    if (Value)
        d->headerFont->Assign(*Value);
}
TSearchFooter* TCustomExGridDropDown::SearchFooter() const { return d->searchFooter.get(); }
void TCustomExGridDropDown::SetSearchFooter(const TSearchFooter* Value) { d->searchFooter->Assign(Value); }
TNavigation* TCustomExGridDropDown::Navigation() const { return &d->navigation; }
void TCustomExGridDropDown::SetNavigation(const TNavigation* Value) { d->navigation.Assign(Value); }
TMouseActions* TCustomExGridDropDown::MouseActions() const { return d->mouseActions.get(); }
void TCustomExGridDropDown::SetMouseActions(const TMouseActions* Value) { d->mouseActions->Assign(Value); }
TBands* TCustomExGridDropDown::Bands() const { return &d->bands; }
void TCustomExGridDropDown::SetBands(const TBands* Value) { d->bands.Assign(Value); }
TImageList* TCustomExGridDropDown::GridImages() const { return d->gridImages; }
// The list is kept by pointer and not owned; Notification drops it when it goes away. The grid
// gets it at once here and again at every opening in prepareGrid.
void TCustomExGridDropDown::SetGridImages(TImageList* Value)
{
    d->gridImages = Value;
    if (d->grid)
        d->grid->SetGridImages(Value);
}
TDropDownStyle TCustomExGridDropDown::Style() const { return d->style; }
void TCustomExGridDropDown::SetStyle(TDropDownStyle Value)
{
    d->style = Value;
    SetEditorEnabled(Value == dsDropDown);
}
bool TCustomExGridDropDown::UseItems() const { return d->useItems; }
void TCustomExGridDropDown::SetUseItems(bool Value) { d->useItems = Value; }
QStringList TCustomExGridDropDown::LookupItems() const { return d->completion.Items; }

void TCustomExGridDropDown::Notification(const void* Removed)
{
    TExCustomDropDown::Notification(Removed);
    // Only the address is compared, so the object may already be partly destroyed when this is
    // called.
    if (Removed && Removed == d->gridImages) {
        d->gridImages = nullptr;
        if (d->grid)
            d->grid->SetGridImages(nullptr);
    }
}

int TCustomExGridDropDown::rowHeight() const { return std::max(1, DropDownRowHeight); }
// Without a grid this is 1, the same single header row that an opening in item mode gives the
// grid.
int TCustomExGridDropDown::fixedRows() const { return d->grid ? d->grid->FixedRows() : 1; }

// Item mode counts the items and not the grid's rows, because the rows are written only at an
// opening and a filter may hide some of them. In grid mode 11 rows with 1 fixed row give 10.
int TCustomExGridDropDown::itemCount() const
{
    if (d->useItems)
        return d->items->Count();
    return d->grid ? d->grid->RowCount() - d->grid->FixedRows() : 0;
}

int TCustomExGridDropDown::RowCount() const { return itemCount(); }

// The count is taken now but each text is read only when asked for, through the captured pointers.
// Use the result at once, before items or rows change. Candidate 0 is item 0 or the first row
// below the fixed ones.
TLookupCandidates TCustomExGridDropDown::lookupCandidates() const
{
    if (d->useItems)
        return {d->items->Count(), [this](int i) { return d->items->Line(i, LookupColumn); }};
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid || LookupColumn < 0)
        return {};
    const int first = grid->FixedRows();
    return {grid->RowCount() - first, [grid, first, this](int i) { return grid->Cells(LookupColumn, first + i); }};
}

// The completion works from a list rebuilt only here, while FindLookupMatch reads the live items
// or cells. Until this runs after a change, the two can disagree.
void TCustomExGridDropDown::EndUpdate() { d->completion.Rebuild(LookupColumn, lookupCandidates()); }

// --- the value ----------------------------------------------------------------------------

int TCustomExGridDropDown::ItemIndex() const { return d->itemIndex; }

void TCustomExGridDropDown::writeText(const QString& Value)
{
    // Marks the change of text as written by code for as long as SetText runs. The former value
    // comes back at the end, so a nested write does not lower the flag for the outer one.
    QScopedValueRollback<bool> writing(d->writing, true);
    SetText(Value);
}

// Sets the index and shows the entry's text in the edit. Item mode writes the text even when the
// index stays the same; grid mode returns early then and leaves the text alone. An index past the
// last entry changes nothing in either mode.
void TCustomExGridDropDown::SetItemIndex(int Value)
{
    if (d->useItems) {
        if (Value >= d->items->Count())
            return;
        d->itemIndex = Value;
        // A negative index empties the edit, and so does a negative LookupColumn, which has no
        // text to show.
        writeText(Value >= 0 && LookupColumn >= 0 ? d->items->Line(Value, LookupColumn) : QString());
        return;
    }
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid) {
        // With no grid there are no rows to check against or read from, so the index is only
        // stored.
        d->itemIndex = Value;
        return;
    }
    // Anything below -1 counts as -1, no entry. With 6 rows of which 1 is fixed, 0 to 4 are taken
    // and 5 is ignored by the check below.
    const int value = std::max(Value, -1);
    // Only data rows count: the row past the last one is no entry.
    if (value == d->itemIndex || value >= grid->RowCount() - grid->FixedRows())
        return;
    // Stored before the text is written, so that whatever the change of text sets off already
    // reads the new index.
    d->itemIndex = value;
    writeText(value < 0 ? QString() : grid->Cells(LookupColumn, value + grid->FixedRows()));
}

void TCustomExGridDropDown::setItemIndexSilently(int Value) { d->itemIndex = Value; }

int TCustomExGridDropDown::ItemOfRow(int ARow) const
{
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid || ARow < 0 || ARow >= grid->RowCount())
        return ARow;
    // The object pointer holds a plain integer and must never be dereferenced. If a sort moved
    // item 4 to row 1, row 1 gives 4. The tags exist only in item mode, and the callers here ask
    // only then.
    return int(reinterpret_cast<std::intptr_t>(grid->Objects(0, ARow)));
}

int TCustomExGridDropDown::RowOfItem(int I) const
{
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid || I < 0)
        return d->itemIndex;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (reinterpret_cast<std::intptr_t>(grid->Objects(0, r)) == I)
            return r;
    // This is an index and not a row that was found, so callers check it against the grid's data
    // rows before moving there. With no item chosen it is -1, which that check rejects.
    return d->itemIndex;
}

bool TCustomExGridDropDown::FindLookupMatch(const QString& S, QString& FullText, int& Row) const
{
    // Both results are reset first, so a failed search leaves -1 and an empty text.
    Row = -1;
    FullText.clear();
    if (LookupColumn < 0)
        return false;
    const TLookupCandidates candidates = lookupCandidates();
    // CaseSensitive decides here; MatchCase belongs to the completion of typed text.
    const int index = FindLookupPrefix(candidates, S, CaseSensitive);
    if (index < 0)
        return false;
    FullText = candidates.Text(index);
    // With one fixed row, candidate 2 is item 2 in item mode but row 3 in grid mode.
    Row = d->useItems ? index : index + fixedRows();
    return true;
}

// The six steps start from the current index and are bounded by itemCount. In item mode both come
// from the items, so the steps know nothing of the order a sort gave the rows.
void TCustomExGridDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, d->itemIndex, itemCount()); }
void TCustomExGridDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, d->itemIndex, itemCount()); }
void TCustomExGridDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, d->itemIndex, itemCount()); }
void TCustomExGridDropDown::SelectPrevious()
{
    StepItemIndex(*this, TItemStep::Previous, d->itemIndex, itemCount());
}

void TCustomExGridDropDown::SelectNextPage() { StepItemIndex(*this, TItemStep::NextPage, d->itemIndex, itemCount()); }
void TCustomExGridDropDown::SelectPreviousPage()
{
    StepItemIndex(*this, TItemStep::PreviousPage, d->itemIndex, itemCount());
}

// --- opening ---------------------------------------------------------------------------

void TCustomExGridDropDown::prepareGrid()
{
    // The caller must have checked that the grid exists. LoadFromDropDown comes first because it
    // copies looks and options wholesale; the settings after it then have the last word.
    griddropdown::TExColGrid* grid = d->grid;
    grid->LoadFromDropDown(this);
    grid->SetColor(DropDownColor());
    TSortSettings* sort = grid->SortSettings();
    // Both gsSingleColumn and gsMultiColumn turn sorting on; only gsMultiColumn also shows the
    // index.
    sort->SetShow(Sorting != gsNone);
    sort->SetIndexShow(Sorting == gsMultiColumn);
    d->balloonInit = false;
    grid->SetGridImages(d->gridImages);
    attachGridEvents();
    grid->SearchFooter()->Assign(d->searchFooter.get());
    grid->MouseActions()->Assign(d->mouseActions.get());
    grid->Navigation()->Assign(&d->navigation);
    grid->Bands()->Assign(&d->bands);
    // Starts from the options the grid already has, so others stay untouched. Thumb tracking is
    // always added, while row selection and editing are set or cleared to follow RowSelect and
    // GridEditable.
    TGridOptions options = grid->Options() | goThumbTracking;
    options = RowSelect ? options | goRowSelect : options & ~TGridOptions(goRowSelect);
    options = GridEditable ? options | goEditing : options & ~TGridOptions(goEditing);
    grid->SetOptions(options);
    grid->SetComponentStyle(GetComponentStyle());
}

// Readies the grid before the pop-up shows. In item mode the base call comes before the rows are
// loaded, so that items it changes are still counted; in grid mode it comes last, when the grid is
// already set up and its row chosen.
void TCustomExGridDropDown::FireBeforeDropDown()
{
    if (TDropDownForm* form = DropDownForm())
        form->SetCancelOnDeActivate(false);
    QPointer<TCustomExGridDropDown> self(this);
    griddropdown::TExColGrid* grid = d->grid;
    if (grid) {
        // While this is up, handleGridSelectCell only notes the row, so the row moves below change
        // neither the index nor the text.
        QScopedValueRollback<bool> opening(d->opening, true);
        // Rows a narrowing hid would come back beside the reloaded items.
        if (d->useItems)
            grid->RemoveAllFilters();
        d->lookupEntry.clear();
        // A new opening has had no key or press in the grid yet: nothing an
        // earlier one did is confirmed by its closing.
        grid->SetConfirmSelection(false);
        prepareGrid();
        if (d->useItems) {
            TExCustomDropDown::FireBeforeDropDown();
            if (!self)
                return;
            // One row more than the items, for the header: 5 items make 6 rows.
            grid->SetRowCount(d->items->Count() + 1);
            grid->SetFixedRows(1);
            grid->LoadItems();
        }
        // The rows open in the order of the last header click.
        if (grid->SortSettings()->Column() >= 0 && grid->SortSettings()->Show())
            grid->QSort();
        if (d->useItems) {
            // After the sort, so that the item's row is current wherever it went.
            // Without an item the first row is current, not the one an
            // earlier opening left.
            const int r = RowOfItem(d->itemIndex);
            if (r >= grid->FixedRows() && r < grid->RowCount())
                grid->SetRow(r);
            else if (grid->RowCount() > grid->FixedRows())
                grid->SetRow(grid->FixedRows());
        } else {
            // Rows carry no item tags in grid mode, so the current row is found from the edit's
            // text. Without a match the first data row is used.
            QString full;
            int row = -1;
            grid->SetRow(FindLookupMatch(Text(), full, row) ? row : grid->FixedRows());
        }
    }
    // The index a cancelled close goes back to. In item mode it is read after the base call, so an
    // index set there counts as the one the list opened on.
    d->oldItemIndex = d->itemIndex;
    // Item mode with a grid has already made this call above.
    if (!d->useItems || !grid)
        TExCustomDropDown::FireBeforeDropDown();
}

void TCustomExGridDropDown::TakeItemAsOpened()
{
    d->oldItemIndex = d->itemIndex;
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid || !DroppedDown())
        return;
    // The row moves as at an opening: it is no choice of the user's.
    d->lookupEntry.clear();
    grid->SetConfirmSelection(false);
    showItemRow();
}

void TCustomExGridDropDown::SizePopupForm()
{
    TExCustomDropDown::SizePopupForm();
    if (DropDownAutoWidth && DropDownForm() && d->grid)
        FitPopupWidth(d->grid, d->grid->RequiredWidth());
}

void TCustomExGridDropDown::PlacePopupControl()
{
    // The grid has to be the form's control before the base places that control.
    if (d && d->grid)
        SetControl(d->grid);
    TExCustomDropDown::PlacePopupControl();
}

void TCustomExGridDropDown::BeforeShowPopup(int& Height)
{
    Height = WholeRowsPopupHeight(Height, VisibleStripsHeight(), HeaderHeight, DropDownRowHeight) + 4;
}

void TCustomExGridDropDown::OpenPopup()
{
    TExCustomDropDown::OpenPopup();
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid)
        return;
    // In grid mode the application may give the grid more columns than Columns describes. Default
    // columns are added until each grid column has an entry to take its weight from: 4 grid
    // columns and 1 entry add 3.
    if (!d->useItems)
        while (d->columns.Count() < grid->ColCount())
            d->columns.Add();
    // The base may have ended without an open list, and everything below needs one.
    if (!DroppedDown())
        return;
    SizeColumnsToPopup();
    const int visible = grid->VisibleRowCount();
    // Scrolls only if some rows do not fit and the current one is out of view. With 21 rows, 1
    // fixed, 8 visible and top row 1, rows 1 to 8 show; a current row 12 becomes the top row.
    if (visible + grid->FixedRows() < grid->RowCount()) {
        if (grid->Row() > grid->TopRow() + visible - 1 || grid->Row() < grid->TopRow())
            grid->SetTopRow(grid->Row());
    }
    // The row the opening made current, so that a confirmed closing without
    // a move keeps it.
    d->selRow = grid->Row();
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setFocus(Qt::PopupFocusReason);
}

void TCustomExGridDropDown::PopupFormSizing()
{
    TExCustomDropDown::PopupFormSizing();
    SizeColumnsToPopup();
}

void TCustomExGridDropDown::SizeColumnsToPopup()
{
    TDropDownForm* form = DropDownForm();
    if (!ColumnSizeWithDropDown || !d->grid || !form)
        return;
    FitColumnsToPopup(*d->grid, ColumnWeights(d->columns), form->width());
}

// --- choosing and closing ------------------------------------------------------------------

void TCustomExGridDropDown::handleGridSelectCell(int ARow)
{
    griddropdown::TExColGrid* grid = d->grid;
    // Noted even for moves that are ignored below, because ClosePopup takes its row from here.
    d->selRow = ARow;
    if (!grid || grid->MouseWheelSelection())
        return;
    // Rows the opening or a filter change moves while closed choose nothing.
    if (d->opening || !DroppedDown())
        return;
    // Only the index follows such a move. Writing the entry's text would replace what is being
    // typed.
    if (d->typedMove) {
        setItemIndexSilently(d->useItems ? ItemOfRow(ARow) : ARow - grid->FixedRows());
        return;
    }
    if (d->useItems) {
        SetItemIndex(ItemOfRow(ARow));
    } else {
        // Written directly and not through SetItemIndex, which does nothing for an index already
        // set; here the edit takes the row's text in any case. With one fixed row, row 3 becomes
        // index 2.
        writeText(grid->Cells(LookupColumn, ARow));
        d->itemIndex = ARow - grid->FixedRows();
    }
}

void TCustomExGridDropDown::handleGridSelect()
{
    griddropdown::TExColGrid* grid = d->grid;
    QPointer<TCustomExGridDropDown> self(this);
    // Only a row the user pressed or moved to is picked: Enter on the row the
    // list opened on closes it with the text as it was.
    if (grid && grid->ConfirmSelection()) {
        SetItemIndex(d->useItems ? ItemOfRow(grid->Row()) : grid->Row() - grid->FixedRows());
        ItemPicked();
    }
    // An editable grid stays open after a choice, but OnSelect below is still raised. Otherwise
    // the close comes first, so the handler finds the index settled.
    if (!GridEditable)
        ClosePopup(false);
    if (self && OnSelect)
        OnSelect(this);
}

void TCustomExGridDropDown::ClosePopup(bool CancelChanges)
{
    TDropDownForm* form = DropDownForm();
    griddropdown::TExColGrid* grid = d->grid;
    // The value is settled only while the form is visible, before the base closes it, so closing a
    // closed list changes no value. A cancel restores the index from the opening, a confirmed row
    // is taken, and without either the index and text stay as they are.
    if (form && form->isVisible()) {
        if (CancelChanges) {
            // Opened on item 2 and moved to item 5, a cancelled list goes back to item 2.
            SetItemIndex(d->oldItemIndex);
        } else if (grid && grid->ConfirmSelection()) {
            SetItemIndex(d->useItems ? ItemOfRow(d->selRow) : d->selRow - grid->FixedRows());
            // The confirmed choice becomes the new one to go back to, and the flag is lowered so
            // that a later close does not take the same row again.
            d->oldItemIndex = d->itemIndex;
            grid->SetConfirmSelection(false);
        }
    }
    TExCustomDropDown::ClosePopup(CancelChanges);
}

void TCustomExGridDropDown::WheelDownStep()
{
    TExCustomDropDown::WheelDownStep();
    // The step changes the index; the callback then brings the grid's current row in line with it.
    StepItemByWheel(*this, true, [this] { showItemRow(); });
}

void TCustomExGridDropDown::WheelUpStep()
{
    TExCustomDropDown::WheelUpStep();
    StepItemByWheel(*this, false, [this] { showItemRow(); });
}

void TCustomExGridDropDown::showItemRow()
{
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid)
        return;
    // Keeps the SetRow below from being taken as a choice, as during an opening.
    QScopedValueRollback<bool> opening(d->opening, true);
    int row = grid->FixedRows();
    if (d->useItems) {
        const int r = RowOfItem(d->itemIndex);
        if (r >= grid->FixedRows() && r < grid->RowCount())
            row = r;
    } else {
        QString full;
        int found = -1;
        if (FindLookupMatch(Text(), full, found))
            row = found;
    }
    // A grid without data rows has no row at this position, and its current row is then left
    // alone.
    if (row < grid->RowCount())
        grid->SetRow(row);
    // Set here as well, since the row may not have moved at all and a confirmed close reads this
    // value.
    d->selRow = grid->Row();
}

// Remembers the chosen item before the sort, since row moves during the sort can change ItemIndex.
// handleGridClickSort uses it to find the item again.
void TCustomExGridDropDown::handleGridCanSort() { d->tempItemIndex = d->itemIndex; }

void TCustomExGridDropDown::handleGridClickSort()
{
    griddropdown::TExColGrid* grid = d->grid;
    if (!grid || !d->useItems)
        return;
    // The tags moved with their rows, so the item is found wherever the sort put it. The opening
    // flag is not raised here, so in an open list this move counts as a choice and brings
    // ItemIndex back to that item. Grid mode has no tags and keeps the row the grid is on.
    const int r = RowOfItem(d->tempItemIndex);
    if (r >= grid->FixedRows() && r < grid->RowCount())
        grid->SetRow(r);
}

void TCustomExGridDropDown::handleBlockFocusEnd()
{
    if (TDropDownForm* form = DropDownForm())
        form->SetBlockActivate(false);
}

// --- looks ------------------------------------------------------------------------------

void TCustomExGridDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    // Fills LineColor and FixedLineColor to suit the style, replacing colours set before.
    SelectionStyleLineColors(Value, LineColor, FixedLineColor);
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

void TCustomExGridDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    // A style without an entry in the table leaves the header, line and selection colours as they
    // are.
    const TColumnListLook* s = d ? FindColumnListLook(AStyle, false) : nullptr;
    if (!s)
        return;
    HeaderColor = s->Header;
    HeaderColorTo = s->HeaderTo;
    if (s->HeaderFont != TColumnListLook::Keep)
        d->headerFont->SetColor(s->HeaderFont);
    // Must come before the colours below: it sets the line colours itself, and the look's own
    // values have to win.
    SetSelectionColorStyle(s->SelectionStyle);
    // Keep stands for a look that has no selection colour of its own; the colours from the
    // selection style then remain. Otherwise both ends get the same colour, which makes a flat
    // fill.
    if (s->Selection != TColumnListLook::Keep) {
        SetSelectionColor(s->Selection);
        SetSelectionColorTo(s->Selection);
    }
    LineColor = s->Lines;
    FixedLineColor = s->FixedLines;
    SelectionTextColor = s->SelectionText;
}
