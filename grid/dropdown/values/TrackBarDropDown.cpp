#include "grid/dropdown/values/TrackBarDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/TrackBar.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <algorithm>
#include <climits>

namespace {

// As a child window of the pop-up, the track bar keeps every key it is given:
// a key it has no use for (F4) does not go on to the pop-up window, whose own
// keys would act on it a second time.
class PopupTrackBar : public TTrackBar {
public:
    using TTrackBar::TTrackBar;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        TTrackBar::keyPressEvent(e);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        TTrackBar::keyReleaseEvent(e);
        e->accept();
    }
};

} // namespace

struct TExTrackBarDropDown::Data {
    QPointer<TTrackBar> trackBar;
    int min = 0;
    int frequency = 1;
    int pageSize = 2;
    int max = 10;
    int position = 0;
    bool mouseDraging = false;
    int mouseX = 0;
    int openingPosition = 0;
    // Set while the opening gives the bar its range and position: the bar
    // follows the value then, it is no move of the user's.
    bool preparing = false;
};

TExTrackBarDropDown::TExTrackBarDropDown(QWidget* AOwner) : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    // The base constructor cannot reach this class's pop-up control yet.
    CreatePopupForm();
    // Moves over the edit drag without a button held, as the platform's do.
    setMouseTracking(true);
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetEditType(etNumeric);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetForceShadow(true);
}

TExTrackBarDropDown::~TExTrackBarDropDown() = default;

TTrackBar* TExTrackBarDropDown::TrackBar() const { return d->trackBar; }

void TExTrackBarDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (!d->trackBar && DropDownForm()) {
        d->trackBar = new PopupTrackBar(DropDownForm());
        d->trackBar->SetBounds(0, 0, d->trackBar->width(), 40);
    }
    if (d->trackBar)
        d->trackBar->OnChange = [this](TObject* Sender) { TrackChanged(Sender); };
}

void TExTrackBarDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    if (TTrackBar* t = d->trackBar) {
        QScopedValueRollback<bool> preparing(d->preparing, true);
        t->SetMin(d->min);
        t->SetMax(d->max);
        t->SetPosition(d->position);
        t->SetPageSize(d->pageSize);
        t->SetFrequency(d->frequency);
        t->SetWidth(width());
    }
    d->openingPosition = d->position;
    SetControl(d->trackBar);
    // Moves reach the pop-up while it is open; a drag begun on the edit
    // follows them from there.
    if (DropDownForm())
        DropDownForm()->installEventFilter(this);
    if (d->trackBar)
        d->trackBar->installEventFilter(this);
}

// The control takes the focus the pop-up window does not hand on by itself.
void TExTrackBarDropDown::FocusPopupControl()
{
    TExCustomDropDown::FocusPopupControl();
    if (d->trackBar && !FocusControl() && !d->trackBar->hasFocus())
        d->trackBar->setFocus(Qt::PopupFocusReason);
}

// A cancelled closing restores the position of the opening: the undo text
// is made that position's text before the base writes it back, so that a
// value given through Position survives Escape.
void TExTrackBarDropDown::ClosePopup(bool CancelChanges)
{
    if (CancelChanges && DroppedDown())
        SetText(QString::number(d->openingPosition));
    TExCustomDropDown::ClosePopup(CancelChanges);
}

// --- properties -------------------------------------------------------------

int TExTrackBarDropDown::Min() const { return d->min; }
void TExTrackBarDropDown::SetMin(int Value)
{
    d->min = Value;
    if (TTrackBar* t = d->trackBar) {
        t->SetMin(Value);
        d->min = t->Min();
    }
}

int TExTrackBarDropDown::Max() const { return d->max; }
void TExTrackBarDropDown::SetMax(int Value)
{
    d->max = Value;
    if (TTrackBar* t = d->trackBar) {
        t->SetMax(Value);
        d->max = t->Max();
    }
}

int TExTrackBarDropDown::Position() const { return d->position; }
void TExTrackBarDropDown::SetPosition(int Value)
{
    d->position = Value;
    if (TTrackBar* t = d->trackBar) {
        t->SetPosition(Value);
        d->position = t->Position();
    }
}

