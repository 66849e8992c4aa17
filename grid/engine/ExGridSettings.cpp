// The grid's settings: the plain properties, the owned settings objects and
// the sizes of fixed rows and columns; and the column-size settings object.
// Each settings object belongs to the grid, tells it of its changes through the
// callback set at creation and is copied with Assign.

#include "grid/engine/ExGridPrivate.h"
#include "platform/core/files/IniFile.h"

#include <QtCore/QFileInfo>

#include <algorithm>

// Connects the grid's public properties to the private state behind p. The macros produce the
// plain properties from a value type, a writer parameter type, a property name and a field; the
// properties written out below need more, such as a clamp, a resize or a rebuild of the headers.
// Settings objects live in owning pointers in p: readers lend out the raw pointer and writers copy
// into the object already there. SizeChanged brings back cut title rows before it passes a new
// size on. The column-size part at the end keeps where widths are stored and opens that store on
// request.
GRID_STORED_PROPERTY(int, int, MinRowHeight, minRowHeight)
GRID_STORED_PROPERTY(int, int, MaxRowHeight, maxRowHeight)
GRID_STORED_PROPERTY(int, int, MinColWidth, minColWidth)
GRID_STORED_PROPERTY(int, int, MaxColWidth, maxColWidth)
GRID_STORED_PROPERTY(bool, bool, SizeGrowOnly, sizeGrowOnly)
GRID_STORED_PROPERTY(bool, bool, AutoSize, autoSize)
GRID_STORED_PROPERTY(bool, bool, SizeWithForm, sizeWithForm)
GRID_REPAINTING_PROPERTY(int, int, FixedFooters, fixedFooters)
GRID_REPAINTING_PROPERTY(int, int, FixedRightCols, fixedRightCols)
GRID_REPAINTING_PROPERTY(bool, bool, FixedRowAlways, fixedRowAlways)
GRID_REPAINTING_PROPERTY(bool, bool, FixedColAlways, fixedColAlways)
GRID_REPAINTING_PROPERTY(int, int, ZoomFactor, zoomFactor)
GRID_REPAINTING_PROPERTY(TPoint, const TPoint&, XYOffset, xyOffset)
GRID_STORED_PROPERTY(TColor, TColor, ScrollColor, scrollColor)
GRID_STORED_PROPERTY(int, int, ScrollWidth, scrollWidth)
GRID_STORED_PROPERTY(bool, bool, ScrollSynch, scrollSynch)
GRID_REPAINTING_PROPERTY(bool, bool, Flat, flat)
GRID_REPAINTING_PROPERTY(TColor, TColor, BorderColor, borderColor)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionColor, selectionColor)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionColorTo, selectionColorTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionMirrorColor, selectionMirrorColor)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionMirrorColorTo, selectionMirrorColorTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionTextColor, selectionTextColor)
GRID_REPAINTING_PROPERTY(bool, bool, SelectionColorMixer, selectionColorMixer)
GRID_STORED_PROPERTY(TColor, TColor, HintColor, hintColor)
GRID_REPAINTING_PROPERTY(bool, bool, ActiveCellShow, activeCellShow)
GRID_REPAINTING_PROPERTY(TColor, TColor, ActiveCellColor, activeCellColor)
GRID_REPAINTING_PROPERTY(TColor, TColor, ActiveCellColorTo, activeCellColorTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, DisabledFontColor, disabledFontColor)
GRID_REPAINTING_PROPERTY(bool, bool, UseDisabledFont, useDisabledFont)
GRID_REPAINTING_PROPERTY(TColor, TColor, URLColor, urlColor)
GRID_REPAINTING_PROPERTY(THoverFixedCells, THoverFixedCells, HoverFixedCells, hoverFixedCells)
GRID_REPAINTING_PROPERTY(bool, bool, ShowDesignHelper, showDesignHelper)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientHoverFrom, exGradientHoverFrom)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientHoverTo, exGradientHoverTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientHoverMirrorFrom, exGradientHoverMirrorFrom)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientHoverMirrorTo, exGradientHoverMirrorTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientHoverBorder, exGradientHoverBorder)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientDownFrom, exGradientDownFrom)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientDownTo, exGradientDownTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientDownMirrorFrom, exGradientDownMirrorFrom)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientDownMirrorTo, exGradientDownMirrorTo)
GRID_REPAINTING_PROPERTY(TColor, TColor, ExGradientDownBorder, exGradientDownBorder)
GRID_STORED_PROPERTY(TEditorType, TEditorType, DefaultEditor, defaultEditor)
GRID_REPAINTING_PROPERTY(TAlignment, TAlignment, DefaultAlignment, defaultAlignment)
GRID_REPAINTING_PROPERTY(TVAlignment, TVAlignment, VAlignment, vAlignment)
GRID_REPAINTING_PROPERTY(bool, bool, EnableHTML, enableHTML)
GRID_STORED_PROPERTY(bool, bool, EnableWheel, enableWheel)
GRID_STORED_PROPERTY(bool, bool, IntelliZoom, intelliZoom)
GRID_REPAINTING_PROPERTY(QString, const QString&, FloatFormat, floatFormat)
GRID_REPAINTING_PROPERTY(QString, const QString&, CheckTrue, checkTrue)
GRID_REPAINTING_PROPERTY(QString, const QString&, CheckFalse, checkFalse)
GRID_REPAINTING_PROPERTY(QChar, QChar, PasswordChar, passwordChar)
GRID_STORED_PROPERTY(QString, const QString&, XMLEncoding, xmlEncoding)
GRID_STORED_PROPERTY(bool, bool, AnchorHint, anchorHint)
GRID_REPAINTING_PROPERTY(bool, bool, AutoNumAlign, autoNumAlign)
GRID_STORED_PROPERTY(TInvalidEntryIcon, TInvalidEntryIcon, InvalidEntryIcon, invalidEntryIcon)
GRID_STORED_PROPERTY(QString, const QString&, InvalidEntryTitle, invalidEntryTitle)
GRID_STORED_PROPERTY(QString, const QString&, InvalidEntryText, invalidEntryText)
GRID_STORED_PROPERTY(THintShowLargeTextPos, THintShowLargeTextPos, HintShowLargeTextPos, hintShowLargeTextPos)
GRID_STORED_PROPERTY(bool, bool, EnhRowColMove, enhRowColMove)
GRID_STORED_PROPERTY(bool, bool, UseInternalHintClass, useInternalHintClass)
GRID_STORED_PROPERTY(bool, bool, FilterDropDownAuto, filterDropDownAuto)
GRID_STORED_PROPERTY(QString, const QString&, FilterDropDownClear, filterDropDownClear)
GRID_STORED_PROPERTY(TFilterDropDownColumns, TFilterDropDownColumns, FilterDropDownColumns, filterDropDownColumns)
GRID_STORED_PROPERTY(bool, bool, FilterNormalCellsOnly, filterNormalCellsOnly)
GRID_STORED_PROPERTY(bool, bool, FilterIncremental, filterIncremental)
GRID_STORED_PROPERTY(bool, bool, AutoFilterUpdate, autoFilterUpdate)
GRID_STORED_PROPERTY(bool, bool, SaveFixedCells, saveFixedCells)
GRID_STORED_PROPERTY(bool, bool, SaveFixedRows, saveFixedRows)
GRID_STORED_PROPERTY(bool, bool, SaveFixedCols, saveFixedCols)
GRID_STORED_PROPERTY(bool, bool, SaveHiddenCells, saveHiddenCells)
GRID_STORED_PROPERTY(bool, bool, SaveVirtCells, saveVirtCells)
GRID_STORED_PROPERTY(bool, bool, SaveWithHTML, saveWithHTML)
GRID_STORED_PROPERTY(bool, bool, SaveWithRTF, saveWithRTF)
GRID_STORED_PROPERTY(bool, bool, QuoteEmptyCells, quoteEmptyCells)
GRID_STORED_PROPERTY(bool, bool, AlwaysQuotes, alwaysQuotes)
GRID_STORED_PROPERTY(bool, bool, JavaCSV, javaCSV)
GRID_STORED_PROPERTY(QChar, QChar, Delimiter, delimiter)
GRID_REPAINTING_PROPERTY(bool, bool, ShowNullDates, showNullDates)
GRID_STORED_PROPERTY(bool, bool, LoadFirstRow, loadFirstRow)
GRID_STORED_PROPERTY(bool, bool, FitCellsInGrid, fitCellsInGrid)


