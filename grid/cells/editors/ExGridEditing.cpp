// The in-cell editing flow of the string grid: whether and with which editor
// kind the current cell is edited, the edit text going in and out, the
// validation of an edited value, and the report of the end of an edit.
//
// The kind comes from DefaultEditor, the column or cell settings and
// OnGetEditorType. The combo kinds open the grid's combo over the cell and write
// its text back when it closes; a special kind whose control is not there is
// edited as edNormal; edNone and a forced edDataCheckBox open nothing. The edit
// length is GetEditLimit (in a column grid the column's EditLength). A refused
// value restores the old text and the modified flag, moves back to the cell,
// reopens the editor and shows the invalid-entry balloon; the bookkeeping of a
// validation is restored by a scoped guard when a handler throws.

#include "grid/cells/content/ExGridCheck.h"
#include "grid/cells/editors/EditLink.h"
#include "grid/cells/editors/ExInplaceEdit.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/cells/editors/StartEditChar.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/markup/EsgHTMLEUtil.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/ui/window/BalloonTip.h"
#include "platform/ui/window/Beep.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

bool IsInplaceEditorKind(TEditorType Kind)
{
    switch (Kind) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat:
        return true;
    default:
        return false;
    }
}

namespace {

// A number kind's text that reads as no number of the kind in the locale:
// "1.5" where "." groups thousands, in a whole or a decimal kind.
bool holdsNoNumberOfKind(TEditorType Kind, const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return false;
    qint64 whole = 0;
    switch (Kind) {
    case edFloat:
    case edPositiveFloat:
    case edFloatEditBtn:
        return !platform::ReadShownNumber(Text, FormatSettings());
    case edNumeric:
    case edPositiveNumeric:
    case edNumericEditBtn:
        return !platform::TryStrToShownWhole(Text, FormatSettings(), whole);
    default:
        return false;
    }
}

bool isComboKind(TEditorType Kind) { return Kind == edComboEdit || Kind == edComboList; }

bool isSpinKind(TEditorType Kind)
{
    return Kind == edSpinEdit || Kind == edFloatSpinEdit || Kind == edTimeSpinEdit || Kind == edDateSpinEdit;
}

bool isEditBtnKind(TEditorType Kind)
{
    return Kind == edEditBtn || Kind == edNumericEditBtn || Kind == edFloatEditBtn || Kind == edMaskEditBtn;
}

bool isDateKind(TEditorType Kind) { return Kind == edDateEdit || Kind == edDateEditUpDown || Kind == edTimeEdit; }

bool isUnitKind(TEditorType Kind)
{
    return Kind == edUnitEditBtn || Kind == edNumericUnitEditBtn || Kind == edFloatUnitEditBtn;
}

// The kinds whose editor takes the character that opened it.
bool takesStartChar(TEditorType Kind)
{
    return isComboKind(Kind) || isSpinKind(Kind) || isEditBtnKind(Kind) || isUnitKind(Kind) || Kind == edDateEdit ||
           Kind == edDateEditUpDown || (IsGridDropDownKind(Kind) && Kind != edDateTimeEdit) || Kind == edRichEdit ||
           Kind == edCustom;
}

// The special kinds whose editor control exists in this grid: a drop-down
// kind only while an editor is registered for it. Every other special kind
// is edited as plain text.
bool hasEditorControl(TEditorType Kind)
{
    return isComboKind(Kind) || Kind == edRichEdit || Kind == edCustom || isSpinKind(Kind) || isEditBtnKind(Kind) || isUnitKind(Kind) || isDateKind(Kind) ||
           Kind == edCheckBox ||
           Kind == edButton || (IsGridDropDownKind(Kind) && GridDropDownEditorRegistered(Kind));
}

// The kind the grid opens for a configured kind.
TEditorType openedKind(TEditorType Kind)
{
    if (Kind == edNone || Kind == edDataCheckBox || IsInplaceEditorKind(Kind) || hasEditorControl(Kind))
        return Kind;
    return edNormal;
}

// Clears Navigation.AdvanceOnEnter while a validation runs, so that nothing
// in it moves the cell; restored also when a handler throws.
class AdvanceOnEnterOff {
public:
    explicit AdvanceOnEnterOff(TNavigation& n) : nav_(n), saved_(n.AdvanceOnEnter()) { nav_.SetAdvanceOnEnter(false); }
    ~AdvanceOnEnterOff() { nav_.SetAdvanceOnEnter(saved_); }
    AdvanceOnEnterOff(const AdvanceOnEnterOff&) = delete;
    AdvanceOnEnterOff& operator=(const AdvanceOnEnterOff&) = delete;

private:
    TNavigation& nav_;
    bool saved_;
};

// Takes a mouse handler of the grid away for one call.
template <typename Handler>
class HandlerAway {
public:
    explicit HandlerAway(Handler& h) : handler_(h), saved_(std::move(h)) { handler_ = nullptr; }
    ~HandlerAway() { handler_ = std::move(saved_); }
    HandlerAway(const HandlerAway&) = delete;
    HandlerAway& operator=(const HandlerAway&) = delete;

private:
    Handler& handler_;
    Handler saved_;
};

}  // namespace

// ---- properties -------------------------------------------------------------------------

