// Column definitions and their collection.

#include "grid/cells/columns/ExGridColumns.h"

#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/editors/GridEditors.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

#include <algorithm>

// Holds the settings of the grid's columns and passes changes on to the grid. A setter either just
// stores, stores and repaints, or stores and reports through the collection to OnUpdate, which is
// held back while an update is open. Definitions reach a grid through their collection's owner;
// without one they merely carry values. Cells and widths are looked up by the definition's index
// in the collection, so definitions and grid columns must stay in the same order. SetOrganization
// records that order in DefIdx, and ResetOrganization moves the columns back to it.
struct TGridColumnItem::Data {
    // Not owned. May be null, in which case Index() gives -1 and nothing is reported.
    TGridColumnCollection* collection = nullptr;
    int autoMinSize = 0;
    int autoMaxSize = 0;
    TAlignment alignment = taLeftJustify;
    TCellBorders borders;
    TPen borderPen;
    QString checkFalse = QStringLiteral("N");
    QString checkTrue = QStringLiteral("Y");
    TColor color = clWindow;
    // Becomes null by itself when the menu is destroyed elsewhere; the definition does not own it.
    // The edit link is held the same way.
    QPointer<QMenu> columnPopup;
    TColumnPopupType columnPopupType = cpFixedCellsRClick;
    TStringList comboItems;
    int dropDownCount = 8;
    int editLength = 0;
    QPointer<TEditLink> editLink;
    QString editMask;
    TEditorType editor = edNormal;
    TStringList filter;
    bool filterCaseSensitive = false;
    bool fixed = false;
    QString floatFormat;
    TFont font;
    QString header;
    TAlignment headerAlignment = taLeftJustify;
    TFont headerFont;
    int minSize = 0;
    int maxSize = 0;
    QString name;
    bool password = false;
    bool printBorderCustom = true;
    TCellBorders printBorders{cbTop, cbLeft, cbRight, cbBottom};
    TPen printBorderPen;
    TColor printColor = clWhite;
    bool printFontCustom = true;
    TFont printFont;
    bool readOnly = false;
    bool showBands = false;
    TSortStyle sortStyle = TSortStyle::ssAutomatic;
    QString sortPrefix;
    QString sortSuffix;
    int spinMax = 0;
    int spinMin = 0;
    int spinStep = 1;
    int tag = 0;
    // Answers for the width only while there is no grid; with one, Width() asks the grid and this
    // may lag behind.
    int width = 50;
    // Home position of the column, used by ResetOrganization as the sort key. Duplicates can
    // occur, since copying a definition copies it too.
    int defIdx = 0;
};

TGridColumnItem::TGridColumnItem(TGridColumnCollection* Collection) : d(std::make_unique<Data>())
{
    d->collection = Collection;
    d->borderPen.SetColor(clSilver);
    // The fonts and colour are taken over before the handlers are linked, so building a definition
    // does not report changes while it is not yet in the collection. Without a grid the handlers
    // are never linked.
    if (TExColumnGrid* g = grid()) {
        d->font.Assign(g->Font());
        d->headerFont.Assign(g->Font());
        d->printFont.Assign(g->Font());
        d->color = g->Color();
        linkOwnedObjects();
    }
}

TGridColumnItem::~TGridColumnItem() = default;

void TGridColumnItem::linkOwnedObjects()
{
    // The handlers capture this, which stays valid because the collection holds definitions by
    // pointer and its vector may grow without moving them. The print font, print pen and combo
    // items get no handler, so edits to those go unreported.
    d->font.OnChange = [this](TFont*) { changed(); };
    d->headerFont.OnChange = [this](TFont*) { changed(); };
    d->borderPen.OnChange = [this](TPen*) { changed(); };
    d->filter.OnChange = [this](TObject*) { repaint(); };
}

TGridColumnCollection* TGridColumnItem::Collection() const { return d->collection; }
// Searched for on each call, so it follows the definition when it moves. It is -1 until the
// collection has taken the definition in.
int TGridColumnItem::Index() const { return d->collection ? d->collection->IndexOf(this) : -1; }
TExColumnGrid* TGridColumnItem::grid() const { return d->collection ? d->collection->GetOwner() : nullptr; }

