#include "grid/dropdown/values/MemoDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/DropDownPaint.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/PopupMenu.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>

namespace {

// As a child window of the pop-up, the memo keeps every key it is given: a
// key it has no use for (F4) does not go on to the pop-up window, whose own
// keys would act on it a second time.
class PopupMemo : public TMemo {
public:
    using TMemo::TMemo;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        TMemo::keyPressEvent(e);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        TMemo::keyReleaseEvent(e);
        e->accept();
    }
};

} // namespace

struct TExMemoDropDown::Data {
    TPopupMenu* memoPopup = nullptr;
    TStringList memoText;
    QPointer<TMemo> memo;
    TScrollStyle memoScrollBars = ssNone;
    bool memoReadOnly = false;
    bool internalUpdate = false;
    bool autoDrop = false;
    // The menu the memo shows, given at the opening.
    TPopupMenu* shownPopup = nullptr;
    // Set while a cancelled closing writes back the undo text.
    bool cancelling = false;
};

TExMemoDropDown::TExMemoDropDown(QWidget* AOwner) : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    // The base constructor cannot reach this class's pop-up control yet.
    CreatePopupForm();
    hookMemoText(true);
}

TExMemoDropDown::~TExMemoDropDown() { d->memoText.OnChange = nullptr; }

void TExMemoDropDown::hookMemoText(bool On)
{
    if (On)
        d->memoText.OnChange = [this](TObject*) { UpdateEditFromMemo(); };
    else
        d->memoText.OnChange = nullptr;
}

// --- properties ---------------------------------------------------------------

TStringList* TExMemoDropDown::MemoText() const { return &d->memoText; }
void TExMemoDropDown::SetMemoText(const TStringList* Value)
{
    if (!Value || Value == &d->memoText)
        return;
    d->memoText.Assign(*Value);
    if (d->memo)
        d->memo->SetText(d->memoText.Text());
}
TMemo* TExMemoDropDown::Memo() const { return d->memo; }
TPopupMenu* TExMemoDropDown::MemoPopup() const { return d->memoPopup; }
void TExMemoDropDown::SetMemoPopup(TPopupMenu* Value) { d->memoPopup = Value; }
TScrollStyle TExMemoDropDown::MemoScrollBars() const { return d->memoScrollBars; }
void TExMemoDropDown::SetMemoScrollBars(TScrollStyle Value) { d->memoScrollBars = Value; }
bool TExMemoDropDown::MemoReadOnly() const { return d->memoReadOnly; }
void TExMemoDropDown::SetMemoReadOnly(bool Value)
{
    d->memoReadOnly = Value;
    if (DroppedDown() && d->memo)
        d->memo->SetReadOnly(Value);
}
bool TExMemoDropDown::AutoDrop() const { return d->autoDrop; }
void TExMemoDropDown::SetAutoDrop(bool Value) { d->autoDrop = Value; }

// --- the pop-up ---------------------------------------------------------------

void TExMemoDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (!d->memo && DropDownForm()) {
        d->memo = new PopupMemo(DropDownForm());
        d->memo->SetHeight(100);
        d->memo->OnChange = [this](TObject*) { FireMemoChange(); };
        d->memo->setFrameShape(QFrame::NoFrame);
        d->memo->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(d->memo, &QWidget::customContextMenuRequested, d->memo, [this](const QPoint& at) {
            const QPoint global = d->memo->mapToGlobal(at);
            if (d->shownPopup) {
                d->shownPopup->Popup(global);
                return;
            }
            QMenu* menu = d->memo->createStandardContextMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(global);
        });
    }
    SetControl(d->memo);
}

void TExMemoDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    if (TMemo* m = d->memo) {
        m->SetText(d->memoText.Text());
        d->shownPopup = d->memoPopup;
        m->SetMaxLength(MaxLength());
        m->SetScrollBars(d->memoScrollBars);
        m->SetReadOnly(d->memoReadOnly);
    }
}

// The control takes the focus the pop-up window does not hand on by itself.
void TExMemoDropDown::FocusPopupControl()
{
    TExCustomDropDown::FocusPopupControl();
    if (d->memo && !FocusControl() && !d->memo->hasFocus())
        d->memo->setFocus(Qt::PopupFocusReason);
}

// A cancelled closing keeps MemoText as it was at the opening: the memo takes
// the old lines back before the base closing, and the undo text the base then
// writes into the edit does not reach MemoText.
void TExMemoDropDown::ClosePopup(bool CancelChanges)
{
    const bool autoDrop = d->autoDrop;
    d->autoDrop = false;
    if (CancelChanges && d->memo)
        d->memo->SetText(d->memoText.Text());
    d->cancelling = CancelChanges;
    TExCustomDropDown::ClosePopup(CancelChanges);
    d->cancelling = false;
    d->autoDrop = autoDrop;
}

void TExMemoDropDown::AfterPopupClosed()
{
    TExCustomDropDown::AfterPopupClosed();
    if (d->memo)
        d->memoText.SetText(d->memo->Text());
    UpdateEditFromMemo();
    SetSelStart(0);
    SetSelLength(0);
}

// --- the edit -----------------------------------------------------------------

void TExMemoDropDown::UpdateEditFromMemo()
{
    QString s;
    if (d->memoText.Count() == 0 || EditorEnabled()) {
        s = d->memoText.Text();
    } else {
        s = d->memoText.Strings(0);
        const int room = EditRect().Right - EditRect().Left;
        QImage scratch(1, 1, QImage::Format_RGB32);
        TCanvas canvas(&scratch);
        canvas.SetFont(Font());
        if (MeasureText(&canvas, s).cx < room) {
            if (d->memoText.Count() > 1)
                s += QStringLiteral("...");
        } else {
            s = FitText(&canvas, s, room, true);
        }
    }
    d->internalUpdate = true;
    SetTextUnformatted(s);
    d->internalUpdate = false;
}

void TExMemoDropDown::HandleChange()
{
    if (d->internalUpdate) {
        TExCustomDropDown::HandleChange();
        return;
    }
    if (d->cancelling) {
        // The undo text the base writes back is no value of this control:
        // the edit shows MemoText again at once.
        TExCustomDropDown::HandleChange();
        UpdateEditFromMemo();
        return;
    }
    hookMemoText(false);
    d->memoText.SetText(Text());
    hookMemoText(true);
    TExCustomDropDown::HandleChange();
}

void TExMemoDropDown::SetText(const QString& Value) { TExCustomDropDown::SetText(Value); }

void TExMemoDropDown::FireMemoChange()
{
    if (OnMemoChange)
        OnMemoChange(this);
}

void TExMemoDropDown::DoEnter(Qt::FocusReason reason)
{
    TExCustomDropDown::DoEnter(reason);
    if (d->autoDrop)
        OpenPopup();
}

// --- keys in the open memo ------------------------------------------------------

void TExMemoDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    if ((Shift & ssAlt) || Key == VK_ESCAPE || Key == VK_F4)
        TExCustomDropDown::ControlKeyDown(Key, Shift);
    if ((Key == 65 || Key == 97) && (Shift & ssCtrl) && d->memo)
        d->memo->selectAll();
}

void TExMemoDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    if ((Shift & ssAlt) || Key == VK_ESCAPE || Key == VK_F4)
        TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExMemoDropDown::ControlKeyPress(QChar& Key)
{
    if ((QGuiApplication::keyboardModifiers() & Qt::AltModifier) || Key == QChar(27))
        TExCustomDropDown::ControlKeyPress(Key);
}