GRID_STORED_PROPERTY(bool, bool, AlwaysValidate, alwaysValidate)
GRID_STORED_PROPERTY(bool, bool, EditWithTags, editWithTags)
GRID_STORED_PROPERTY(QString, const QString&, EditMask, editMask)
GRID_STORED_PROPERTY(int, int, MaxComboLength, maxComboLength)
GRID_STORED_PROPERTY(QString, const QString&, ValidChars, validChars)
GRID_STORED_PROPERTY(QString, const QString&, ValidCharSet, validCharSet)
GRID_STORED_PROPERTY(bool, bool, Lookup, lookup)
GRID_STORED_PROPERTY(bool, bool, LookupCaseSensitive, lookupCaseSensitive)
GRID_STORED_PROPERTY(bool, bool, LookupHistory, lookupHistory)
GRID_STORED_PROPERTY(bool, bool, Modified, gridModified)

bool TExStringGrid::EditMode() const { return p->editMode; }
TEditorType TExStringGrid::EditControl() const { return p->editControl; }
QWidget* TExStringGrid::EditCtrl() const { return p->editCtrl.data(); }

// The stored text of the current cell, without display hooks; inside a merged
// range its base cell.
QString TExStringGrid::CurrentCell()
{
    const TPoint base = editBaseCell(Col(), Row());
    return GridCells(base.X, base.Y);
}

void TExStringGrid::SetCurrentCell(const QString& Value) { SetCells(DisplayToRealCol(Col()), Row(), Value); }

// Merged ranges are kept by real columns: a shown column is mapped first, so
// that a hidden column left of a range does not shift it.
TPoint TExStringGrid::editBaseCell(int ACol, int ARow) const { return BaseCell(DisplayToRealCol(ACol), ARow); }

TInplaceEdit* TExStringGrid::CreateEditor() { return new TExInplaceEdit(this); }

// ---- may a cell be edited --------------------------------------------------------------

bool TExStringGrid::IsEditable(int ACol, int ARow) { return editingSwitchOn() && CellAcceptsEdit(ACol, ARow); }

bool TExStringGrid::editingSwitchOn() const
{
    return Options().testFlag(goEditing) || p->mouseActions->RangeSelectAndEdit() || p->editHeld(Options());
}

bool TExStringGrid::clipboardSwitchOn() const { return editingSwitchOn() || p->navigation->AllowClipboardAlways(); }

// AllowClipboardAlways lets a paste or cut write the cells that are not
// editable (fixed cells too) and write while the grid's editing is off,
// never past the edit check: a cell its ReadOnly flag or OnCanEditCell
// refuses keeps its text, and title and footer rows are no records.
bool TExStringGrid::ClipboardMayWrite(int ACol, int ARow)
{
    if (IsEditable(ACol, ARow))
        return true;
    return p->navigation->AllowClipboardAlways() && recordPassesEditCheck(ACol, ARow);
}

bool TExStringGrid::recordPassesEditCheck(int ACol, int ARow)
{
    if (!isRecordRow(ARow))
        return false;
    const TPoint base = BaseCell(ACol, ARow);
    bool canEdit = true;
    askEditCheck(base.X, base.Y, canEdit, true);
    return canEdit;
}

bool TExStringGrid::hiddenRecordPassesEditCheck(int ACol, int ARealRow)
{
    const int record = recordIndexOf(ARealRow);
    if (record < 0)
        return recordPassesEditCheck(ACol, RealToDisplayRow(ARealRow));
    bool canEdit = true;
    if (TStringList* items = hiddenRowSlots(record, ACol))
        if (const auto* props = dynamic_cast<TCellProperties*>(items->Objects(ACol)))
            canEdit = !props->ReadOnly();
    QueryCanEditCell(ARealRow, ACol, canEdit);
    return canEdit;
}

bool TExStringGrid::controlMayWrite(int ACol, int ARow, bool AlwaysActive)
{
    const bool columnBox = ARow >= 0 && ARow < titleRows() && p->mouseActions->CheckAllCheck() && HasCheckBox(ACol, ARow);
    if (!isRecordRow(ARow) && !columnBox)
        return false;
    bool canEdit = true;
    askEditCheck(ACol, ARow, canEdit, AlwaysActive || editingSwitchOn());
    return canEdit;
}

void TExStringGrid::writeForUser(int ACol, int ARow, const QString& Value)
{
    if (TExGridUndoRedo* undo = UndoRedo())
        undo->RegisterChange(ACol, ARow, undoCellText(ACol, ARow), Value);
    SetCells(ACol, ARow, Value);
}

void TExStringGrid::writePropertiesForUser(int ACol, int ARow, TPropertiesWrite Write)
{
    TExGridUndoRedo* undo = UndoRedo();
    if (!undo) {
        if (Write == TPropertiesWrite::Free)
            ResetCellProperties(ACol, ARow);
        return;
    }
    if (Write == TPropertiesWrite::Free)
        undo->RegisterPropertiesReset(ACol, ARow);
    else
        undo->RegisterPropertiesChange(ACol, ARow, Write == TPropertiesWrite::OverButGraphic);
}

void TExStringGrid::controlChangesForUser(int ACol, int ARow)
{
    if (TExGridUndoRedo* undo = UndoRedo())
        undo->RegisterControlState(ACol, ARow);
}

