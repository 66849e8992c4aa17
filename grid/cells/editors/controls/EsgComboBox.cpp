// The combo box with its own look: the button, the frame and the label it
// paints and places itself, the colours it takes with the focus.

#include "grid/cells/editors/controls/EsgComboBox.h"

#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/paint/VisualStyles.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QValidator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

constexpr int kScrollBarWidth = 17;
// The frame of a disabled combo that is themed and has DisabledBorder off.
constexpr TColor kDisabledThemeFrame = RGB(127, 157, 185);

bool isSet(TColor c) { return c != clNone; }

// Refuses an edit that makes the text longer than the limit, or longer than
// the text the editor held when the limit was set, when that was longer.
class LengthLimit : public QValidator {
public:
    // The larger of the two is fixed at this moment: a Limit of 5 set over a text of 8 code units
    // gives 8, and it stays 8 after the text is shortened.
    LengthLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(std::max<int>(limit, edit->text().size())) {}
    // Invalid makes the line edit refuse the whole change and keep its former text, so nothing is
    // cut in the middle.
    State validate(QString& input, int&) const override { return input.size() > limit_ ? Invalid : Acceptable; }

private:
    int limit_;
};

// The background colour a control shows through from its parent.
TColor parentColor(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return clBtnFace;
    // A parent that is a platform control answers with its own Color; a plain widget answers with
    // its palette's window colour.
    if (platform::TControl* control = platform::AsControl(const_cast<QWidget*>(parent)))
        return control->Color();
    return FromQColor(parent->palette().color(QPalette::Window));
}

}  // namespace

// Returns the label's top left corner in the coordinates of Combo. The first three left positions
// step back by TextWidth so that the text ends Margin before the combo; the three ending in Left
// step back by Margin alone. A combo at 100,50 of 80 by 20 with a label of 30 by 14, text width 28
// and margin 4 gives 68,53 for lpLeftCenter and 125,32 for lpTopCenter.
TPoint ComboLabelPlace(TLabelPosition Position, const TRect& Combo, TSize LabelSize, int TextWidth, int Margin)
{
    const int L = Combo.Left, T = Combo.Top;
    const int CW = Combo.Right - Combo.Left, CH = Combo.Bottom - Combo.Top;
    const int LW = LabelSize.cx, LH = LabelSize.cy;
    // A label taller than the combo gives a negative half and sticks out evenly: heights 20 and 26
    // put it 3 above T.
    const int midTop = T + (CH - LH) / 2;
    const int midLeft = L + (CW - LW) / 2;
    switch (Position) {
    case lpLeftTop:
        return {L - TextWidth - Margin, T};
    case lpLeftCenter:
        return {L - TextWidth - Margin, midTop};
    case lpLeftBottom:
        return {L - TextWidth - Margin, T + CH - LH};
    case lpTopLeft:
        return {L, T - LH - Margin};
    case lpBottomLeft:
        return {L, T + CH + Margin};
    case lpLeftTopLeft:
        return {L - Margin, T};
    case lpLeftCenterLeft:
        return {L - Margin, midTop};
    case lpLeftBottomLeft:
        return {L - Margin, T + CH - LH};
    case lpTopCenter:
        return {midLeft, T - LH - Margin};
    case lpBottomCenter:
        return {midLeft, T + CH + Margin};
    case lpRightTop:
        return {L + CW + Margin, T};
    case lpRightCenter:
        return {L + CW + Margin, midTop};
    case lpRighBottom:
        return {L + CW + Margin, T + CH - LH};
    case lpTopRight:
        return {L + CW - LW, T - LH - Margin};
    case lpBottomRight:
        return {L + CW - LW, T + CH + Margin};
    }
    // Reached for a value outside the cases above: the label then starts at the combo's own
    // corner.
    return {L, T};
}

