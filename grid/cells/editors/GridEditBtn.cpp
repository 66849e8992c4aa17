// The grid's edit-with-button and unit editors: the cell's value in and out,
// their grid keys, character filters, paste and the button's click.

#include "grid/cells/editors/GridEditors.h"

#include "grid/cells/editors/EditorKeys.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/window/Beep.h"

#include <QtGui/QClipboard>
#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>

namespace {

enum class CharFilter { Any, Numeric, Float };

CharFilter filterOf(TEditorType Kind)
{
    switch (Kind) {
    case edNumericEditBtn:
    case edNumericUnitEditBtn: return CharFilter::Numeric;
    case edFloatEditBtn:
    case edFloatUnitEditBtn: return CharFilter::Float;
    default: return CharFilter::Any;
    }
}

// The character filter of the numeric and float kinds. A refused minus and a
// refused character of the numeric kinds beep; the edit-with-button kinds
// keep the thousands separator as typed (a whole number's text is judged
// whole at the end of the edit, the unit kinds' text holds its unit too);
// the float kinds take a "."
// or "," that is not the thousands separator as their decimal sign, keep the
// thousands separator as typed, and refuse a second decimal separator and
// other characters typed without Ctrl with a beep.
void filterCharacter(CharFilter Filter, QChar& Key, const TMaskEdit& Edit, bool CtrlDown, bool KeepsGroups)
{
    if (Filter == CharFilter::Any)
        return;
    editorkeys::takeNumberSign(Key, Filter == CharFilter::Float);
    const char16_t c = Key.unicode();
    if (c == 8 || c == 9 || c == 13 || c == 27 || editorkeys::takeNumberDigit(Key))
        return;
    const QString text = Edit.Text();
    if (Key == u'-') {
        const bool first = Edit.SelStart() == 0 && (!text.contains(u'-') || Edit.SelText().contains(u'-'));
        if (!first) {
            Key = QChar();
            platform::MessageBeep();
        }
        return;
    }
    if (Filter == CharFilter::Numeric && KeepsGroups && editorkeys::isGroupSeparator(Key))
        return;
    if (Filter == CharFilter::Numeric) {
        Key = QChar();
        platform::MessageBeep();
        return;
    }
    const TFormatSettings fs = FormatSettings();
    if (platform::IsDecimalSeparator(Key, fs) && Key != fs.ThousandSeparator) {
        if (editorkeys::secondDecimalSign(text, Edit.SelText())) {
            Key = QChar();
            platform::MessageBeep();
        }
        return;
    }
    if (editorkeys::isForeignSeparator(Key)) {
        Key = QChar();
        platform::MessageBeep();
        return;
    }
    // the thousands separator stays as typed: a text it groups nothing in
    // is refused at the end of the edit, never read as another number
    if (Key == fs.ThousandSeparator)
        return;
    if (!CtrlDown) {
        Key = QChar();
        platform::MessageBeep();
    }
}

// The number kinds take a paste only when the text it leaves is a number of
// the kind as the grid reads numbers, as the inplace edit does.
bool refusesPastedText(TEditorType Kind, const TMaskEdit& Edit, const QString& Pasted)
{
    const CharFilter filter = filterOf(Kind);
    if (filter == CharFilter::Any)
        return false;
    return !editorkeys::pasteLeavesNumber(Edit, Pasted, filter == CharFilter::Float);
}

// A paste that would leave the text longer than the limit is refused whole,
// as in the inplace edit: the edit itself would cut it, even inside a
// character.
bool pasteExceedsLimit(const TMaskEdit& Edit, int Limit, const QString& Pasted)
{
    return Limit > 0 && Edit.Text().size() - Edit.SelLength() + Pasted.size() > Limit;
}

}  // namespace

// ---- edit with button ----------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TExStringGrid* AGrid) : TEsgEditBtn(AGrid->viewport()), grid_(AGrid), protocol_(*AGrid)
{
    SetBorderStyle(bsEditNone);
    SetButtonCaption(QStringLiteral("..."));
    hide();
    setEnabled(false);
    OnClickBtn = [this](TObject*) { buttonClicked(); };
    OnChange = [this](TObject*) {
        if (!isHidden())
            protocol_.TextChanged(Text());
    };
}

