#pragma once

// The two lists of the filter drop-down in the header cells, children of the
// grid: TDropList picks one entry, by Enter or a mouse release, and closes;
// TDropCheckList stays open and reports every check the user changes. Both
// raise OnSelect with the list and the picked entry (-1 for a check). While a
// list is shown, a mouse press anywhere outside it closes it and raises
// OnCancel, the way a drop-down gives up when the user turns elsewhere.

#include "platform/ui/controls/lists/CheckListBox.h"

#include <functional>

class QKeyEvent;
class QMouseEvent;

using TDropSelectEvent = std::function<void(TObject* Sender, int ItemIndex)>;

namespace filterdrop {

// Watches the application's mouse presses while its list is shown.
class CancelOnPressOutside : public QObject {
public:
    CancelOnPressOutside(QWidget& List, std::function<void()> Cancel);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget& list_;
    std::function<void()> cancel_;
};

} // namespace filterdrop

class TDropList : public TListBox {
public:
    explicit TDropList(QWidget* Parent);

    TDropSelectEvent OnSelect;
    TNotifyEvent OnCancel;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    void pick();

    filterdrop::CancelOnPressOutside closer_;
};

class TDropCheckList : public TCheckListBox {
public:
    explicit TDropCheckList(QWidget* Parent);

    TDropSelectEvent OnSelect;
    TNotifyEvent OnCancel;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void ClickCheck() override;

private:
    filterdrop::CancelOnPressOutside closer_;
};