// Starts from Width and grows as wider items come, never shrinking; without items it returns
// Width. For Width 100 and items of 90 and 120, a list that need not scroll stays at 100 for the
// first and becomes 128 for the second. If it scrolls, 90 exceeds 75 and gives 115, then 120
// exceeds 90 and gives 145.
int SizedDropDownWidth(int Width, const std::vector<int>& ItemWidths, int DropDownCount)
{
    const bool scrolls = static_cast<int>(ItemWidths.size()) > DropDownCount;
    int w = Width;
    for (int t : ItemWidths) {
        if (scrolls && t > w - 25)
            w = t + 25;
        else if (!scrolls && t > w - 5)
            w = t + 8;
    }
    return w;
}

// The settings come first; from normalColor on it is the state the combo notes for itself while it
// runs.
struct TEsgCustomCombo::Data {
    // 17 + 2 = 19 until SetButtonWidth changes it.
    int buttonWidth = kScrollBarWidth + 2;
    bool flat = false;
    bool etched = false;
    TColor flatLineColor = clNone;
    bool flatParentColor = true;
    TColor borderColor = clNone;
    TColor focusBorderColor = clNone;
    TColor focusColor = clNone;
    bool focusBorder = false;
    bool focusLabel = false;
    bool autoFocus = false;
    bool disabledBorder = true;
    int dropWidth = 0;
    bool autoComplete = true;
    QCompleter* completer = nullptr;  // a child of the combo, made once
    QString labelCaption;
    TLabelPosition labelPosition = lpLeftTop;
    int labelMargin = 4;
    bool labelTransparent = false;
    bool labelAlwaysEnabled = false;
    TFont labelFont;
    QPointer<TLabel> label;  // a child of the combo's parent, deleted with the combo
    TColor buttonColor = clNone, buttonColorHot = clNone, buttonColorDown = clNone;
    TColor buttonTextColor = clNone, buttonTextColorHot = clNone, buttonTextColorDown = clNone;
    TColor buttonBorderColor = clNone;
    bool isWinXP = false;
    bool isVista = false;

    // The colour put back when the focus leaves. It is clNone until Init runs, and a focus loss
    // before that leaves the colour alone.
    TColor normalColor = clNone;
    // The colour SetFlat writes whenever it does not take the parent's.
    TColor loadedColor = clWindow;
    // The colour a flat combo had before it was disabled, put back when it is enabled again.
    TColor oldColor = clWindow;
    bool mouseInControl = false;
    bool buttonHover = false;
    // Kept by the focus events; it stays true while the dropped list holds the focus, so the focus
    // look does not flicker off.
    bool hasFocus = false;
    // True from a list seen open until hidePopup, which pairs DroppedDown with ClosedUp.
    bool dropped = false;
    // Asked once, when the combo is made.
    bool isThemed = IsComCtl6OrNewer();
};

TEsgCustomCombo::TEsgCustomCombo(QWidget* AOwner, TComboBoxStyle Style)
    : TComboBox(AOwner, Style), d(std::make_unique<Data>())
{
    // Without tracking, moves arrive only while a mouse button is held, and buttonHover would not
    // follow a plain hover.
    setMouseTracking(true);
    // The label is given a copy of this font's settings by layoutLabel, so a change must run it to
    // reach the label and to measure its text anew.
    d->labelFont.OnChange = [this](TFont*) { layoutLabel(); };
    applyAutoComplete();
}

// The label is the combo's sibling and would outlive it. If the parent has already deleted the
// label, the guarded pointer is null and the delete does nothing.
TEsgCustomCombo::~TEsgCustomCombo() { delete d->label; }

void TEsgCustomCombo::Init() { d->normalColor = Color(); }

// Takes the current colour as the one to return to after focus, flat and disabled states. Call it
// while the combo shows its plain colour: a focus colour showing now would become the normal one.
void TEsgCustomCombo::Loaded()
{
    applyDropWidth();
    d->loadedColor = Color();
    d->oldColor = Color();
    if (d->label && !d->labelAlwaysEnabled)
        d->label->setEnabled(isEnabled());
    layoutLabel();
    Init();
}

