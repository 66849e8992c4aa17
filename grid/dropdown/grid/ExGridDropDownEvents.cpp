// The grid drop-down's grid events: the handlers attached to the pop-up grid
// at every opening and the FireGrid... operations that raise the OnGrid...
// events of the drop-down.

#include "grid/dropdown/grid/ExGridDropDownPrivate.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "platform/ui/paint/Canvas.h"
#include "grid/engine/paint/ExGridAppearance.h"

namespace {

// Sets the pop-up form's activation block while an event runs, so that a
// window the handler opens does not close the pop-up; cleared also when the
// handler throws.
class ActivationBlock {
public:
    // Form may be null; the guard then holds an empty pointer and both its constructor and
    // destructor do nothing.
    explicit ActivationBlock(TDropDownForm* Form) : form_(Form)
    {
        if (form_)
            form_->SetBlockActivate(true);
    }
    // Runs on normal return and during stack unwinding alike, which is what lifts the block after
    // a throwing handler. It passes a plain false and doesn't restore an earlier value.
    ~ActivationBlock()
    {
        // Tested again here because the handler may have destroyed the form in the meantime; the
        // QPointer then reads as null and the call is skipped.
        if (form_)
            form_->SetBlockActivate(false);
    }
    // A copy would lift the block when it was destroyed, while the first guard was still meant to
    // hold it.
    ActivationBlock(const ActivationBlock&) = delete;
    ActivationBlock& operator=(const ActivationBlock&) = delete;

private:
    // A QPointer and not a raw pointer, since a handler is free to close and delete the form while
    // the guard is alive.
    QPointer<TDropDownForm> form_;
};

}  // namespace

griddropdown::TDropDownItems* TCustomExGridDropDown::CreateItems(QObject* AOwner)
{
    return new griddropdown::TDropDownItems(AOwner);
}