int TExStringGrid::SelectionColorMixerFactor() const { return p->selectionColorMixerFactor; }

void TExStringGrid::SetSelectionColorMixerFactor(int Value)
{
    // Clamping comes before the comparison, so an out-of-range value that ends up at the stored
    // one repaints nothing: with 100 stored, a call with 150 becomes 100 and returns. A call with
    // -5 stores 0.
    Value = std::clamp(Value, 0, 100);
    if (p->selectionColorMixerFactor == Value)
        return;
    p->selectionColorMixerFactor = Value;
    Invalidate();
}

// Has no field of its own in this pair of methods: both reader and writer go through ShowSel and
// SetShowSel, so the property cannot drift from the state these keep.
bool TExStringGrid::ShowSelection() const { return ShowSel(); }

void TExStringGrid::SetShowSelection(bool Value)
{
    // An unchanged value returns before SetShowSel, which saves the repaint.
    if (ShowSel() == Value)
        return;
    SetShowSel(Value);
    Invalidate();
}

TScrollBarAlways TExStringGrid::ScrollBarAlways() const { return p->scrollBarAlways; }

// The mode is not compared with the old one, so setting the same value again applies the scroll
// bars once more. SizeChanged calls the same method, with false, after each change of the row or
// column count.
void TExStringGrid::SetScrollBarAlways(TScrollBarAlways Value)
{
    p->scrollBarAlways = Value;
    ApplyScrollBarAlways(true);
}

