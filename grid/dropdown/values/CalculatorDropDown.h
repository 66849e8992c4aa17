#pragma once

// TExCalculatorDropdown: a number edit whose pop-up is a pocket calculator
// (TCustomButtonPanel with 28 buttons). Operations run left to right over a
// stored first operand and a pending operation; the second operand is always
// the shown text. The same operations can be typed, with the pop-up open or
// closed. A result that is no finite number, a division by zero, the square
// root of a negative number and the reciprocal of zero show "Error", which
// every later reading takes as 0. The grid's calculator cell editor runs
// CalcResult on Enter and passes its typed characters to HandleKeyPress.

#include "grid/dropdown/base/ExCustomDropDown.h"

class TButtonAppearance;
class TCustomButtonPanel;

class TExCalculatorDropdown : public TExCustomDropDown {
public:
    explicit TExCalculatorDropdown(QWidget* AOwner = nullptr);
    ~TExCalculatorDropdown() override;

    // The text read as a number, thousands separators removed; 0 for what is
    // not one. Writing shows the number by the edit type and Precision.
    double Value();
    void SetValue(double V);
    // The "=" action.
    void CalcResult();
    bool ShowThousandSeparator() const;
    void SetShowThousandSeparator(bool Value);
    TButtonAppearance* CalcButtonAppearance() const;
    void SetCalcButtonAppearance(const TButtonAppearance* Value);
    TCustomButtonPanel* ButtonPanel() const;

    // Whether a digit or a value was entered since the last
    // EndPendingOperation: typed, pressed, recalled from the memory, pasted
    // or set by code. Operations on an empty text enter none.
    bool NumberEntered() const;
    // Whether a dash (never a minus: "–", "—", "‐" and their kin) was typed
    // since the last EndPendingOperation: as a text with a dash before or
    // inside its number is no number, the entry then makes no value.
    bool DashEntered() const;
    // Whether the calculator acts on a typed key (a digit, the separator,
    // Backspace, "-", and while it is not shown its typed operations); every
    // other key it ignores.
    bool TakesKey(QChar Key) const;

    // The panel's button click.
    void HandleButtonClick(TObject* Sender, int Index);
    // Runs before every button and pop-up key action.
    virtual void BeforeCalculatorAction();

    void HandleKeyPress(QChar& Key) override;
    void SetComponentStyle(TExStyle AStyle) override;
    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void PopupKeyPress(QChar& Key) override;
    void PopupKeyDown(Word& Key, TShiftState Shift) override;

protected:
    // Forgets the pending operation, its stored operand and whether a number
    // was entered; the shown text and the memory stay. The grid's cell
    // editor starts each edit so.
    void EndPendingOperation();
    // Typing committed at once (an input method's, a digit beyond the basic
    // plane) brings the decimal digits of every script and plane as
    // "0".."9", and a dash beyond the basic plane as one dash key.
    QString TypedForm(const QString& Text) const override;
    void PasteText(const QString& Text) override;
    void ClipboardPaste() override;
    void WMKeyDown(Word& Key, TShiftState Shift) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
    void applyPendingOperation();
    void noteDash(QChar Key);
    // A paste (from the clipboard or a drop) that put a digit into the text
    // entered a number, as digits typed do.
    void notePaste(const QString& Before);
    void startOperation(int Op);
    void applyPercent();
    void clearCalculation(bool NewValue);
    void digit(int D);
    void back();
    void toggleSign();
    void decimalPoint();
    void handleCalculatorKey(QChar Key);
    long double readNumber(bool* Ok = nullptr) const;
    void showResult(long double V);
    void showError();
    bool atMaxLength() const;
    bool popupOpen() const;
};
