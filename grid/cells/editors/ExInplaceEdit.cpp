#include "grid/cells/editors/ExInplaceEdit.h"

#include "grid/cells/editors/EditorKeys.h"
#include "platform/core/locale/FormatSettings.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/ui/window/Beep.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <QtCore/QSignalBlocker>

#include <algorithm>
#include <optional>
#include <exception>
#include <limits>

namespace {

bool isInplaceTextKind(TEditorType Kind, std::initializer_list<TEditorType> Kinds)
{
    for (TEditorType k : Kinds)
        if (k == Kind)
            return true;
    return false;
}

// The kinds in which Enter breaks the line with LineFeedOnEnter.
bool lineFeedKind(TEditorType Kind)
{
    return isInplaceTextKind(Kind, {edNormal, edCapital, edMixedCase, edLowerCase, edUpperCase, edValidChars});
}

// Sets a flag of the grid for the duration of a call.
struct FlagFor {
    bool& flag;
    bool saved;
    FlagFor(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~FlagFor() { flag = saved; }
};

}  // namespace

TExInplaceEdit::TExInplaceEdit(TExStringGrid* AGrid) : TInplaceEdit(AGrid), grid_(AGrid)
{
    lengthLimit_ = grid_->QueryEditLimit();
    wordWrap_ = grid_->WordWrap();
    connect(this, &TInplaceEdit::textChanged, this, [this](const QString& text) {
        grid_->noteEditTouched();
        grid_->storeEditorText(text);
        if (!grid_->p->noEditChange && grid_->OnEditChange)
            grid_->OnEditChange(grid_, grid_->Col(), grid_->Row(), text);
    });
}

void TExInplaceEdit::SetMaxLength(int value) { lengthLimit_ = std::max(0, value); }

bool TExInplaceEdit::WordWrap() const { return wordWrap_; }

// ---- loading and placing ------------------------------------------------------------------

void TExInplaceEdit::UpdateContents()
{
    TExStringGrid::Private& g = *grid_->p;
    const int col = grid_->Col();
    const int row = grid_->Row();
    const TEditorType kind = g.editControl;
    wordWrap_ = grid_->WordWrap();
    const QString mask = grid_->QueryEditMask(col, row);
    SetMultiLine((wordWrap_ || grid_->Multilinecells()) && kind != edPassword && mask.isEmpty());
    SetWrapping(wordWrap_);
    SetPasswordChar(kind == edPassword ? (grid_->PasswordChar().isNull() ? QLatin1Char('*') : grid_->PasswordChar())
                                       : QChar());
    {
        FlagFor quiet(g.noEditChange, true);
        setText(QString());
        SetEditMask(mask);
        setText(grid_->QueryEditText(col, row));
        SetMaxLength(grid_->QueryEditLimit());
    }
    TBrush brush;
    TFont font;
    TGridDrawState state;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment align = taLeftJustify;
    TVAlignment valign = vtaTop;
    bool wrap = false;
    TCellGradientDirection direction = GradientVertical;
    grid_->GetVisualProperties(col, row, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, align,
                               valign, wrap, direction);
    QPalette palette = Body()->palette();
    palette.setColor(QPalette::Base, ToQColor(brush.Color()));
    palette.setColor(QPalette::Text, ToQColor(font.Color()));
    Body()->setPalette(palette);
    Body()->setFont(font.ToQFont());
    colE_ = col;
    rowE_ = row;
    SetRightAligned(align == taRightJustify);
    grid_->QueryEditorProperties(col, row, nullptr);
}

void TExInplaceEdit::BoundsChanged(const TRect&)
{
    TRect r = grid_->CellRect(grid_->Col(), grid_->Row());
    if (grid_->layoutDirection() == Qt::RightToLeft)
        r.Left += 1;
    TInplaceEdit::BoundsChanged(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1});
    SetTextMargins(3, 3, 2, 0);
}

// ---- validation ---------------------------------------------------------------------------

