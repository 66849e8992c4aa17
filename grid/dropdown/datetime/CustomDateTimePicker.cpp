// TCustomDateTimePicker: the flat frame, the metro look, the hover state and
// the automatic advance after a digit.
//
// This build runs as a system with themed common controls and no active visual
// style: the flat frame of a single border has the light blue of themed
// controls, the metro button is the coloured one or the classic arrow, and the
// button edge is drawn.

#include "grid/dropdown/datetime/ExDateTimePicker.h"

#include "grid/cells/editors/controls/MetroPickerPaint.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/FrameControls.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// The system's vertical scroll bar width here, plus 2.
constexpr int PickerButtonWidth = 17 + 2;
// Adds a flat or metro frame, hover tracking and automatic field advance to the base date and time
// picker. Painting is layered: the base draws first, then the flat frame, then the metro parts,
// and state changes ask for this through UpdateOverFields. For the advance, a typed digit records
// the current section, the base handles the key, and a posted event then checks whether the field
// is complete and the section unchanged before it posts a Right key. Handlers can swallow a key by
// setting it to zero.
constexpr TColor ThemedFrame = RGB(127, 157, 185);

}  // namespace

struct TCustomDateTimePicker::Base {
    TEditBorderStyle borderStyle = bsEditNone;
    TColor borderColor = clBlack;
    TButtonColors colors;
    bool buttonHover = false;
    bool mouseInControl = false;
    bool metro = false;
    bool autoTab = false;
    bool ctl3D = false;
    int fh = 0, fm = 0, fs = 0, fms = 0;
    // Section index at the last digit typed with AutoTab on; MovedOnAfterDigit compares the
    // present section with it.
    int fieldAtDigit = -1;
};

int TCustomDateTimePicker::ShiftFocusEventType()
{
    // Registered once for the process, so that posting and receiving use the same number.
    static const int type = QEvent::registerEventType();
    return type;
}

TCustomDateTimePicker::TCustomDateTimePicker(QWidget* AOwner) : TDateTimePicker(AOwner), b(std::make_unique<Base>())
{
    // Lets mouseMoveEvent see the pointer over the button without a button held.
    setMouseTracking(true);
    // Matches the initial ctl3D of false, where PaintOverFields draws the flat frame instead.
    setFrame(false);
}

TCustomDateTimePicker::~TCustomDateTimePicker() = default;

bool TCustomDateTimePicker::AutoTab() const { return b->autoTab; }
void TCustomDateTimePicker::SetAutoTab(bool Value) { b->autoTab = Value; }
TEditBorderStyle TCustomDateTimePicker::BorderStyle() const { return b->borderStyle; }

void TCustomDateTimePicker::SetBorderStyle(TEditBorderStyle Value)
{
    b->borderStyle = Value;
    UpdateOverFields();
}

TColor TCustomDateTimePicker::BorderColor() const { return b->borderColor; }

void TCustomDateTimePicker::SetBorderColor(TColor Value)
{
    if (Value == b->borderColor)
        return;
    b->borderColor = Value;
    UpdateOverFields();
}

bool TCustomDateTimePicker::MetroStyle() const { return b->metro; }

void TCustomDateTimePicker::SetMetroStyle(bool Value)
{
    if (Value == b->metro)
        return;
    b->metro = Value;
    UpdateOverFields();
}

bool TCustomDateTimePicker::Ctl3D() const { return b->ctl3D; }

void TCustomDateTimePicker::SetCtl3D(bool Value)
{
    b->ctl3D = Value;
    // The base frame and the flat frame exclude each other: this turns one on, and PaintOverFields
    // draws the other when ctl3D is false.
    setFrame(Value);
    UpdateOverFields();
}

TButtonColors& TCustomDateTimePicker::ButtonColors() { return b->colors; }
int TCustomDateTimePicker::ButtonWidth() const { return PickerButtonWidth; }
bool TCustomDateTimePicker::ButtonHovered() const { return b->buttonHover; }
bool TCustomDateTimePicker::SuppressCustomFrame() const { return true; }
// Needs both conditions: while SuppressCustomFrame gives true, as it does here, setting MetroStyle
// alone does not bring up the metro painting.
bool TCustomDateTimePicker::IsMetro() const { return b->metro && !SuppressCustomFrame(); }

void TCustomDateTimePicker::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

// ---- automatic advance ------------------------------------------------------------------

