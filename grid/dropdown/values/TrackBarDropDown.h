#pragma once

// TExTrackBarDropDown: a whole number shown in a non-editable edit, with a
// pop-up track bar over Min..Max whose every move is written into the edit.
// Up and Down on the edit step the position by Frequency (never past a
// bound), and a sideways drag over the edit moves it by the distance divided
// by PageSize. Min, Max and Position always equal the track bar's own values:
// each writer reads them back, so the track bar's refusals and clamping are
// the control's. The grid's track-bar cell editor writes its value through
// SetPosition and chains its change handling to HandleChange.

#include "grid/dropdown/base/ExCustomDropDown.h"

class TTrackBar;

class TExTrackBarDropDown : public TExCustomDropDown {
public:
    explicit TExTrackBarDropDown(QWidget* AOwner = nullptr);
    ~TExTrackBarDropDown() override;

    int Min() const;
    void SetMin(int Value);
    int Max() const;
    void SetMax(int Value);
    int Position() const;
    void SetPosition(int Value);
    int PageSize() const;
    void SetPageSize(int Value);
    int Frequency() const;
    void SetFrequency(int Value);
    TTrackBar* TrackBar() const;

    // The track bar's change event.
    void TrackChanged(TObject* Sender);
    void HandleChange() override;

    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void FocusPopupControl() override;
    void ClosePopup(bool CancelChanges) override;

    TNotifyEvent OnTrackChange;

protected:
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void dragTo(int X);
    struct Data;
    std::unique_ptr<Data> d;
};