TGridEditBtn* TExStringGrid::EditBtn()
{
    if (!p->editBtn)
        p->editBtn = new TGridEditBtn(this);
    return p->editBtn;
}

void TGridEditBtn::OpenInCell(int ACol, int ARow, const TRect& Box)
{
    grid_->p->editMode = true;
    setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    // The mask goes first: taking away the mask of the cell edited before
    // empties the edit.
    SetEditMask(grid_->EditControl() == edMaskEditBtn ? grid_->QueryEditMask(grid_->DisplayToRealCol(ACol), ARow)
                                                      : QString());
    ShowCellText(grid_->QueryEditText(ACol, ARow));
    SetMaxLength(grid_->QueryEditLimit());
    show();
    setEnabled(true);
    setFocus(Qt::OtherFocusReason);
    grid_->p->editCtrl = this;
}

void TGridEditBtn::ShowCellText(const QString& Text) { SetText(Text); }

// What the editor holds has gone into the cell by the grid's end of the edit.
void TGridEditBtn::CloseInCell(int, int)
{
    if (!grid_->p->editMode)
        return;
    grid_->p->editMode = false;
    setEnabled(false);
    hide();
}

bool TGridEditBtn::WantsKey(Word Key, TShiftState) { return Key == VK_TAB && protocol_.CapturesTab(); }

void TGridEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    const bool gridKey = !Shift.testFlag(ssCtrl) &&
                         editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN});
    if (!gridKey && grid_->OnKeyDown)
        grid_->OnKeyDown(grid_, Key, Shift);
    caretAtKeyDown_ = SelStart();
    if (!gridKey) {
        TEsgEditBtn::KeyDown(Key, Shift);
        return;
    }
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_UP, VK_DOWN})) {
        const TEditorType kind = grid_->EditControl();
        const bool valid = protocol_.Commit();
        if (!valid) {
            SetText(protocol_.RefusedText());
            selectAll();
            grid_->p->editControl = kind;
            Key = 0;
            return;
        }
    }
    if (Key == VK_TAB) {
        const auto result = protocol_.CaptureTab(Shift.testFlag(ssShift));
        if (result != TGridEditorProtocol::TabResult::Posted) {
            Key = 0;
            return;
        }
    }
    if (Key == VK_ESCAPE)
        protocol_.Cancel();
    grid_->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

// The look-up completes only what a key typed: Backspace, Delete, the
// arrows, Home, End and the function keys leave the text as it stands.
void TGridEditBtn::keyPressEvent(QKeyEvent* e)
{
    workMode_ = editorkeys::typesText(*e);
    TEsgEditBtn::keyPressEvent(e);
}

bool TGridEditBtn::TypesWholeOrNothing() const { return filterOf(grid_->EditControl()) != CharFilter::Any; }

QString TGridEditBtn::TypedForm(const QString& Text) const
{
    return filterOf(grid_->EditControl()) == CharFilter::Any ? Text : editorkeys::typedNumberDigits(Text);
}

void TGridEditBtn::KeyPress(QChar& Key)
{
    if (grid_->OnKeyPress)
        grid_->OnKeyPress(grid_, Key);
    if (Key == QChar(9) || Key == QChar(13)) {
        Key = QChar();
        return;
    }
    filterCharacter(filterOf(grid_->EditControl()), Key, *this, KeyModifiers().testFlag(Qt::ControlModifier), true);
    if (!Key.isNull())
        TEsgEditBtn::KeyPress(Key);
}

void TGridEditBtn::KeyUp(Word& Key, TShiftState Shift)
{
    if (grid_->OnKeyUp)
        grid_->OnKeyUp(grid_, Key, Shift);
    if (Key == VK_LEFT && caretAtKeyDown_ == 0)
        setCursorPosition(0);
    if (protocol_.CursorWalk(Key, Shift, *this, Text()))
        return;
    if (Key != VK_RETURN)
        TEsgEditBtn::KeyUp(Key, Shift);
    lookupCompletion();
}