void TCustomDateTimePicker::RememberBeforeDigit()
{
    if (TDateTimePicker::Kind() != dtkTime)
        return;
    const QTime t = dateTime().time();
    b->fh = t.hour(), b->fm = t.minute(), b->fs = t.second(), b->fms = t.msec();
}

// The order matters: OnKeyDown, then OnKeyPress, then the base. A handler that zeroes the key or
// the character ends the key there, before the base edits a field and before an advance is posted.
void TCustomDateTimePicker::keyPressEvent(QKeyEvent* e)
{
    Word key = platform::VirtualKeyFromQt(e->key());
    // Tab is left out because event() has already passed it to KeyDown; it would be reported twice
    // otherwise.
    if (key != 0 && key != VK_TAB) {
        KeyDown(key, platform::ShiftStateFromQt(e->modifiers()));
        if (key == 0) {
            e->accept();
            return;
        }
    }
    const QString typed = e->text();
    // Keys with no text, several characters or a control character give a null character and skip
    // OnKeyPress.
    QChar ch = typed.size() == 1 && typed[0].isPrint() ? typed[0] : QChar();
    const bool digit = b->autoTab && ch.isDigit();
    if (digit) {
        RememberBeforeDigit();
        // Taken before the base sees the digit, since the base may move to another section while
        // handling it.
        b->fieldAtDigit = currentSectionIndex();
    }
    if (!ch.isNull() && OnKeyPress) {
        OnKeyPress(this, ch);
        if (ch.isNull()) {
            e->accept();
            return;
        }
    }
    TDateTimePicker::keyPressEvent(e);
    if (digit)
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(ShiftFocusEventType())));
}

bool TCustomDateTimePicker::event(QEvent* e)
{
    // Arrives from the event queue, after the digit's own key press has been fully handled.
    if (e->type() == ShiftFocusEventType()) {
        ShiftFocus();
        return true;
    }
    // Tab reaches the key-down stage before the window moves the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            Word vk = VK_TAB;
            KeyDown(vk, platform::ShiftStateFromQt(key->modifiers()));
            // Swallowed by the handler: returning true keeps the base from moving the focus.
            if (vk == 0)
                return true;
        }
    }
    return TDateTimePicker::event(e);
}

void TCustomDateTimePicker::ShiftFocus()
{
    if (TDateTimePicker::Kind() != dtkTime)
        return;
    // A complete field moves on, changed or not: a field typed as it was
    // still gives the next digits to the next field.
    if (CurrentFieldComplete())
        StepRight();
}

// True when the base has already left the field by itself. A digit typed in section 0 that leaves
// the picker in section 1 needs no Right key, and one more would skip a field.
bool TCustomDateTimePicker::MovedOnAfterDigit() const { return currentSectionIndex() != b->fieldAtDigit; }

void TCustomDateTimePicker::StepRight()
{
    if (MovedOnAfterDigit())
        return;
    // Goes through keyPressEvent like a real key, so OnKeyDown sees it. It carries no text and so
    // cannot start another advance. Qt deletes the posted event.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
}

// ---- hover ----------------------------------------------------------------------------------

void TCustomDateTimePicker::mouseMoveEvent(QMouseEvent* e)
{
    TDateTimePicker::mouseMoveEvent(e);
    const int x = int(e->position().x());
    // The button is the strip at the right end: at a width of 100, x from 82 to 99 counts as
    // hover.
    const bool hover = x > width() - PickerButtonWidth && x < width();
    // Repaints when the pointer crosses the button's edge, not on each move.
    if (hover != b->buttonHover) {
        b->buttonHover = hover;
        UpdateOverFields();
    }
}

void TCustomDateTimePicker::enterEvent(QEnterEvent* e)
{
    TDateTimePicker::enterEvent(e);
    if (isEnabled() && !b->mouseInControl) {
        b->mouseInControl = true;
        UpdateOverFields();
    }
}

void TCustomDateTimePicker::leaveEvent(QEvent* e)
{
    TDateTimePicker::leaveEvent(e);
    // Cleared here because no move arrives once the pointer has left the control.
    b->buttonHover = false;
    if (isEnabled() && b->mouseInControl)
        b->mouseInControl = false;
    UpdateOverFields();
}

// ---- painting --------------------------------------------------------------------------------