bool TExStringGrid::IntegralHeight() const { return p->integralHeight; }

void TExStringGrid::SetIntegralHeight(bool Value)
{
    // Stored before SetHeight runs, so that code reached from there already reads the new value.
    p->integralHeight = Value;
    // Turning the property on sends the present height through SetHeight again; turning it off
    // leaves the height as it is.
    if (Value)
        SetHeight(Height());
}

int TExStringGrid::PrintPageFrom() const { return p->printPageFrom; }
int TExStringGrid::PrintPageTo() const { return p->printPageTo; }

// ---- fixed rows and columns ------------------------------------------------------------

int TExStringGrid::FixedRowHeight() const { return p->fixedRowHeight; }

// Stores the height first and then hands it to the rows. With two fixed rows, a default height of
// 22 and a value of 30, rows 0 and 1 are set to 30 and the rows below are not touched. The reader
// returns the stored field, not the height of a row.
void TExStringGrid::SetFixedRowHeight(int Value)
{
    p->fixedRowHeight = Value;
    // While the grid is loading only the field is kept; no row height is written.
    if (p->loading)
        return;
    if (Value == DefaultRowHeight()) {
        SetDefaultRowHeight(Value);
        return;
    }
    for (int r = 0; r < FixedRows(); ++r)
        SetRowHeights(r, Value);
}

// Reads the width of column 0 and has no stored value of its own. Without fixed columns there is
// no such column to speak for the group, so the default width is returned.
int TExStringGrid::FixedColWidth() const { return FixedCols() > 0 ? ColWidths(0) : DefaultColWidth(); }

void TExStringGrid::SetFixedColWidth(int Value)
{
    if (p->loading || Value == DefaultColWidth())
        return;
    // The reader looks at column 0 alone, so every fixed column is given the same width; otherwise
    // the value read back would not hold for the others.
    for (int c = 0; c < FixedCols(); ++c)
        SetColWidths(c, Value);
}

// Keeps the largest number reported, so a later, smaller cut does not lose title rows: reports of
// 3 and then 1 leave 3 to bring back. SizeChanged reads the number when the row count changes.
void TExStringGrid::FixedRowsCut(int Fixed) { p->cutFixedRows = std::max(p->cutFixedRows, Fixed); }

void TExStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    // the title rows cut by too few rows are fixed again once rows enough
    // stand below them
    const int cut = p->cutFixedRows;
    // The base class's count is asked for by name, past any FixedRows of this class. The second
    // test is strict so that at least one row stays below the title rows: with a cut of 2 and one
    // fixed row now, 3 rows bring back the second title row, while 2 rows change nothing.
    if (cut > TBaseGrid::FixedRows() && cut < RowCount())
        SetFixedRows(cut);
    // Comes after the title rows are brought back, so that whatever it reaches works with the
    // final number of fixed rows.
    HandleSizeChanged(OldColCount, OldRowCount);
    SetNormalRowCount(RowCount());
    // These two are high-water marks that only grow here: a grid cut from 100 rows to 10 keeps a
    // maxRowCount of 100.
    p->maxRowCount = std::max(p->maxRowCount, RowCount());
    p->maxColCount = std::max(p->maxColCount, ColCount());
    ApplyScrollBarAlways(false);
}

// ---- platform facts and state ----------------------------------------------------------

bool TExStringGrid::IsXP() const { return p->isXP; }
bool TExStringGrid::IsWin7() const { return p->isWin7; }
bool TExStringGrid::IsVista() const { return p->isVista; }
bool TExStringGrid::IsComCtl6() const { return p->isComCtl6; }
TMouseSelectMode TExStringGrid::MouseSelectMode() const { return p->mouseSelectMode; }

int TExStringGrid::GetVersionNr() const { return 0x06020103; }

QString TExStringGrid::GetVersionString() const { return Version() + QStringLiteral(" Sep, 2012"); }

// ---- owned settings objects ---------------------------------------------------------------
// A writer copies the given settings; the grid keeps its own object.

TColumnSize* TExStringGrid::ColumnSize() const { return p->columnSize.get(); }
// The writers of this group copy into the existing object and do not replace it, so a pointer got
// earlier from the reader stays valid and the caller keeps its own object. They do not test the
// pointer in p, so the owned object must exist before a writer is called.
void TExStringGrid::SetColumnSize(const TColumnSize* Value) { p->columnSize->Assign(Value); }
TNavigation* TExStringGrid::Navigation() const { return p->navigation.get(); }
void TExStringGrid::SetNavigation(const TNavigation* Value) { p->navigation->Assign(Value); }
TMouseActions* TExStringGrid::MouseActions() const { return p->mouseActions.get(); }
void TExStringGrid::SetMouseActions(const TMouseActions* Value) { p->mouseActions->Assign(Value); }
TSearchFooter* TExStringGrid::SearchFooter() const { return p->searchFooter.get(); }
void TExStringGrid::SetSearchFooter(const TSearchFooter* Value) { p->searchFooter->Assign(Value); }
TControlLook* TExStringGrid::ControlLook() const { return p->controlLook.get(); }
void TExStringGrid::SetControlLook(const TControlLook* Value) { p->controlLook->Assign(Value); }
TBands* TExStringGrid::Bands() const { return p->bands.get(); }

void TExStringGrid::SetBands(const TBands* Value)
{
    p->bands->Assign(Value);
    // The repaint is asked for here and does not depend on the bands reporting the copy;
    // SetCellNode does the same.
    Invalidate();
}