// Fills the event slots of the pop-up grid by plain assignment, so running it again replaces the
// earlier handlers and doesn't add to them. d->grid must already exist, as it is dereferenced
// without a test. The lambdas hold a bare this, so the drop-down has to stay alive for as long as
// the grid can raise events.
void TCustomExGridDropDown::attachGridEvents()
{
    griddropdown::TExColGrid* g = d->grid;
    // The column and the bool reference are dropped: handleGridSelectCell learns the row alone,
    // and the grid's own value of the flag stays as it was.
    g->OnSelectCell = [this](TObject*, int, int ARow, bool&) { handleGridSelectCell(ARow); };
    g->OnSelect = [this](TObject*) { handleGridSelect(); };
    // The drop-down's own reaction comes first, then the public event. DoSort is passed on by
    // reference, so the user's handler has the last word on it.
    g->OnCanSort = [this](TObject* Sender, int ACol, bool& DoSort) {
        handleGridCanSort();
        FireGridCanSort(Sender, ACol, DoSort);
    };
    // Same order as for OnCanSort: internal handling is finished before the user's handler sees
    // the click.
    g->OnClickSort = [this](TObject* Sender, int ACol) {
        handleGridClickSort();
        FireGridClickSort(Sender, ACol);
    };
    // A compare handler changes how the grid sorts: only when one is assigned.
    g->OnCustomCompare = OnGridCustomCompare
                             ? decltype(g->OnCustomCompare)([this](auto&&... a) { FireGridCustomCompare(a...); })
                             : nullptr;
    // The cast to the slot's type is needed because a lambda and nullptr have no common type for
    // the conditional operator. The nullptr branch also clears a handler left from an earlier
    // opening. The choice is made here, so an event assigned later takes effect at the next
    // attachment.
    g->OnRawCompare = OnGridRawCompare ? decltype(g->OnRawCompare)([this](auto&&... a) { FireGridRawCompare(a...); })
                                       : nullptr;
    // This form is used for most slots below. Inside the lambda the pack names lvalues, so a
    // reference parameter such as Allow or HintStr still binds to the variable the grid passed,
    // and the answer travels back. The Fire method looks at the public event at call time, so a
    // handler assigned after the opening works too.
    g->OnSpinClick = [this](auto&&... a) { FireGridSpinClick(a...); };
    g->OnAnchorClick = [this](auto&&... a) { FireGridAnchorClick(a...); };
    g->OnButtonClick = [this](auto&&... a) { FireGridButtonClick(a...); };
    g->OnEllipsClick = [this](auto&&... a) { FireGridEllipsClick(a...); };
    g->OnGetAlignment = [this](auto&&... a) { FireGridGetAlignment(a...); };
    g->OnGetCellColor = [this](auto&&... a) { FireGridGetCellColor(a...); };
    g->OnGetFloatFormat = [this](auto&&... a) { FireGridGetFloatFormat(a...); };
    g->OnMouseMove = [this](auto&&... a) { FireGridMouseMove(a...); };
    // The grid's sender is replaced: handlers of this event receive the drop-down itself, while
    // the forwarding lambdas around it pass on the sender they were given.
    g->OnTopLeftChanged = [this](TObject*) { FireGridTopLeftChanged(this); };
    // Custom drawing costs every cell a call: only when asked for at the opening.
    g->OnCustomCellDraw = OnGridCustomCellDraw ? decltype(g->OnCustomCellDraw)([this](auto&&... a) {
        FireGridCustomCellDraw(a...);
    })
                                               : nullptr;
    // Decided at attachment, like the foreground drawing above; the two are independent, so one
    // can be set without the other.
    g->OnCustomCellBkgDraw = OnGridCustomCellBkgDraw ? decltype(g->OnCustomCellBkgDraw)([this](auto&&... a) {
        FireGridCustomCellBkgDraw(a...);
    })
                                                     : nullptr;
    g->OnAnchorEnter = [this](auto&&... a) { FireGridAnchorEnter(a...); };
    g->OnAnchorExit = [this](auto&&... a) { FireGridAnchorExit(a...); };
    g->OnAnchorHint = [this](auto&&... a) { FireGridAnchorHint(a...); };
    g->OnColumnSize = [this](auto&&... a) { FireGridColumnSize(a...); };
    g->OnColumnSizing = [this](auto&&... a) { FireGridColumnSizing(a...); };
    g->OnEndColumnSize = [this](auto&&... a) { FireGridEndColumnSize(a...); };
    g->OnRowSize = [this](auto&&... a) { FireGridRowSize(a...); };
    g->OnRowSizing = [this](auto&&... a) { FireGridRowSizing(a...); };
    g->OnEndRowSize = [this](auto&&... a) { FireGridEndRowSize(a...); };
    g->OnRowMove = [this](auto&&... a) { FireGridRowMove(a...); };
    g->OnRowMoving = [this](auto&&... a) { FireGridRowMoving(a...); };
    g->OnRowMoved = [this](auto&&... a) { FireGridRowMoved(a...); };
    g->OnColumnMove = [this](auto&&... a) { FireGridColumnMove(a...); };
    g->OnColumnMoving = [this](auto&&... a) { FireGridColumnMoving(a...); };
    g->OnColumnMoved = [this](auto&&... a) { FireGridColumnMoved(a...); };
    g->OnCellBalloon = [this](auto&&... a) { FireGridCellBalloon(a...); };
    g->OnGetCellGradient = [this](auto&&... a) { FireGridGetCellGradient(a...); };
    g->OnGetEditorType = [this](auto&&... a) { FireGridGetEditorType(a...); };
    g->OnGetEditorProp = [this](auto&&... a) { FireGridGetEditorProp(a...); };
    g->OnCanEditCell = [this](auto&&... a) { FireGridCanEditCell(a...); };
    g->OnGetDisplText = [this](auto&&... a) { FireGridGetDisplText(a...); };
    g->OnGetFormat = [this](auto&&... a) { FireGridGetFormat(a...); };
    // Both sides use the name OnGridHint: here it is the grid's slot, while FireGridHint raises
    // the drop-down's event of the same name.
    g->OnGridHint = [this](auto&&... a) { FireGridHint(a...); };
    g->OnMouseDown = [this](auto&&... a) { FireGridMouseDown(a...); };
    g->OnMouseUp = [this](auto&&... a) { FireGridMouseUp(a...); };
    g->OnRightClickCell = [this](auto&&... a) { FireGridRightClickCell(a...); };
    g->OnScrollHint = [this](auto&&... a) { FireGridScrollHint(a...); };
    g->OnSearchEditChange = [this](auto&&... a) { FireGridSearchEditChange(a...); };
    g->OnAutoAddRow = [this](auto&&... a) { FireGridAutoAddRow(a...); };
    g->OnAutoInsertRow = [this](auto&&... a) { FireGridAutoInsertRow(a...); };
    g->OnAutoInsertCol = [this](auto&&... a) { FireGridAutoInsertCol(a...); };
    g->OnAutoDeleteRow = [this](auto&&... a) { FireGridAutoDeleteRow(a...); };
    g->OnCanAddRow = [this](auto&&... a) { FireGridCanAddRow(a...); };
    g->OnCanInsertRow = [this](auto&&... a) { FireGridCanInsertRow(a...); };
    g->OnCanDeleteRow = [this](auto&&... a) { FireGridCanDeleteRow(a...); };
    g->OnCheckBoxClick = [this](auto&&... a) { FireGridCheckBoxClick(a...); };
}