TColor TCustomDateTimePicker::ParentBackground() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return clBtnFace;
    // A parent with its own control colour is asked for that first, and ColorToRGB turns a system
    // colour into a plain one; the Qt palette serves other parents.
    if (auto* control = dynamic_cast<platform::TControl*>(parent))
        return ColorToRGB(control->Color());
    return FromQColor(parent->palette().color(QPalette::Window));
}

TColor TCustomDateTimePicker::FlatFrameColor() const
{
    // Without a border the frame is still drawn, but in the parent's colour, so that it blends in.
    if (b->borderStyle == bsEditNone && parentWidget())
        return ParentBackground();
    return ThemedFrame;
}

void TCustomDateTimePicker::PaintOverFields(TCanvas& Canvas)
{
    TDateTimePicker::PaintOverFields(Canvas);
    // Before the metro parts, which are painted over it where both apply.
    if (!b->ctl3D)
        paintFlatFrame(Canvas);
    if (IsMetro())
        paintMetro(Canvas);
}

// The frame the window's border would get, then the lines the client paint
// adds; without an active visual style a second line one pixel inside.
void TCustomDateTimePicker::paintFlatFrame(TCanvas& Canvas)
{
    const int W = width(), H = height();
    const TColor frame = FlatFrameColor();
    Canvas.Pen()->SetColor(frame);
    Canvas.Polyline({{0, H}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
    if (parentWidget()) {
        Canvas.Pen()->SetColor(ParentBackground());
        Canvas.Polyline({{1, H - 2}, {1, 1}, {W - 1, 1}});
    }
    // Drawn last so that the frame colour wins where this line crosses the parent-coloured one. At
    // a width of 100 the two vertical frame lines on the right lie at x = 99 and 98.
    Canvas.Pen()->SetColor(frame);
    Canvas.Polyline({{1, H}, {1, 1}, {W - 2, 1}, {W - 2, H - 2}, {0, H - 2}});
}

void TCustomDateTimePicker::paintMetro(TCanvas& Canvas)
{
    const int CW = width(), CH = height(), BW = PickerButtonWidth;
    const bool held = QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
    // A time picker gets no drop button. For the other kinds the area is first filled with the
    // control's colour: at a width of 100 the fill spans x = 79 to 98 and the button 84 to 99.
    if (TDateTimePicker::Kind() != dtkTime) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(Color());
        Canvas.FillRect(TRect{CW - BW - 2, 4, CW - 2, CH - 4});
        PaintMetroDropButton(Canvas, TRect{CW - BW + 2 + 1, 1, CW - 1, CH - 1}, b->colors, b->buttonHover, held,
                             isEnabled());
    }
    // An enabled control without a border colour gets neither frame nor button edge; a disabled
    // one still gets both.
    if (isEnabled() && b->borderColor == clNone)
        return;
    TMetroFrame frame;
    frame.Width = CW;
    frame.Height = CH;
    frame.ButtonWidth = BW;
    frame.Enabled = isEnabled();
    frame.BorderColor = b->borderColor;
    frame.ParentColor = ParentBackground();
    frame.Color = Color();
    PaintMetroFrame(Canvas, frame);
    // The button's edge: raised while the control is hot, else button face.
    TRect edge{CW - BW - 2 + 2, 2, CW - 2, CH - 2};
    // Keyboard focus counts as hot, so the edge stays raised after the pointer leaves a focused
    // control.
    const bool active = b->mouseInControl || hasFocus();
    if (active) {
        platform::DrawEdge(&Canvas, edge, platform::EDGE_RAISED,
                           platform::BF_RECT | (DroppedDown() ? platform::BF_FLAT : 0u));
        return;
    }
    Canvas.Brush()->SetColor(clBtnFace);
    // The four fills below form a ring and leave the drop button inside it untouched. At 100 by 24
    // the face is x 81 to 97, y 3 to 21, and the inner part x 85 to 96, y 4 to 20.
    const TRect face{edge.Left, edge.Top + 1, edge.Right - 1, edge.Bottom - 1};
    const TRect inner{CW - BW + 4, 4, CW - 4, CH - 4};
    Canvas.FillRect(TRect{face.Left, face.Top, face.Right, inner.Top});
    Canvas.FillRect(TRect{face.Left, inner.Bottom, face.Right, face.Bottom});
    Canvas.FillRect(TRect{face.Left, inner.Top, inner.Left, inner.Bottom});
    Canvas.FillRect(TRect{inner.Right, inner.Top, face.Right, inner.Bottom});
}