TSyncGrid* TExStringGrid::SyncGrid() const { return p->syncGrid.get(); }
void TExStringGrid::SetSyncGrid(const TSyncGrid* Value) { p->syncGrid->Assign(Value); }
TFocusHelper* TExStringGrid::FocusHelper() const { return p->focusHelper.get(); }
void TExStringGrid::SetFocusHelper(const TFocusHelper* Value) { p->focusHelper->Assign(Value); }
TPrintSettings* TExStringGrid::PrintSettings() const { return p->printSettings.get(); }
void TExStringGrid::SetPrintSettings(const TPrintSettings* Value) { p->printSettings->Assign(Value); }
THTMLSettings* TExStringGrid::HTMLSettings() const { return p->htmlSettings.get(); }
void TExStringGrid::SetHTMLSettings(const THTMLSettings* Value) { p->htmlSettings->Assign(Value); }
TFilter* TExStringGrid::Filter() const { return p->filter.get(); }
void TExStringGrid::SetFilter(const TFilter* Value) { p->filter->Assign(Value); }
TSortSettings* TExStringGrid::SortSettings() const { return p->sortSettings.get(); }
// Needs no Invalidate of its own, because TSortSettings::Assign ends by reporting the change
// through OnChange.
void TExStringGrid::SetSortSettings(const TSortSettings* Value) { p->sortSettings->Assign(Value); }
TDragDropSettings* TExStringGrid::DragDropSettings() const { return p->dragDropSettings.get(); }
void TExStringGrid::SetDragDropSettings(const TDragDropSettings* Value) { p->dragDropSettings->Assign(Value); }
TGrouping* TExStringGrid::Grouping() const { return p->grouping.get(); }
void TExStringGrid::SetGrouping(const TGrouping* Value) { p->grouping->Assign(Value); }
TFilterDropDown* TExStringGrid::FilterDropDown() const { return p->filterDropDown.get(); }
void TExStringGrid::SetFilterDropDown(const TFilterDropDown* Value) { p->filterDropDown->Assign(Value); }
TFloatingFooter* TExStringGrid::FloatingFooter() const { return p->floatingFooter.get(); }
void TExStringGrid::SetFloatingFooter(const TFloatingFooter* Value) { p->floatingFooter->Assign(Value); }
TDragScrollOptions* TExStringGrid::DragScrollOptions() const { return p->dragScrollOptions.get(); }
void TExStringGrid::SetDragScrollOptions(const TDragScrollOptions* Value) { p->dragScrollOptions->Assign(Value); }
TCellNode* TExStringGrid::CellNode() const { return p->cellNode.get(); }

void TExStringGrid::SetCellNode(const TCellNode* Value)
{
    p->cellNode->Assign(Value);
    Invalidate();
}

TSizeWhileTyping* TExStringGrid::SizeWhileTyping() const { return p->sizeWhileTyping.get(); }
TBackGround* TExStringGrid::BackGround() const { return p->backGround.get(); }
void TExStringGrid::SetBackGround(const TBackGround* Value) { p->backGround->Assign(Value); }
TGridProgressAppearance* TExStringGrid::ProgressAppearance() const { return p->progressAppearance.get(); }

void TExStringGrid::SetProgressAppearance(const TGridProgressAppearance* Value)
{
    p->progressAppearance->Assign(Value);
}

TBalloonSettings* TExStringGrid::Balloon() const { return p->balloon.get(); }
void TExStringGrid::SetBalloon(const TBalloonSettings* Value) { p->balloon->Assign(Value); }
TShowModified* TExStringGrid::ShowModified() const { return p->showModified.get(); }
void TExStringGrid::SetShowModified(const TShowModified* Value) { p->showModified->Assign(Value); }
TFont* TExStringGrid::FixedFont() const { return p->fixedFont.get(); }
// The font and header writers take a reference, so they have no null case, unlike the writers that
// take a pointer.
void TExStringGrid::SetFixedFont(const TFont& Value) { p->fixedFont->Assign(Value); }
TFont* TExStringGrid::ActiveCellFont() const { return p->activeCellFont.get(); }
void TExStringGrid::SetActiveCellFont(const TFont& Value) { p->activeCellFont->Assign(Value); }
TStringList* TExStringGrid::ColumnHeaders() const { return p->columnHeaders.get(); }
// Replaces the stored titles and then shows them again. The list is copied first because the
// methods called after it take no argument and so have to work from the grid's own state.
void TExStringGrid::SetColumnHeaders(const TStringList& Value)
{
    p->columnHeaders->Assign(Value);
    BeforeShowColumnHeaders();
    // Has to come before ShowColumnHeaders, since clearing afterwards would take away the titles
    // just shown. Without a fixed row there is no title row to clear.
    if (FixedRows() > 0)
        ClearColumnHeaders();
    ShowColumnHeaders();
}
TStringList* TExStringGrid::RowHeaders() const { return p->rowHeaders.get(); }
void TExStringGrid::SetRowHeaders(const TStringList& Value)
{
    // Copied before ShowRowHeaders, which is given no list and so relies on the stored one.
    p->rowHeaders->Assign(Value);
    ShowRowHeaders();
}
TBitmap* TExStringGrid::RowIndicator() const { return p->rowIndicator.get(); }