// The one end of the edit the grid runs for every way of leaving.
bool TExInplaceEdit::validateText() { return grid_->endCellEdit(); }

void TExInplaceEdit::ShowRefused()
{
    {
        // The refused text is shown, never stored: the cell keeps its value.
        FlagFor quiet(grid_->p->noEditChange, true);
        setText(grid_->p->newCellText);
    }
    if (grid_->Navigation()->EditSelectAll())
        selectAll();
    else
        setCursorPosition(static_cast<int>(text().size()));
}

void TExInplaceEdit::refuse(const QString& OldCellText, bool Repaint)
{
    ShowRefused();
    if (Repaint)
        update();
    grid_->p->editText = OldCellText;
}

// ---- keys ---------------------------------------------------------------------------------

void TExInplaceEdit::WMKeyDown(Word& Key, TShiftState Shift)
{
    grid_->InplaceEditKeyMessage(Key, Shift);
    if (Key == 0)
        return;
    bool moved = false;
    if (!keyDownMessage(Key, Shift) || Key == 0)
        return;
    moved = Key == VK_UP || Key == VK_DOWN;
    const bool moveKey = moved || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_HOME || Key == VK_END;
    const bool wasShown = isVisible();
    TInplaceEdit::WMKeyDown(Key, Shift);
    // A move that could not leave the cell (the last row above fixed footer
    // rows) leaves the edit going on, with the caret after the text, so that
    // the next key is typed after it and never over it.
    const bool stayed = moveKey && colE_ == grid_->Col() && rowE_ == grid_->Row();
    if (stayed && isVisible()) {
        grid_->resumeCellEdit();
    } else if (stayed && wasShown && !grid_->EditMode()) {
        grid_->ShowInplaceEdit();
        if (isVisible())
            setCursorPosition(static_cast<int>(text().size()));
    }
    if (moved && grid_->MouseActions()->DisjunctRowSelect()) {
        grid_->ClearRowSelect();
        grid_->SetRowSelect(grid_->Row(), true);
    }
}

// The key-down message steps; false when the key ends here.
bool TExInplaceEdit::keyDownMessage(Word& Key, TShiftState Shift)
{
    TExStringGrid::Private& g = *grid_->p;
    const TNavigation& nav = *grid_->Navigation();
    oldSelStart_ = cursorPosition();
    const QString t = text();
    const QString o = g.editText;
    const bool ctrl = Shift.testFlag(ssCtrl);
    const bool shift = Shift.testFlag(ssShift);
    const bool multiCells = grid_->WordWrap() || grid_->Multilinecells();
    if (Key == VK_ESCAPE) {
        grid_->cancelCellEdit();
        return true;
    }
    if (Key == u'A' && ctrl && !Shift.testFlag(ssAlt)) {
        selectAll();
        Key = 0;
        return false;
    }
    if (Key == VK_RETURN && ctrl && !(nav.AllowCtrlEnter() && multiCells)) {
        Key = 0;
        return false;
    }
    if (Key == VK_TAB && WantsTab()) {
        Key = 0;
        if (!validateText()) {
            refuse(o, false);
            return false;
        }
        setText(g.newCellText);
        grid_->HideInplaceEdit();
        if (grid_->Options().testFlag(goTabs))
            grid_->MoveByTab(shift);
        else
            grid_->passTabToWindow(shift);
        return false;
    }
    const bool walk = nav.CursorWalkEditor() && shift && !hasSelectedText() &&
                      ((Key == VK_LEFT && cursorPosition() == 0) || (Key == VK_RIGHT && cursorPosition() == t.size()));
    if (walk) {
        Key = 0;
        if (!validateText()) {
            refuse(o, true);
            return false;
        }
        setText(g.newCellText);
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if ((Key == VK_UP && CaretLine() == 0) || (Key == VK_DOWN && CaretLine() >= LineCount() - 1)) {
        if (!validateText()) {
            refuse(o, true);
            Key = 0;
            return false;
        }
        setText(g.newCellText);
        return true;
    }
    if (Key == VK_RETURN && !ctrl && !nav.LineFeedOnEnter()) {
        if (!validateText()) {
            refuse(o, false);
            Key = 0;
            return false;
        }
        // Code the validation set off closed the editor already (the rows
        // moved): the Enter that ended the edit opens no new one.
        if (isHidden()) {
            Key = 0;
            grid_->HideInplaceEdit();
            return false;
        }
        setText(g.newCellText);
        return true;
    }
    if ((Key == VK_HOME || Key == VK_END) && !ctrl && !shift) {
        setCursorPosition(Key == VK_HOME ? 0 : static_cast<int>(t.size()));
        Key = 0;
        return false;
    }
    return true;
}

void TExInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    selKeyDown_ = cursorPosition();
    if (Key == VK_BACK || Key == VK_DELETE)
        workmode_ = false;
    else if (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN)
        workmode_ = true;
    if (Key == VK_RETURN && !grid_->Navigation()->AllowCtrlEnter() &&
        (grid_->WordWrap() || grid_->Multilinecells()))
        grid_->p->editing = false;
    if ((Key == VK_UP && CaretLine() > 0) || (Key == VK_DOWN && CaretLine() < LineCount() - 1))
        return;
    if (Key == VK_DOWN)
        grid_->appendBeforeDown();
    grid_->InplaceEditKeyDown(Key, Shift);
    TInplaceEdit::KeyDown(Key, Shift);
}