void TEsgCustomCombo::SelectItem(const QString& AText)
{
    // An unknown text leaves the selection as it is.
    const int index = Items().IndexOf(AText);
    if (index >= 0)
        SetItemIndex(index);
}

void TEsgCustomCombo::SetTypedLimit(int Limit)
{
    if (!isEditable())
        return;
    // The edit part's own limit would cut a text by code units.
    platform::SetLineLengthLimit(*lineEdit(), 0);
    // A line edit does not delete a validator it is given a replacement for, so without this each
    // call would leave one more behind. A Limit of 0 or less ends with no validator at all.
    delete lineEdit()->validator();
    lineEdit()->setValidator(Limit > 0 ? new LengthLimit(lineEdit(), Limit) : nullptr);
}

// ---- properties ---------------------------------------------------------------------------

int TEsgCustomCombo::ButtonWidth() const { return d->buttonWidth; }

void TEsgCustomCombo::SetButtonWidth(int Value)
{
    // A value outside 14 to 32 is ignored, not clamped: 40 leaves the former width.
    if (Value < 14 || Value > 32)
        return;
    d->buttonWidth = Value;
    update();
}

bool TEsgCustomCombo::Flat() const { return d->flat; }

void TEsgCustomCombo::SetFlat(bool Value)
{
    // The same value must stop here, because going on would overwrite the combo's present colour,
    // the focus colour included.
    if (Value == d->flat)
        return;
    d->flat = Value;
    // The toolkit's frame goes when the combo turns flat, since drawBorders then paints one of its
    // own.
    setFrame(!Value);
    if (d->flatParentColor && Value && parentWidget())
        SetColor(parentColor(this));
    else
        SetColor(d->loadedColor);
    update();
}

// A stored setting and what a change of it redoes.
#define ESG_COMBO_SETTING(Type, Name, field, redo)                                                             \
    Type TEsgCustomCombo::Name() const { return d->field; }                                                  \
    void TEsgCustomCombo::Set##Name(Type Value)                                                               \
    {                                                                                                         \
        d->field = Value;                                                                                     \
        redo();                                                                                               \
    }
#define ESG_COMBO_PROPERTY(Type, Name, field) ESG_COMBO_SETTING(Type, Name, field, update)

// These setters store and repaint but do not recolour the combo. FlatParentColor is read at the
// next change of Flat, and FocusColor when the focus comes or goes.
ESG_COMBO_PROPERTY(bool, Etched, etched)
ESG_COMBO_PROPERTY(TColor, FlatLineColor, flatLineColor)
ESG_COMBO_PROPERTY(bool, FlatParentColor, flatParentColor)
ESG_COMBO_PROPERTY(TColor, BorderColor, borderColor)
ESG_COMBO_PROPERTY(TColor, FocusBorderColor, focusBorderColor)
ESG_COMBO_PROPERTY(TColor, FocusColor, focusColor)
ESG_COMBO_PROPERTY(bool, FocusBorder, focusBorder)
ESG_COMBO_PROPERTY(bool, FocusLabel, focusLabel)
ESG_COMBO_PROPERTY(bool, AutoFocus, autoFocus)
ESG_COMBO_PROPERTY(bool, DisabledBorder, disabledBorder)
ESG_COMBO_PROPERTY(TColor, ButtonColor, buttonColor)
ESG_COMBO_PROPERTY(TColor, ButtonColorHot, buttonColorHot)
ESG_COMBO_PROPERTY(TColor, ButtonColorDown, buttonColorDown)
ESG_COMBO_PROPERTY(TColor, ButtonTextColor, buttonTextColor)
ESG_COMBO_PROPERTY(TColor, ButtonTextColorHot, buttonTextColorHot)
ESG_COMBO_PROPERTY(TColor, ButtonTextColorDown, buttonTextColorDown)
ESG_COMBO_PROPERTY(TColor, ButtonBorderColor, buttonBorderColor)
ESG_COMBO_PROPERTY(bool, IsWinXP, isWinXP)
ESG_COMBO_PROPERTY(bool, IsVista, isVista)

