// The grid's life: creation with its owned objects and defaults, the first
// showing, finishing a load, copying from another grid, resizing and
// destruction; and the unit's start-up with the focus-glow watch.
//
// Creation follows the system's order: the owned settings objects with their
// callbacks, the defaults, the platform facts from ExStyleIF, then the focus-glow
// and arrow windows. Loaded is called by the form, else by the first showing;
// CreateWnd runs at the first showing with a parent, and drops the XP flag while
// visual styles are inactive. Copying cells goes through the grid text stream
// (grid/services/files). The Invalidate that follows an editor's own change is
// skipped once. The host form is heard through the grid's event filter on it,
// removed when the grid goes; the unit start-up installs one application event
// filter that moves the focus glow of FocusGlowGrid (held weakly) when its window
// moves or is resized.

#include "grid/cells/editors/GridEditorProtocol.h"
#include "grid/engine/ExGridPrivate.h"
#include "platform/grid/InplaceEdit.h"
#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/paint/VisualStyles.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

const QString GridCellsClipboardFormat = QStringLiteral("TExStringGrid Cells");
// Shared by all grids in the program. Each grid's constructor sets it to crHandPoint, so a value
// assigned elsewhere is lost when the next grid is created.
TCursor LinkCursor = crDefault;

namespace {

// The platform's scroll bar width; the platform layer fixes it for every style.
constexpr int SystemScrollBarWidth = 17;
// Loaded copies this into minColWidth, while the minimum row height is taken from the default row
// height at that moment.
constexpr int MinColWidthAfterLoad = 10;

// The pointer is a local static, so it is built on first use and does not depend on the start-up
// order of other units. As a QPointer it turns null once the grid's QObject part is destroyed.
QPointer<TExStringGrid>& focusGlowGrid()
{
    static QPointer<TExStringGrid> grid;
    return grid;
}

// Moves the focus glow of the grid that shows one whenever a window moves or
// changes size, so that the glow stays on its cell.
class FocusGlowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    // An application filter sees the events of all objects in the GUI thread, so the cheap type
    // test comes first. It returns false on both paths because it only observes; returning true
    // would keep the event from its receiver.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize)
            return false;
        TExStringGrid* grid = focusGlowGrid().data();
        auto* window = qobject_cast<QWidget*>(watched);
        // The glow window itself is excluded because PositionFocusWindow moves it, and its own
        // Move event would come back here and start another round. The moved window need not be
        // the grid's own; any other top-level window triggers the repositioning.
        if (grid && window && window->isWindow() && window != grid->FocusWindow())
            grid->PositionFocusWindow();
        return false;
    }
};

}  // namespace

TExStringGrid* FocusGlowGrid() { return focusGlowGrid().data(); }

// The reference is weak and transfers no ownership. The grid's destructor clears it when it still
// names that grid.
void SetFocusGlowGrid(TExStringGrid* grid) { focusGlowGrid() = grid; }

// Each grid constructor calls this, and after the first successful call the remaining ones return
// at once. Without an application object it does nothing, so a later call can still install the
// watch.
void GridUnitInitialization()
{
    static QPointer<FocusGlowWatch> watch;
    if (watch || !qApp)
        return;
    focusGlowGrid() = nullptr;
    // The application owns the watch. When the application object is destroyed, the QPointer above
    // becomes null, and a new application would get a new watch.
    watch = new FocusGlowWatch(qApp);
    qApp->installEventFilter(watch);
}

// ---- construction ---------------------------------------------------------------

