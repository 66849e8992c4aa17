#pragma once

// TExCustomDropDown: the base of every drop-down editor. A one-line edit with
// an arrow button inside its right edge; the arrow, F4, Alt+Down or a click on
// a non-editable text open a pop-up form (TDropDownForm) below or above the
// edit that holds the descendant's pop-up control between an optional header
// and footer. The 35 virtual operations are the contract the pickers build on.
//
// With a single border and Ctl3D the control paints a 2-pixel sunken frame;
// client coordinates (the arrow, EditRect) start inside it and the border
// painting covers the whole control. The text's formatting rectangle becomes
// text margins of the edit. A key the pop-up routes here runs the edit's key
// message, character and key-release stages as a key pressed here would.

#include "grid/dropdown/base/DropDownButtons.h"
#include "grid/dropdown/base/DropDownStrips.h"
#include "grid/dropdown/base/DropDownStyles.h"
#include "grid/dropdown/base/DropDownTypedText.h"
#include "grid/foundation/styles/DropDownAppearance.h"
#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/ui/controls/MaskEdit.h"

#include <memory>

class TBitmap;
class TDropDownForm;
class TFont;
class TImageList;
class TItemAppearance;
class TLabel;
enum TLabelPosition : int;

enum TDropPosition { dpAuto, dpDown, dpUp };

using TDropDownEvent = std::function<void(TObject* Sender, bool& acceptdrop)>;
using TDropUpEvent = std::function<void(TObject* Sender, bool Cancelled)>;
using TDropDownButtonItemClick = std::function<void(TObject* Sender, int ButtonIndex)>;
using TClipboardEvent = std::function<void(TObject* Sender, const QString& value, bool& allow)>;

class TExCustomDropDown : public TMaskEdit, public IExStyle, public IExTones, public IDropDownButtonHost {
public:
    explicit TExCustomDropDown(QWidget* AOwner = nullptr);
    ~TExCustomDropDown() override;

    // Opening and closing from code.
    void ShowDropDown();
    void HideDropDown(bool CancelChanges);

    TDropDownEditButton* Button() const;
    bool DroppedDown() const;
    TDropDownForm* DropDownForm() const;
    QString Version() const;

    // The value without Prefix and Suffix; writing stores the undo text.
    QString Text() const;
    virtual void SetText(const QString& Value);
    void SetTextUnformatted(const QString& S);
    // Puts S in unformatted as code does, not as typed: OnChange is raised,
    // but no completion or lookup of a descendant runs on it.
    void PutText(const QString& S);
    QString OldText() const;
    // The text shown now becomes the one a cancelled pop-up gives back.
    void KeepTextForCancel();
    // The value tidied now as leaving the edit tidies it (a decimal number
    // to its precision).
    void TidyValue();
    // The value as a number by the edit type; 0 for what is not one.
    double TextToFloat() const;
    void SetIntValue(int V);
    void SetFloatValue(double V);
    // Groups the integer part of a money value anew.
    void ReformatMoney();
    // Select the value only, never Prefix or Suffix.
    void SelectAll();
    void SelectAfterDecimal();
    void SelectBeforeDecimal();
    void SetModified(bool V);
    bool IsModified() const;
    bool AllowNumericNullValue() const;
    void SetAllowNumericNullValue(bool Value);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // Copies the settings of another drop-down; any other source is ignored.
    void Assign(const TObject* Source);
    // A component that goes away (image list, pop-up control, focus control)
    // is forgotten.
    void Notification(const void* Removed);

    // The item look of a picker in a style's colours; nothing without a look
    // or for tsCustom.
    void ApplyItemAppearanceStyle(TItemAppearance* Appearance, TExStyle AStyle) const;
    TExStyle GetComponentStyle() const;
    void SetComponentStyle(TExStyle AStyle) override;
    void SetColorTones(const TColorTones& ATones) override;
    const TColorTones& ColorTones() const;

    // The tmHeight of the font plus a quarter of the smaller of it and the
    // screen font's.
    int MinimumHeight() const;
    TRect EditRect() const;
    // Where client coordinates start inside the control: the painted frame.
    int BorderSize() const;
    bool Ctl3D() const;
    void SetCtl3D(bool Value);

