/*
 * Decides what a key does to an open drop-down cell editor and prepares the control when it opens
 * over a cell. The wrapper asks IsGridKey() first and passes only accepted keys to GridKey(),
 * which cancels, commits or finishes the edit through the protocol. The outcome tells the wrapper
 * whether its base class still handles the key. Cell text at opening is kept for Esc.
 */
#include "grid/dropdown/editors/GridDropDownWrapper.h"

bool TGridDropDownKeys::IsGridKey(Word Key, TShiftState Shift, bool WithHome) const
{
    if (Key == VK_DOWN && (Shift & ssAlt))
        return false;
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE)
        return true;
    // An open list keeps the movement keys: Down is a grid key while the list is closed, but moves
    // on to the control once it is open.
    if (control_.DroppedDown())
        return false;
    return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_UP || Key == VK_DOWN ||
           (WithHome && Key == VK_HOME);
}

TGridDropDownKeys::Outcome TGridDropDownKeys::GridKey(Word& Key, TShiftState Shift, bool EnterUpDownValidated,
                                                      const QString& Text)
{
    if (Key == VK_ESCAPE) {
        // Esc closes whatever a validator would say of the text it opened on.
        control_.PutText(originalText_);
        // Stands only while Cancel() runs: WriteBack() then writes no choice, and HideFromCell()
        // closes an open list as cancelled.
        escaping_ = true;
        protocol_.Cancel();
        escaping_ = false;
        grid_.setFocus(Qt::OtherFocusReason);
        Key = 0;
        return Outcome::Done;
    }
    // The wrapper passes false for the colour editor, so there Up skips this commit and goes
    // straight to Finish().
    const bool validated = Key == VK_RETURN || (EnterUpDownValidated && (Key == VK_UP || Key == VK_DOWN));
    if (validated) {
        if (!protocol_.CommitWithValidation(Text)) {
            control_.PutText(protocol_.RefusedText());
            control_.SelectAll();
            control_.update();
            Key = 0;
            return Outcome::Done;
        }
        // The cell may now hold a validator's replacement instead of Text, so the control is
        // brought in line with it.
        control_.PutText(grid_.CurrentCell());
    }
    if (Key == VK_TAB) {
        const auto result = protocol_.CaptureTab(Text, Shift.testFlag(ssShift));
        if (result == TGridEditorProtocol::TabResult::Refused) {
            control_.PutText(protocol_.RefusedText());
            control_.SelectAll();
            Key = 0;
            return Outcome::Done;
        }
        // Any other result falls through and ends the edit like the remaining grid keys.
        if (result == TGridEditorProtocol::TabResult::Moved) {
            Key = 0;
            return Outcome::Done;
        }
    }
    if (control_.DroppedDown()) {
        grid_.HideInplaceEdit();
        if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN)
            Key = 0;
    } else if (Key == VK_END) {
        // Key is left intact and the edit open, so the control can act on End itself.
        return Outcome::ToControl;
    }
    protocol_.Finish(Key, Shift);
    // Cleared only after Finish() has received it; the wrapper's base handler is then called with
    // 0.
    Key = 0;
    return Outcome::Finish;
}

void TGridDropDownKeys::KeyPress(QChar& Key)
{
    if (grid_.OnKeyPress)
        grid_.OnKeyPress(&control_, Key);
    // Read after OnKeyPress has run. A null key makes HandleKeyPress() return before it counts an
    // act of the user.
    const char16_t c = Key.unicode();
    if (c == 27 || c == 13 || c == 9)
        Key = QChar();
}

// Drop-down texts are not stored as typed: the cell takes the value when the
// editor closes.
void TGridDropDownKeys::Changed()
{
    if (control_.isVisible() && grid_.EditMode() && grid_.OnEditChange)
        grid_.OnEditChange(&grid_, grid_.Col(), grid_.Row(), control_.Text());
}

void TGridDropDownKeys::Open(const TRect& Box, TColor Color, const std::function<void()>& Fill)
{
    originalText_ = grid_.CurrentCell();
    shownState_.clear();
    control_.SetDropDownHeader(grid_.ControlLook()->DropDownHeader());
    control_.SetDropDownFooter(grid_.ControlLook()->DropDownFooter());
    control_.SetComponentStyle(grid_.ComponentStyle());
    TExStringGrid* grid = &grid_;
    control_.OnDropDownHeaderButtonClick = [grid](TObject* Sender, int Index) {
        grid->DropDownHeaderButtonClicked(Sender, Index);
    };
    control_.OnDropDownFooterButtonClick = [grid](TObject* Sender, int Index) {
        grid->DropDownFooterButtonClicked(Sender, Index);
    };
    control_.setGeometry(Box.Left, Box.Top, 0, 0);
    control_.setEnabled(true);
    control_.SetBorderStyle(bsEditNone);
    control_.setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    // Filled while still hidden: Changed() tests visibility, so putting in the starting value
    // raises no OnEditChange.
    Fill();
    control_.SetColor(Color);
    control_.show();
    control_.setFocus(Qt::OtherFocusReason);
    if (grid_.MouseActions()->DirectComboDrop())
        control_.ShowDropDown();
}