// Takes the row before the column, whereas the button and ellipsis clicks take the column first.
// Both are int, so a swapped pair would compile without complaint.
void TCustomExGridDropDown::FireGridAnchorClick(TObject* Sender, int ARow, int ACol, const QString& Anchor,
                                                bool& AutoHandle)
{
    // Must be a named local declared before the call, so that it lives until the handler has
    // returned.
    ActivationBlock block(DropDownForm());
    if (OnGridAnchorClick)
        OnGridAnchorClick(Sender, ARow, ACol, Anchor, AutoHandle);
}

void TCustomExGridDropDown::FireGridButtonClick(TObject* Sender, int ACol, int ARow)
{
    ActivationBlock block(DropDownForm());
    if (OnGridButtonClick)
        OnGridButtonClick(Sender, ACol, ARow);
}

// S is passed by reference, so text changed by the handler lands in the grid's variable. The
// activation block covers the whole call, which suits a handler that opens a dialog to choose the
// value.
void TCustomExGridDropDown::FireGridEllipsClick(TObject* Sender, int ACol, int ARow, QString& S)
{
    ActivationBlock block(DropDownForm());
    if (OnGridEllipsClick)
        OnGridEllipsClick(Sender, ACol, ARow, S);
}

void TCustomExGridDropDown::FireGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                   TGridDrawState AState, const TRect& ARect)
{
    // The handler gets a local copy, so its rectangle keeps its values even if the one behind
    // ARect changes during the drawing.
    const TRect copy = ARect;
    // Still tested although the slot is filled only for an assigned event, because the event can
    // be cleared while the grid is open.
    if (OnGridCustomCellDraw)
        OnGridCustomCellDraw(Sender, Canvas, ACol, ARow, AState, copy);
}

// Only the rectangle is copied; Canvas is the caller's own object, so pen or brush changes made by
// the handler stay on it.
void TCustomExGridDropDown::FireGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                      TGridDrawState AState, const TRect& ARect)
{
    const TRect copy = ARect;
    if (OnGridCustomCellBkgDraw)
        OnGridCustomCellBkgDraw(Sender, Canvas, ACol, ARow, AState, copy);
}

// Works in two layers: the column's Alignment replaces the grid's value, then the event may
// override it. VAlign is left to the event alone.
void TCustomExGridDropDown::FireGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign,
                                                 TVAlignment& VAlign)
{
    // ACol indexes the column list directly. With three columns defined, 2 takes the third
    // column's alignment, while 3 or -1 keeps what the grid passed in.
    if (ACol >= 0 && ACol < d->columns.Count())
        HAlign = d->columns.GetItem(ACol)->Alignment;
    if (OnGridGetAlignment)
        OnGridGetAlignment(Sender, ARow, ACol, HAlign, VAlign);
}