void TGridColumnItem::changed()
{
    if (d->collection)
        d->collection->Changed();
}

void TGridColumnItem::repaint()
{
    if (TExColumnGrid* g = grid())
        g->Invalidate();
}

QString TGridColumnItem::DisplayName() const
{
    // With index 2 the result is "Col 2: Price" for the name Price and "Column 2" for an empty
    // name.
    if (!d->name.isEmpty())
        return QStringLiteral("Col %1: %2").arg(Index()).arg(d->name);
    return QStringLiteral("Column %1").arg(Index());
}

namespace {

// The settings both copies take.
void copyVisuals(TGridColumnItem& to, const TGridColumnItem& from)
{
    // Several of these setters repaint or report on their own. The collection wraps its copies in
    // BeginUpdate and EndUpdate to merge the reports; a copy made directly on a definition sends
    // them one by one.
    to.SetAlignment(from.Alignment());
    to.SetHeaderAlignment(from.HeaderAlignment());
    to.SetBorderPen(*from.BorderPen());
    to.SetBorders(from.Borders());
    to.SetCheckFalse(from.CheckFalse());
    to.SetCheckTrue(from.CheckTrue());
    to.SetEditLength(from.EditLength());
    // Copies the pointer, so both definitions share one link; the pop-up menu below is shared
    // likewise.
    to.SetEditLink(from.EditLink());
    to.SetEditMask(from.EditMask());
    to.SetEditor(from.Editor());
    to.SetFixed(from.Fixed());
    to.SetPassword(from.Password());
    to.SetPrintBorderPen(*from.PrintBorderPen());
    to.SetPrintBorders(from.PrintBorders());
    to.SetPrintColor(from.PrintColor());
    to.SetPrintFont(*from.PrintFont());
    to.SetReadOnly(from.ReadOnly());
    to.SetSortPrefix(from.SortPrefix());
    to.SetSortStyle(from.SortStyle());
    to.SetSortSuffix(from.SortSuffix());
    to.SetSpinMax(from.SpinMax());
    to.SetSpinMin(from.SpinMin());
    to.SetSpinStep(from.SpinStep());
    to.SetColumnPopup(from.ColumnPopup());
    // Reads the source's actual width, from its grid if it has one, but sets just the field here.
    // The target's grid column is not resized by this.
    to.SetStoredWidth(from.Width());
    to.SetShowBands(from.ShowBands());
    to.SetMinSize(from.MinSize());
    to.SetMaxSize(from.MaxSize());
    to.SetAutoMinSize(from.AutoMinSize());
    to.SetAutoMaxSize(from.AutoMaxSize());
    to.SetFilter(*from.Filter());
    to.SetFilterCaseSensitive(from.FilterCaseSensitive());
    // A definition made by Add() thus begins with its predecessor's home index and keeps it until
    // it is assigned or SetOrganization numbers the columns anew.
    to.SetDefIdx(from.DefIdx());
    to.SetFloatFormat(from.FloatFormat());
}

}  // namespace

void TGridColumnItem::Assign(const TGridColumnItem& Source)
{
    if (&Source == this)
        return;
    copyVisuals(*this, Source);
    SetColor(Source.Color());
    SetComboItems(*Source.ComboItems());
    SetDropDownCount(Source.DropDownCount());
    SetFont(*Source.Font());
    SetHeaderFont(*Source.HeaderFont());
    // Goes through the full setter, so with a grid it can also write the title cell and refills
    // the column headers. The definition must already be in its collection for Index() to name the
    // right column.
    SetHeader(Source.Header());
    SetName(Source.Name());
    SetTag(Source.Tag());
    SetColumnPopupType(Source.ColumnPopupType());
    SetPrintBorderCustom(Source.PrintBorderCustom());
    SetPrintFontCustom(Source.PrintFontCustom());
}