void TExInplaceEdit::WMKeyUp(Word& Key, TShiftState Shift)
{
    TInplaceEdit::WMKeyUp(Key, Shift);
    const QString t = text();
    if (cursorPosition() > 0)
        grid_->EditCaretMoved(t, cursorPosition());
    grid_->EditFormulaMode(t.startsWith(QLatin1Char('=')));
}

void TExInplaceEdit::KeyUp(Word& Key, TShiftState Shift)
{
    const bool plain = !Shift.testFlag(ssShift) && !Shift.testFlag(ssCtrl) && !Shift.testFlag(ssAlt);
    const bool walking = grid_->Navigation()->CursorWalkEditor() && plain && !hasSelectedText();
    if (walking && Key == VK_LEFT && cursorPosition() == 0 && selKeyDown_ == 0) {
        walkOut(Key, false);
        return;
    }
    if (walking && Key == VK_RIGHT && selKeyDown_ == text().size()) {
        walkOut(Key, true);
        return;
    }
    if (Key == VK_LEFT || Key == VK_RIGHT)
        return;
    TInplaceEdit::KeyUp(Key, Shift);
    doChange();
}

// The caret walked out of the text: the cell is left for its neighbour, whose
// editor opens with CursorWalkAlwaysEdit.
void TExInplaceEdit::walkOut(Word& Key, bool Forward)
{
    Key = 0;
    if (!validateText())
        return;
    grid_->HideInplaceEdit();
    grid_->CursorWalkStep(Forward);
    if (grid_->Navigation()->CursorWalkAlwaysEdit())
        grid_->ShowInplaceEdit();
    else
        grid_->HideInplaceEdit();
}

// Lookup completion: the first item starting with the text before the caret
// completes it, the added part selected.
void TExInplaceEdit::doChange()
{
    if (!workmode_ || hasSelectedText() || !grid_->Lookup() || grid_->LookupItems()->Count() == 0)
        return;
    const bool cs = grid_->LookupCaseSensitive();
    const int caret = cursorPosition();
    const QString typed = text().left(caret);
    const QString prefix = cs ? typed : typed.toUpper();
    if (prefix.isEmpty())
        return;
    for (int i = 0; i < grid_->LookupItems()->Count(); ++i) {
        const QString item = grid_->LookupItems()->Strings(i);
        if (!(cs ? item : item.toUpper()).startsWith(prefix))
            continue;
        const QString added = item.mid(prefix.size(), 255);
        setText(typed + added);
        setSelection(caret, static_cast<int>(added.size()));
        gotKey_ = false;
        return;
    }
}