TExStringGrid::TExStringGrid(QWidget* AOwner) : TBaseGrid(AOwner), p(std::make_unique<Private>())
{
    // The order below matters: the owned objects exist before the defaults are set, and the
    // platform facts are measured before the later parts are built. Code reached from an early
    // step must not rely on a member created further down, such as filter or filterList.
    GridUnitInitialization();
    createOwnedObjects();
    setDefaults();
    SetRowCount(10);
    SetWidth(400);
    SetHeight(250);
    p->filter = std::make_unique<TFilter>(this);
    p->autoSize = false;
    // Without an owner, or with no form above it, this attaches nothing. CreateWnd then tries
    // again from the parent the grid has by that time.
    attachHostForm(FindHostForm(AOwner));
    TGridEditorProtocol::WatchLeaving(*this);
    p->floatFormat = QStringLiteral("%.2f");
    p->passwordChar = u'*';
    p->checkTrue = QStringLiteral("Y");
    p->checkFalse = QStringLiteral("N");
    SetDefaultRowHeight(22);
    // The fixed row takes its height from the default just set, so header and body rows both start
    // at 22.
    SetFixedRowHeight(DefaultRowHeight());
    measurePlatform();
    p->ignoreColumns = std::make_unique<TIntList>(-1, -1);
    p->filterDropDown = std::make_unique<TFilterDropDown>();
    p->filterDropDown->OnChange = [this](TObject*) { Invalidate(); };
    p->filterList = std::make_unique<TStringList>();
    // Ignoring duplicates goes together with sorting: a VCL string list obeys this setting only
    // while it is sorted.
    p->filterList->SetDuplicates(dupIgnore);
    p->filterList->SetSorted(true);
    createFilterLists();
    createSearchPanel();
    p->rememberedLeftCol = LeftCol();
    p->rememberedTopRow = TopRow();
    p->focusWindow = new TGridFocusWindow(this);
    // The loop relies on arrUp to arrRight being consecutive values, which also serve as the
    // indexes into arrows.
    for (int dir = arrUp; dir <= arrRight; ++dir)
        p->arrows[dir] = new TArrowWindow(this, static_cast<TArrowDirection>(dir));
    LinkCursor = crHandPoint;
    SetColumnCalculator([this](TColumnCalcType Kind, int ACol, int FromRow, int ToRow) {
        return footerColumnCalc(Kind, ACol, FromRow, ToRow);
    });
}

// Each callback captures this grid, and the objects holding the callbacks are owned by its private
// part. Settings that affect only the picture ask for a repaint, while others call a method that
// recomputes something, such as applyAutomaticStretch.
void TExStringGrid::createOwnedObjects()
{
    p->cellFont = std::make_unique<TFont>();
    p->focusHelper = std::make_unique<TFocusHelper>(this);
    p->searchFooter = std::make_unique<TSearchFooter>(this, false);
    p->searchFooter->OnChange = [this](TObject*) { ApplySearchFooterSettings(); };
    p->floatingFooter = std::make_unique<TFloatingFooter>(this);
    p->floatingFooter->OnChange = [this](TObject*) { Invalidate(); };
    p->printSettings = std::make_unique<TPrintSettings>(this);
    p->htmlSettings = std::make_unique<THTMLSettings>();
    p->sortSettings = std::make_unique<TSortSettings>(this);
    p->dragDropSettings = std::make_unique<TDragDropSettings>(this);
    p->dragScrollOptions = std::make_unique<TDragScrollOptions>();
    p->controlLook = std::make_unique<TControlLook>(this);
    p->navigation = std::make_unique<TNavigation>();
    p->navigation->OnChange = [this](TObject*) { NavigationChanged(); };
    p->columnSize = std::make_unique<TColumnSize>(this);
    p->columnSize->OnStretchChange = [this](TObject*) { applyAutomaticStretch(); };
    p->cellNode = std::make_unique<TCellNode>();
    p->cellNode->OnChange = [this](TObject*) { Invalidate(); };
    p->bands = std::make_unique<TBands>();
    p->bands->OnChange = [this](TObject*) { Invalidate(); };
    p->sizeWhileTyping = std::make_unique<TSizeWhileTyping>();
    p->mouseActions = std::make_unique<TMouseActions>(this);
    p->mouseActions->OnChange = [this](TObject*) { MouseActionsChanged(); };
    // The answer goes back through the reference argument, so the settings object can ask about
    // design mode without keeping that state itself.
    p->mouseActions->OnIsDesigning = [this](TObject*, bool& designing) { designing = QueryDesignMode(); };
    p->mouseActions->OnInvalidate = [this](TObject*) { InvalidateGrid(); };
    p->mouseActions->OnDisableEdit = [this](TObject*) { DisableEditingOption(); };
    p->grouping = std::make_unique<TGrouping>();
    p->columnHeaders = std::make_unique<TStringList>();
    // A change to the header list runs both steps in this order, the preparation first and then
    // the transfer of the headers to the grid.
    p->columnHeaders->OnChange = [this](TObject*) {
        BeforeShowColumnHeaders();
        ShowColumnHeaders();
    };
    p->imageCache = std::make_unique<THTMLPictureCache>();
}