// Used for a new definition beside an existing one. Header, name, tag, combo items, drop-down
// count and header font are left as they are, since they belong to the one column.
void TGridColumnItem::AssignVisuals(const TGridColumnItem& Source)
{
    if (&Source == this)
        return;
    copyVisuals(*this, Source);
    SetColumnPopupType(Source.ColumnPopupType());
    SetPrintBorderCustom(Source.PrintBorderCustom());
    SetPrintFontCustom(Source.PrintFontCustom());
    // Colour and font come from the grid, not from the source, so a specially coloured neighbour
    // does not pass its colour on. Without a grid the definition keeps its own.
    if (TExColumnGrid* g = grid()) {
        SetColor(g->Color());
        SetFont(g->Font());
    }
}

// ---- plain settings ------------------------------------------------------------------

#define COLUMN_STORED(Type, Arg, Name, field)                                                                  \
    Type TGridColumnItem::Name() const { return d->field; }                                                    \
    void TGridColumnItem::Set##Name(Arg Value) { d->field = Value; }
// The value is not compared with the old one, so setting the same value again still reports a
// change.
#define COLUMN_CHANGING(Type, Arg, Name, field)                                                                \
    Type TGridColumnItem::Name() const { return d->field; }                                                    \
    void TGridColumnItem::Set##Name(Arg Value)                                                                 \
    {                                                                                                          \
        d->field = Value;                                                                                      \
        changed();                                                                                             \
    }
// Repaints the grid without going through the collection, so an open update does not hold it back
// and OnUpdate is not called.
#define COLUMN_REPAINTING(Type, Arg, Name, field)                                                              \
    Type TGridColumnItem::Name() const { return d->field; }                                                    \
    void TGridColumnItem::Set##Name(Arg Value)                                                                 \
    {                                                                                                          \
        d->field = Value;                                                                                      \
        repaint();                                                                                             \
    }

// The stored settings take effect when they are next asked for. StoredWidth shares its field with
// Width() but neither asks nor resizes the grid.
COLUMN_STORED(int, int, AutoMinSize, autoMinSize)
COLUMN_STORED(int, int, AutoMaxSize, autoMaxSize)
COLUMN_REPAINTING(TAlignment, TAlignment, Alignment, alignment)
COLUMN_CHANGING(TCellBorders, TCellBorders, Borders, borders)
COLUMN_STORED(QString, const QString&, CheckFalse, checkFalse)
COLUMN_STORED(QString, const QString&, CheckTrue, checkTrue)
COLUMN_CHANGING(TColor, TColor, Color, color)
COLUMN_STORED(TColumnPopupType, TColumnPopupType, ColumnPopupType, columnPopupType)
COLUMN_STORED(int, int, DropDownCount, dropDownCount)
COLUMN_STORED(int, int, EditLength, editLength)
COLUMN_STORED(QString, const QString&, EditMask, editMask)
COLUMN_STORED(bool, bool, FilterCaseSensitive, filterCaseSensitive)
COLUMN_CHANGING(bool, bool, Fixed, fixed)
COLUMN_REPAINTING(QString, const QString&, FloatFormat, floatFormat)
COLUMN_REPAINTING(TAlignment, TAlignment, HeaderAlignment, headerAlignment)
COLUMN_STORED(int, int, MinSize, minSize)
COLUMN_STORED(int, int, MaxSize, maxSize)
COLUMN_STORED(QString, const QString&, Name, name)
COLUMN_CHANGING(bool, bool, Password, password)
COLUMN_STORED(bool, bool, PrintBorderCustom, printBorderCustom)
COLUMN_STORED(TCellBorders, TCellBorders, PrintBorders, printBorders)
COLUMN_STORED(TColor, TColor, PrintColor, printColor)
COLUMN_STORED(bool, bool, PrintFontCustom, printFontCustom)
COLUMN_STORED(bool, bool, ReadOnly, readOnly)
COLUMN_CHANGING(bool, bool, ShowBands, showBands)
COLUMN_STORED(TSortStyle, TSortStyle, SortStyle, sortStyle)
COLUMN_STORED(QString, const QString&, SortPrefix, sortPrefix)
COLUMN_STORED(QString, const QString&, SortSuffix, sortSuffix)
COLUMN_STORED(int, int, SpinMax, spinMax)
COLUMN_STORED(int, int, SpinMin, spinMin)
COLUMN_STORED(int, int, SpinStep, spinStep)
COLUMN_STORED(int, int, Tag, tag)
COLUMN_STORED(int, int, StoredWidth, width)
COLUMN_STORED(int, int, DefIdx, defIdx)