// ---- characters ---------------------------------------------------------------------------

void TExInplaceEdit::WMChar(QChar& Key)
{
    if (!filterCharacter(Key))
        return;
    // A line break the edit takes goes into the text here: passed on as a
    // character, the grid's Enter would end the edit.
    if (breaksLine(Key)) {
        insert(QStringLiteral("\r\n"));
        afterCharacter(true);
        return;
    }
    // Editing keys typed with Ctrl (copy, paste, cut, undo) bring no
    // character: what a paste brings is cased by the paste rule, and a copy
    // or a refused paste leaves the text as it is.
    const bool editingKey = Key.unicode() < 0x20 && KeyModifiers().testFlag(Qt::ControlModifier);
    TInplaceEdit::WMChar(Key);
    if (!Key.isNull())
        afterCharacter(!editingKey);
}

// Enter with LineFeedOnEnter in the plain text kinds, and Ctrl+Enter where
// the grid allows it in wrapped or multi-line cells, break the line of a
// multi-line edit.
bool TExInplaceEdit::breaksLine(QChar Key) const
{
    if (!MultiLine())
        return false;
    const TNavigation& nav = *grid_->Navigation();
    const bool ctrl = KeyModifiers().testFlag(Qt::ControlModifier);
    if (Key == QChar(10) || (Key == QChar(13) && ctrl))
        return nav.AllowCtrlEnter() && (grid_->WordWrap() || grid_->Multilinecells());
    return Key == QChar(13) && nav.LineFeedOnEnter() && lineFeedKind(grid_->p->editControl);
}

// Text typed at once passes the rules of typing a character at a time: each
// character must fit the length limit whole and pass the kind's filter with
// every code unit, or it is left out whole.
void TExInplaceEdit::TypeText(const QString& Typed)
{
    const TEditorType kind = grid_->p->editControl;
    const bool number = kind == edNumeric || kind == edPositiveNumeric || kind == edFloat || kind == edPositiveFloat;
    const QString Text = number ? editorkeys::typedNumberDigits(Typed) : Typed;
    // A number kind takes a commit whole or not at all: a refused sign
    // between digits never joins them into another number.
    const QString before = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? selectionLength() : 0;
    bool refused = false;
    // taken whole or not at all, the commit changes the edit once or not at all
    std::optional<QSignalBlocker> quiet;
    if (number)
        quiet.emplace(this);
    platform::TypeWholeCharacters(
        Text, {[this] { return isVisible(); },
               [this] {
                   const int length = int(text().size()) - (hasSelectedText() ? selectionLength() : 0);
                   return lengthLimit_ > 0 ? lengthLimit_ - length : std::numeric_limits<int>::max();
               },
               [this, &refused](QChar& unit) {
                   const bool passed = filterCharacter(unit) && !unit.isNull();
                   refused = refused || !passed;
                   return passed;
               },
               [this](const QString& passed) {
                   insert(passed);
                   afterCharacter();
               }});
    if (!quiet)
        return;
    if (refused && isVisible() && text() != before) {
        setText(before);
        setSelection(start, length);
    }
    quiet.reset();
    if (text() != before)
        emit textChanged(text());
}

void TExInplaceEdit::afterCharacter(bool Recase)
{
    if (Recase && grid_->p->editControl == edMixedCase && isVisible()) {
        const int caret = cursorPosition();
        setText(CapitalizeWords(text()));
        setCursorPosition(caret);
    }
    const TNavigation& nav = *grid_->Navigation();
    const int limit = grid_->MaxEditLength();
    if (nav.AdvanceAuto() && nav.AdvanceOnEnter() && limit > 0 && isVisible() && text().size() >= limit &&
        !hasSelectedText() && cursorPosition() == text().size()) {
        QChar enter(u'\r');
        grid_->KeyPress(enter);
    }
}

