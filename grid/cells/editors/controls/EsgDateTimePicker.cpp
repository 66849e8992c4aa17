// The date-time picker's own frame and button painting and its hover state.

#include "grid/cells/editors/controls/EsgDateTimePicker.h"

#include "platform/ui/paint/Canvas.h"
#include "grid/cells/editors/controls/MetroPickerPaint.h"
#include "grid/cells/editors/controls/PickerCalendar.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// The system's vertical scroll bar width on this platform, plus 2.
constexpr int PickerButtonWidth = 17 + 2;

}  // namespace

// Every setter writes here, but only some repaint: the metro look and border colour call update()
// on a change, while the three calendar marks wait until StyleDroppedCalendar passes them on.
struct TEsgDateTimePicker::Private {
    bool metro = false;
    TColor borderColor = clNone;
    TButtonColors colors;
    bool mouseInControl = false;
    bool buttonHover = false;
    bool hasFocus = false;
    bool showToday = true;
    bool showTodayCircle = true;
    bool weekNumbers = false;
    TPickerCalendar* calendar = nullptr;
};

TEsgDateTimePicker::TEsgDateTimePicker(QWidget* AOwner) : TDateTimePicker(AOwner), p(std::make_unique<Private>())
{
    // Qt otherwise sends move events only while a mouse button is held, so mouseMoveEvent would
    // miss plain hovering.
    setMouseTracking(true);
    p->calendar = new TPickerCalendar(this);
    setCalendarWidget(p->calendar);
    // the drop-down and close-up notices watch the calendar shown
    p->calendar->installEventFilter(this);
}

bool TEsgDateTimePicker::ShowToday() const { return p->showToday; }
// Only stored, with no repaint: a calendar already shown keeps its marks until
// StyleDroppedCalendar runs again. The other two mark setters work the same way.
void TEsgDateTimePicker::SetShowToday(bool Value) { p->showToday = Value; }
bool TEsgDateTimePicker::ShowTodayCircle() const { return p->showTodayCircle; }
void TEsgDateTimePicker::SetShowTodayCircle(bool Value) { p->showTodayCircle = Value; }
bool TEsgDateTimePicker::WeekNumbers() const { return p->weekNumbers; }
void TEsgDateTimePicker::SetWeekNumbers(bool Value) { p->weekNumbers = Value; }
TPickerCalendar* TEsgDateTimePicker::Calendar() const { return p->calendar; }

// The marks go in before the size is asked for, so that the hint can take them into account. A
// hint of 200 by 150 gives a calendar of 202 by 152.
void TEsgDateTimePicker::StyleDroppedCalendar()
{
    TPickerCalendar* calendar = p->calendar;
    calendar->SetMarks(p->showToday, p->showTodayCircle, p->weekNumbers);
    const QSize least = calendar->minimumSizeHint();
    const QSize size(least.width() + 2, least.height() + 2);
    // While the calendar has no pop-up of its own, window() is the picker's own window; without
    // this test the whole form would be resized.
    if (QWidget* popup = calendar->window(); popup != window())
        popup->resize(size);
    calendar->setGeometry(0, 0, size.width(), size.height());
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
TEsgDateTimePicker::~TEsgDateTimePicker() = default;

bool TEsgDateTimePicker::MetroStyle() const { return p->metro; }

void TEsgDateTimePicker::SetMetroStyle(bool Value)
{
    if (Value == p->metro)
        return;
    p->metro = Value;
    update();
}

TColor TEsgDateTimePicker::BorderColor() const { return p->borderColor; }

void TEsgDateTimePicker::SetBorderColor(TColor Value)
{
    if (Value == p->borderColor)
        return;
    p->borderColor = Value;
    update();
}

// Hands out the stored colours themselves, so a change made through the reference goes unnoticed
// here and calls no update().
TButtonColors& TEsgDateTimePicker::ButtonColors() { return p->colors; }

unsigned TEsgDateTimePicker::GetVersionNr() { return 1u << 24; }

QString TEsgDateTimePicker::Version() const
{
    // One byte for each part, highest first: 1u << 24 is 0x01000000, which reads as 1.0.0.0.
    const unsigned v = GetVersionNr();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

bool TEsgDateTimePicker::ButtonHovered() const { return p->buttonHover; }

// In a control 100 wide and 24 high this gives left 84, top 1, right 99, bottom 23.
TRect TEsgDateTimePicker::ButtonRect() const
{
    return TRect{width() - PickerButtonWidth + 2 + 1, 1, width() - 1, height() - 1};
}

// The button is hovered while X lies strictly inside its width from the
// right edge; only a change repaints.
void TEsgDateTimePicker::mouseMoveEvent(QMouseEvent* e)
{
    TDateTimePicker::mouseMoveEvent(e);
    const int x = int(e->position().x());
    // At width 100 this holds for x from 82 to 99, so the hover zone begins two pixels left of
    // ButtonRect. The height plays no part.
    const bool hover = x > width() - PickerButtonWidth && x < width();
    if (hover != p->buttonHover) {
        p->buttonHover = hover;
        update();
    }
}

void TEsgDateTimePicker::enterEvent(QEnterEvent* e)
{
    TDateTimePicker::enterEvent(e);
    if (isEnabled()) {
        p->mouseInControl = true;
        update();
    }
}

void TEsgDateTimePicker::leaveEvent(QEvent* e)
{
    TDateTimePicker::leaveEvent(e);
    if (isEnabled()) {
        p->mouseInControl = false;
        // No move event follows once the pointer has left, so the hover must be cleared here.
        p->buttonHover = false;
        update();
    }
}

void TEsgDateTimePicker::focusInEvent(QFocusEvent* e)
{
    TDateTimePicker::focusInEvent(e);
    p->hasFocus = true;
    update();
}

void TEsgDateTimePicker::focusOutEvent(QFocusEvent* e)
{
    TDateTimePicker::focusOutEvent(e);
    p->hasFocus = false;
    update();
}

// Without the metro look the platform's picker paints alone.
void TEsgDateTimePicker::paintEvent(QPaintEvent* e)
{
    // The platform's painting comes first, since the metro button and frame are laid over it.
    TDateTimePicker::paintEvent(e);
    if (!p->metro)
        return;
    TCanvas canvas(this);
    // A time picker gets the frame but no drop-down button.
    if (Kind() != dtkTime) {
        canvas.Brush()->SetColor(Color());
        // Covers what the platform painted at the right end with the field colour before the
        // button is drawn; at 100 by 24 that is x 79 to 98, y 4 to 20.
        canvas.FillRect(TRect{width() - PickerButtonWidth - 2, 4, width() - 2, height() - 4});
        paintButton(canvas);
    }
    paintBorder(canvas);
}

void TEsgDateTimePicker::paintButton(TCanvas& Canvas)
{
    // This is the application-wide button state, left or right, wherever the press began; the
    // hover flag is passed beside it to tie the look to the pointer's place.
    const bool held = QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
    PaintMetroDropButton(Canvas, ButtonRect(), p->colors, p->buttonHover, held, isEnabled());
}

void TEsgDateTimePicker::paintBorder(TCanvas& Canvas)
{
    TMetroFrame frame;
    frame.Width = width();
    frame.Height = height();
    frame.ButtonWidth = PickerButtonWidth;
    frame.Enabled = isEnabled();
    frame.BorderColor = p->borderColor;
    // A picker without a parent has no palette to ask, so it falls back to clBtnFace.
    frame.ParentColor = parentWidget() ? FromQColor(parentWidget()->palette().color(QPalette::Window)) : clBtnFace;
    frame.Color = Color();
    PaintMetroFrame(Canvas, frame);
}