// ---- settings held in objects ------------------------------------------------------------

TPen* TGridColumnItem::BorderPen() const { return &d->borderPen; }
// Makes no report itself; that is left to the pen's OnChange handler, which is linked only when
// there is a grid.
void TGridColumnItem::SetBorderPen(const TPen& Value) { d->borderPen.Assign(Value); }
TPen* TGridColumnItem::PrintBorderPen() const { return &d->printBorderPen; }
// No handler is linked to this pen, so the change waits for the next printing.
void TGridColumnItem::SetPrintBorderPen(const TPen& Value) { d->printBorderPen.Assign(Value); }
TFont* TGridColumnItem::Font() const { return &d->font; }
void TGridColumnItem::SetFont(const TFont& Value) { d->font.Assign(Value); }
TFont* TGridColumnItem::PrintFont() const { return &d->printFont; }
void TGridColumnItem::SetPrintFont(const TFont& Value) { d->printFont.Assign(Value); }
TStringList* TGridColumnItem::ComboItems() const { return &d->comboItems; }
void TGridColumnItem::SetComboItems(const TStringList& Value) { d->comboItems.Assign(Value); }
TStringList* TGridColumnItem::Filter() const { return &d->filter; }
void TGridColumnItem::SetFilter(const TStringList& Value) { d->filter.Assign(Value); }
TFont* TGridColumnItem::HeaderFont() const { return &d->headerFont; }

void TGridColumnItem::SetHeaderFont(const TFont& Value)
{
    d->headerFont.Assign(Value);
    repaint();
}

QMenu* TGridColumnItem::ColumnPopup() const { return d->columnPopup; }
void TGridColumnItem::SetColumnPopup(QMenu* Value) { d->columnPopup = Value; }
TEditLink* TGridColumnItem::EditLink() const { return d->editLink; }
void TGridColumnItem::SetEditLink(TEditLink* Value) { d->editLink = Value; }

// ---- settings with effects on the grid ------------------------------------------------------

TEditorType TGridColumnItem::Editor() const { return d->editor; }

void TGridColumnItem::SetEditor(TEditorType Value)
{
    // Setting the same editor again ends here and costs no repaint.
    if (d->editor == Value)
        return;
    // Must be worked out before the field is overwritten, since leaving edDataCheckBox changes the
    // cells' look as much as entering it. A change between two other editors needs no repaint.
    const bool checkBoxChange = d->editor == edDataCheckBox || Value == edDataCheckBox;
    d->editor = Value;
    if (checkBoxChange)
        repaint();
}

QString TGridColumnItem::Header() const { return d->header; }
// Stores the text without touching the title cell or the column headers, unlike SetHeader.
void TGridColumnItem::SetHeaderField(const QString& Value) { d->header = Value; }

void TGridColumnItem::SetHeader(const QString& Value)
{
    d->header = Value;
    TExColumnGrid* g = grid();
    if (!g)
        return;
    // The title cell is written only if there is a title row and no column move is under way.
    // During a move the text still goes into the field and the header list is refilled.
    if (g->titleRows() > 0 && !g->ColumnMoving()) {
        g->SetCells(Index(), 0, Value);
        changed();
    }
    g->RefillColumnHeaders();
}

int TGridColumnItem::Width() const
{
    if (!d->collection)
        return 0;
    const TExColumnGrid* g = grid();
    // The grid's width wins: with 50 stored and the column now 80 wide, this returns 80.
    return g ? g->AllColWidths(Index()) : d->width;
}