// Completes the typed part from the grid's LookupItems and selects the tail.
void TGridEditBtn::lookupCompletion()
{
    if (hasSelectedText() || !workMode_ || !grid_->Lookup() || grid_->LookupItems()->Count() == 0)
        return;
    const QString typed = Text().left(cursorPosition());
    if (typed.isEmpty())
        return;
    const Qt::CaseSensitivity cs = grid_->LookupCaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < grid_->LookupItems()->Count(); ++i) {
        const QString item = grid_->LookupItems()->Strings(i);
        if (item.startsWith(typed, cs)) {
            SetText(typed + item.mid(typed.size(), 255));
            setSelection(int(typed.size()), int(Text().size() - typed.size()));
            return;
        }
    }
}

// The clipboard's text, after the grid's paste events, replaces the
// selection; one line break ending the text is dropped when it is its only one.
void TGridEditBtn::ClipboardPaste()
{
    if (!EditorEnabled() || ReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    QString text = data->text();
    bool allow = true;
    if (grid_->OnClipboardPaste)
        grid_->OnClipboardPaste(this, allow);
    if (allow && grid_->OnClipboardBeforePasteCell)
        grid_->OnClipboardBeforePasteCell(this, grid_->Col(), grid_->Row(), text, allow);
    if (allow)
        PasteText(text);
}

// A pasted or dropped text replaces the selection when the kind takes what
// it leaves; one line break ending the text is dropped when it is its only one.
void TGridEditBtn::PasteText(const QString& Pasted)
{
    if (!EditorEnabled() || ReadOnly())
        return;
    QString text = Pasted;
    for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        if (text.endsWith(end) && text.count(u'\n') == 1) {
            text.chop(end.size());
            break;
        }
    }
    const bool number = filterOf(grid_->EditControl()) != CharFilter::Any;
    if (number)
        text = editorkeys::pastedNumberDigits(text);
    if (refusesPastedText(grid_->EditControl(), *this, text))
        return;
    if (pasteExceedsLimit(*this, grid_->QueryEditLimit(), text))
        return;
    if (number)
        editorkeys::restOfNumberAsLatin(*this);
    insert(text);
    // Typing goes on after the pasted text, as after typing it.
    const int caret = cursorPosition();
    grid_->SetCurrentCellEditText(Text());
    setCursorPosition(caret);
}

void TGridEditBtn::DoExit()
{
    protocol_.FocusLeft();
    TEsgEditBtn::DoExit();
}

void TGridEditBtn::mouseDoubleClickEvent(QMouseEvent* e)
{
    TEsgEditBtn::mouseDoubleClickEvent(e);
    if (grid_->OnDblClickCell)
        grid_->OnDblClickCell(grid_, grid_->Row(), grid_->Col());
}

