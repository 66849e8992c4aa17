#pragma once

// The pop-up window of a drop-down: a borderless pop-up parented to the
// drop-down, shown and hidden as the user opens and closes it. A press outside
// it deactivates it (and is not replayed onto what lies below); its keys go to
// the drop-down's pop-up key operations, the keys of the pop-up control to its
// control key operations. The wheel steps the list only when turned over the
// pop-up or the drop-down's edit; turned anywhere else it closes the pop-up
// as a press outside does and goes on to what lies under the pointer. Any hide, also one the system starts, ends with the
// drop-down's AfterPopupClosed; a hide the drop-down did not ask for runs its
// closing as a deactivation does. Whenever the form is shown or resized, the
// drop-down's pop-up control fills the space between header and footer; while
// the form is hidden the control keeps its own size, which the opening sizes
// the form from.

#include "grid/dropdown/base/DropDownStrips.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"

#include <QtWidgets/QWidget>

#include <memory>

class TExCustomDropDown;

class TDropDownForm : public QWidget, public TObject {
public:
    explicit TDropDownForm(TExCustomDropDown* AOwner);
    ~TDropDownForm() override;

    quint32 DeActivateTime() const;
    bool Shadow() const;
    void SetShadow(bool Value);
    TExHeader* Header() const;
    TExFooter* Footer() const;
    TExCustomDropDown* ExDropDown() const;
    void SetExDropDown(TExCustomDropDown* Value);
    bool Sizeable() const;
    void SetSizeable(bool Value);
    bool CancelOnDeActivate() const;
    void SetCancelOnDeActivate(bool Value);
    bool BlockActivate() const;
    void SetBlockActivate(bool Value);
    // Creates or refreshes the header and footer from the drop-down's looks.
    void InitializeAndUpdate();
    void UpdateSize();
    // Resizing by hand, one step: the new size (at least 80 x 50), then OnSizing.
    void SizeStep(int AWidth, int AHeight);
    // The drop-down is hiding the form itself.
    bool HidingByDropDown() const;
    void HideByDropDown();
    // The system hides the form and the drop-down's closing runs from it.
    bool HidingBySystem() const;

    TNotifyEvent OnSizing;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void deactivate();
    // Whether a wheel turned at the screen point browses the list: over the
    // pop-up or over the drop-down's edit.
    bool overList(QPoint Global) const;
    void passWheelOn(const QWheelEvent& Event);
    void layoutChildren();
    struct Data;
    std::unique_ptr<Data> d;
};