// The character filter; false when the character is dropped.
bool TExInplaceEdit::filterCharacter(QChar& Key)
{
    const TNavigation& nav = *grid_->Navigation();
    const TEditorType kind = grid_->p->editControl;
    if (kind == edNumeric || kind == edPositiveNumeric || kind == edFloat || kind == edPositiveFloat)
        editorkeys::takeNumberSign(Key, kind == edFloat || kind == edPositiveFloat);
    const char16_t c = Key.unicode();
    if (grid_->ExcelStyleDecimalSeparator() && c == u'.' && KeyModifiers().testFlag(Qt::KeypadModifier))
        Key = LocaleDecimalSeparator();
    if (c == 1)
        return false;
    if (c == 10 && !(nav.AllowCtrlEnter() && (grid_->WordWrap() || grid_->Multilinecells())))
        return false;
    if (lengthLimit_ > 0 && text().size() >= lengthLimit_ && !hasSelectedText() && c != 8 && c != 27 && c != 13)
        return false;
    const bool lineFeed = c == 13 && nav.LineFeedOnEnter();
    if (lineFeed && lineFeedKind(kind))
        return true;
    const auto refuseWithBeep = [] {
        platform::MessageBeep(0);
        return false;
    };
    const bool control = c == 8 || c == 9 || c == 13 || c == 27;
    // Editing keys typed with Ctrl (copy, paste, cut, undo) are no characters
    // of the text: the kinds' rules apply to what they bring.
    if (c < 0x20 && KeyModifiers().testFlag(Qt::ControlModifier))
        return true;
    switch (kind) {
    case edNumeric:
        if (control || editorkeys::takeNumberDigit(Key) || editorkeys::isGroupSeparator(Key))
            return true;
        // The minus goes first, once: where a selection starts, the typed
        // character goes, and a minus it replaces does not count.
        if (c == u'-' && (hasSelectedText() ? selectionStart() : cursorPosition()) == 0 &&
            (!text().contains(QLatin1Char('-')) || selectedText().contains(QLatin1Char('-'))))
            return true;
        return refuseWithBeep();
    case edPositiveNumeric:
        return control || editorkeys::takeNumberDigit(Key) || editorkeys::isGroupSeparator(Key) ? true : refuseWithBeep();
    case edFloat:
    case edPositiveFloat:
        return filterFloat(Key);
    case edCapital:
    case edUpperCase:
        Key = Key.toUpper();
        return true;
    case edLowerCase:
        Key = Key.toLower();
        return true;
    case edValidChars: {
        const QString& valid = grid_->ValidChars().isEmpty() ? grid_->ValidCharSet() : grid_->ValidChars();
        if (c == 8 || c == 13 || (valid.contains(Key) && (!grid_->ValidChars().isEmpty() || c <= 255)))
            return true;
        return refuseWithBeep();
    }
    default:
        return true;
    }
}

// A character typed with Ctrl held passes once, so Ctrl+H deletes one
// character; a key the float kinds do not take beeps.
bool TExInplaceEdit::filterFloat(QChar& Key)
{
    const char16_t c = Key.unicode();
    if (KeyModifiers().testFlag(Qt::ControlModifier))
        return true;
    const bool control = c == 8 || c == 9 || c == 13 || c == 27;
    if (control || editorkeys::takeNumberDigit(Key))
        return true;
    const QString t = text();
    const QString selected = selectedText();
    const auto refuseWithBeep = [] {
        platform::MessageBeep(0);
        return false;
    };
    if (platform::IsDecimalSeparator(Key, FormatSettings()))
        return !editorkeys::secondDecimalSign(t, selected) || refuseWithBeep();
    // the thousands separator stays as typed: a text it groups nothing in
    // is refused at Enter, never read as another number
    if (Key == LocaleThousandSeparator())
        return true;
    if (c == u'-' && grid_->p->editControl == edFloat &&
        (cursorPosition() == 0 || selectionStart() == 0) && (!t.contains(QLatin1Char('-')) || selected.contains(u'-')))
        return true;
    // any other key is refused aloud: a sign dropped in silence would join
    // the digits around it into another number
    return refuseWithBeep();
}