// Title and footer rows are no records, also while every record is hidden
// and the title rows stand as no fixed rows; a fixed cell (a fixed or fixed
// right column, a cell OnIsFixedCell names) is never the user's to write
// but through its own fixed-cell editor.
bool TExStringGrid::CellAcceptsEdit(int ACol, int ARow)
{
    const TPoint base = BaseCell(ACol, ARow);
    if (!isRecordRow(base.Y))
        return false;
    bool canEdit = true;
    QueryCellEditable(base.X, base.Y, canEdit);
    return canEdit && !IsFixed(RealToDisplayCol(base.X), base.Y);
}

// ---- opening ------------------------------------------------------------------------------

void TExStringGrid::ShowInplaceEdit()
{
    const TPoint base = editBaseCell(Col(), Row());
    if (HasClickableGraphic(base.X, base.Y))
        return;
    if (Row() < TopRow())
        SetTopRow(Row());
    if (Col() < LeftCol())
        SetLeftCol(Col());
    p->editTextStart = CurrentCell();
    ShowEditor();
}

void TExStringGrid::ShowCellEdit()
{
    Word key = VK_F2;
    WMKeyDown(key, TShiftState());
}

bool TExStringGrid::CanEditShow() { return QueryCanShowEditor(); }

bool TExStringGrid::QueryCanShowEditor()
{
    if (p->validating)
        return false;
    bool answer = TBaseGrid::CanEditShow() && CellAcceptsEdit(DisplayToRealCol(Col()), Row()) &&
                  (Options().testFlag(goAlwaysShowEditor) || IsFocusInside() || p->reopeningRefused);
    if (QueryDesignMode())
        return answer;
    const TPoint base = editBaseCell(Col(), Row());
    const int baseCol = base.X;
    if (answer && !p->editMode && HasClickableGraphic(baseCol, base.Y))
        return false;
    if (answer && !p->editMode) {
        // The value is validated against the text this cell has as the edit
        // begins, also when it began without a click or key that took the snapshot.
        p->editing = false;
        RememberCellBeforeEdit(Col(), Row());
        p->noEditChange = true;
        p->editTouched = false;
        p->cellCache = CurrentCell();
        TEditorType kind = p->defaultEditor;
        ConfigureCellEditor(baseCol, base.Y, kind);
        p->editControl = openedKind(kind);
        // A kind that opens nothing (a data check box forced on a cell without
        // one) leaves no edit behind, as edNone does.
        if (p->editControl == edNone || p->editControl == edDataCheckBox)
            return false;
        p->editMode = true;
        if (IsInplaceEditorKind(p->editControl)) {
            p->showEditProcess = true;
        } else {
            TScopedFlag opening(p->openingEditor, true);
            ShowEditorControl(RealToDisplayCol(base.X), base.Y);
            p->entered = true;
            showFocusGlow();
            return false;
        }
    }
    if (answer) {
        p->entered = true;
        p->editing = true;
        showFocusGlow();
    }
    return answer;
}

QString TExStringGrid::GetEditText(int ACol, int ARow) { return QueryEditText(ACol, ARow); }

// The closing inplace edit hands its text over: an edit left without a change,
// or undone by Esc, leaves the cell's own text.
void TExStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (p->restoringEdit || !p->editTouched)
        return;
    StoreEditText(ACol, ARow, Value);
}
QString TExStringGrid::GetEditMask(int ACol, int ARow) { return QueryEditMask(ACol, ARow); }

QString TExStringGrid::QueryEditText(int ACol, int ARow)
{
    p->noEditChange = true;
    const TPoint base = editBaseCell(ACol, ARow);
    const QString stored = textWithoutTags(GridCells(base.X, base.Y));
    return p->editWithTags ? stored : StripMarkupTags(stored);
}

void TExStringGrid::StoreEditText(int ACol, int ARow, const QString& Value)
{
    const TPoint base = editBaseCell(ACol, ARow);
    TBaseGrid::SetEditText(base.X, base.Y, Value);
    CellTextWritten(base.X, base.Y, Value);
}