// The column's colour is put in the brush first and the event may then change it. Neither ARow nor
// AState is consulted for that default, so it applies to whichever cells of the column the grid
// asks about.
void TCustomExGridDropDown::FireGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                                 TBrush* ABrush, TFont* AFont)
{
    // Guards only the default colour: a null ABrush is still handed to the event, as is AFont, so
    // a handler has to allow for what the grid passes.
    if (ABrush && ACol >= 0 && ACol < d->columns.Count())
        ABrush->SetColor(d->columns.GetItem(ACol)->Color);
    if (OnGridGetCellColor)
        OnGridGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
}

void TCustomExGridDropDown::FireGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat,
                                                   QString& FloatFormat)
{
    // Whatever format the grid supplied is discarded, so without a handler the result is an empty
    // string. IsFloat isn't touched here.
    FloatFormat.clear();
    if (OnGridGetFloatFormat)
        OnGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
}

void TCustomExGridDropDown::FireGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y)
{
    // The balloon window is made anew once per opening, at the first move.
    if (!d->balloonInit) {
        // Set before the switching below, so a nested mouse move doesn't repeat it, and set even
        // when the balloon is disabled, so the check is made once until the flag is reset.
        d->balloonInit = true;
        if (d->grid && d->grid->Balloon()->Enable()) {
            // Switched off and on again within the enabled case, so a balloon that was disabled
            // stays disabled.
            d->grid->Balloon()->SetEnable(false);
            d->grid->Balloon()->SetEnable(true);
        }
    }
    if (OnGridMouseMove)
        OnGridMouseMove(Sender, Shift, X, Y);
}

// When reached through attachGridEvents, Sender is the drop-down and not the grid.
void TCustomExGridDropDown::FireGridTopLeftChanged(TObject* Sender)
{
    if (OnGridTopLeftChanged)
        OnGridTopLeftChanged(Sender);
}

void TCustomExGridDropDown::FireGridAnchorEnter(TObject* Sender, int ARow, int ACol, const QString& Anchor)
{
    if (OnGridAnchorEnter)
        OnGridAnchorEnter(Sender, ARow, ACol, Anchor);
}

void TCustomExGridDropDown::FireGridAnchorExit(TObject* Sender, int ARow, int ACol, const QString& Anchor)
{
    if (OnGridAnchorExit)
        OnGridAnchorExit(Sender, ARow, ACol, Anchor);
}

// Unlike in the enter and exit events, Anchor is writable here, so the handler can replace the
// text.
void TCustomExGridDropDown::FireGridAnchorHint(TObject* Sender, int ARow, int ACol, QString& Anchor)
{
    if (OnGridAnchorHint)
        OnGridAnchorHint(Sender, ARow, ACol, Anchor);
}

// Without a handler DoSort keeps its incoming value; the same holds for the other by-reference
// answers in the plain forwarding methods below.
void TCustomExGridDropDown::FireGridCanSort(TObject* Sender, int ACol, bool& DoSort)
{
    if (OnGridCanSort)
        OnGridCanSort(Sender, ACol, DoSort);
}

void TCustomExGridDropDown::FireGridClickSort(TObject* Sender, int ACol)
{
    if (OnGridClickSort)
        OnGridClickSort(Sender, ACol);
}

// If the event is cleared after attachment, the grid still calls this and Res comes back
// unchanged.
void TCustomExGridDropDown::FireGridCustomCompare(TObject* Sender, const QString& Str1, const QString& Str2, int& Res)
{
    if (OnGridCustomCompare)
        OnGridCustomCompare(Sender, Str1, Str2, Res);
}

// Gives the handler two row numbers rather than two strings, so it has to fetch the cell contents
// itself.
void TCustomExGridDropDown::FireGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res)
{
    if (OnGridRawCompare)
        OnGridRawCompare(Sender, ACol, Row1, Row2, Res);
}

void TCustomExGridDropDown::FireGridColumnSize(TObject* Sender, int ACol, bool& Allow)
{
    if (OnGridColumnSize)
        OnGridColumnSize(Sender, ACol, Allow);
}