void TExInplaceEdit::KeyPress(QChar& Key)
{
    if (Key == QLatin1Char('\r') && !grid_->Navigation()->LineFeedOnEnter() && !validateText()) {
        setText(grid_->CurrentCell());
        Key = QChar();
        return;
    }
    TInplaceEdit::KeyPress(Key);
    if (!Key.isNull() && grid_->Navigation()->AdvanceAuto() && !EditMask().isEmpty() && isVisible() &&
        !text().contains(QLatin1Char(' ')) && cursorPosition() == text().size()) {
        QChar enter(u'\r');
        grid_->KeyPress(enter);
    }
}

bool TExInplaceEdit::WantsTab() const
{
    return grid_->Options().testFlag(goTabs) || grid_->OnCellValidate || grid_->OnCellValidateWide;
}

// ---- clipboard ----------------------------------------------------------------------------

void TExInplaceEdit::ClipboardCopy()
{
    bool allow = true;
    if (grid_->OnClipboardCopy)
        grid_->OnClipboardCopy(grid_, allow);
    if (allow)
        TInplaceEdit::ClipboardCopy();
}

void TExInplaceEdit::ClipboardCut()
{
    bool allow = true;
    if (grid_->OnClipboardCut)
        grid_->OnClipboardCut(grid_, allow);
    if (allow)
        TInplaceEdit::ClipboardCut();
}

// Whether the kind takes a pasted text, and in which form.
bool TExInplaceEdit::acceptsPaste(QString& Text) const
{
    switch (grid_->p->editControl) {
    case edNumeric:
        Text = editorkeys::pastedNumberDigits(Text);
        return editorkeys::fitsNumberKind(Text, false, true);
    case edPositiveNumeric:
        Text = editorkeys::pastedNumberDigits(Text);
        return editorkeys::fitsNumberKind(Text, false, false);
    case edFloat:
        Text = editorkeys::pastedNumberDigits(Text);
        return editorkeys::fitsNumberKind(Text, true, true);
    case edPositiveFloat:
        Text = editorkeys::pastedNumberDigits(Text);
        return editorkeys::fitsNumberKind(Text, true, false);
    case edMixedCase:
        Text = CapitalizeWords(Text);
        return true;
    case edLowerCase:
        Text = Text.toLower();
        return true;
    case edCapital:
    case edUpperCase:
        // The capital kind's typed characters are upper-cased; what is pasted
        // is held to the same characters.
        Text = Text.toUpper();
        return true;
    case edValidChars: {
        // The characters typing takes: ValidChars, else those of ValidCharSet.
        const bool own = !grid_->ValidChars().isEmpty();
        const QString valid = own ? grid_->ValidChars() : grid_->ValidCharSet();
        return std::all_of(Text.cbegin(), Text.cend(),
                           [&](QChar ch) { return valid.contains(ch) && (own || ch.unicode() <= 255); });
    }
    default:
        return true;
    }
}

void TExInplaceEdit::ClipboardPaste()
{
    const QString clip = QApplication::clipboard()->text();
    bool allow = !clip.isEmpty();
    QString v = clip;
    if (grid_->OnClipboardPaste)
        grid_->OnClipboardPaste(grid_, allow);
    if (allow && grid_->OnClipboardBeforePasteCell)
        grid_->OnClipboardBeforePasteCell(grid_, grid_->Col(), grid_->Row(), v, allow);
    if (allow)
        PasteText(v);
}