    int DropDownWidth() const;
    void SetDropDownWidth(int Value);
    int DropDownHeight() const;
    void SetDropDownHeight(int Value);
    bool EditorEnabled() const;
    void SetEditorEnabled(bool Value);
    TDropPosition DropPosition() const;
    void SetDropPosition(TDropPosition Value);
    bool Flat() const;
    void SetFlat(bool Value);
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    bool DropDownShadow() const;
    void SetDropDownShadow(bool Value);
    int DropDownBorderWidth() const;
    void SetDropDownBorderWidth(int Value);
    QString DropDownButtonHint() const;
    void SetDropDownButtonHint(const QString& Value);
    TColor DropDownColor() const;
    void SetDropDownColor(TColor Value);
    TColor DropDownColorTo() const;
    void SetDropDownColorTo(TColor Value);
    TColor DropDownBorderColor() const;
    void SetDropDownBorderColor(TColor Value);
    TGradientDirection DropDownGradient() const;
    void SetDropDownGradient(TGradientDirection Value);
    int DropDownButtonWidth() const;
    void SetDropDownButtonWidth(int Value);
    TBitmap* DropDownButtonGlyph() const;
    void SetDropDownButtonGlyph(const TBitmap* Value);
    bool Etched() const;
    void SetEtched(bool Value);
    QWidget* FocusControl() const;
    void SetFocusControl(QWidget* Value);
    THeaderAppearance* DropDownHeader() const;
    void SetDropDownHeader(const THeaderAppearance* Value);
    TFooterAppearance* DropDownFooter() const;
    void SetDropDownFooter(const TFooterAppearance* Value);
    TExButtonAppearance* ButtonAppearance() const;
    void SetButtonAppearance(const TExButtonAppearance* Value);
    QWidget* Control() const;
    bool DropDownSizeable() const;
    void SetDropDownSizeable(bool Value);
    TColor SelectionColor() const;
    void SetSelectionColor(TColor Value);
    TColor SelectionColorTo() const;
    void SetSelectionColorTo(TColor Value);
    TSelectionColorStyle SelectionColorStyle() const;
    TDropDownEditType EditType() const;
    void SetEditType(TDropDownEditType Value);
    int LengthLimit() const;
    void SetLengthLimit(int Value);
    int Precision() const;
    void SetPrecision(int Value);
    QString Prefix() const;
    void SetPrefix(const QString& Value);
    QString Suffix() const;
    void SetSuffix(const QString& Value);
    bool Signed() const;
    void SetSigned(bool Value);
    bool ReturnIsTab() const;
    void SetReturnIsTab(bool Value);
    bool DefaultHandling() const;
    void SetDefaultHandling(bool Value);
    bool CanUndo() const;
    void SetCanUndo(bool Value);
    bool ExcelStyleDecimalSeparator() const;
    void SetExcelStyleDecimalSeparator(bool Value);
    QString ValidChars() const;
    void SetValidChars(const QString& Value);
    bool AutoThousandSeparator() const;
    void SetAutoThousandSeparator(bool Value);
    bool DropDownEnabled() const;
    void SetDropDownEnabled(bool Value);
    bool FocusDraw() const;
    void SetFocusDraw(bool Value);
    bool ForceShadow() const;
    void SetForceShadow(bool Value);
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    TColor FocusBorderColor() const;
    void SetFocusBorderColor(TColor Value);
    bool DisabledBorder() const;
    void SetDisabledBorder(bool Value);

    QString LabelCaption() const;
    void SetLabelCaption(const QString& Value);
    TLabel* Label() const;
    TLabelPosition LabelPosition() const;
    void SetLabelPosition(TLabelPosition Value);
    int LabelMargin() const;
    void SetLabelMargin(int Value);
    bool LabelTransparent() const;
    void SetLabelTransparent(bool Value);
    bool LabelAlwaysEnabled() const;
    void SetLabelAlwaysEnabled(bool Value);
    TFont* LabelFont() const;
    void SetLabelFont(const TFont* Value);

    // The state a form file would leave: the edit rectangle, the arrow, the
    // enabled states and the label. Runs at the first showing.
    void Loaded();

    // IDropDownButtonHost
    TColor ButtonHostBorderColor() const override;
    bool ButtonHostUsable() const override;
    const TFont* ButtonHostFont() const override;

