#pragma once

// TExTimePickerDropDown: a drop-down edit for a time of day. The edit shows
// "hh:mm:ss" (or "hh:mm") with the locale's time separator behind an edit
// mask; Up and Down step the field under the caret; the pop-up holds an
// analogue watch (TExWatch) and, with ShowTimePicker, a time picker below it,
// kept in step with each other while open. A closing that accepts takes the
// watch's time, a cancelled one puts the watch back.
//
// A typed complete time ("hh:mm" without seconds, "hh:mm:ss" with them) sets
// Time directly; an hour above 23 or a minute or second above 59 is refused
// without a message, leaving Time and the typed text as they are.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/dropdown/watch/ExWatchAppearance.h"

class TDateTimePicker;
class TExWatch;
class TPanel;
using TDateTime = double;

// The typed time of the edit's shown text (mask literals kept, unfilled
// positions as spaces).
struct TTypedTime {
    enum Result { Ignored, OutOfRange, Valid };
    Result result = Ignored;
    int Hour = 0, Minute = 0, Second = 0;
};
TTypedTime ParseTypedTime(const QString& Text, QChar Separator, bool ShowSeconds);

class TExTimePickerDropDown : public TExCustomDropDown {
public:
    explicit TExTimePickerDropDown(QWidget* AOwner = nullptr);
    ~TExTimePickerDropDown() override;

    TDateTime Time() const;
    void SetTime(TDateTime Value);
    // The open pop-up stands on Time, also as the time a cancelled close
    // gives back, without a change of the user's.
    void PopupStandsOnTime();
    bool ShowSeconds() const;
    void SetShowSeconds(bool Value);
    bool ShowTimePicker() const;
    void SetShowTimePicker(bool Value);
    TWatchAppearance* WatchAppearance() const;
    void SetWatchAppearance(const TWatchAppearance* Value);
    TWatchSettings* WatchSettings() const;
    void SetWatchSettings(const TWatchSettings* Value);
    bool ShowWatchAMPM() const;
    void SetShowWatchAMPM(bool Value);
    bool ShowWatchNumbers() const;
    void SetShowWatchNumbers(bool Value);
    bool Animation() const;
    void SetAnimation(bool Value);
    int AnimationFactor() const;
    void SetAnimationFactor(int Value);

    // Nothing for the present value or one out of range; else Time changes
    // and OnTimeChange follows.
    void ChangeHour(int V);
    void ChangeMinute(int V);
    void ChangeSecond(int V);
    // Two digits per part joined by the locale's time separator.
    QString FormatTimeText(int H, int M, int S) const;

    // The pop-up's watch and time picker (nullptr before its first opening).
    TExWatch* Watch() const;
    TDateTimePicker* TimePicker() const;

    void SetComponentStyle(TExStyle AStyle) override;

    TNotifyEvent OnTimeChange;

    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void ClosePopup(bool CancelChanges) override;
    void AfterPopupClosed() override;
    void PopupKeyDown(Word& Key, TShiftState Shift) override;
    void PopupKeyUp(Word& Key, TShiftState Shift) override;
    void ControlKeyDown(Word& Key, TShiftState Shift) override;
    void ControlKeyUp(Word& Key, TShiftState Shift) override;
    void ControlKeyPress(QChar& Key) override;
    void HandleKeyDown(Word& Key, TShiftState Shift) override;
    void HandleChange() override;

protected:
    // Typed digits go through the edit mask, not the free-text rules.
    void WMChar(QChar& Key) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void createWatchPanel();
    void writeTimeText();
    void applyMask();
    void watchChange();
    void pickerChange();
    struct Data;
    std::unique_ptr<Data> d;
};