void TGridColumnItem::SetWidth(int Value)
{
    // Field and grid column are set together, so the value also survives where no grid is there to
    // ask.
    d->width = Value;
    if (TExColumnGrid* g = grid())
        g->SetAllColWidths(Index(), Value);
}

// The cell accessors from here on use the definition's present index as the column and pass the
// row through unchecked. Without a grid, reads give an empty string or zero.
QString TGridColumnItem::Rows(int ARow) const { return grid() ? grid()->Cells(Index(), ARow) : QString(); }

void TGridColumnItem::SetRows(int ARow, const QString& Value)
{
    // Without a grid the value is dropped, as the definition has no cells of its own.
    if (TExColumnGrid* g = grid())
        g->SetCells(Index(), ARow, Value);
}

int TGridColumnItem::Ints(int ARow) const { return grid() ? grid()->Ints(Index(), ARow) : 0; }

void TGridColumnItem::SetInts(int ARow, int Value)
{
    if (TExColumnGrid* g = grid())
        g->SetInts(Index(), ARow, Value);
}

double TGridColumnItem::Floats(int ARow) const { return grid() ? grid()->Floats(Index(), ARow) : 0.0; }

void TGridColumnItem::SetFloats(int ARow, double Value)
{
    if (TExColumnGrid* g = grid())
        g->SetFloats(Index(), ARow, Value);
}

double TGridColumnItem::Dates(int ARow) const { return grid() ? grid()->Dates(Index(), ARow) : 0.0; }

void TGridColumnItem::SetDates(int ARow, double Value)
{
    if (TExColumnGrid* g = grid())
        g->SetDates(Index(), ARow, Value);
}

double TGridColumnItem::Times(int ARow) const { return grid() ? grid()->Times(Index(), ARow) : 0.0; }

void TGridColumnItem::SetTimes(int ARow, double Value)
{
    if (TExColumnGrid* g = grid())
        g->SetTimes(Index(), ARow, Value);
}

// ---- the collection ------------------------------------------------------------------------

TGridColumnCollection::TGridColumnCollection(TExColumnGrid* AOwner) : owner_(AOwner) {}
TGridColumnCollection::~TGridColumnCollection()
{
    // Definitions leaving with their collection report nothing.
    ++updateCount_;
    items_.clear();
}

TExColumnGrid* TGridColumnCollection::GetOwner() const { return owner_; }
int TGridColumnCollection::Count() const { return static_cast<int>(items_.size()); }

TGridColumnItem* TGridColumnCollection::Items(int Index) const
{
    // An index out of range gives nullptr, not an error, so callers that cannot vouch for the
    // index must test the result.
    if (Index < 0 || Index >= Count())
        return nullptr;
    return items_[static_cast<size_t>(Index)].get();
}

void TGridColumnCollection::SetItems(int Index, const TGridColumnItem& Value)
{
    if (TGridColumnItem* item = Items(Index))
        item->Assign(Value);
}

int TGridColumnCollection::IndexOf(const TGridColumnItem* Item) const
{
    // Compares addresses, not contents, so equal definitions are still told apart.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].get() == Item)
            return i;
    return -1;
}

TGridColumnItem* TGridColumnCollection::Add()
{
    // Holds back the reports of the setters that run while the new definition copies its
    // predecessor.
    BeginUpdate();
    items_.push_back(std::make_unique<TGridColumnItem>(this));
    TGridColumnItem* item = items_.back().get();
    // The new definition is already at Count() - 1, so its predecessor is at Count() - 2: with
    // three definitions after the push, Items(1) is copied. The first one has nothing to copy.
    if (Count() > 1)
        item->AssignVisuals(*Items(Count() - 2));
    // Set by hand because a first definition runs no setters that would mark a change, yet the
    // count has grown.
    pendingChange_ = true;
    EndUpdate();
    return item;
}

