#pragma once

// The typed text of a drop-down's edit, without a widget: the edit text is
// Prefix + value + Suffix, the edit type decides which characters, keys and
// pastes are taken and how the value is formatted, and the caret is kept out
// of Prefix and Suffix. The drop-down copies its edit window's text, caret and
// modified flag in before each stage and writes the result back; tests and the
// fuzz target drive the model alone. Positions count from 0 in the edit text.
// The decimal and thousands separators are the user's, read at each use.

#include "platform/ui/controls/InputTypes.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

enum TDropDownEditType {
    etString,
    etNumeric,
    etFloat,
    etUppercase,
    etMixedCase,
    etLowerCase,
    etPassword,
    etMoney,
    etRange,
    etHex,
    etAlphaNumeric,
    etValidChars
};

// The kinds ClassifyText gives.
enum : int { tkInteger = 0, tkFloat = 1, tkOther = 2, tkHex = 5 };

int ClassifyText(const QString& S);
QString StripThousandSeparators(const QString& S);
int HexDigitValue(QChar C);
// Wraps as an unsigned 32-bit sum, so an over-long text cannot overflow.
quint32 HexTextToInt(const QString& S);
bool IsRangeSeparator(QChar C);
// TS removed; the user's conversion (the locale's own decimal sign read
// too), 0 when it fails.
double StrToFloatSafe(const QString& S);

// Asked before a clipboard operation with the value it concerns; false forbids it.
using TTypedClipboardAsk = std::function<bool(const QString& Value)>;

class TDropDownTypedText {
public:
    // --- settings ---------------------------------------------------------------
    TDropDownEditType EditType() const { return editType_; }
    // Rewrites the value when it no longer fits the new type.
    void SetEditType(TDropDownEditType Value);
    // Stores the type without touching the value (copying settings).
    void StoreEditType(TDropDownEditType Value) { editType_ = Value; }
    int Precision() const { return precision_; }
    // Only etString, etFloat and etMoney take a precision; the value is rewritten.
    void SetPrecision(int Value);
    void StorePrecision(int Value) { precision_ = qint16(Value); }
    QString Prefix() const { return prefix_; }
    void SetPrefix(const QString& Value) { prefix_ = Value; }
    QString Suffix() const { return suffix_; }
    void SetSuffix(const QString& Value) { suffix_ = Value; }
    bool Signed() const { return signed_; }
    void SetSigned(bool Value) { signed_ = Value; }
    int LengthLimit() const { return lengthLimit_; }
    void SetLengthLimit(int Value) { lengthLimit_ = qint16(Value); }
    QString ValidChars() const { return validChars_; }
    void SetValidChars(const QString& Value) { validChars_ = Value; }
    bool AutoThousandSeparator() const { return autoThousandSeparator_; }
    void SetAutoThousandSeparator(bool Value) { autoThousandSeparator_ = Value; }
    bool AllowNumericNullValue() const { return allowNumericNullValue_; }
    void SetAllowNumericNullValue(bool Value) { allowNumericNullValue_ = Value; }
    bool ExcelStyleDecimalSeparator() const { return excelStyleDecimalSeparator_; }
    void SetExcelStyleDecimalSeparator(bool Value) { excelStyleDecimalSeparator_ = Value; }
    // What the edit window is: typed in at all, read-only, its length limit.
    bool Editable() const { return editable_; }
    void SetEditable(bool Value) { editable_ = Value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value) { maxLength_ = Value; }

    // --- the edit window's state --------------------------------------------------
    QString EditText() const { return text_; }
    int SelStart() const { return std::min(anchor_, cursor_); }
    int SelLength() const { return std::abs(cursor_ - anchor_); }
    int Cursor() const { return cursor_; }
    int Anchor() const { return anchor_; }
    // The selection's end, where Right and Delete look.
    int SelEnd() const { return std::max(anchor_, cursor_); }
    QString SelText() const { return text_.mid(SelStart(), SelLength()); }
    bool WindowModified() const { return windowModified_; }
    // Takes a window's state; positions are clamped into the text.
    void Sync(const QString& EditText, int Anchor, int Cursor, bool WindowModified);
    // Caret at Start, selecting Length characters; clamped.
    void SetSelection(int Start, int Length);

