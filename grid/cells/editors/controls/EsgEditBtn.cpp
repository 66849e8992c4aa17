// The edit with button, its button part and the unit edit.

#include "grid/cells/editors/controls/EsgEditBtn.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

// Builds an edit with a push button in three layers: the painted button, a small widget that turns
// its release into a click, and the edit that lays both out. A click travels from TEsgEditButton's
// event filter through OnClick to the virtual ButtonClick, which F4 reaches directly, so a derived
// edit changes both routes by overriding one method. The layout and the text rectangle share the
// button's width and UnitSize(), so a change to either must be followed by layout(). The unit edit
// keeps its unit apart from the text and paints it in the space left free.
TRect EditBtnFormattingRect(int ClientWidth, int ClientHeight, int ButtonWidth, int UnitSize, bool Bordered)
{
    const int inset = Bordered ? 1 : 3;
    // With a width of 100, a button of 18 and a unit space of 20, the text ends at 100 - 43 - 3 =
    // 54; with no unit space it ends at 77.
    const int right = ClientWidth - (ButtonWidth + UnitSize + 5) - (UnitSize > 0 ? 3 : 0);
    return TRect{inset, inset, right, ClientHeight + 1};
}

// ---- speed button --------------------------------------------------------------------------

TExSpeedButton::TExSpeedButton(QWidget* AOwner, const TButtonColors* Colors) : TSpeedButton(AOwner), colors_(Colors)
{
}

void TExSpeedButton::enterEvent(QEnterEvent* e)
{
    TSpeedButton::enterEvent(e);
    hot_ = true;
    update();
}

void TExSpeedButton::leaveEvent(QEvent* e)
{
    TSpeedButton::leaveEvent(e);
    hot_ = false;
    update();
}

