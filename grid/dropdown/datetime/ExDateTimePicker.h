#pragma once

// The date-and-time picker of the drop-down family.
//
// TCustomDateTimePicker adds to the platform's picker a flat frame while Ctl3D
// is off, the "metro" look (a coloured drop button and frame) for descendants
// that allow it, and AutoTab: after a digit that completes a field (no
// further digit fits it) the picker moves on to its next field, through a
// call posted to itself once the digit has been taken. A bare TCustomDateTimePicker is the attached time picker of
// TExDateTimePicker.
//
// TExDateTimePicker shows a date (dkDate), a time (dkTime), or both side by
// side (dkDateTime): then a second picker for the time of day sits inside the
// right part of the date picker, next to its drop button, and the two act as
// one control with one value. Values never keep milliseconds. The picker owns
// an optional label beside it. While ShowCheckbox is on, unticking disables the
// time picker.

#include "grid/cells/editors/controls/EditButtonColors.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/controls/MaskEdit.h"

#include <memory>

class TFont;
class TLabel;
enum TLabelPosition : int;

enum TExDateTimeKind { dkDate, dkTime, dkDateTime };

class TCustomDateTimePicker : public TDateTimePicker {
public:
    explicit TCustomDateTimePicker(QWidget* AOwner = nullptr);
    ~TCustomDateTimePicker() override;

    bool AutoTab() const;
    virtual void SetAutoTab(bool Value);
    TEditBorderStyle BorderStyle() const;
    virtual void SetBorderStyle(TEditBorderStyle Value);
    // Black at creation: the flat frame's colour where no visual style
    // colours it, and the metro frame's.
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    bool MetroStyle() const;
    void SetMetroStyle(bool Value);
    bool Ctl3D() const;
    void SetCtl3D(bool Value);
    // ButtonColor, ButtonColorHot, ButtonColorDown, ButtonTextColor,
    // ButtonTextColorHot, ButtonTextColorDown, ButtonBorderColor: plain fields,
    // no repaint.
    TButtonColors& ButtonColors();
    int ButtonWidth() const;
    bool ButtonHovered() const;

    // The key-down stage of a key typed here (or, for the attached time
    // picker, passed here): raises OnKeyDown. A cleared key stops there.
    virtual void KeyDown(Word& Key, TShiftState Shift);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // The id of the registered "DTPShiftFocus" event, one per process.
    static int ShiftFocusEventType();

protected:
    // Reaction to the posted "DTPShiftFocus": for the time kind, an hour,
    // minute or second that takes no further digit moves one field right.
    virtual void ShiftFocus();
    // True here: a bare picker never draws the metro look.
    virtual bool SuppressCustomFrame() const;
    // A digit is about to be typed under AutoTab: the value's parts are kept.
    virtual void RememberBeforeDigit();
    // Moves one field right unless the toolkit already moved on after the
    // digit (a complete field moves by itself).
    void StepRight();
    // Whether the toolkit moved on to another field after the last digit.
    bool MovedOnAfterDigit() const;
    bool IsMetro() const;
    // The colour of the flat frame.
    TColor FlatFrameColor() const;
    TColor ParentBackground() const;

    void PaintOverFields(class TCanvas& Canvas) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void paintFlatFrame(class TCanvas& Canvas);
    void paintMetro(class TCanvas& Canvas);
    struct Base;
    std::unique_ptr<Base> b;
};

class TExDateTimePicker : public TCustomDateTimePicker {
public:
    explicit TExDateTimePicker(QWidget* AOwner = nullptr);
    ~TExDateTimePicker() override;

    // The date of the main picker with the time of day of the attached one.
    TDateTime DateTime() const;
    // Drops the milliseconds; creates the attached time picker when the kind
    // asks for one and gives it the value too.
    virtual void SetDateTime(TDateTime Value);
    TDateTime Date() const;
    // Keeps the time of day.
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    TExDateTimeKind Kind() const;
    void SetKind(TExDateTimeKind Value);
    QString TimeFormat() const;
    void SetTimeFormat(const QString& Value);
    void SetAutoTab(bool Value) override;
    void SetBorderStyle(TEditBorderStyle Value) override;
    // "1.2.0.0"; writing it does nothing.
    QString Version() const;
    void SetVersion(const QString&) {}
    static unsigned GetVersionNr();

    TCustomDateTimePicker* TimePicker() const;
    // Creates the attached time picker when there is none and the kind is
    // dkDateTime; places and fills it.
    void CreateTimePicker();
    void UpdateTimePicker();

    // The label: created by the first caption; empty without one.
    QString LabelCaption() const;
    void SetLabelCaption(const QString& Value);
    TLabel* PickerLabel() const;
    TLabelPosition LabelPosition() const;
    void SetLabelPosition(TLabelPosition Value);
    int LabelMargin() const;
    void SetLabelMargin(int Value);
    bool LabelTransparent() const;
    void SetLabelTransparent(bool Value);
    bool LabelAlwaysEnabled() const;
    void SetLabelAlwaysEnabled(bool Value);
    bool FocusLabel() const;
    void SetFocusLabel(bool Value);
    TFont* LabelFont() const;
    void SetLabelFont(const TFont* Value);
    void UpdateLabel();
    // The state a form file leaves: the time picker made and placed, the
    // label's state and place.
    void Loaded();

    TNotifyEvent OnTimeChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnLabelClick;
    TNotifyEvent OnLabelDblClick;

    virtual void FireChange();
    virtual void FireClick();
    // The key presses of the attached time picker; empty here.
    virtual void TimePickerKeyPress(QChar& Key);

protected:
    void ShiftFocus() override;
    void SeparatorTyped() override;
    bool SuppressCustomFrame() const override;
    void RememberBeforeDigit() override;
    void DateTimeChangeNotice(bool HasDate) override;
    void DateTimeSet(bool HasDate) override;
    // A date and time pasted sets the attached time picker's time of day too.
    void DateTimePasted(TDateTime Value, bool HasTime) override;
    void ApplyColor(TColor color) override;

    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void createLabel();
    void toTheTimePicker();
    void setLabelBold(bool Bold);
    struct Data;
    std::unique_ptr<Data> d;
};