    TNotifyEvent OnBeforeDropDown;
    TDropDownEvent OnDropDown;
    TNotifyEvent OnBeforeDropUp;
    TDropUpEvent OnDropUp;
    TDropDownButtonItemClick OnDropDownHeaderButtonClick;
    TDropDownButtonItemClick OnDropDownFooterButtonClick;
    TDrawBackGroundEvent OnDrawHeader;
    TDrawBackGroundEvent OnDrawFooter;
    TGetTextEvent OnGetHeaderText;
    TGetTextEvent OnGetFooterText;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardPaste;
    TClipboardEvent OnClipboardCut;
    TNotifyEvent OnLabelClick;
    TNotifyEvent OnLabelDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The virtual operations, in their order.
    virtual void FireLabelClick();
    virtual void FireLabelDblClick();
    virtual quint32 QueryVersionNumber() const;
    virtual void CreatePopupForm();
    virtual void CreateDropButton();
    virtual void PlaceDropButton();
    virtual void FireBeforeDropDown();
    virtual void BeforeShowPopup(int& Height);
    virtual void FocusPopupControl();
    virtual void OpenPopup();
    virtual void PlacePopupControl();
    virtual void SizePopupForm();
    virtual void ClosePopup(bool CancelChanges);
    virtual void AfterPopupClosed();
    virtual void PopupFormDestroyed();
    virtual void PopupWheelDown(TShiftState Shift, const TPoint& MousePos, bool& Handled);
    virtual void PopupWheelUp(TShiftState Shift, const TPoint& MousePos, bool& Handled);
    virtual void PopupKeyPress(QChar& Key);
    virtual void PopupKeyDown(Word& Key, TShiftState Shift);
    virtual void PopupKeyUp(Word& Key, TShiftState Shift);
    virtual void ControlKeyDown(Word& Key, TShiftState Shift);
    virtual void ControlKeyUp(Word& Key, TShiftState Shift);
    virtual void ControlKeyPress(QChar& Key);
    virtual void PopupFormSizing();
    // A new use of the control (an edit in a cell) starts from no part of a wheel notch.
    void ResetWheel();
    virtual void WheelDownStep();
    virtual void WheelUpStep();
    virtual void PaintFocusedText();
    virtual void UpdateEditRect();
    virtual void AdjustHeightAndButton();
    // The formatting writer of Text is SetText above.
    virtual void SetSelectionColorStyle(TSelectionColorStyle Value);
    virtual void DrawSelectionBackground(TCanvas* ACanvas, const TRect& R, quint8 Part, TColor CornerColor);
    virtual void DrawGradientBackground(TCanvas* ACanvas, TColor FromColor, TColor ToColor, int Steps,
                                        const TRect& R, TGradientDirection Direction);

    // The base stages the grid's wrappers build on.
    virtual void HandleKeyDown(Word& Key, TShiftState Shift);
    virtual void HandleKeyPress(QChar& Key);
    virtual void HandleChange();
    // Whether a key the window would take (Escape while dropped down) comes here.
    virtual bool HandleWantSpecialKey(Word Key, TShiftState Shift);

protected:
    // Writing the pop-up control parents it into the pop-up form.
    void SetControl(QWidget* Value);
    // The height the pop-up's shown header and footer take.
    int VisibleStripsHeight() const;
    // Gives the pop-up control the width it needs and the form that width plus its borders.
    void FitPopupWidth(QWidget* PopupControl, int RequiredWidth);
    // A click on the arrow or on a non-editable text.
    void ButtonClick();
    bool IsHot() const;
    // Whether the change under way comes from PutText.
    bool PuttingText() const;
    // A pick in the pop-up: a click or Enter on an item, the one already
    // selected included. The pickers report it before the pop-up closes,
    // whether or not the value changes.
    virtual void ItemPicked() {}
    // A completion of typed text waiting for its key-up ends: code puts a
    // text in (PutText), equal to the shown one or not.
    virtual void EndWaitingCompletion() {}

    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void WMChar(QChar& Key) override;
    bool WantsKey(Word Key, TShiftState Shift) override;
    void ClipboardCut() override;
    void ClipboardCopy() override;
    void ClipboardPaste() override;
    void PasteText(const QString& Text) override;
    void DoEnter(Qt::FocusReason reason) override;
    void Change() override;
    bool PaintsOwnFrame() const override { return true; }
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class TDropDownForm;
    // The typed text's side (ExCustomDropDownText.cpp): the edit window's
    // state into the model and back, the keys the control itself answers.
    void syncTyped();
    void writeBackTyped();
    void typedKeyDown(Word& Key, TShiftState Shift);
    bool specialKey(Word& Key);
    void enterPressed();
    void postKeyToParent(int QtKey, bool Release) const;
    bool hostFormKeyPreview(bool& HasForm) const;
    void drawBorders(TCanvas& Canvas);
    void updateLabelPosition();
    void createLabel();
    bool isOpenCloseKey(Word& Key, TShiftState Shift);
    struct Data;
    std::unique_ptr<Data> d;
};