void TExSpeedButton::paintEvent(QPaintEvent*)
{
    TCanvas canvas(this);
    TRect r{0, 0, width(), height()};
    const bool pressed = isDown();
    // The colours are reached through a pointer to the owner's, so a change to them shows at the
    // next paint. The hot state matters only to this face; the classic one ignores it.
    if (colors_ && colors_->Coloured()) {
        PaintColouredButtonFace(&canvas, r, *colors_, pressed, hot_);
    } else {
        platform::FrameStates states;
        if (pressed)
            states |= platform::fsPushed;
        if (Flat())
            states |= platform::fsFlat;
        platform::DrawFrameControl(&canvas, r, platform::FrameKind::PushButton, states);
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    // Moving both corners by one shifts the centred caption a pixel right and down without
    // changing its room.
    if (pressed)
        r = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
    canvas.SetFont(Font());
    canvas.Font()->SetColor(clBlack);
    canvas.Brush()->SetStyle(bsClear);
    QString caption = Caption();
    DrawText(&canvas, caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// ---- button part ---------------------------------------------------------------------------

TEsgEditButton::TEsgEditButton(QWidget* AOwner)
    : QWidget(AOwner), platform::TControl(*this, clBtnFace), button_(new TExSpeedButton(this, &colors_))
{
    resize(20, 25);
    button_->installEventFilter(this);
    // Qt holds back the resize event of a widget not yet shown, so the button is sized here as
    // well as in resizeEvent.
    button_->setGeometry(0, 0, width(), height());
}

void TEsgEditButton::resizeEvent(QResizeEvent*) { button_->setGeometry(0, 0, width(), height()); }

// The action runs on the left release after a press on the button; then the
// focus goes back to the edit.
bool TEsgEditButton::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sees the release before the button does. A button no longer down at the release
    // does not click.
    if (watched == button_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && button_->isDown()) {
        // The button is raised before the handler runs, so it is not left down while a handler
        // keeps a menu open.
        button_->setDown(false);
        if (OnClick)
            OnClick(this);
        // The pointer is a QPointer and reads null once the edit is destroyed, also when the
        // handler destroyed it.
        QWidget* target = focusControl_.data();
        if (target && target->focusPolicy() != Qt::NoFocus && target->isEnabled() && !target->hasFocus())
            target->setFocus(Qt::MouseFocusReason);
        // The release is swallowed here, so the button's own release handling does not run; that
        // is why setDown(false) is called above.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---- edit with button ----------------------------------------------------------------------

TEsgEditBtn::TEsgEditBtn(QWidget* AOwner) : TMaskEdit(AOwner), button_(new TEsgEditButton(this))
{
    button_->SetBounds(0, 0, 18, 18);
    button_->SetFocusControl(this);
    // The call is virtual and made at click time, so in a unit edit it reaches the override that
    // opens the menu.
    button_->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    SetText(QStringLiteral("0"));
    layout();
}

TEsgEditBtn::~TEsgEditBtn() = default;

QString TEsgEditBtn::ButtonCaption() const { return button_->Button()->Caption(); }
void TEsgEditBtn::SetButtonCaption(const QString& Value) { button_->Button()->SetCaption(Value); }

int TEsgEditBtn::ButtonWidth() const { return buttonWidth_; }

void TEsgEditBtn::SetButtonWidth(int Value)
{
    buttonWidth_ = Value;
    button_->SetWidth(Value);
    layout();
}

bool TEsgEditBtn::RightAlign() const { return rightAlign_; }

void TEsgEditBtn::SetRightAlign(bool Value)
{
    rightAlign_ = Value;
    SetAlignment(Value ? taRightJustify : taLeftJustify);
}

bool TEsgEditBtn::EditorEnabled() const { return editorEnabled_; }
void TEsgEditBtn::SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
void TEsgEditBtn::SetIsWinXP(bool Value) { button_->Button()->IsWinXP = Value; }

void TEsgEditBtn::ButtonClick(TObject* Sender)
{
    if (OnClickBtn)
        OnClickBtn(Sender);
}

void TEsgEditBtn::KeyDown(Word& Key, TShiftState Shift)
{
    TMaskEdit::KeyDown(Key, Shift);
    // The base sees the key first and gets it by reference, so a key it changes no longer counts
    // as F4. Shift with F4 still clicks.
    if (Key == VK_F4 && !Shift.testFlag(ssCtrl) && !Shift.testFlag(ssAlt))
        ButtonClick(this);
}

void TEsgEditBtn::KeyPress(QChar& Key)
{
    // A disabled editor clears the character and keeps it from the base. Cutting and pasting do
    // not pass through here and test the same flag themselves; SetText is not held back.
    if (!editorEnabled_) {
        Key = QChar();
        return;
    }
    TMaskEdit::KeyPress(Key);
}

void TEsgEditBtn::ClipboardCut()
{
    if (editorEnabled_)
        TMaskEdit::ClipboardCut();
}

void TEsgEditBtn::ClipboardPaste()
{
    if (editorEnabled_)
        TMaskEdit::ClipboardPaste();
}

void TEsgEditBtn::PasteText(const QString& Text)
{
    if (editorEnabled_)
        TMaskEdit::PasteText(Text);
}

void TEsgEditBtn::resizeEvent(QResizeEvent* e)
{
    TMaskEdit::resizeEvent(e);
    layout();
}

// A height below the font's least is raised to it; otherwise the button goes
// to the right edge and the text ends before it and the unit.
void TEsgEditBtn::layout()
{
    const bool bordered = BorderStyle() == bsEditSingle;
    const int h = QFontMetrics(font()).height();
    const int systemH = QFontMetrics(QApplication::font()).height();
    // A quarter of the smaller font height is added: a font of 16 under a system font of 20 needs
    // 16 + 16 / 4 = 20.
    const int minHeight = h + std::min(h, systemH) / 4;
    if (height() < minHeight) {
        // The resize event calls layout() again with enough height, and that call places the
        // button.
        resize(width(), minHeight);
        return;
    }
    const int e = bordered ? 0 : 4;
    // With a width of 100 and a button of 18, the button starts at 77 with a border and at 81
    // without.
    button_->SetBounds(width() + e - button_->Width() - 5, 0, button_->Width(), height() + e - 5);
    SetFormattingRect(EditBtnFormattingRect(width(), height(), button_->Width(), UnitSize(), bordered));
}

// ---- unit edit -----------------------------------------------------------------------------

TEsgUnitEditBtn::TEsgUnitEditBtn(QWidget* AOwner) : TEsgEditBtn(AOwner)
{
    SetRightAlign(true);
    // While the base constructor runs, UnitSize() is still the base's and returns 0, so the layout
    // is repeated here to leave room for the unit.
    layout();
}

void TEsgUnitEditBtn::SetUnits(const TStringList* Value)
{
    // A null list leaves the present units in place. The current unit is not checked against the
    // new list.
    if (Value)
        units_.Assign(*Value);
}

void TEsgUnitEditBtn::SetUnitID(const QString& Value)
{
    // The unit need not be in the list, and OnUnitChanged is not raised here. No layout is needed,
    // since the room kept depends on unitSpace_ and not on the unit's text.
    unitID_ = Value;
    update();
}

void TEsgUnitEditBtn::SetUnitSpace(int Value)
{
    unitSpace_ = Value;
    layout();
    update();
}

QString TEsgUnitEditBtn::TextAndUnit() const { return Text() + unitID_; }

void TEsgUnitEditBtn::SetTextAndUnit(const QString& Value)
{
    for (int i = 0; i < units_.Count(); ++i) {
        const QString unit = units_.Strings(i);
        // With the units "m" and "mm", the value "12mm" passes over "m", found at 2 and ending at
        // 3 of 4, and splits at "mm" into "12" and "mm". An empty unit never matches.
        const int at = unit.isEmpty() ? -1 : Value.indexOf(unit);
        if (at >= 0 && at + unit.size() == Value.size()) {
            SetText(Value.left(at));
            SetUnitID(unit);
            return;
        }
    }
}

// The menu opens below the edit's right end; picking another unit than the
// current one is reported once.
void TEsgUnitEditBtn::ButtonClick(TObject* Sender)
{
    // The handler runs before the items are gathered, so units it adds appear in this menu. It
    // gets the edit as its sender, whether the button or F4 started the click.
    if (OnClickBtn)
        OnClickBtn(this);
    (void)Sender;
    QStringList items;
    for (int i = 0; i < units_.Count(); ++i)
        items << units_.Strings(i);
    const int id = platform::TrackPopupMenu(items, mapToGlobal(QPoint(width() - 15, height())), this);
    // The menu's answer counts from 1, so id 1 is the unit at index 0; an answer outside the list
    // leaves the unit as it was.
    if (id < 1 || id > units_.Count())
        return;
    const QString previous = unitID_;
    SetUnitID(units_.Strings(id - 1));
    // The new unit is stored before the report, so the handler already reads it from UnitID().
    if (unitID_ != previous && OnUnitChanged)
        OnUnitChanged(this, unitID_);
}

void TEsgUnitEditBtn::paintEvent(QPaintEvent* e)
{
    TEsgEditBtn::paintEvent(e);
    if (unitID_.isEmpty())
        return;
    // The unit is painted over the finished edit, after the base's painting has returned.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const int right = width() - Button()->Width() - 3;
    // With a width of 100, a button of 18 and a unit space of 20, the unit takes 59 to 79,
    // starting 5 pixels after the text's end at 54.
    const QRect area(right - unitSpace_, 2, unitSpace_, height() - 2);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, unitID_);
}