// ColumnSize is passed by value, so the handler can follow the sizing but not alter it; a refusal
// is possible through Allow in FireGridColumnSize.
void TCustomExGridDropDown::FireGridColumnSizing(TObject* Sender, int ACol, int ColumnSize)
{
    if (OnGridColumnSizing)
        OnGridColumnSizing(Sender, ACol, ColumnSize);
}

void TCustomExGridDropDown::FireGridEndColumnSize(TObject* Sender, int ACol)
{
    if (OnGridEndColumnSize)
        OnGridEndColumnSize(Sender, ACol);
}

void TCustomExGridDropDown::FireGridRowSize(TObject* Sender, int ARow, bool& Allow)
{
    if (OnGridRowSize)
        OnGridRowSize(Sender, ARow, Allow);
}

void TCustomExGridDropDown::FireGridRowSizing(TObject* Sender, int ARow, int RowSize)
{
    if (OnGridRowSizing)
        OnGridRowSizing(Sender, ARow, RowSize);
}

void TCustomExGridDropDown::FireGridEndRowSize(TObject* Sender, int ARow)
{
    if (OnGridEndRowSize)
        OnGridEndRowSize(Sender, ARow);
}

void TCustomExGridDropDown::FireGridRowMove(TObject* Sender, int AIndex, bool& Allow)
{
    if (OnGridRowMove)
        OnGridRowMove(Sender, AIndex, Allow);
}

void TCustomExGridDropDown::FireGridRowMoving(TObject* Sender, int AIndex, bool& Allow)
{
    if (OnGridRowMoving)
        OnGridRowMoving(Sender, AIndex, Allow);
}

// Reports both positions by value, so unlike the two row events before it this one offers no way
// to refuse the move.
void TCustomExGridDropDown::FireGridRowMoved(TObject* Sender, int FromIndex, int ToIndex)
{
    if (OnGridRowMoved)
        OnGridRowMoved(Sender, FromIndex, ToIndex);
}

void TCustomExGridDropDown::FireGridColumnMove(TObject* Sender, int AIndex, bool& Allow)
{
    if (OnGridColumnMove)
        OnGridColumnMove(Sender, AIndex, Allow);
}

void TCustomExGridDropDown::FireGridColumnMoving(TObject* Sender, int AIndex, bool& Allow)
{
    if (OnGridColumnMoving)
        OnGridColumnMoving(Sender, AIndex, Allow);
}

void TCustomExGridDropDown::FireGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex)
{
    if (OnGridColumnMoved)
        OnGridColumnMoved(Sender, FromIndex, ToIndex);
}

void TCustomExGridDropDown::FireGridCellBalloon(TObject* Sender, int ACol, int ARow, QString& ATitle, QString& AText, int& AIcon)
{
    if (OnGridCellBalloon)
        OnGridCellBalloon(Sender, ACol, ARow, ATitle, AText, AIcon);
}

void TCustomExGridDropDown::FireGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo, TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD)
{
    if (OnGridGetCellGradient)
        OnGridGetCellGradient(Sender, ARow, ACol, Color, ColorTo, ColorMirror, ColorMirrorTo, GD);
}

void TCustomExGridDropDown::FireGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)
{
    if (OnGridGetEditorType)
        OnGridGetEditorType(Sender, ACol, ARow, AEditor);
}

// The edit link arrives as a plain TObject, so a handler must cast it to the concrete type before
// setting properties.
void TCustomExGridDropDown::FireGridGetEditorProp(TObject* Sender, int ACol, int ARow, TObject* AEditLink)
{
    if (OnGridGetEditorProp)
        OnGridGetEditorProp(Sender, ACol, ARow, AEditLink);
}

void TCustomExGridDropDown::FireGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit)
{
    if (OnGridCanEditCell)
        OnGridCanEditCell(Sender, ARow, ACol, CanEdit);
}

// The event raised is spelled OnGridGetDiplText, unlike the grid's OnGetDisplText; a search for
// one spelling misses the other.
void TCustomExGridDropDown::FireGridGetDisplText(TObject* Sender, int ACol, int ARow, QString& Value)
{
    if (OnGridGetDiplText)
        OnGridGetDiplText(Sender, ACol, ARow, Value);
}