// What is pasted or dropped replaces the selection whole or not at all: the
// length limit and the kind's rule for a pasted text decide.
void TExInplaceEdit::PasteText(const QString& Text)
{
    QString v = Text;
    if (v.isEmpty() || (lengthLimit_ >= 1 && v.size() > lengthLimit_))
        return;
    if (v.endsWith(QLatin1String("\r\n")) && v.indexOf(QLatin1String("\r\n")) == v.size() - 2)
        v.chop(2);
    else if (v.endsWith(QLatin1Char('\n')) && v.indexOf(QLatin1Char('\n')) == v.size() - 1)
        v.chop(1);
    const QString t = text();
    const bool selection = hasSelectedText();
    const int start = selection ? selectionStart() : cursorPosition();
    const int length = selection ? selectionLength() : 0;
    QString next = t.left(start) + v + t.mid(start + length);
    if (lengthLimit_ >= 1 && next.size() > lengthLimit_)
        return;
    const qsizetype written = next.size();
    if (!acceptsPaste(next))
        return;
    setText(next);
    grid_->SetCurrentCell(text());
    // Typing goes on after the pasted text, as after typing it (a digit
    // beyond the basic plane is held as one "0".."9").
    setCursorPosition(start + static_cast<int>(v.size() - (written - next.size())));
    if (grid_->OnClipboardAfterPasteCell)
        grid_->OnClipboardAfterPasteCell(grid_, grid_->Col(), grid_->Row(), text());
}

// ---- focus --------------------------------------------------------------------------------

void TExInplaceEdit::FocusGained(Qt::FocusReason)
{
    TExStringGrid::Private& g = *grid_->p;
    gotFocus_ = true;
    g.noEditChange = false;
    SetMaxLength(grid_->QueryEditLimit());
    if (!EditMask().isEmpty() && !g.lButFlg && grid_->Navigation()->ImproveMaskSel()) {
        setSelection(0, 1);
        return;
    }
    if (!grid_->Navigation()->EditSelectAll())
        setCursorPosition(static_cast<int>(text().size()));
    if (g.lButFlg) {
        g.lButFlg = false;
        const QPoint mouse = Body()->mapFromGlobal(QCursor::pos());
        if (Body()->rect().contains(mouse))
            setCursorPosition(cursorPositionAt(mouse));
    }
}

// The end of the edit is reported once, at the first loss of the focus. A
// validation fault still closes the edit and passes on afterwards.
void TExInplaceEdit::FocusLost(QWidget* NewFocus)
{
    TExStringGrid::Private& g = *grid_->p;
    // A window the validation opens (a message telling why a value is
    // refused) takes the focus for a moment: the edit goes on, and the
    // validation decides how it ends.
    if (g.validating && !isHidden())
        return;
    g.startEditChar = QChar();
    if (grid_->LookupHistory() && grid_->LookupItems()->IndexOf(text()) < 0)
        grid_->LookupItems()->Add(text());
    grid_->EditFormulaMode(false);
    std::exception_ptr fault;
    const bool toGrid = NewFocus && (NewFocus == grid_ || grid_->isAncestorOf(NewFocus));
    if (!toGrid && !isHidden()) {
        try {
            if (!validateText())
                grid_->dropRefusedEdit();
        } catch (...) {
            fault = std::current_exception();
            g.editing = false;
        }
        grid_->HideInplaceEdit();
        g.editing = false;
        g.editMode = false;
        grid_->QueryCanSelectCell(colE_, rowE_);
    }
    // The grid may already stand on another cell: the edit keeps its own.
    // An edit still running (the focus went to its grid, whose cell change
    // ends it) keeps its text: a kind not stored as typed has it nowhere else.
    // A group header's count is shown after its text, never part of it: the
    // edit's end would store it.
    if (!g.editing || isHidden()) {
        FlagFor quiet(g.noEditChange, true);
        const int col = grid_->DisplayToRealCol(colE_);
        setText(grid_->withoutGroupCount(col, rowE_, grid_->Cells(col, rowE_)));
    }
    grid_->EditCaretMoved(text(), -1);
    if (gotFocus_) {
        gotFocus_ = false;
        grid_->FinishCellEdit(grid_->DisplayToRealCol(colE_), rowE_);
    }
    if (fault)
        std::rethrow_exception(fault);
}

void TExInplaceEdit::LeftDoubleClick()
{
    if (grid_->OnDblClickCell)
        grid_->OnDblClickCell(grid_, grid_->Row(), grid_->Col());
}