void TExStringGrid::setDefaults()
{
    SetColCount(5);
    SetFixedRows(1);
    SetFixedCols(1);
    SetDefaultColWidth(64);
    SetScrollBars(ssBoth);
    // The system colour is resolved to a plain RGB value here, so a later change of the system
    // colours does not alter it.
    p->exGradientTo = ColorToRGB(clBtnFace);

    p->fixedFont = std::make_unique<TFont>();
    p->fixedFont->SetName(QStringLiteral("Tahoma"));
    p->fixedFont->SetStyle(TFontStyles(fsBold));
    // The callback is attached after the name and style are set, so this preparation does not ask
    // for a repaint. The active cell font below follows the same order.
    p->fixedFont->OnChange = [this](TFont*) { Invalidate(); };
    p->activeCellFont = std::make_unique<TFont>();
    p->activeCellFont->SetStyle(TFontStyles(fsBold));
    p->activeCellFont->OnChange = [this](TFont*) { Invalidate(); };
    p->rowHeaders = std::make_unique<TStringList>();
    p->rowHeaders->OnChange = [this](TObject*) { ShowRowHeaders(); };
    p->lookupItems = std::make_unique<TStringList>();
    p->rowSelect = std::make_unique<TIntList>(-1, -1);
    p->colSelect = std::make_unique<TIntList>(-1, -1);
    p->sortIndexes = std::make_unique<TSortIndexList>();
    p->columnOrder = std::make_unique<TIntList>(-1, -1);
    p->originalColWidths = std::make_unique<TIntList>(-1, -1);
    p->modifiedRows = std::make_unique<TIntList>(-1, -1);
    p->disabledRows = std::make_unique<TIntList>(-1, -1);
    p->mergedColumns = std::make_unique<TIntList>(-1, -1);
    p->mergedColumns->OnChange = [this](TObject*, int, int) { HandleMergedColumnsChange(); };
    p->rowIndicator = std::make_unique<TBitmap>();
    p->backGround = std::make_unique<TBackGround>();
    p->backGround->OnChange = [this](TObject*) { Invalidate(); };
    p->controlList = std::make_unique<TControlList>();
    p->progressAppearance = std::make_unique<TGridProgressAppearance>();
    p->progressAppearance->OnChange = [this](TObject*) { Invalidate(); };
    p->syncGrid = std::make_unique<TSyncGrid>(this);
    p->balloon = std::make_unique<TBalloonSettings>();
    p->balloon->OnEnableChange = [this](TObject*) { BalloonEnableChanged(); };
    p->showModified = std::make_unique<TShowModified>();
    // Only column 0 is repainted when this setting changes, unlike the whole-grid repaint of its
    // neighbours.
    p->showModified->OnChange = [this](TObject*) { InvalidateCol(0); };
}

void TExStringGrid::measurePlatform()
{
    p->isXP = RunningOnXPOrNewer();
    p->isWin7 = RunningOnWin7OrNewer();
    p->isComCtl6 = IsComCtl6OrNewer();
    p->isVista = RunningOnVistaOrNewer();
    // The frame colour is chosen from the system version alone. CreateWnd may clear isXP later but
    // leaves this colour as it is.
    p->borderColor = p->isXP ? TColor(0xB99D7F) : clGray;
    p->scrollWidth = SystemScrollBarWidth;
}