    // --- the value ------------------------------------------------------------------
    QString Text() const { return ValueOf(text_); }
    // The value an edit text holds: Prefix off its start when it is there,
    // and as many characters off its end as Suffix has, whatever they are.
    QString ValueOf(const QString& EditText) const;
    void SetText(const QString& Value);
    void SetTextUnformatted(const QString& S);
    QString OldText() const { return oldText_; }
    void KeepTextForCancel() { oldText_ = Text(); }
    void SetIntValue(int V);
    void SetFloatValue(double V);
    double TextToFloat() const;
    void ReformatMoney();
    void SelectAll();
    void SelectAfterDecimal();
    void SelectBeforeDecimal();
    void SetModified(bool V);
    bool IsModified() const { return isModified_; }

    // --- the input rules --------------------------------------------------------------
    // A typed character (Backspace is 8) from the length-limit rule on: true
    // when it reached the text (typed as an edit types it), false when dropped.
    // Keypad marks the keypad's decimal key.
    bool Char(QChar C, bool Control, bool Keypad);
    // A key going down. Inherited runs the control's own key handling (its
    // OnKeyDown) and may clear the key. Delete, the arrows, Home and End are
    // applied here. Returns false when the key was swallowed.
    enum class KeyResult { Swallowed, Applied, Passed };
    // Applied: the key's own effect is in the text and caret; Passed: the
    // window acts on the key itself; Swallowed: nothing, OnKeyDown not raised.
    KeyResult KeyDown(Word& Key, TShiftState Shift, const std::function<void(Word&)>& Inherited);
    // A left press at character K: true when it falls into the selection of
    // a focused edit and is held back (the selection stays).
    bool MousePress(int K, bool Focused);
    // The release at character K, before the edit's own handling: a held
    // press puts the caret there.
    void MouseRelease(int K);
    // After the edit's own release: the caret and selection leave Prefix and Suffix.
    void AfterMouseRelease();
    // Clipboard: Cut and Copy return the text for the clipboard when done.
    std::optional<QString> Cut(const TTypedClipboardAsk& Ask);
    std::optional<QString> Copy(const TTypedClipboardAsk& Ask) const;
    // P is the clipboard's text, none when it holds none.
    void Paste(const std::optional<QString>& P, const TTypedClipboardAsk& Ask);
    void FocusIn(bool AutoSelect);
    void FocusOut();
    // The value when the focus last came.
    QString OldString() const { return oldString_; }

    // Once per operation that changed the edit text, except ReformatMoney's own rewrite.
    std::function<void()> OnChange;

private:
    class Operation;
    QChar ds() const;
    QChar ts() const;
    int pl() const { return int(prefix_.size()); }
    int valueEnd() const { return pl() + int(Text().size()); }
    bool numericType() const { return editType_ == etNumeric || editType_ == etFloat || editType_ == etMoney; }
    bool isSignKey(QChar C) const;
    int integerPartLength(const QString& S) const;
    int decimalPosition() const;
    bool thousandsPlacementBad(QString S, int C) const;
    bool decimalsFull(const QString& S, int C) const;
    void rewriteValue(const QString& X);
    void setCaret(int Pos);
    void typeDefault(QChar C);
    void removeRange(int Start, int Length);
    enum class Rule { Dropped, Stopped, Typed };
    Rule applyTypeRule(QChar C, bool Control);
    Rule numericRule(QChar C, bool Control);
    Rule rangeRule(QChar C);
    Rule floatRule(QChar C);
    Rule moneyRule(QChar C);
    // The steps etFloat and etMoney share; Typed means "go on".
    Rule floatSharedSteps(QChar C);
    void signToggle(int C);
    void setEdit(const QString& S, bool Silent = false);
    bool applyDefaultKey(Word Key, TShiftState Shift);

    TDropDownEditType editType_ = etString;
    qint16 precision_ = 0;
    QString prefix_;
    QString suffix_;
    bool signed_ = false;
    qint16 lengthLimit_ = 0;
    QString validChars_;
    bool autoThousandSeparator_ = true;
    bool allowNumericNullValue_ = false;
    bool excelStyleDecimalSeparator_ = false;
    bool editable_ = true;
    bool readOnly_ = false;
    int maxLength_ = 0;

    QString text_;
    int anchor_ = 0;
    int cursor_ = 0;
    bool windowModified_ = false;
    bool isModified_ = false;
    QString oldText_;
    QString oldString_;
    bool buttonDown_ = false;
    bool dirty_ = false;
    int depth_ = 0;
};
