#pragma once

// TExMemoDropDown: a text of several lines. MemoText is the value at all
// times; the pop-up memo is loaded from it at each opening and copied back at
// each closing, so typing in the open memo changes only the memo. The edit
// shows the whole text (editable, every line ended by CR LF) or, when it
// cannot be typed in, the first line with "..." when more follow or when it
// does not fit. Only Escape, F4 and Alt keys leave the open memo for the
// edit; Enter, Tab and the arrows stay in it. The summary is measured with
// the control's font metrics, so it works before the control has a window.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/ui/paint/ScrollStyle.h"

class TMemo;
class TPopupMenu;
class TStringList;

class TExMemoDropDown : public TExCustomDropDown {
public:
    explicit TExMemoDropDown(QWidget* AOwner = nullptr);
    ~TExMemoDropDown() override;

    TStringList* MemoText() const;
    // Takes a copy of the lines.
    void SetMemoText(const TStringList* Value);
    TMemo* Memo() const;
    TPopupMenu* MemoPopup() const;
    void SetMemoPopup(TPopupMenu* Value);
    TScrollStyle MemoScrollBars() const;
    void SetMemoScrollBars(TScrollStyle Value);
    bool MemoReadOnly() const;
    void SetMemoReadOnly(bool Value);
    bool AutoDrop() const;
    void SetAutoDrop(bool Value);

    void UpdateEditFromMemo();
    void FireMemoChange();
    void HandleChange() override;

    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void FocusPopupControl() override;
    void ClosePopup(bool CancelChanges) override;
    void AfterPopupClosed() override;
    void ControlKeyDown(Word& Key, TShiftState Shift) override;
    void ControlKeyUp(Word& Key, TShiftState Shift) override;
    void ControlKeyPress(QChar& Key) override;

    TNotifyEvent OnMemoChange;

protected:
    void DoEnter(Qt::FocusReason reason) override;

private:
    // The value enters through MemoText or by typing; the base's own
    // writes (the undo text of a cancelled closing) still come here.
    void SetText(const QString& Value) override;
    void hookMemoText(bool On);
    struct Data;
    std::unique_ptr<Data> d;
};