#undef ESG_COMBO_PROPERTY

int TEsgCustomCombo::DropWidth() const { return d->dropWidth; }

void TEsgCustomCombo::SetDropWidth(int Value)
{
    d->dropWidth = Value;
    applyDropWidth();
}

void TEsgCustomCombo::applyDropWidth()
{
    // This is a lower bound, so the list may still open wider; 0 or less sets nothing.
    if (d->dropWidth > 0)
        view()->setMinimumWidth(d->dropWidth);
}

bool TEsgCustomCombo::AutoComplete() const { return d->autoComplete; }

void TEsgCustomCombo::SetAutoComplete(bool Value)
{
    d->autoComplete = Value;
    applyAutoComplete();
}

// The edit part keeps its text as typed when it loses the focus: the
// toolkit's end of editing would put the item of the same letters in another
// case over it ("lantern" becoming "Lantern") and report that item as chosen.
void TEsgCustomCombo::StyleChanged()
{
    // A newly made edit part comes with the toolkit's default completer, so the combo's own choice
    // is put in again.
    applyAutoComplete();
    if (isEditable())
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

// An editable box completes inline from its items; a list box selects by the
// typed letters through the list's own keyboard search.
void TEsgCustomCombo::applyAutoComplete()
{
    // The completer belongs to the edit part, which a list box does not have.
    if (!isEditable())
        return;
    if (!d->autoComplete) {
        // An editable QComboBox brings a completer of its own, so merely skipping ours would not
        // turn completion off.
        setCompleter(nullptr);
        return;
    }
    if (!d->completer) {
        // As a child of the combo it does not depend on the life of an edit part, and switching
        // completion off and on again takes the same one.
        d->completer = new QCompleter(model(), this);
        d->completer->setCompletionMode(QCompleter::InlineCompletion);
        d->completer->setCaseSensitivity(Qt::CaseInsensitive);
    }
    setCompleter(d->completer);
}

// ---- label --------------------------------------------------------------------------------

QString TEsgCustomCombo::LabelCaption() const { return d->labelCaption; }

void TEsgCustomCombo::SetLabelCaption(const QString& Value)
{
    d->labelCaption = Value;
    // The label is made with the first caption that has text. An empty caption later keeps the
    // label and blanks it.
    if (!d->label && !Value.isEmpty()) {
        // Created beside the combo, in its parent, because it lies outside the combo's own
        // rectangle and would be clipped as a child.
        d->label = new TLabel(parentWidget());
        d->label->setBuddy(this);
        d->label->Font().Assign(d->labelFont);
    }
    if (d->label)
        d->label->SetCaption(Value);
    layoutLabel();
}

// Each label setting lays the label out again.
ESG_COMBO_SETTING(TLabelPosition, LabelPosition, labelPosition, layoutLabel)
ESG_COMBO_SETTING(int, LabelMargin, labelMargin, layoutLabel)
ESG_COMBO_SETTING(bool, LabelTransparent, labelTransparent, layoutLabel)

#undef ESG_COMBO_SETTING

bool TEsgCustomCombo::LabelAlwaysEnabled() const { return d->labelAlwaysEnabled; }

void TEsgCustomCombo::SetLabelAlwaysEnabled(bool Value)
{
    d->labelAlwaysEnabled = Value;
    // Switching the setting off makes the label follow the combo's present state at once.
    if (d->label)
        d->label->setEnabled(Value || isEnabled());
    layoutLabel();
}

// Hands out the combo's stored font, not the label's; a change made through the pointer comes back
// by OnChange to layoutLabel.
TFont* TEsgCustomCombo::LabelFont() const { return &d->labelFont; }
// Null until a caption with text has been set, and again once the parent has deleted the label.
TLabel* TEsgCustomCombo::ComboLabel() const { return d->label; }

// Brings the label in line with the stored settings, measures its caption and moves it next to the
// combo. It is called after a change of the label settings, of bounds or of place, and does
// nothing without a label.
void TEsgCustomCombo::layoutLabel()
{
    TLabel* label = d->label;
    if (!label)
        return;
    label->SetTransparent(d->labelTransparent);
    label->Font().Assign(d->labelFont);
    TCanvas measure;
    // The canvas needs a device to measure on. One pixel is enough, as DT_CALCRECT makes DrawText
    // work out the rectangle without drawing.
    QImage scratch(1, 1, QImage::Format_RGB32);
    measure.SetDevice(&scratch);
    measure.SetFont(label->Font());
    TRect r{0, 0, 1000, 255};
    DrawText(&measure, label->Caption(), r, DT_CALCRECT | DT_HIDEPREFIX);
    // In the parent's coordinates, which the label as a sibling shares, so the result can go
    // straight into move.
    const TRect combo{x(), y(), x() + width(), y() + height()};
    const TPoint at = ComboLabelPlace(d->labelPosition, combo, TSize{label->width(), label->height()},
                                      r.Right - r.Left, d->labelMargin);
    label->move(at.X, at.Y);
    // isHidden asks whether the combo itself was hidden, so the label gets the right state even
    // before their window is shown.
    label->setVisible(!isHidden());
}

// Changes the label's font alone; labelFont keeps the style the owner gave it, so the focus look
// is not stored as a setting.
void TEsgCustomCombo::setLabelBold(bool Bold)
{
    if (!d->label)
        return;
    TFontStyles style = d->label->Font().Style();
    style.setFlag(fsBold, Bold);
    d->label->Font().SetStyle(style);
}

void TEsgCustomCombo::ChangeBounds(const QRect& bounds)
{
    TComboBox::ChangeBounds(bounds);
    layoutLabel();
}

// Hiding the combo does not hide a sibling, so the label has to be switched along with it.
void TEsgCustomCombo::ChangeVisible(bool visible)
{
    TComboBox::ChangeVisible(visible);
    if (d->label)
        d->label->setVisible(visible);
}

// A move of the combo does not carry its sibling along either; the label is placed again from the
// new position.
void TEsgCustomCombo::moveEvent(QMoveEvent* e)
{
    TComboBox::moveEvent(e);
    layoutLabel();
}

void TEsgCustomCombo::resizeEvent(QResizeEvent* e)
{
    TComboBox::resizeEvent(e);
    layoutLabel();
}

// ---- state changes ------------------------------------------------------------------------

void TEsgCustomCombo::changeEvent(QEvent* e)
{
    TComboBox::changeEvent(e);
    if (e->type() != QEvent::EnabledChange)
        return;
    if (d->flat) {
        if (!isEnabled()) {
            // Saved before the next line overwrites it with the parent's colour; enabling puts it
            // back.
            d->oldColor = Color();
            SetColor(parentColor(this));
        } else {
            SetColor(d->oldColor);
        }
    }
    if (d->label && !d->labelAlwaysEnabled)
        d->label->setEnabled(isEnabled());
}

void TEsgCustomCombo::focusInEvent(QFocusEvent* e)
{
    TComboBox::focusInEvent(e);
    d->hasFocus = true;
    // clNone means no focus colour, and the combo then keeps the colour it has.
    if (isSet(d->focusColor))
        SetColor(d->focusColor);
    setLabelBold(d->focusLabel);
    update();
}

void TEsgCustomCombo::focusOutEvent(QFocusEvent* e)
{
    TComboBox::focusOutEvent(e);
    // The focus has gone to a popup such as the combo's own list. The combo still counts as
    // focused, so its colour and bold label stay.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    d->hasFocus = false;
    // Both must be set: without a focus colour nothing was changed on entry, and before Init there
    // is no normal colour to return to.
    if (isSet(d->focusColor) && isSet(d->normalColor))
        SetColor(d->normalColor);
    setLabelBold(false);
    update();
}

void TEsgCustomCombo::enterEvent(QEnterEvent* e)
{
    TComboBox::enterEvent(e);
    if (!isEnabled() || d->mouseInControl)
        return;
    d->mouseInControl = true;
    if (d->autoFocus) {
        // The focus is taken only in the active window, so passing the mouse over a window in the
        // background does not draw the focus there.
        const QWidget* form = window();
        if (!form || form == QApplication::activeWindow())
            setFocus(Qt::MouseFocusReason);
    }
    update();
}

void TEsgCustomCombo::leaveEvent(QEvent* e)
{
    TComboBox::leaveEvent(e);
    d->mouseInControl = false;
    // No more moves arrive once the mouse is outside, so the hover must be ended here or the
    // button would stay hot.
    d->buttonHover = false;
    update();
}

void TEsgCustomCombo::mouseMoveEvent(QMouseEvent* e)
{
    TComboBox::mouseMoveEvent(e);
    const int x = static_cast<int>(e->position().x());
    // Both ends are excluded: with width 100 and button width 19 the button spans x from 82 to 99.
    const bool hover = x > width() - d->buttonWidth && x < width();
    if (hover != d->buttonHover) {
        d->buttonHover = hover;
        update();
    }
}

void TEsgCustomCombo::showPopup()
{
    TComboBox::showPopup();
    update(QRect(width() - d->buttonWidth, 0, d->buttonWidth, height()));
    // The base may leave the list closed, as QComboBox does for a box without items. The flag
    // keeps a second call on an open list from reporting it twice.
    if (view()->isVisible() && !d->dropped) {
        d->dropped = true;
        DroppedDown();
    }
}

// The toolkit also closes the list each time the box hides; only a list that
// was open closes up.
void TEsgCustomCombo::hidePopup()
{
    TComboBox::hidePopup();
    if (!d->dropped)
        return;
    // Cleared before the handlers run, so that one which closes the list again returns at the
    // check above instead of reporting twice.
    d->dropped = false;
    update(QRect(width() - d->buttonWidth, 0, d->buttonWidth, height()));
    if (OnDropUp)
        OnDropUp(this);
    ClosedUp();
}

// ---- painting -----------------------------------------------------------------------------

bool TEsgCustomCombo::PaintsOwnLook() const
{
    // Tested first, so with IsVista and no button colour even a flat or bordered combo keeps the
    // toolkit's look.
    if (d->isVista && !isSet(d->buttonColor))
        return false;
    const bool themeActive = d->isThemed && platform::VisualStylesActive();
    // One reason is enough. A focus border colour counts only while the combo has the focus, and
    // the last case is a disabled, themed combo with DisabledBorder off.
    return d->flat || isSet(d->buttonColor) || isSet(d->borderColor) ||
           (isSet(d->focusBorderColor) && d->hasFocus) || (!isEnabled() && themeActive && !d->disabledBorder);
}

void TEsgCustomCombo::paintEvent(QPaintEvent* e)
{
    TComboBox::paintEvent(e);
    if (!PaintsOwnLook())
        return;
    QPainter painter(this);
    TCanvas canvas(&painter);
    PaintOwnLook(&canvas);
}

// The toolkit has painted the box; the own button and frame go over it.
void TEsgCustomCombo::PaintOwnLook(TCanvas* Canvas)
{
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    // In a right-to-left layout the toolkit's button is on the other side, so neither button nor
    // frame is painted over it. A simple combo has no button to cover.
    if (Style() != csSimple && leftToRight) {
        Canvas->Brush()->SetColor(Color());
        // Wipes out the toolkit's arrow before the own one is drawn: with width 100 and button
        // width 19 it clears from x 77 to the right edge, over the full height.
        Canvas->FillRect(TRect{width() - d->buttonWidth - 4, 0, width(), height()});
        drawButton(Canvas);
    }
    if (leftToRight)
        drawBorders(Canvas);
}

bool TEsgCustomCombo::mouseButtonDown() const
{
    // The mouse state of the whole program, wherever the press began; drawButton therefore joins
    // it with buttonHover.
    return QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
}

void TEsgCustomCombo::drawButton(TCanvas* Canvas)
{
    // For a combo of 100 by 24 with button width 19 this is 84,1 to 99,23. The classic button
    // below widens it to the left, to 80,2 to 99,22.
    TRect r{width() - d->buttonWidth + 2 + 1, 1, width() - 1, height() - 1};
    const bool down = mouseButtonDown() && d->buttonHover;
    if (!isSet(d->buttonColor)) {
        // Visual styles are never active here, so the classic arrow button is drawn.
        r.Left -= 4;
        r.Top += 1;
        r.Bottom -= 1;
        platform::FrameStates states = isEnabled() ? platform::fsFlat : platform::fsInactive;
        platform::DrawFrameControl(Canvas, r, platform::FrameKind::ComboArrow, states);
        return;
    }
    TColor fill = d->buttonColor;
    // Pressed comes before hover. A pressed button without a down colour takes the hot colour if
    // there is one, else ButtonColor.
    if (down && isSet(d->buttonColorDown))
        fill = d->buttonColorDown;
    else if (d->buttonHover && isSet(d->buttonColorHot))
        fill = d->buttonColorHot;
    // One pixel to the left and lower than r: 83,2 to 98,22 in the example above.
    const TRect b{r.Left - 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    Canvas->Brush()->SetColor(fill);
    // The pen takes the fill colour as well, so the rectangle shows no outline of its own.
    Canvas->Pen()->SetColor(fill);
    Canvas->Rectangle(b);
    // The border is a single line down the left side, parting the button from the text.
    if (isSet(d->buttonBorderColor)) {
        Canvas->Pen()->SetColor(d->buttonBorderColor);
        Canvas->MoveTo(b.Left, b.Top);
        Canvas->LineTo(b.Left, b.Bottom);
    }
    const TColor arrow = down && isSet(d->buttonTextColorDown) ? d->buttonTextColorDown : d->buttonTextColor;
    // Without a colour for the present state no arrow is drawn.
    if (isSet(arrow)) {
        Canvas->Brush()->SetColor(arrow);
        Canvas->Pen()->SetColor(arrow);
        // A triangle pointing down, 6 wide and 3 high, set from the button's top left corner: 87,9
        // and 93,9 and 90,12 in the example above. It does not move with the combo's height.
        Canvas->Polygon({{b.Left + 4, b.Top + 7}, {b.Left + 10, b.Top + 7}, {b.Left + 7, b.Top + 10}});
    }
}

void TEsgCustomCombo::drawBorders(TCanvas* Canvas)
{
    // An enabled combo that is not flat and has no border colours keeps the toolkit's frame, and
    // the ring around the button is left alone too.
    const bool none = isEnabled() && !d->flat && !isSet(d->borderColor) && !isSet(d->focusBorderColor);
    if (none || (d->isVista && !isSet(d->borderColor)))
        return;
    const TRect window{0, 0, width(), height()};
    Canvas->Brush()->SetStyle(bsSolid);
    // The branches go by rank: the disabled themed frame, then the border colour, then the focus
    // border colour, then the plain frame. A focused combo with a focus border colour skips its
    // border colour.
    if (!isEnabled() && d->isThemed && !d->disabledBorder) {
        Canvas->Brush()->SetColor(kDisabledThemeFrame);
        Canvas->FrameRect(window);
    } else if (isSet(d->borderColor) && !(d->hasFocus && isSet(d->focusBorderColor))) {
        Canvas->Brush()->SetColor(d->borderColor);
        Canvas->FrameRect(window);
    } else if (isSet(d->focusBorderColor)) {
        // With a focus border colour alone, an unfocused combo gets no frame here.
        if (d->hasFocus) {
            Canvas->Brush()->SetColor(d->focusBorderColor);
            Canvas->FrameRect(window);
        }
    } else {
        drawPlainFrame(Canvas, window);
    }
    if (Style() != csSimple)
        prepareButtonArea(Canvas);
}

// The flat frame without border colours: the parent's colour outside, the
// combo's inside, or a sunken edge while the mouse or the focus is on it.
void TEsgCustomCombo::drawPlainFrame(TCanvas* Canvas, TRect r)
{
    const bool focusShown = d->focusBorder && (d->mouseInControl || d->hasFocus);
    // The inner ring is button-face coloured inside the sunken edge; otherwise the frame melts
    // into the parent.
    const TColor outer = focusShown ? clBtnFace : parentColor(this);
    if (focusShown) {
        // Shadow along the left and top, highlight along the right and bottom, which makes the
        // edge look sunken.
        Canvas->Pen()->SetColor(clBtnShadow);
        Canvas->MoveTo(r.Left, r.Bottom - 1);
        Canvas->LineTo(r.Left, r.Top);
        Canvas->LineTo(r.Right, r.Top);
        Canvas->Pen()->SetColor(clBtnHighlight);
        Canvas->MoveTo(r.Right - 1, r.Top + 1);
        Canvas->LineTo(r.Right - 1, r.Bottom - 1);
        Canvas->LineTo(r.Left - 1, r.Bottom - 1);
        // r is a copy, shrunk ring by ring, so the caller's rectangle stays whole.
        InflateRect(r, -1, -1);
        Canvas->Brush()->SetColor(outer);
        Canvas->FrameRect(r);
    } else {
        Canvas->Brush()->SetColor(outer);
        Canvas->FrameRect(r);
        InflateRect(r, -1, -1);
        // The second ring stops short of the button: for 100 by 24 with button width 19 it runs
        // from 1,1 to 80,23.
        Canvas->FrameRect(TRect{r.Left, r.Top, r.Right - d->buttonWidth, r.Bottom});
    }
    InflateRect(r, -1, -1);
    Canvas->Brush()->SetColor(Color());
    // The innermost ring has the combo's own colour. The sunken look runs it the full width, the
    // other stops before the button, at x 79 in the example above.
    Canvas->FrameRect(TRect{r.Left, r.Top, r.Right - (focusShown ? 0 : d->buttonWidth), r.Bottom});
    if (d->flat && isSet(d->flatLineColor)) {
        Canvas->Pen()->SetColor(d->flatLineColor);
        // r has been shrunk twice by now, so Left - 2 is the combo's left edge again. In the
        // example the line runs along y 23 from x 0 towards 78, ending before the button.
        Canvas->MoveTo(r.Left - 2, height() - 1);
        Canvas->LineTo(r.Right - d->buttonWidth - 1, height() - 1);
    }
}

bool TEsgCustomCombo::isHot() const { return d->mouseInControl || hasFocus(); }

// While the combo is not hot, the ring around the button takes the button-face
// colour so the button stands apart from the frame.
void TEsgCustomCombo::prepareButtonArea(TCanvas* Canvas)
{
    if (isHot())
        return;
    const int w = width(), h = height(), bw = d->buttonWidth;
    // For 100 by 24 with button width 19, outer is 81,3 to 97,21 and inner 85,4 to 96,20: a ring 4
    // wide on the left and 1 on the other sides.
    const TRect outer{w - bw, 3, w - 3, h - 3};
    const TRect inner{w - bw + 4, 4, w - 4, h - 4};
    Canvas->Brush()->SetColor(clBtnFace);
    // Four strips instead of one fill, since the button is already painted and the inner part must
    // stay. Top and bottom take the full width and the sides fit between them.
    Canvas->FillRect(TRect{outer.Left, outer.Top, outer.Right, inner.Top});
    Canvas->FillRect(TRect{outer.Left, inner.Bottom, outer.Right, outer.Bottom});
    Canvas->FillRect(TRect{outer.Left, inner.Top, inner.Left, inner.Bottom});
    Canvas->FillRect(TRect{inner.Right, inner.Top, outer.Right, inner.Bottom});
}