void TExStringGrid::SetRowIndicator(const TBitmap* Value)
{
    p->rowIndicator->Assign(Value);
    Invalidate();
}

TStringList* TExStringGrid::LookupItems() const { return p->lookupItems.get(); }
TSortIndexList* TExStringGrid::SortIndexes() const { return p->sortIndexes.get(); }
TIntList* TExStringGrid::MergedColumns() const { return p->mergedColumns.get(); }
TIntList* TExStringGrid::IgnoreColumns() const { return p->ignoreColumns.get(); }
TControlList* TExStringGrid::ControlList() const { return p->controlList.get(); }
THTMLPictureCache* TExStringGrid::ImageCache() const { return p->imageCache.get(); }
TStringList* TExStringGrid::FilterList() const { return p->filterList.get(); }

// Takes over the notifier and returns the handle that UnRegisterNotifier needs; a caller that
// drops the handle cannot remove its entry.
int TExStringGrid::RegisterChangeNotifier(TGridChangeNotifier Notifier)
{
    // The counter is raised before use and is not lowered on removal, so a handle is not given out
    // twice: after handles 1 and 2, removing 1 and registering again gives 3. A stale handle
    // therefore cannot remove someone else's notifier.
    p->notifiers.emplace_back(++p->lastNotifierHandle, std::move(Notifier));
    return p->lastNotifierHandle;
}

void TExStringGrid::UnRegisterNotifier(int Handle)
{
    // An unknown handle matches no entry and changes nothing. Code that walks p->notifiers must
    // not hold an iterator to the entry erased here, as it would be left dangling.
    std::erase_if(p->notifiers, [Handle](const auto& entry) { return entry.first == Handle; });
}

// ---- TColumnSize -----------------------------------------------------------------------

TColumnSize::TColumnSize(TExStringGrid* AOwner) : m_owner(AOwner) {}

// The value is stored in every case, and before the callback, so the handler reads the new one.
// The callback needs a handler, an owner and a parent widget of that owner; a grid not yet placed
// in a parent only has the flag changed. Setting the same value again calls the handler again.
void TColumnSize::SetStretch(bool Value)
{
    m_stretch = Value;
    if (OnStretchChange && m_owner && m_owner->parentWidget())
        OnStretchChange(this);
}

// Opens the store chosen by m_location and hands its ownership to the caller. m_key has two
// meanings: a file name for clIniFile, a registry key otherwise. m_section plays no part here, so
// the caller has to name the section.
std::unique_ptr<TMemIniFile> TColumnSize::OpenIniFile() const
{
    if (m_location == clIniFile) {
        QString file = m_key;
        // A relative name is placed under the user's configuration folder, so that it does not
        // depend on the working directory: "grid.ini" becomes that folder, a slash and "grid.ini".
        // An absolute path is used unchanged.
        if (QFileInfo(file).isRelative())
            file = platform::UserConfigFolder() + u'/' + file;
        return std::make_unique<TMemIniFile>(file);
    }
    return std::make_unique<TRegistryIniFile>(m_key);
}

// Copies the settings but neither m_owner nor OnStretchChange, so the target stays tied to its own
// grid. m_stretch is written directly, past SetStretch, and the stretch callback does not run.
void TColumnSize::Assign(const TObject* Source)
{
    // The cast gives null both for a null source and for an object of another type, so one test
    // covers both and leaves the settings as they were.
    const auto* source = dynamic_cast<const TColumnSize*>(Source);
    if (!source)
        return;
    m_rows = source->m_rows;
    m_save = source->m_save;
    // Belongs with m_location, copied below: OpenIniFile reads the key as a file name or a
    // registry key by that value, so one must not be copied without the other.
    m_key = source->m_key;
    m_section = source->m_section;
    m_stretch = source->m_stretch;
    m_stretchColumn = source->m_stretchColumn;
    m_synchWithGrid = source->m_synchWithGrid;
    m_synchNormalCellsOnly = source->m_synchNormalCellsOnly;
    m_location = source->m_location;
}