TGridColumnItem* TGridColumnCollection::Insert(int Index)
{
    // With four definitions, -1 becomes 0 and 9 becomes 4, which appends. Unlike Add(), nothing is
    // copied from a neighbour.
    Index = std::clamp(Index, 0, Count());
    items_.insert(items_.begin() + Index, std::make_unique<TGridColumnItem>(this));
    Changed();
    return Items(Index);
}

void TGridColumnCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Destroys the definition, so pointers to it are dead from here on. The report follows, and
    // its handler finds the shorter list.
    items_.erase(items_.begin() + Index);
    Changed();
}

void TGridColumnCollection::Clear()
{
    // Clearing an empty collection reports nothing.
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

void TGridColumnCollection::Assign(const TGridColumnCollection& Source)
{
    // Without this test, clearing the list would destroy the source before it is copied.
    if (&Source == this)
        return;
    BeginUpdate();
    // The old definitions are destroyed, not reused, so pointers obtained from Items() earlier no
    // longer hold.
    items_.clear();
    // Add() first gives the new definition its predecessor's looks; Assign then replaces them with
    // the source's values.
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(*Source.Items(i));
    // Makes sure that copying an empty source, which adds nothing, still reports the emptied list.
    pendingChange_ = true;
    EndUpdate();
}

void TGridColumnCollection::BeginUpdate() { ++updateCount_; }

void TGridColumnCollection::EndUpdate()
{
    // Calls may nest: after two BeginUpdate calls and three changes, the second EndUpdate sends
    // one report. A surplus EndUpdate does nothing, as the count never falls below zero.
    if (updateCount_ > 0 && --updateCount_ == 0 && pendingChange_)
        Changed();
}

int TGridColumnCollection::UpdateCount() const { return updateCount_; }
bool TGridColumnCollection::NoRecursiveUpdate() const { return noRecursiveUpdate_; }
// The collection merely keeps this flag; Changed() calls OnUpdate whatever it holds, so heeding it
// is up to those who read it.
void TGridColumnCollection::SetNoRecursiveUpdate(bool Value) { noRecursiveUpdate_ = Value; }

void TGridColumnCollection::Changed()
{
    if (updateCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    // Cleared before the call, so a change that the handler makes under its own update is marked
    // afresh and not wiped out afterwards.
    pendingChange_ = false;
    if (OnUpdate)
        OnUpdate(this);
}

void TGridColumnCollection::SetOrganization()
{
    if (owner_) {
        // The count is brought in line with the grid first, so that the numbering below covers its
        // columns. The flag is set for that step and then returned to its former value.
        const bool old = noRecursiveUpdate_;
        noRecursiveUpdate_ = true;
        owner_->SynchColumns();
        noRecursiveUpdate_ = old;
    }
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetDefIdx(i);
}

// The definitions are brought into the order of their first positions, one
// move per place from the left. Definitions sharing a first position keep
// their present order, so the moves end whatever the positions hold.
void TGridColumnCollection::ResetOrganization()
{
    if (!owner_)
        return;
    // The pointers are collected before moving, since the moves reorder items_ itself. IndexOf
    // then finds where a definition stands at that moment.
    std::vector<TGridColumnItem*> order;
    for (const auto& item : items_)
        order.push_back(item.get());
    // Definitions A, B, C with DefIdx 2, 0, 1 sort to B, C, A. Place 0 moves B from 1 to 0, giving
    // B, A, C; place 1 moves C from 2 to 1, giving B, C, A; A is then in place.
    std::stable_sort(order.begin(), order.end(),
                     [](const TGridColumnItem* a, const TGridColumnItem* b) { return a->DefIdx() < b->DefIdx(); });
    for (int place = 0; place < static_cast<int>(order.size()); ++place) {
        const int current = IndexOf(order[static_cast<size_t>(place)]);
        // Places to the left are already settled, so a definition is either here or further right.
        // MoveColumn is given display columns, and both are converted anew for each move because
        // earlier moves may have shifted them.
        if (current > place)
            owner_->MoveColumn(owner_->RealToDisplayCol(current), owner_->RealToDisplayCol(place));
    }
}
