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
    // Forgets the pending operation and its stored operand; the shown text
    // and the memory stay. The grid's cell editor starts each edit so.
    void EndPendingOperation();
    void WMKeyDown(Word& Key, TShiftState Shift) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
    void applyPendingOperation();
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