int TExTrackBarDropDown::PageSize() const { return d->pageSize; }
void TExTrackBarDropDown::SetPageSize(int Value)
{
    d->pageSize = Value;
    if (d->trackBar)
        d->trackBar->SetPageSize(Value);
}

int TExTrackBarDropDown::Frequency() const { return d->frequency; }
void TExTrackBarDropDown::SetFrequency(int Value)
{
    d->frequency = Value;
    if (d->trackBar)
        d->trackBar->SetFrequency(Value);
}

// --- changes ----------------------------------------------------------------

void TExTrackBarDropDown::TrackChanged(TObject*)
{
    if (!d->trackBar || d->preparing)
        return;
    d->position = d->trackBar->Position();
    SetTextUnformatted(QString::number(d->position));
    if (OnTrackChange)
        OnTrackChange(this);
}

// A text that is no integer (an emptied editable edit) leaves the position.
void TExTrackBarDropDown::HandleChange()
{
    TExCustomDropDown::HandleChange();
    int value = 0;
    if (platform::TryStrToShownInt(Text(), FormatSettings(), value))
        SetPosition(value);
}

// --- keys and mouse -----------------------------------------------------------

void TExTrackBarDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    const Word key = Key;
    TExCustomDropDown::WMKeyDown(Key, Shift);
    if (EditorEnabled() || (Shift & ssAlt))
        return;
    // Widened, so that a step near the type's bounds cannot overflow.
    if (key == VK_UP) {
        const qint64 v = qint64(d->position) - d->frequency;
        if (v >= d->min)
            SetPosition(int(v));
    } else if (key == VK_DOWN) {
        const qint64 v = qint64(d->position) + d->frequency;
        if (v <= d->max)
            SetPosition(int(v));
    }
}

void TExTrackBarDropDown::mousePressEvent(QMouseEvent* e)
{
    const bool drag = DropDownEnabled() && !EditorEnabled();
    const int x = int(e->position().x());
    if (drag) {
        d->mouseX = x;
        d->mouseDraging = true;
    }
    TExCustomDropDown::mousePressEvent(e);
}

void TExTrackBarDropDown::dragTo(int X)
{
    if (!DropDownEnabled() || EditorEnabled() || !d->mouseDraging)
        return;
    const int dx = X - d->mouseX;
    d->mouseX = X;
    // A page size below 1 counts as 1.
    const int step = dx / std::max(1, d->pageSize);
    if (step != 0)
        SetPosition(int(std::clamp<qint64>(qint64(d->position) + step, INT_MIN, INT_MAX)));
}

void TExTrackBarDropDown::mouseMoveEvent(QMouseEvent* e)
{
    TExCustomDropDown::mouseMoveEvent(e);
    dragTo(int(e->position().x()));
}

void TExTrackBarDropDown::mouseReleaseEvent(QMouseEvent* e)
{
    TExCustomDropDown::mouseReleaseEvent(e);
    d->mouseDraging = false;
}

// While the pop-up is open the edit keeps the mouse, as the platform's edit
// holds its capture: a drag's moves and its release are the edit's.
bool TExTrackBarDropDown::eventFilter(QObject* watched, QEvent* e)
{
    const bool popup = watched == DropDownForm() || (d->trackBar && watched == d->trackBar.data());
    const bool move = e->type() == QEvent::MouseMove, release = e->type() == QEvent::MouseButtonRelease;
    if (popup && d->mouseDraging && (move || release)) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QPointF at = mapFromGlobal(mouse->globalPosition());
        QMouseEvent mine(e->type(), at, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                         mouse->modifiers());
        if (move)
            mouseMoveEvent(&mine);
        else
            mouseReleaseEvent(&mine);
        return true;
    }
    // Alt+Up and Alt+Down close the pop-up; the bar must not take them as a
    // step on the way, which would leave a position nobody chose.
    if (d->trackBar && watched == d->trackBar.data() && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            TExCustomDropDown::eventFilter(watched, e);
            return true;
        }
    }
    return TExCustomDropDown::eventFilter(watched, e);
}