QString TExStringGrid::QueryEditMask(int ACol, int ARow)
{
    QString mask = p->editMask;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

// The column grid answers with the column's EditLength.
int TExStringGrid::QueryEditLimit() { return GetEditLimit(); }

void TExStringGrid::QueryEditorProperties(int ACol, int ARow, TObject* EditLink)
{
    if (OnGetEditorProp)
        OnGetEditorProp(this, ACol, ARow, EditLink);
    if (OnGetEditorPropInt)
        OnGetEditorPropInt(this, ACol, ARow, reinterpret_cast<std::intptr_t>(EditLink));
}

void TExStringGrid::InplaceEditKeyMessage(Word&, TShiftState) {}

// The special kinds open their control over the cell without its grid line.
void TExStringGrid::ShowEditorControl(int ACol, int ARow)
{
    p->editing = true;
    p->specialEditor = true;
    p->editActive = true;
    p->editCtrl = nullptr;
    p->lastValidation = true;
    const TRect r = CellRect(ACol, ARow);
    const TRect box{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    const TEditorType kind = p->editControl;
    if (isComboKind(kind))
        showCombo(ACol, ARow);
    else if (isSpinKind(kind))
        SpinEdit()->OpenInCell(ACol, ARow, box);
    else if (isEditBtnKind(kind))
        EditBtn()->OpenInCell(ACol, ARow, box);
    else if (isUnitKind(kind))
        UnitEditBtn()->OpenInCell(ACol, ARow, box);
    else if (isDateKind(kind))
        DateTimePicker()->OpenInCell(ACol, ARow, box);
    else if (kind == edCheckBox)
        EditCheck()->OpenInCell(ACol, ARow, box);
    else if (kind == edButton)
        GridButton()->OpenInCell(ACol, ARow, box);
    else if (IsGridDropDownKind(kind))
        TGridEditorOpening::ShowDropDown(*this, kind, ACol, ARow, box);
    else if (kind == edRichEdit)
        showRichEdit(ACol, ARow);
    else if (kind == edCustom)
        showEditLink(ACol, ARow);
    // The opened editor takes the key that opened it before any key after
    // it, as the user's own key: a choice it makes touches the edit.
    if (takesStartChar(kind)) {
        TScopedFlag typing(p->openingEditor, false);
        GiveStartEditChar(p->editCtrl, takeStartEditText());
    }
    p->startEditChar = QChar();
}

QString TExStringGrid::takeStartEditText()
{
    if (p->startEditChar.isNull())
        return QString();
    TakeTypedText();
    return TypedText(p->startEditChar);
}

// Opens the combo over the cell on the cell's own item: a list combo selects
// the item equal to the cell's text and, without one, the pre-selection
// hint's item or none, showing the cell's text; an editable combo shows the
// cell's text. What it opens on is shown, not chosen: an edit left without a
// choice leaves the cell's text as it was.
void TExStringGrid::showCombo(int ACol, int ARow)
{
    const int realCol = DisplayToRealCol(ACol);
    const TRect r = CellRect(ACol, ARow);
    const int width = r.Right - r.Left - 1;
    const int height = r.Bottom - r.Top - 1;
    const bool listOnly = p->editControl == edComboList;
    TGridCombo* combo = EditCombo();
    combo->BeginCellEdit(realCol, DisplayToRealRow(ARow));
    p->editMode = true;
    combo->SetDropDownCount(p->controlLook->DropDownCount());
    QueryEditorProperties(realCol, ARow, nullptr);
    combo->SetStyle(listOnly ? csDropDownList : csDropDown);
    combo->setEnabled(true);
    combo->setGeometry(r.Left, r.Top, width, height);
    combo->SetBoxHeight(height);
    combo->ShowCellText(Cells(realCol, ARow), QueryEditText(ACol, ARow));
    if (!listOnly) {
        const int limit = GetEditLimit();
        combo->SetTypedLimit(limit > 0 ? limit : p->maxComboLength);
    }
    if (p->comboIndex != -1 && combo->ItemIndex() < 0)
        combo->SetItemIndex(p->comboIndex);
    if (p->navigation->AutoComboDropSize())
        combo->SizeDropDownWidth();
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    p->editCtrl = combo;
}

void TExStringGrid::hideCombo(int, int)
{
    if (!p->editMode)
        return;
    p->editMode = false;
    TGridCombo* combo = EditCombo();
    combo->setEnabled(false);
    combo->hide();
}

// ---- closing ------------------------------------------------------------------------------

void TExStringGrid::HideInplaceEdit()
{
    if (!p->editMode)
        return;
    // A refused value keeps the editor open on its cell, unless the window
    // that shows it is going away.
    if (!endCellEdit() && isVisible())
        return;
    HideEditor();
    HideEditorControl(Col(), Row());
    p->editMode = false;
    QueryCanSelectCell(Col(), Row());
}

void TExStringGrid::HideCellEdit() { HideEditorControl(Col(), Row()); }

void TExStringGrid::HideEditorControl(int ACol, int ARow)
{
    if (p->destroying)
        return;
    if (!p->restoringEdit && !endCellEdit() && isVisible())
        return;
    p->specialEditor = false;
    p->blockKill = true;
    p->startEditChar = QChar();
    keepFocusFromClosingEditor();
    const TEditorType kind = p->editControl;
    if (isComboKind(kind))
        hideCombo(ACol, ARow);
    else if (p->editControl == edRichEdit)
        hideRichEdit(ACol, ARow);
    else if (p->editControl == edCustom)
        hideEditLink(ACol, ARow);
    else if (isSpinKind(kind) && p->editSpin)
        p->editSpin->CloseInCell(ACol, ARow);
    else if (isEditBtnKind(kind) && p->editBtn)
        p->editBtn->CloseInCell(ACol, ARow);
    else if (isUnitKind(kind) && p->unitEditBtn)
        p->unitEditBtn->CloseInCell(ACol, ARow);
    else if (isDateKind(kind) && p->editDate)
        p->editDate->CloseInCell(ACol, ARow);
    else if (kind == edCheckBox && p->editCheck)
        p->editCheck->CloseInCell();
    else if (kind == edButton && p->gridButton)
        p->gridButton->CloseInCell();
    else if (IsGridDropDownKind(kind))
        TGridEditorOpening::HideDropDown(*this, kind, ACol, ARow);
    if (p->editControl != edNormal && p->editActive)
        FinishCellEdit(DisplayToRealCol(ACol), ARow);
    p->blockKill = false;
    p->editActive = false;
}

// The grid takes the focus before its editor control hides, as it does from
// the inplace edit: a hidden focus holder hands the focus on to the next
// control of the window (its OK button), where the next Enter would go. A
// press on another control moves the focus there afterwards as it lands.
void TExStringGrid::keepFocusFromClosingEditor()
{
    QWidget* control = openEditorControl();
    QWidget* focused = QApplication::focusWidget();
    if (control && focused && (focused == control || control->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
}

void TExStringGrid::FinishCellEdit(int ACol, int ARow)
{
    if (OnEditingDone)
        OnEditingDone(this);
    p->editMode = false;
    PostGridEditDone(ACol, ARow);
}

void TExStringGrid::StoreEditorValue(int ACol, int ARow, const QString& Value)
{
    StoreEditText(RealToDisplayCol(ACol), ARow, Value);
    SetCells(ACol, ARow, Value);
}

void TExStringGrid::RestoreCellFromCache() { SetCurrentCell(p->cellCache); }

void TExStringGrid::SimulateCellClick(int ACol, int ARow)
{
    TScopedFlag forced(p->forceSel, true);
    HandlerAway down(OnMouseDown);
    HandlerAway up(OnMouseUp);
    const TRect r = CellRect(ACol, ARow);
    TBaseGrid::MouseDown(mbLeft, TShiftState(ssLeft), r.Left + 2, r.Top + 2);
    TBaseGrid::MouseUp(mbLeft, TShiftState(ssLeft), r.Left + 2, r.Top + 2);
}

// ---- validation ---------------------------------------------------------------------------

bool TExStringGrid::ValidateCell(const QString& NewValue) { return validateEdit(NewValue, false); }

bool TExStringGrid::ValidateCellWide(const QString& NewValue) { return validateEdit(NewValue, true); }

// The wide variant recalculates the footer before its event, registers no
// undo step and shows no balloon.
bool TExStringGrid::validateEdit(const QString& NewValue, bool Wide)
{
    if (!p->editing || p->validating)
        return true;
    p->editing = false;
    p->validating = true;
    // The snapshot and the validating flag come back also when a handler throws.
    struct Bookkeeping {
        TExStringGrid& grid;
        ~Bookkeeping()
        {
            grid.RememberCellBeforeEdit(grid.Col(), grid.Row());
            grid.p->validating = false;
        }
    } bookkeeping{*this};
    bool valid = true;
    // The edit of a covered cell is the range's: validated, registered and
    // written at its base. The handlers and the change report may have code
    // move the rows or columns meanwhile: the value goes into the cell the
    // edit began in, wherever it stands then.
    const TPoint base = editBaseCell(p->editCol, p->editRow);
    int col = base.X;
    int row = base.Y;
    const int editedTag = UndoCellTag(col, row);
    bool gone = false;
    const auto follow = [&] {
        const TPoint now = followEditedCell(editedTag, TPoint{col, row});
        gone = gone || now.X < 0;
        if (!gone && (now.X != col || now.Y != row)) {
            col = now.X;
            row = now.Y;
            editedCellMoved(col, row);
        }
    };
    const QString old = Wide ? p->editWideText : p->editText;
    p->newCellText = NewValue;
    if (NewValue != old || p->alwaysValidate) {
        const bool changed = NewValue != old;
        QString v = NewValue;
        {
            AdvanceOnEnterOff noAdvance(*p->navigation);
            if (Wide)
                CalcFooter(col);
            TExStringGridCheck* checker = Wide ? nullptr : CellChecker();
            if (checker && checker->AutoCorrect)
                v = checker->Correct(col, row, v);
            // A number kind's text that holds no number of the kind ("1.5"
            // in de_DE, where "." groups thousands) is refused as a
            // validation refuses, by every route it came by: never read as
            // another number than its characters show.
            if (!Wide && holdsNoNumberOfKind(p->editControl, v)) {
                valid = false;
                platform::MessageBeep(0);
            }
            TCellValidateEvent& handler = Wide ? OnCellValidateWide : OnCellValidate;
            if (handler && valid) {
                handler(this, col, row, v, valid);
                follow();
            }
            if (v != old) {
                p->gridModified = true;
                if (FixedCols() > 0 && (!Wide || p->showModified->Enabled())) {
                    SetRowModified(Wide ? row : RealRowIndex(row), true);
                    if (p->showModified->Enabled())
                        RepaintCell(0, Row());
                }
            }
            if (checker && checker->AutoMarkError)
                v = checker->MarkError(col, row, v);
            if (valid && !Wide && UndoRedo() && !gone)
                UndoRedo()->RegisterChange(col, row, old, v);
            if (valid && changed && !gone) {
                FireCellsChanged(TRect{col, row, col, row});
                follow();
            }
        }
        p->newCellText = v;
        if (gone) {
            // The edited cell went (its row or column removed or hidden by
            // code): the edit ends with it, writing nowhere.
            dropEditOfMovedCell();
            return true;
        }
        if (valid)
            SetCells(col, row, Wide ? EncodeWideCellText(v) : v);
        // The footer counts the value the cell now holds: an editor that does
        // not store as typed, or a replacement, has only just put it there.
        if (valid && !Wide)
            CalcFooter(col);
        if (!valid)
            refuseValidation(col, row, v, v != NewValue, Wide);
    } else if (!Wide && GridCells(col, row) != NewValue) {
        // Unchanged and not validated, the edit ends with the text it started
        // from: that is what the cell holds, whatever an editor stored in it
        // on the way (the memo's lines as its pop-up closed).
        SetCells(col, row, NewValue);
    }
    if (Wide)
        p->editWideText = DecodeWideCellText(GridCells(col, row));
    else
        p->editText = GridCells(col, row);
    if (valid)
        HideFocusWindow();
    return valid;
}

// Where the cell tagged Tag stands now: at Was when it did not move, else
// found in the store; (-1, -1) when it is no longer there.
TPoint TExStringGrid::followEditedCell(int Tag, TPoint Was)
{
    const auto tagged = [this, Tag](int c, int r) {
        return HeldUndoTag(c, r) == Tag;
    };
    if (Tag == 0 || tagged(Was.X, Was.Y))
        return Was;
    for (int c = 0; c < TotalColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r)
            if (tagged(c, r))
                return TPoint{c, r};
    return TPoint{-1, -1};
}

// The edited cell moved while its validation ran: the inplace edit, still
// standing where the cell was, stores nothing there when it closes, and a
// refused value reopens the edit where the cell is now.
void TExStringGrid::editedCellMoved(int ACol, int ARow)
{
    p->editTouched = false;
    p->editCol = RealToDisplayCol(ACol);
    p->editRow = ARow;
}

// The edited cell went while its validation ran: nothing is written, and the
// editor closes without writing either.
void TExStringGrid::dropEditOfMovedCell() { p->editTouched = false; }

// ---- the end of an edit ------------------------------------------------------------------

namespace {

// The kinds whose editor reports the user's changes: left untouched, they
// leave the cell's text as it was.
bool tracksTouch(TEditorType Kind)
{
    return IsInplaceEditorKind(Kind) || isComboKind(Kind) || isSpinKind(Kind) || isEditBtnKind(Kind) ||
           isUnitKind(Kind) || isDateKind(Kind);
}

// A click on another cell gave the grid the focus (or a message took the
// window's): the keys that correct a refused value, or Esc, go to the editor
// still open on the cell.
void focusRefusedEditor(QWidget* Control, bool TakeFocus, bool& BlockKill)
{
    if (!TakeFocus || !Control || !Control->isVisible())
        return;
    TScopedFlag quiet(BlockKill, true);
    Control->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void TExStringGrid::noteEditTouched()
{
    // The inplace edit is filled quietly; the other editors while opening.
    if (p->editMode && !p->openingEditor && (p->specialEditor || !p->noEditChange))
        p->editTouched = true;
}

// Whether the inplace edit stands over its cell; it may have reported the end
// of the edit already, when the focus went to its grid.
bool TExStringGrid::inplaceEditOpen() const { return InplaceEditor() && !InplaceEditor()->isHidden(); }

QString TExStringGrid::openEditValue()
{
    const TEditorType kind = p->editControl;
    if (tracksTouch(kind) && !p->editTouched)
        return CurrentCell();
    if (IsInplaceEditorKind(kind))
        return inplaceEditOpen() ? InplaceEditor()->text() : CurrentCell();
    if (!p->editCtrl || p->editCtrl->isHidden())
        return CurrentCell();
    if (kind == edRichEdit)
        return richEditValue();
    if (kind == edCustom && p->editLink)
        return p->editLink->GetEditorValue();
    if (isComboKind(kind))
        return EditCombo()->Text();
    if (isSpinKind(kind) && p->editSpin)
        return p->editSpin->CellValue();
    if (isEditBtnKind(kind) && p->editBtn)
        return p->editBtn->Text();
    if (isUnitKind(kind) && p->unitEditBtn)
        return p->unitEditBtn->TextAndUnit();
    if (isDateKind(kind) && p->editDate)
        return p->editDate->CellText();
    return CurrentCell();
}

bool TExStringGrid::endCellEdit(const QString* Value)
{
    if (!p->editing || p->validating)
        return true;
    // A drop-down editor hands its value over through its own keys; ended
    // from outside, what it will write is validated: the cell's text, or the
    // value of one that does not store as typed.
    if (!Value && IsGridDropDownKind(p->editControl)) {
        IGridDropDownEditor* editor = DropDownEditor(p->editControl);
        return ValidateCell(editor ? editor->PendingValue(p->editControl).value_or(CurrentCell()) : CurrentCell());
    }
    const bool untouched = tracksTouch(p->editControl) && !p->editTouched;
    const QString value = Value && !untouched ? *Value : openEditValue();
    const bool inplace = IsInplaceEditorKind(p->editControl) && inplaceEditOpen();
    if (!untouched && isSpinKind(p->editControl) && p->editSpin && p->editSpin->isVisible() &&
        !p->editSpin->HoldsNumber()) {
        // Refused as a validation refuses: the cell keeps its text, the
        // editor its own for correction.
        p->newCellText = p->editSpin->Text();
        const TPoint base = editBaseCell(p->editCol, p->editRow);
        SetCells(base.X, base.Y, p->editText);
        focusRefusedEditor(p->editSpin, hasFocus() || !QApplication::activeWindow(), p->blockKill);
        return false;
    }
    // One refusal answers every move the same key or click tries.
    if (p->refusedNow)
        return false;
    bool valid = false;
    if (ClassifyCellText(CurrentCell(), false) == ctWideEncoded)
        valid = ValidateCellWide(p->editWideText);
    else
        valid = ValidateCell(value);
    // The closing inplace edit hands its text to the cell: it holds what the
    // validation settled on.
    if (valid && inplace && !untouched && InplaceEditor()) {
        TScopedFlag quiet(p->noEditChange, true);
        InplaceEditor()->setText(p->newCellText);
    }
    return valid;
}

bool TExStringGrid::leaveCellEdit()
{
    if (!endCellEdit())
        return false;
    // The editor may have reported its end already (the focus went to the
    // grid) while it still stands over the cell.
    if (p->editMode)
        HideInplaceEdit();
    else if (inplaceEditOpen())
        HideEditor();
    else if (p->editCtrl && !p->editCtrl->isHidden())
        HideEditorControl(Col(), Row());
    return true;
}

void TExStringGrid::closeCellEdit()
{
    if (!p->editMode)
        return;
    if (!endCellEdit())
        dropRefusedEdit();
    HideInplaceEdit();
}

void TExStringGrid::EndEditBeforeReshape()
{
    if (!p->editMode || p->destroying || p->validating)
        return;
    closeCellEdit();
}

// A load replaces the grid's texts: an open edit is dropped as Esc drops it,
// and the undo history forgotten, since what they would write belongs to the
// texts that go.
void TExStringGrid::forgetEditsBeforeLoad()
{
    if (p->editMode && !p->destroying && !p->validating)
        cancelCellEdit();
    if (UndoRedo())
        UndoRedo()->Reset();
}

// An editor control, not the inplace edit, stands open over the edited
// cell: the combo, a spin, an edit with a button, a unit edit, a date or time
// picker, the rich edit, the edit link's control or a drop-down editor.
bool TExStringGrid::editorControlOverCell() const
{
    if (!p->editMode || TBaseGrid::EditorOverCurrentCell())
        return false;
    const TEditorType kind = p->editControl;
    if (IsGridDropDownKind(kind))
        return true;
    const bool showsCellText = isComboKind(kind) || isSpinKind(kind) || isEditBtnKind(kind) || isUnitKind(kind) ||
                               isDateKind(kind) || kind == edRichEdit || (kind == edCustom && p->editLink);
    return showsCellText && p->editCtrl && p->editCtrl->isVisible();
}

// The open editor control shows the cell's text as at its opening.
void TExStringGrid::showCellInEditorControl()
{
    const TEditorType kind = p->editControl;
    if (IsGridDropDownKind(kind)) {
        if (IGridDropDownEditor* editor = DropDownEditor(kind))
            editor->CellWrittenByCode(kind, QueryEditText(Col(), Row()));
    } else if (isComboKind(kind)) {
        p->editCombo->ShowCellText(Cells(DisplayToRealCol(Col()), Row()), QueryEditText(Col(), Row()));
    } else if (isSpinKind(kind)) {
        p->editSpin->ShowCellText(QueryEditText(Col(), Row()));
    } else if (isEditBtnKind(kind)) {
        p->editBtn->ShowCellText(QueryEditText(Col(), Row()));
    } else if (isUnitKind(kind)) {
        p->unitEditBtn->ShowCellText(QueryEditText(Col(), Row()));
    } else if (isDateKind(kind)) {
        p->editDate->ShowCellText();
    } else if (kind == edRichEdit) {
        loadRichText(InplaceRichEdit(), DisplayToRealCol(Col()), Row());
        // what code wrote is no change of the user's
        InplaceRichEdit()->document()->setModified(false);
    } else if (kind == edCustom) {
        p->editLink->SetEditorValue(QueryEditText(Col(), Row()));
    }
}

bool TExStringGrid::comboEditOpen() const
{
    return p->editMode && isComboKind(p->editControl) && p->editCtrl && p->editCtrl == p->editCombo &&
           p->editCombo->isVisible();
}

// An open drop-down editor or combo stands over its cell too; the inplace
// edit is hidden meanwhile.
bool TExStringGrid::EditorOverCurrentCell() const
{
    return TBaseGrid::EditorOverCurrentCell() || editorControlOverCell();
}

void TExStringGrid::EditedCellWritten(int ACol, int ARow)
{
    // Code wrote the cell an editor control is open on (its own writes come
    // while the edit ends, validates or is put back): the write is what the
    // edit starts from now. The editor shows it, every way out keeps it
    // unless the user changes the editor afterwards, and Esc puts it back.
    if (editorControlOverCell()) {
        if (p->validating || p->restoringEdit || !p->editing)
            return;
        takeEditStartText(p->editCol, p->editRow);
        p->cellCache = CurrentCell();
        {
            TScopedFlag opening(p->openingEditor, true);
            showCellInEditorControl();
        }
        p->editTouched = false;
        return;
    }
    // The editor's own writes (a paste, a correction it stores) bring the
    // text it shows already; code brings another.
    const bool byCode = p->editMode && p->editing && !p->validating && !p->restoringEdit && inplaceEditOpen() &&
                        InplaceEditor()->text() != GetEditText(ACol, ARow);
    TBaseGrid::EditedCellWritten(ACol, ARow);
    if (!byCode)
        return;
    takeEditStartText(p->editCol, p->editRow);
    p->cellCache = CurrentCell();
}

// A refused value has the old text (or the handler's replacement) back; an
// edit that closes all the same closes on that text: the inplace edit,
// reopened with the refused value for correction, must not store it.
void TExStringGrid::dropRefusedEdit()
{
    p->editing = false;
    if (inplaceEditOpen()) {
        const TPoint base = editBaseCell(Col(), Row());
        TScopedFlag quiet(p->noEditChange, true);
        InplaceEditor()->setText(Cells(base.X, base.Y));
    }
}

// The editor of the open edit stands over its cell: the inplace edit, or
// the special editor's control.
bool TExStringGrid::openEditorStands()
{
    if (inplaceEditOpen())
        return true;
    const QWidget* control = openEditorControl();
    return control && control->isVisible();
}

void TExStringGrid::cancelCellEdit()
{
    p->editing = false;
    // An edit already ended (by code, or while a message had the focus) has
    // written its cell: Esc leaves every cell as it is.
    if (!openEditorStands() && (!p->editMode || IsInplaceEditorKind(p->editControl))) {
        TScopedFlag restoring(p->restoringEdit, true);
        HideInplaceEdit();
        return;
    }
    const TPoint base = editBaseCell(Col(), Row());
    const bool typed = Cells(base.X, base.Y) != p->cellCache;
    {
        TScopedFlag restoring(p->restoringEdit, true);
        SetCells(base.X, base.Y, p->cellCache);
        HideInplaceEdit();
    }
    p->gridModified = p->editModified;
    // the cell held the typing, which a footer calculated meanwhile counted
    if (typed)
        CalcFooter(base.X);
}

void TExStringGrid::resumeCellEdit()
{
    if (p->editMode && !p->editing && !p->validating && p->editCol == Col() && p->editRow == Row())
        p->editing = true;
}

// The control of the open special editor; the date-and-time editor, which
// the grid does not record as its editor control, included.
QWidget* TExStringGrid::openEditorControl()
{
    if (p->editCtrl)
        return p->editCtrl;
    IGridDropDownEditor* editor = IsGridDropDownKind(p->editControl) ? DropDownEditor(p->editControl) : nullptr;
    return editor ? editor->Control() : nullptr;
}

// A refused value never stays in the cell: the old text (or the handler's
// replacement) goes back, the current cell returns to the edited one and the
// editor opens on it again.
void TExStringGrid::refuseValidation(int ACol, int ARow, const QString& Value, bool Replaced, bool Wide)
{
    // One refusal answers every end the same key, click or focus change
    // tries, also one the reopening of the editor sets off.
    p->refusedNow = true;
    QPointer<TExStringGrid> self(this);
    PostCall([self] {
        if (self)
            self->p->refusedNow = false;
    });
    p->lastValidation = false;
    const bool modifiedBefore = p->editModified;
    if (!Replaced && p->editMode)
        p->validating = false;
    HideEditor();
    const QString restored = Replaced ? Value : (Wide ? p->editWideText : p->editText);
    SetCells(ACol, ARow, Wide && !Replaced ? EncodeWideCellText(restored) : restored);
    if (Col() != p->editCol || Row() != p->editRow)
        SetSelection(TGridRect{p->editCol, p->editRow, p->editCol, p->editRow});
    p->validating = false;
    p->editing = true;
    // An open editor control stays open on the cell; only the inplace edit is
    // shown again, with the refused value for correction. A window the
    // validation opened (a message telling why) gives the user's window back,
    // and its focus, only afterwards: the edit goes on all the same, and its
    // editor takes that focus when it comes back.
    const QWidget* active = QApplication::activeWindow();
    if (!p->specialEditor) {
        {
            TScopedFlag reopening(p->reopeningRefused, !active || active == window());
            ShowInplaceEdit();
        }
        if (!IsFocusInside() && !active && InplaceEditor() && InplaceEditor()->isVisible()) {
            TScopedFlag quiet(p->blockFocus, true);
            InplaceEditor()->setFocus(Qt::OtherFocusReason);
        }
        if (auto* edit = dynamic_cast<TExInplaceEdit*>(InplaceEditor()); edit && edit->isVisible())
            edit->ShowRefused();
    } else {
        focusRefusedEditor(openEditorControl(), hasFocus() || !active, p->blockKill);
    }
    p->editTouched = true;
    if (!Replaced && Col() != p->editCol)
        InvalidateEditor();
    p->gridModified = modifiedBefore;
    p->editModified = modifiedBefore;
    if (!Wide)
        showEditBalloon();
}

// The balloon goes to the open special editor, or else the reopened inplace
// edit; a kind that records no control shows it at the cell.
void TExStringGrid::showEditBalloon()
{
    if (p->invalidEntryTitle.isEmpty() && p->invalidEntryText.isEmpty())
        return;
    const int icon = static_cast<int>(p->invalidEntryIcon);
    QWidget* target = p->specialEditor || !p->editMode ? p->editCtrl.data() : static_cast<QWidget*>(InplaceEditor());
    if (target && target->isVisible()) {
        platform::ShowBalloonTip(target, p->invalidEntryTitle, p->invalidEntryText, icon);
        return;
    }
    platform::ShowBalloonTip(viewport(), p->invalidEntryTitle, p->invalidEntryText, icon,
                             ToQRect(CellRect(Col(), Row())));
}