// ---- destruction -----------------------------------------------------------------

TExStringGrid::~TExStringGrid()
{
    // Set before anything is torn down, so that IsDestroying already answers true to code called
    // from the steps below and CreateWnd refuses to run.
    p->destroying = true;
    // an open edit is dropped while the grid is whole: the editor would
    // otherwise be destroyed with the viewport, after the grid's own parts
    p->editing = false;
    if (InplaceEditor())
        InplaceEditor()->GridClosing();
    // An editor control holding its window's focus loses it now, while the
    // grid it reports to is whole: a grid without a window of its own would
    // otherwise take the focus from it in the toolkit's teardown, after the
    // grid's parts are gone.
    if (QWidget* focus = window()->focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    DropEditor();
    // The weak pointer would reset itself only in the base class destructors. Until then a moving
    // window could make the watch call into a grid whose own parts are already gone.
    if (FocusGlowGrid() == this)
        SetFocusGlowGrid(nullptr);
    BalloonDone();
    detachHostForm();
    unregisterThemeWindow();
    p->saveHiddenCells = false;
    // A destructor must not throw: a layout that cannot be written is lost.
    if (p->columnSize->Save())
        try {
            SaveColSizes();
        } catch (const Exception&) {
        }
}

bool TExStringGrid::IsDestroying() const { return p->destroying; }

// ---- the host form -----------------------------------------------------------------

QWidget* TExStringGrid::FindHostForm(QWidget* AControl)
{
    // The search starts with the control itself, so an owner that is a form is its own answer.
    // Otherwise the nearest form up the parent chain is returned, or null when there is none.
    for (QWidget* w = AControl; w; w = w->parentWidget())
        if (dynamic_cast<TForm*>(w))
            return w;
    return nullptr;
}

// The first form found stays attached: the constructor and CreateWnd both call this, and the
// second call returns early if the first succeeded. The form's size is recorded before the filter
// is installed, so the stored size is in place when the first resize arrives.
void TExStringGrid::attachHostForm(QWidget* form)
{
    if (!form || p->hostForm)
        return;
    p->hostForm = form;
    p->prevSizeX = form->width();
    p->prevSizeY = form->height();
    form->installEventFilter(this);
}

void TExStringGrid::detachHostForm()
{
    if (p->hostForm)
        p->hostForm->removeEventFilter(this);
    // Clearing the pointer also allows a later attachHostForm to attach again.
    p->hostForm = nullptr;
}

bool TExStringGrid::eventFilter(QObject* watched, QEvent* e)
{
    // The resize is handled in addition to the base class's own filtering, whose result decides
    // whether the event goes on to the form.
    if (watched == p->hostForm && e->type() == QEvent::Resize)
        HandleFormResize(p->hostForm);
    return TBaseGrid::eventFilter(watched, e);
}

// ---- window creation and loading ---------------------------------------------------

bool TExStringGrid::event(QEvent* e)
{
    if (handleOfficeThemeEvent(e))
        return true;
    // Accepting a ShortcutOverride tells Qt to deliver the key to this widget as an ordinary key
    // press instead of triggering a matching shortcut.
    if (e->type() == QEvent::ShortcutOverride && wantsShortcutKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    // This runs before the base class handles the Show event, so the set-up is complete when the
    // base acts on it. If the grid has no parent yet, windowCreated stays false and a later
    // showing tries CreateWnd again, while Loaded is not repeated because it sets its own flag.
    if (e->type() == QEvent::Show && !p->windowCreated) {
        if (!p->loaded)
            Loaded();
        if (parentWidget())
            CreateWnd();
    }
    const bool handled = TBaseGrid::event(e);
    // The frame is painted after the base class has handled the paint event, so it lies on top. It
    // is left out while an update block is open.
    if (e->type() == QEvent::Paint && p->updateCount == 0)
        paintBorderFrame();
    return handled;
}

void TExStringGrid::CreateWnd()
{
    if (p->destroying)
        return;
    // Set before the remaining steps, so a Show event arriving during them does not enter
    // CreateWnd a second time.
    p->windowCreated = true;
    attachHostForm(FindHostForm(parentWidget()));
    // The timer is created once and ticks every 500 milliseconds. A repeated call only restarts
    // it, without adding a second connection.
    if (!p->gridTimer) {
        p->gridTimer = std::make_unique<QTimer>();
        p->gridTimer->setInterval(500);
        QObject::connect(p->gridTimer.get(), &QTimer::timeout, this, [this] { GridTimerTick(); });
    }
    p->gridTimer->start();
    if (p->scrollType == ssMetro)
        CreateScrollControls();
    if (p->balloon->Enable())
        BalloonInit();
    // Without active visual styles the grid draws as on a system without them.
    p->isXP = p->isXP && platform::VisualStylesActive();
    // Loaded makes the same request, so a first showing that runs both methods reaches
    // loadColSizesOnShow twice, and BalloonInit likewise. Changes to either must allow for that.
    if (p->columnSize->Save())
        loadColSizesOnShow();
    showSearchPanelWindow();
}

void TExStringGrid::Loaded()
{
    p->rememberedCursor = Cursor();
    // The present layout becomes the reference for later limits. With the constructor's values
    // this gives one fixed row and one fixed column, a minimum row height of 22 and a maxRowCount
    // of 10.
    p->fixedRowsMin = FixedRows();
    p->fixedColsMin = FixedCols();
    p->minRowHeight = DefaultRowHeight();
    p->minColWidth = MinColWidthAfterLoad;
    p->maxRowCount = RowCount();
    p->loaded = true;
    p->loading = false;
    // The base option is turned into the grid's own AlwaysEdit setting and then removed, so that
    // one switch instead of two governs the permanently open editor.
    if (Options().testFlag(goAlwaysShowEditor)) {
        p->navigation->SetAlwaysEdit(true);
        SetOptions(Options() & ~TGridOptions(goAlwaysShowEditor));
    }
    // The themed look needs active visual styles, so without them it falls back to the classic
    // one. In design mode the chosen style is kept.
    if (!QueryDesignMode() && !platform::VisualStylesActive() && p->controlLook->ControlStyle() == csTheme)
        p->controlLook->SetControlStyle(csClassic);
    p->searchFooter->SetAutoThemeAdapt(p->autoThemeAdapt);
    if (p->autoThemeAdapt)
        FollowOfficeTheme();
    ApplyScrollBarAlways(false);
    // Clearing first keeps a repeated call from adding a second set of widths. The widths and the
    // matching grid width are recorded before stored column sizes are loaded below, so they
    // describe the layout before that load.
    p->originalColWidths->Clear();
    for (int c = 0; c < ColCount(); ++c)
        p->originalColWidths->Insert(c, ColWidths(c));
    p->scaleGridWidth = Width();
    if (p->balloon->Enable())
        BalloonInit();
    if (p->columnSize->Save())
        loadColSizesOnShow();
    applyOleAcceptSwitches();
}

bool TExStringGrid::IsLoading() const { return p->loading; }
bool TExStringGrid::IsLoaded() const { return p->loaded; }

// ---- copying ----------------------------------------------------------------------

void TExStringGrid::Assign(const TObject* Source)
{
    // A null source or an object of another type leaves the grid unchanged, without an error.
    // Cells are copied last, when the row and column counts already match the source.
    const auto* source = dynamic_cast<const TExStringGrid*>(Source);
    if (!source)
        return;
    assignSettings(*source);
    assignLayout(*source);
    AssignCells(Source);
}

void TExStringGrid::assignSettings(const TExStringGrid& Source)
{
    // The cast is needed because Font, ActiveRowShow and Align are called on a non-const grid; the
    // source is only read through it.
    auto& source = const_cast<TExStringGrid&>(Source);
    Font().Assign(source.Font());
    p->activeCellColor = Source.p->activeCellColor;
    p->activeCellColorTo = Source.p->activeCellColorTo;
    // Owned objects are filled from the source's objects rather than replaced, so each grid keeps
    // its own instances. Plain fields are written directly and bypass any setter.
    p->activeCellFont->Assign(*Source.p->activeCellFont);
    p->activeCellShow = Source.p->activeCellShow;
    SetActiveRowShow(source.ActiveRowShow());
    SetAlign(source.Align());
    p->filterDropDown->Assign(Source.p->filterDropDown.get());
    p->anchorHint = Source.p->anchorHint;
    p->autoNumAlign = Source.p->autoNumAlign;
    p->autoSize = Source.p->autoSize;
    p->autoThemeAdapt = Source.p->autoThemeAdapt;
    p->autoFilterUpdate = Source.p->autoFilterUpdate;
    p->mouseActions->Assign(Source.p->mouseActions.get());
    p->navigation->Assign(Source.p->navigation.get());
    p->grouping->Assign(Source.p->grouping.get());
    p->searchFooter->Assign(Source.p->searchFooter.get());
    p->printSettings->Assign(Source.p->printSettings.get());
    p->filter->Assign(Source.p->filter.get());
    p->htmlSettings->Assign(Source.p->htmlSettings.get());
    p->bands->Assign(Source.p->bands.get());
    p->cellNode->Assign(Source.p->cellNode.get());
    p->sortSettings->Assign(Source.p->sortSettings.get());
    p->dragScrollOptions->Assign(Source.p->dragScrollOptions.get());
    p->dragDropSettings->Assign(Source.p->dragDropSettings.get());
    p->progressAppearance->Assign(Source.p->progressAppearance.get());
    p->columnSize->Assign(Source.p->columnSize.get());
    p->syncGrid->Assign(Source.p->syncGrid.get());
    p->focusHelper->Assign(Source.p->focusHelper.get());
    p->fixedRowAlways = Source.p->fixedRowAlways;
}

void TExStringGrid::assignLayout(const TExStringGrid& Source)
{
    // The counts come first because the loops below address columns and rows by index. Default
    // sizes precede the individual ones, so the copied widths and heights have the last word.
    SetColCount(Source.ColCount());
    SetRowCount(Source.RowCount());
    SetFixedRows(Source.FixedRows());
    SetFixedCols(Source.FixedCols());
    SetDefaultColWidth(Source.DefaultColWidth());
    SetDefaultRowHeight(Source.DefaultRowHeight());
    SetFixedRowHeight(Source.FixedRowHeight());
    SetFixedColWidth(Source.FixedColWidth());
    p->invalidEntryTitle = Source.p->invalidEntryTitle;
    p->invalidEntryIcon = Source.p->invalidEntryIcon;
    p->invalidEntryText = Source.p->invalidEntryText;
    SetOptions(Source.Options());
    for (int c = 0; c < Source.ColCount(); ++c)
        SetColWidths(c, Source.ColWidths(c));
    // This comes after the column count is set, since filling the list can run the header
    // callback, which writes into the columns.
    p->columnHeaders->Assign(*Source.p->columnHeaders);
    for (int r = 0; r < Source.RowCount(); ++r)
        SetRowHeights(r, Source.RowHeights(r));
    p->scrollProportional = Source.p->scrollProportional;
    p->scrollSynch = Source.p->scrollSynch;
    p->scrollHints = Source.p->scrollHints;
    p->scrollBarAlways = Source.p->scrollBarAlways;
    SetScrollBars(Source.ScrollBars());
    p->scrollColor = Source.p->scrollColor;
    p->scrollType = Source.p->scrollType;
    SetScrollWidth(Source.p->scrollWidth);
}

// ---- repainting and sizing ------------------------------------------------------------

void TExStringGrid::SetEditChange(bool Value) { p->editChange = Value; }

// SetEditChange(true) arms a skip for exactly one call. The next Invalidate uses it up whoever
// makes it, including a settings callback, and the one after that repaints again.
void TExStringGrid::Invalidate()
{
    if (p->editChange) {
        p->editChange = false;
        return;
    }
    TBaseGrid::Invalidate();
}

// Works on the proposed width, because ChangeBounds asks before the new size is in effect. With
// five columns of 64, a line width of 1 and a frame of 1, the total is 325: a width of 400 needs
// no bar, while 320 leaves 318 and yields 17.
int TExStringGrid::horizontalBarHeightIfNeeded(int AWidth) const
{
    if (ScrollBars() != ssHorizontal && ScrollBars() != ssBoth)
        return 0;
    int total = 0;
    for (int c = 0; c < ColCount(); ++c)
        total += ColWidths(c) + GridLineWidth();
    return total > AWidth - 2 * frameWidth() ? SystemScrollBarWidth : 0;
}

void TExStringGrid::ChangeBounds(const QRect& bounds)
{
    QRect adjusted = bounds;
    const int rowHeight = DefaultRowHeight();
    // The test for a positive row height also protects the remainder below from a division by
    // zero.
    if (p->integralHeight && rowHeight > 0) {
        const int border = frameWidth() > 0 ? 2 : 0;
        const int bar = horizontalBarHeightIfNeeded(bounds.width());
        const int height = bounds.height();
        // The leftover part of a row is cut off, leaving whole rows plus the bar and twice the
        // border. For height 250, border 2, no bar and rows of 22, 248 % 22 is 6, so the result is
        // 246, which is 11 rows and 4 pixels.
        adjusted.setHeight(height + border - (height - bar - border) % rowHeight);
    }
    TBaseGrid::ChangeBounds(adjusted);
    update();
}

// Column widths are scaled first because the visible column count, on which the scroll bar
// decision rests, depends on them. The scroll controls and the search panel are placed last, after
// the stretch has settled the widths.
void TExStringGrid::Resize()
{
    scaleColumnsWithGrid();
    TBaseGrid::Resize();
    ApplyScrollBarAlways(false);
    applyAutomaticStretch();
    placeScrollControls();
    updateProportionalBars();
    relayoutSearchPanel();
}

void TExStringGrid::ApplyScrollBarAlways(bool Flag)
{
    // Fixed rows count as visible: with 10 rows, 1 fixed and 9 visible below it, everything fits.
    // The columns are judged the same way.
    const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
    const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
    const TScrollBarAlways always = p->scrollBarAlways;
    if (always != saNone) {
        // A bar chosen to stay is shown even when everything fits, and is then disabled because
        // there is nothing to scroll.
        ShowScrollBar(SB_VERT, rowsFit && (always == saVert || always == saBoth));
        EnableScrollBar(SB_VERT, !rowsFit);
        ShowScrollBar(SB_HORZ, colsFit && (always == saHorz || always == saBoth));
        EnableScrollBar(SB_HORZ, !colsFit);
    } else if (Flag) {
        // With saNone the bars are touched only on request, and then only to hide those with
        // nothing to scroll. Loaded and Resize pass false and so leave them alone.
        if (rowsFit)
            ShowScrollBar(SB_VERT, false);
        if (colsFit)
            ShowScrollBar(SB_HORZ, false);
    }
}

// ---- focus glow --------------------------------------------------------------------

TGridFocusWindow* TExStringGrid::FocusWindow() const { return p->focusWindow.data(); }

// Moves the glow to the current cell but does not show it; without a glow window it does nothing.
void TExStringGrid::PositionFocusWindow()
{
    TGridFocusWindow* glow = p->focusWindow.data();
    if (!glow)
        return;
    const TRect cell = CellRect(Col(), Row());
    const QPoint origin = viewport()->mapToGlobal(QPoint(cell.Left, cell.Top));
    // The glow is placed in screen coordinates and extends 4 pixels beyond the cell at the left
    // and top, 5 at the right and bottom. A cell of 64 by 22 at screen position 100, 200 gives a
    // window at 96, 196 of 73 by 31.
    glow->setGeometry(origin.x() - 4, origin.y() - 4, cell.Right - cell.Left + 9, cell.Bottom - cell.Top + 9);
    glow->update();
}