// No row is passed, so the sort style, prefix and suffix are answered for a column as a whole.
void TCustomExGridDropDown::FireGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, QString& APrefix, QString& ASuffix)
{
    if (OnGridGetFormat)
        OnGridGetFormat(Sender, ACol, AStyle, APrefix, ASuffix);
}

void TCustomExGridDropDown::FireGridHint(TObject* Sender, int ARow, int ACol, QString& HintStr)
{
    if (OnGridHint)
        OnGridHint(Sender, ARow, ACol, HintStr);
}

void TCustomExGridDropDown::FireGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnGridMouseDown)
        OnGridMouseDown(Sender, Button, Shift, X, Y);
}

void TCustomExGridDropDown::FireGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnGridMouseUp)
        OnGridMouseUp(Sender, Button, Shift, X, Y);
}

// attachGridEvents fills no key slots, so the three key events are raised only when these methods
// are called directly. Key is a reference, so a handler's change reaches the caller.
void TCustomExGridDropDown::FireGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (OnGridKeyDown)
        OnGridKeyDown(Sender, Key, Shift);
}

void TCustomExGridDropDown::FireGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift)
{
    if (OnGridKeyUp)
        OnGridKeyUp(Sender, Key, Shift);
}

void TCustomExGridDropDown::FireGridKeyPress(TObject* Sender, QChar& Key)
{
    if (OnGridKeyPress)
        OnGridKeyPress(Sender, Key);
}

void TCustomExGridDropDown::FireGridRightClickCell(TObject* Sender, int ARow, int ACol)
{
    if (OnGridRightClickCell)
        OnGridRightClickCell(Sender, ARow, ACol);
}

void TCustomExGridDropDown::FireGridScrollHint(TObject* Sender, int ARow, QString& HintStr)
{
    if (OnGridScrollHint)
        OnGridScrollHint(Sender, ARow, HintStr);
}

void TCustomExGridDropDown::FireGridSearchEditChange(TObject* Sender, const QString& Value, bool& DefaultSearch)
{
    if (OnGridSearchEditChange)
        OnGridSearchEditChange(Sender, Value, DefaultSearch);
}

void TCustomExGridDropDown::FireGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown)
{
    if (OnGridSpinClick)
        OnGridSpinClick(Sender, ACol, ARow, AValue, UpDown);
}

void TCustomExGridDropDown::FireGridAutoAddRow(TObject* Sender, int ARow)
{
    if (OnGridAutoAddRow)
        OnGridAutoAddRow(Sender, ARow);
}

// The grid's OnAutoInsertRow surfaces as OnGridInsertRow, without the Auto that OnGridAutoAddRow
// keeps; the column insertion and row deletion below follow the same pattern.
void TCustomExGridDropDown::FireGridAutoInsertRow(TObject* Sender, int ARow)
{
    if (OnGridInsertRow)
        OnGridInsertRow(Sender, ARow);
}

void TCustomExGridDropDown::FireGridAutoInsertCol(TObject* Sender, int ACol)
{
    if (OnGridInsertCol)
        OnGridInsertCol(Sender, ACol);
}

void TCustomExGridDropDown::FireGridAutoDeleteRow(TObject* Sender, int ARow)
{
    if (OnGridDeleteRow)
        OnGridDeleteRow(Sender, ARow);
}

// Carries no row number, unlike the insert and delete questions that follow.
void TCustomExGridDropDown::FireGridCanAddRow(TObject* Sender, bool& CanAdd)
{
    if (OnGridCanAddRow)
        OnGridCanAddRow(Sender, CanAdd);
}

void TCustomExGridDropDown::FireGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert)
{
    if (OnGridCanInsertRow)
        OnGridCanInsertRow(Sender, ARow, CanInsert);
}

void TCustomExGridDropDown::FireGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete)
{
    if (OnGridCanDeleteRow)
        OnGridCanDeleteRow(Sender, ARow, CanDelete);
}

// State is a copy, so changing it in the handler has no effect on the check box.
void TCustomExGridDropDown::FireGridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State)
{
    if (OnGridCheckBoxClick)
        OnGridCheckBoxClick(Sender, ACol, ARow, State);
}