void TGridEditBtn::buttonClicked()
{
    QString text = Text();
    grid_->FireEllipsClick(grid_->Col(), grid_->Row(), text);
    SetText(text);
    selectAll();
    update();
    if (StopEditAfterClick) {
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

// ---- unit edit -----------------------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TExStringGrid* AGrid)
    : TEsgUnitEditBtn(AGrid->viewport()), grid_(AGrid), protocol_(*AGrid)
{
    SetBorderStyle(bsEditNone);
    SetButtonCaption(QStringLiteral("..."));
    hide();
    setEnabled(false);
    OnClickBtn = [this](TObject*) {
        QString text = Text();
        grid_->FireEllipsClick(grid_->Col(), grid_->Row(), text);
        SetText(text);
        selectAll();
        update();
    };
    OnUnitChanged = [this](TObject*, const QString& unit) {
        if (!isHidden())
            grid_->noteEditTouched();
        if (grid_->OnUnitChanged)
            grid_->OnUnitChanged(grid_, grid_->Col(), grid_->Row(), unit);
    };
    OnChange = [this](TObject*) {
        if (isHidden())
            return;
        grid_->noteEditTouched();
        if (grid_->OnEditChange)
            grid_->OnEditChange(grid_, grid_->Col(), grid_->Row(), Text());
    };
}

TGridUnitEditBtn* TExStringGrid::UnitEditBtn()
{
    if (!p->unitEditBtn)
        p->unitEditBtn = new TGridUnitEditBtn(this);
    return p->unitEditBtn;
}

void TGridUnitEditBtn::OpenInCell(int ACol, int ARow, const TRect& Box)
{
    grid_->p->editMode = true;
    setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    SetMaxLength(grid_->QueryEditLimit());
    ShowCellText(grid_->QueryEditText(ACol, ARow));
    grid_->QueryEditorProperties(grid_->DisplayToRealCol(ACol), ARow, this);
    show();
    setEnabled(true);
    setFocus(Qt::OtherFocusReason);
    grid_->p->editCtrl = this;
}

// The value and its unit, or the whole text where it names no unit.
void TGridUnitEditBtn::ShowCellText(const QString& Text)
{
    SetUnitID(QString());
    SetText(QString());
    SetTextAndUnit(Text);
    if (UnitID().isEmpty())
        SetText(Text);
}

// What the editor holds has gone into the cell by the grid's end of the edit.
void TGridUnitEditBtn::CloseInCell(int, int)
{
    setEnabled(false);
    hide();
    grid_->p->editMode = false;
}

bool TGridUnitEditBtn::WantsKey(Word Key, TShiftState) { return Key == VK_TAB && grid_->Options().testFlag(goTabs); }

// The value with its unit is validated; a refusal puts the cell's text back.
bool TGridUnitEditBtn::commit()
{
    if (!protocol_.Commit()) {
        SetTextAndUnit(protocol_.RefusedText());
        return false;
    }
    return true;
}

void TGridUnitEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    if (!editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN})) {
        TEsgUnitEditBtn::KeyDown(Key, Shift);
        return;
    }
    if (editorkeys::isOneOf(Key, {VK_TAB, VK_RETURN, VK_UP, VK_DOWN}) && !commit()) {
        Key = 0;
        return;
    }
    if (Key == VK_RETURN && grid_->Navigation()->AdvanceOnEnter()) {
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::OtherFocusReason);
        Key = 0;
        grid_->AdvanceAfterEdit(grid_->Col(), grid_->Row(), false, false, true, false, false);
        return;
    }
    if (Key == VK_TAB && grid_->Options().testFlag(goTabs)) {
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::TabFocusReason);
        grid_->MoveByTab(Shift.testFlag(ssShift));
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE)
        protocol_.Cancel();
    grid_->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

bool TGridUnitEditBtn::TypesWholeOrNothing() const { return filterOf(grid_->EditControl()) != CharFilter::Any; }

QString TGridUnitEditBtn::TypedForm(const QString& Text) const
{
    return filterOf(grid_->EditControl()) == CharFilter::Any ? Text : editorkeys::typedNumberDigits(Text);
}

void TGridUnitEditBtn::KeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        Key = QChar();
        return;
    }
    filterCharacter(filterOf(grid_->EditControl()), Key, *this, KeyModifiers().testFlag(Qt::ControlModifier), false);
    if (!Key.isNull())
        TEsgUnitEditBtn::KeyPress(Key);
}

void TGridUnitEditBtn::PasteText(const QString& Pasted)
{
    const QString text = filterOf(grid_->EditControl()) != CharFilter::Any ? editorkeys::pastedNumberDigits(Pasted) : Pasted;
    if (refusesPastedText(grid_->EditControl(), *this, text) || pasteExceedsLimit(*this, grid_->QueryEditLimit(), text))
        return;
    if (filterOf(grid_->EditControl()) != CharFilter::Any)
        editorkeys::restOfNumberAsLatin(*this);
    TEsgUnitEditBtn::PasteText(text);
}

void TGridUnitEditBtn::DoExit()
{
    protocol_.FocusLeft();
    TEsgUnitEditBtn::DoExit();
}
