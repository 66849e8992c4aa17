/*
 * Implements an edit with a drop-down button, a pop-up form and an optional caption label that
 * sits beside it under the same parent. Nearly all state lives in the private data behind d,
 * including the typed-text model, whose changes are written back to the edit before OnChange is
 * raised. The button, F4, Alt+Up and Alt+Down lead to OpenPopup, which sizes, places and shows the
 * form; ClosePopup hides it and can put the old text back. Keys pressed in the control hosted by
 * the pop-up come through eventFilter and are replayed on the edit. Geometry is recomputed by
 * AdjustHeightAndButton whenever size, font, border or button width changes.
 */
#include "grid/dropdown/base/ExCustomDropDown.h"

#include "grid/cells/editors/controls/EsgComboBox.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/base/ExCustomDropDownPrivate.h"
#include "platform/core/runtime/Clock.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/window/ScreenFacts.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>


// The order matters: the form and button exist before the first SetText, and the header, footer
// and button appearances before the two style setters. Qt holds back the resize event of a hidden
// widget until it is shown, so the last call lays out the button explicitly.
TExCustomDropDown::TExCustomDropDown(QWidget* AOwner) : TMaskEdit(AOwner), d(std::make_unique<Data>())
{
    setFrame(false);
    resize(200, 21);
    CreatePopupForm();
    CreateDropButton();
    // The model changes only its own copy of the text, so it is written back first; a handler run
    // by HandleChange then reads the new text from the edit.
    d->typed.OnChange = [this] {
        writeBackTyped();
        HandleChange();
    };
    SetText(QString());
    d->dropDownHeader = std::make_unique<THeaderAppearance>(this);
    d->dropDownFooter = std::make_unique<TFooterAppearance>(this);
    // Header and footer changes reach the form at once only while it is dropped down. Otherwise
    // nothing is lost, because OpenPopup initialises the form again each time.
    const auto reinitialise = [this](TObject*) {
        if (d->dropDownForm && d->droppedDown)
            d->dropDownForm->InitializeAndUpdate();
    };
    d->dropDownHeader->OnChange = reinitialise;
    d->dropDownHeader->OnButtonsChanged = reinitialise;
    d->dropDownFooter->OnChange = reinitialise;
    d->dropDownFooter->OnButtonsChanged = reinitialise;
    d->buttonAppearance = std::make_unique<TExButtonAppearance>();
    SetSelectionColorStyle(scOffice2007);
    SetComponentStyle(tsOffice2007Luna);
    // The label keeps its own copy of this font, which updateLabelPosition assigns again before it
    // measures the caption.
    d->labelFont->OnChange = [this](TFont*) {
        if (d->label)
            updateLabelPosition();
    };
    AdjustHeightAndButton();
}

TExCustomDropDown::~TExCustomDropDown()
{
    // The form holds a pointer back to this drop-down and must let go of it before the object is
    // gone.
    if (d->dropDownForm)
        d->dropDownForm->SetExDropDown(nullptr);
    // The label is a child of the edit's parent, not of the edit, so Qt would not delete it along
    // with the edit. Deleting a null label does nothing.
    delete d->label;
}

// --- plain properties ------------------------------------------------------

TDropDownEditButton* TExCustomDropDown::Button() const { return d->button; }
bool TExCustomDropDown::DroppedDown() const { return d->droppedDown; }
TDropDownForm* TExCustomDropDown::DropDownForm() const { return d->dropDownForm; }
TExStyle TExCustomDropDown::GetComponentStyle() const { return d->exStyle; }
const TColorTones& TExCustomDropDown::ColorTones() const { return d->tones; }
TRect TExCustomDropDown::EditRect() const { return d->editRect; }
bool TExCustomDropDown::Ctl3D() const { return d->ctl3D; }
// The 3D setting changes both the border thickness and the button's offset, so the layout has to
// be redone.
void TExCustomDropDown::SetCtl3D(bool Value)
{
    d->ctl3D = Value;
    AdjustHeightAndButton();
}
int TExCustomDropDown::DropDownWidth() const { return d->dropDownWidth; }
// ClosePopup remembers the form's last width in userDropDownWidth, and OpenPopup prefers that to
// the configured one; -1 means nothing is remembered. If the form was closed at 300 and 180 is set
// here, the reset is what makes 180 count. Setting the value already held returns early and keeps
// the remembered width.
void TExCustomDropDown::SetDropDownWidth(int Value)
{
    if (Value == d->dropDownWidth)
        return;
    d->dropDownWidth = Value;
    d->userDropDownWidth = -1;
}
int TExCustomDropDown::DropDownHeight() const { return d->dropDownHeight; }
// Clears the remembered height for the same reason as SetDropDownWidth clears the width. A value
// of 0 or less makes SizePopupForm work the height out from the content.
void TExCustomDropDown::SetDropDownHeight(int Value)
{
    if (Value == d->dropDownHeight)
        return;
    d->dropDownHeight = Value;
    d->userDropDownHeight = -1;
}
bool TExCustomDropDown::EditorEnabled() const { return d->editorEnabled; }
// The repaint is needed because PaintFocusedText draws its highlight bar only while the editor is
// disabled.
void TExCustomDropDown::SetEditorEnabled(bool Value)
{
    d->editorEnabled = Value;
    update();
}
TDropPosition TExCustomDropDown::DropPosition() const { return d->dropPosition; }
void TExCustomDropDown::SetDropPosition(TDropPosition Value) { d->dropPosition = Value; }
bool TExCustomDropDown::Flat() const { return d->flat; }
void TExCustomDropDown::SetFlat(bool Value)
{
    d->flat = Value;
    AdjustHeightAndButton();
}
TImageList* TExCustomDropDown::Images() const { return d->images; }
// Only the pointer is kept; Notification clears it when the list is removed.
void TExCustomDropDown::SetImages(TImageList* Value) { d->images = Value; }
bool TExCustomDropDown::DropDownShadow() const { return d->dropDownShadow; }
void TExCustomDropDown::SetDropDownShadow(bool Value) { d->dropDownShadow = Value; }
int TExCustomDropDown::DropDownBorderWidth() const { return d->dropDownBorderWidth; }

// Hidden strips count as 0: a visible header of 25 with a hidden footer gives 25.
int TExCustomDropDown::VisibleStripsHeight() const
{
    int h = 0;
    if (DropDownHeader()->Visible())
        h += DropDownHeader()->Height();
    if (DropDownFooter()->Visible())
        h += DropDownFooter()->Height();
    return h;
}

// The form is sized from the width the control really took, which may differ from RequiredWidth if
// the control has size limits of its own. A control 150 wide with a border of 2 gives a form 154
// wide.
void TExCustomDropDown::FitPopupWidth(QWidget* PopupControl, int RequiredWidth)
{
    PopupControl->resize(RequiredWidth, PopupControl->height());
    if (TDropDownForm* form = DropDownForm())
        form->resize(PopupControl->width() + 2 * DropDownBorderWidth(), form->height());
}
void TExCustomDropDown::SetDropDownBorderWidth(int Value) { d->dropDownBorderWidth = Value; }
QString TExCustomDropDown::DropDownButtonHint() const { return d->buttonHint; }
// The tooltip belongs to the button, so the edit's own tooltip is left as it is.
void TExCustomDropDown::SetDropDownButtonHint(const QString& Value)
{
    if (Value == d->buttonHint)
        return;
    d->buttonHint = Value;
    if (d->button)
        d->button->setToolTip(Value);
}
TColor TExCustomDropDown::DropDownColor() const { return d->dropDownColor; }
void TExCustomDropDown::SetDropDownColor(TColor Value) { d->dropDownColor = Value; }
TColor TExCustomDropDown::DropDownColorTo() const { return d->dropDownColorTo; }
void TExCustomDropDown::SetDropDownColorTo(TColor Value) { d->dropDownColorTo = Value; }
TColor TExCustomDropDown::DropDownBorderColor() const { return d->dropDownBorderColor; }
void TExCustomDropDown::SetDropDownBorderColor(TColor Value) { d->dropDownBorderColor = Value; }
TGradientDirection TExCustomDropDown::DropDownGradient() const { return d->dropDownGradient; }
void TExCustomDropDown::SetDropDownGradient(TGradientDirection Value) { d->dropDownGradient = Value; }
int TExCustomDropDown::DropDownButtonWidth() const { return d->buttonWidth; }
// Without a button the value is not stored at all. A new width moves the right end of the text
// area too, hence the full layout.
void TExCustomDropDown::SetDropDownButtonWidth(int Value)
{
    if (!d->button || Value == d->buttonWidth)
        return;
    d->buttonWidth = Value;
    d->button->SetButtonWidth(Value);
    AdjustHeightAndButton();
}
// Null when there is no button, so callers must check the result.
TBitmap* TExCustomDropDown::DropDownButtonGlyph() const { return d->button ? d->button->Glyph() : nullptr; }
void TExCustomDropDown::SetDropDownButtonGlyph(const TBitmap* Value)
{
    if (d->button)
        d->button->SetGlyph(Value);
}
bool TExCustomDropDown::Etched() const { return d->etched; }
void TExCustomDropDown::SetEtched(bool Value) { d->etched = Value; }
QWidget* TExCustomDropDown::FocusControl() const { return d->focusControl; }
void TExCustomDropDown::SetFocusControl(QWidget* Value) { d->focusControl = Value; }
THeaderAppearance* TExCustomDropDown::DropDownHeader() const { return d->dropDownHeader.get(); }
// Copies the settings into the existing object rather than replacing it, so pointers handed out
// earlier and the hooks set in the constructor stay in force. The footer and button appearances
// work the same way.
void TExCustomDropDown::SetDropDownHeader(const THeaderAppearance* Value) { d->dropDownHeader->Assign(Value); }
TFooterAppearance* TExCustomDropDown::DropDownFooter() const { return d->dropDownFooter.get(); }
void TExCustomDropDown::SetDropDownFooter(const TFooterAppearance* Value) { d->dropDownFooter->Assign(Value); }
TExButtonAppearance* TExCustomDropDown::ButtonAppearance() const { return d->buttonAppearance.get(); }
void TExCustomDropDown::SetButtonAppearance(const TExButtonAppearance* Value) { d->buttonAppearance->Assign(Value); }
QWidget* TExCustomDropDown::Control() const { return d->control; }
bool TExCustomDropDown::DropDownSizeable() const { return d->dropDownSizeable; }
void TExCustomDropDown::SetDropDownSizeable(bool Value) { d->dropDownSizeable = Value; }
TColor TExCustomDropDown::SelectionColor() const { return d->selectionColor; }
void TExCustomDropDown::SetSelectionColor(TColor Value) { d->selectionColor = Value; }
TColor TExCustomDropDown::SelectionColorTo() const { return d->selectionColorTo; }
void TExCustomDropDown::SetSelectionColorTo(TColor Value) { d->selectionColorTo = Value; }
TSelectionColorStyle TExCustomDropDown::SelectionColorStyle() const { return d->selectionColorStyle; }
bool TExCustomDropDown::ReturnIsTab() const { return d->returnIsTab; }
void TExCustomDropDown::SetReturnIsTab(bool Value) { d->returnIsTab = Value; }
bool TExCustomDropDown::DefaultHandling() const { return d->defaultHandling; }
void TExCustomDropDown::SetDefaultHandling(bool Value) { d->defaultHandling = Value; }
bool TExCustomDropDown::CanUndo() const { return d->canUndo; }
void TExCustomDropDown::SetCanUndo(bool Value) { d->canUndo = Value; }
bool TExCustomDropDown::DropDownEnabled() const { return d->dropDownEnabled; }
void TExCustomDropDown::SetDropDownEnabled(bool Value) { d->dropDownEnabled = Value; }
bool TExCustomDropDown::FocusDraw() const { return d->focusDraw; }
void TExCustomDropDown::SetFocusDraw(bool Value) { d->focusDraw = Value; }
bool TExCustomDropDown::ForceShadow() const { return d->forceShadow; }
void TExCustomDropDown::SetForceShadow(bool Value) { d->forceShadow = Value; }
TColor TExCustomDropDown::BorderColor() const { return d->borderColor; }
// The button is repainted too, since it gets this same colour through ButtonHostBorderColor.
void TExCustomDropDown::SetBorderColor(TColor Value)
{
    if (Value == d->borderColor)
        return;
    d->borderColor = Value;
    update();
    if (d->button)
        d->button->Button()->update();
}
TColor TExCustomDropDown::FocusBorderColor() const { return d->focusBorderColor; }
// Stores the colour without a repaint; it shows the next time the edit is painted.
void TExCustomDropDown::SetFocusBorderColor(TColor Value) { d->focusBorderColor = Value; }
bool TExCustomDropDown::DisabledBorder() const { return d->disabledBorder; }
void TExCustomDropDown::SetDisabledBorder(bool Value)
{
    if (Value == d->disabledBorder)
        return;
    d->disabledBorder = Value;
    update();
}

TColor TExCustomDropDown::ButtonHostBorderColor() const { return d->borderColor; }
// These are the same enabled and read-only conditions that OpenPopup checks. A change of either
// repaints the button through changeEvent.
bool TExCustomDropDown::ButtonHostUsable() const { return isEnabled() && !isReadOnly(); }
const TFont* TExCustomDropDown::ButtonHostFont() const { return &const_cast<TExCustomDropDown*>(this)->Font(); }

// Each byte of the number is one part, highest first, so the value built in QueryVersionNumber
// reads as 1.2.1.4.
QString TExCustomDropDown::Version() const
{
    const quint32 v = QueryVersionNumber();
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

quint32 TExCustomDropDown::QueryVersionNumber() const { return (1u << 24) | (2u << 16) | (1u << 8) | 4u; }

// --- text --------------------------------------------------------------------



void TExCustomDropDown::HandleChange()
{
    if (OnChange)
        OnChange(this);
}

// --- geometry ----------------------------------------------------------------

int TExCustomDropDown::BorderSize() const
{
    // The result matches what paintEvent draws: a sunken edge two pixels thick in 3D, otherwise a
    // one-pixel frame. The layout code adds it to get from client to widget coordinates.
    if (BorderStyle() == bsEditNone)
        return 0;
    return d->ctl3D ? 2 : 1;
}

int TExCustomDropDown::MinimumHeight() const
{
    // Adds a quarter of the smaller of the two font heights, in whole pixels. With an own height
    // of 16 and a screen font of 13 the result is 16 + 13 / 4 = 19.
    const int own = QFontMetrics(font()).height();
    const int screen = QFontMetrics(QApplication::font()).height();
    return own + std::min(own, screen) / 4;
}

// The label is a sibling and has to be moved along. Doing it here also covers a hidden edit, whose
// move and resize events Qt delays until it is shown.
void TExCustomDropDown::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (d->label && d->label->parentWidget())
        updateLabelPosition();
}

void TExCustomDropDown::AdjustHeightAndButton()
{
    if (d->adjusting)
        return;
    const bool single = BorderStyle() == bsEditSingle;
    // dd is the space taken off the button's height, and in the first placement below also its
    // distance from the right edge. Flat overrides the value chosen from the border style.
    int dd = single ? 4 : 2;
    if (d->flat)
        dd = 3;
    const int buttonTop = d->flat ? 2 : 0;
    const int c = d->ctl3D ? 0 : 2;
    const int h = MinimumHeight();
    // Growing the edit leads back here through resizeEvent, this time with enough height, so the
    // button is placed on that pass and this one stops.
    if (height() < h) {
        resize(width(), h);
        update();
        return;
    }
    if (d->button) {
        const int o = BorderSize();
        const int bw = d->buttonWidth;
        // With width 200, height 21, a button of 17 and no flat look, this gives left 2 + 200 - 17
        // - 4 = 181, top 2 and height 17, so the button ends at 198 and leaves the two border
        // pixels free. The other branch without 3D but with a single border gives left 1 + 200 -
        // 17 - 2 = 182, top 2 and height 19.
        if (d->isWinXP && d->ctl3D && single)
            d->button->SetBounds(o + width() - bw - dd - c, o + buttonTop, bw, height() - dd);
        else
            d->button->SetBounds(o + width() - bw - c, o + 1, bw, height() - 2);
    }
    UpdateEditRect();
    update();
}

void TExCustomDropDown::UpdateEditRect()
{
    // The rectangle is worked out in client coordinates, inside the border, and moved by the
    // border size only for SetFormattingRect. With width 200, a 3D border and a button of 17, the
    // right edge is 196 - 17 - 3 = 176 inside the border and 178 in the widget, which keeps text
    // clear of the button.
    const int o = BorderSize();
    const int clientWidth = width() - 2 * o, clientHeight = height() - 2 * o;
    TRect r = BorderStyle() == bsEditNone ? TRect{2, 3, 0, 0} : TRect{1, 1, 0, 0};
    r.Right = clientWidth - d->buttonWidth - 3;
    r.Bottom = clientHeight + 1;
    // EditRect reports the rectangle as it is here, without the extra left pixel that the
    // formatting rectangle gets when 3D is off.
    d->editRect = r;
    if (!d->ctl3D)
        r.Left += 1;
    SetFormattingRect(TRect{r.Left + o, r.Top + o, r.Right + o, r.Bottom + o});
}

void TExCustomDropDown::resizeEvent(QResizeEvent* e)
{
    TMaskEdit::resizeEvent(e);
    AdjustHeightAndButton();
    if (d->label)
        updateLabelPosition();
}

// The label does not follow the edit by itself, because both are children of the same parent.
void TExCustomDropDown::moveEvent(QMoveEvent* e)
{
    TMaskEdit::moveEvent(e);
    if (d->label)
        updateLabelPosition();
}

void TExCustomDropDown::showEvent(QShowEvent* e)
{
    TMaskEdit::showEvent(e);
    // Runs the set-up once, at the first show unless Loaded was called earlier, when the
    // properties and the parent's font are normally in place.
    if (!d->loaded)
        Loaded();
}

void TExCustomDropDown::Loaded()
{
    d->loaded = true;
    // Qt sets WA_SetFont only when a font was given to this widget itself. Without it the edit
    // uses an inherited font, and updateLabelPosition then gives the label the edit's font instead
    // of LabelFont.
    d->parentFnt = !testAttribute(Qt::WA_SetFont);
    UpdateEditRect();
    AdjustHeightAndButton();
    if (d->button)
        d->button->setEnabled(isEnabled());
    if (d->label) {
        if (!d->labelAlwaysEnabled)
            d->label->setEnabled(isEnabled());
        updateLabelPosition();
    }
}

// --- the arrow ---------------------------------------------------------------

void TExCustomDropDown::CreateDropButton()
{
    // Calling this again keeps the existing button and only places it anew. The arrow cursor is
    // set because the button would otherwise inherit the edit's text cursor.
    if (!d->button) {
        d->button = new TDropDownEditButton(this, this);
        d->button->OnClick = [this](TObject*) { ButtonClick(); };
        d->button->setCursor(Qt::ArrowCursor);
    }
    PlaceDropButton();
}

void TExCustomDropDown::PlaceDropButton()
{
    if (!d->button)
        return;
    // The height of 17 is only a starting size; AdjustHeightAndButton sets the real bounds.
    d->button->SetButtonWidth(d->buttonWidth);
    d->button->resize(d->buttonWidth, 17);
    d->button->show();
    d->button->SetFocusControl(this);
}

void TExCustomDropDown::ButtonClick()
{
    if (!d->dropDownForm || d->dropDownForm->isVisible())
        return;
    // Pressing the button while the pop-up is open can deactivate and hide the form before the
    // click arrives, and the click would then open it again. A click within 250 ms of the
    // deactivation is therefore ignored. The unsigned difference survives the tick counter
    // wrapping: from 4294967200 to 100 is 196 ms, so the pop-up stays closed.
    if (quint32(GetTickCount() - d->dropDownForm->DeActivateTime()) > 250)
        OpenPopup();
}

// --- the pop-up --------------------------------------------------------------

void TExCustomDropDown::ShowDropDown() { OpenPopup(); }
void TExCustomDropDown::HideDropDown(bool CancelChanges) { ClosePopup(CancelChanges); }

// Does nothing if a form exists. Width and height settings of 0 or less mean automatic sizing, so
// they are raised to 0 here and SizePopupForm finds the real size on opening.
void TExCustomDropDown::CreatePopupForm()
{
    if (d->dropDownForm)
        return;
    d->dropDownForm = new TDropDownForm(this);
    d->dropDownForm->SetExDropDown(this);
    d->dropDownForm->resize(std::max(0, d->dropDownWidth), std::max(0, d->dropDownHeight));
    d->dropDownForm->OnSizing = [this](TObject*) { PopupFormSizing(); };
}

namespace {

// A control hidden on purpose, as opposed to one not shown yet.
bool shownControl(const QWidget* w) { return w && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()); }

}  // namespace

// The old control must lose the event filter, or its keys would go on reaching this edit. The new
// one gets the filter only in OpenPopup.
void TExCustomDropDown::SetControl(QWidget* Value)
{
    if (Value == d->control)
        return;
    if (d->control)
        d->control->removeEventFilter(this);
    d->control = Value;
    PlacePopupControl();
}

void TExCustomDropDown::SizePopupForm()
{
    TDropDownForm* form = d->dropDownForm;
    if (!form)
        return;
    // A control hidden on purpose adds nothing to the size, while one that has merely not been
    // shown yet counts.
    const bool control = shownControl(d->control);
    int w = width();
    // A positive setting wins, then the control's width, then the width of the edit itself.
    if (d->dropDownWidth > 0)
        w = d->dropDownWidth;
    else if (control)
        w = d->control->width();
    int h = d->dropDownHeight;
    // Without a set height the form wraps its content: a border of 1, a header of 20, no footer
    // and a control of 100 give 2 + 20 + 100 = 122.
    if (h <= 0) {
        h = 2 * d->dropDownBorderWidth;
        if (d->dropDownHeader->Visible())
            h += d->dropDownHeader->Height();
        if (d->dropDownFooter->Visible())
            h += d->dropDownFooter->Height();
        if (control)
            h += d->control->height();
    }
    form->resize(w, h);
}

void TExCustomDropDown::PlacePopupControl()
{
    if (!d->dropDownForm || !d->control)
        return;
    // Must be read before setParent, since Qt hides a widget when its parent is set. The control
    // is shown again below unless it had been hidden on purpose.
    const bool shown = shownControl(d->control);
    d->control->setParent(d->dropDownForm);
    // The control keeps its own x; only y is set, two pixels under a visible header or just inside
    // the border.
    d->control->move(d->control->x(), d->dropDownHeader->Visible() ? d->dropDownHeader->Height() + 2
                                                                    : d->dropDownBorderWidth);
    if (shown)
        d->control->show();
}

void TExCustomDropDown::FireBeforeDropDown()
{
    if (OnBeforeDropDown)
        OnBeforeDropDown(this);
}

// Called with the height about to be used, which an override may change by reference. OpenPopup
// still raises the result to at least 50.
void TExCustomDropDown::BeforeShowPopup(int&) {}

void TExCustomDropDown::FocusPopupControl()
{
    QWidget* f = d->focusControl;
    // Takes the focus only when the control could get it by Tab. It must also be visible, so
    // OpenPopup calls this after showing the form.
    if (f && (f->focusPolicy() & Qt::TabFocus) && f->isEnabled() && f->isVisible() && !f->hasFocus())
        f->setFocus(Qt::PopupFocusReason);
}

// Below the edit (overlapping its bottom row) when the pop-up fits above the
// bottom of the nearest monitor's work area, else above; kept inside the work
// area's right edge, and inside its left edge when it is not wider than it.
void TExCustomDropDown::OpenPopup()
{
    TDropDownForm* form = d->dropDownForm;
    // An open pop-up, a disabled edit or a read-only edit makes this a no-op, with no event
    // raised.
    if (!form || form->isVisible() || !isEnabled() || isReadOnly())
        return;
    // The event handlers may delete this drop-down; the guarded pointer turns null then, and no
    // member may be touched after that.
    QPointer<TExCustomDropDown> self(this);
    // Runs before the form is initialised and sized, so a handler can still change the size, the
    // control, the header or the footer for this opening.
    FireBeforeDropDown();
    if (!self)
        return;
    form->SetShadow(d->dropDownShadow);
    form->InitializeAndUpdate();
    SizePopupForm();
    PlacePopupControl();
    form->setMinimumSize(80, 50);
    // Repeating this at each opening is harmless, as Qt keeps a filter object only once per
    // watched object. The edit must not filter itself, or its own keys would be handled twice.
    if (d->control && d->control != this)
        d->control->installEventFilter(this);
    const QPoint p = mapToGlobal(QPoint(0, 0));
    const TRect area = platform::Screens().NearestWorkArea(TPoint{p.x(), p.y()});
    const int H = form->height();
    const int below = p.y() + height() - 1, above = p.y() - H;
    int left = p.x();
    int top = below;
    // With the edit at y 900, a form 200 high and a work area ending at 1040, 900 + 200 goes past
    // the end and the form opens at 700. With an edit 21 high at y 700 it opens below, at 720.
    // dpUp goes above without this test.
    if (d->dropPosition == dpUp || (d->dropPosition == dpAuto && !(area.Bottom > p.y() + H)))
        top = above;
    bool accept = true;
    if (OnDropDown)
        OnDropDown(this, accept);
    // Refusing in OnDropDown leaves the form hidden and droppedDown unset. The guard is tested
    // first because the handler may have deleted the drop-down.
    if (!self || !accept)
        return;
    // The right edge is handled first and the left edge second. In a work area from 0 to 1920, a
    // form 300 wide for an edit at 1800 moves to 1620.
    if (left + form->width() > area.Right && left < area.Right)
        left = area.Right - form->width();
    if (left < area.Left && form->width() <= area.Right - area.Left)
        left = area.Left;
    // A size remembered from the last closing goes before the one just worked out, so a pop-up
    // resized by the user opens at that size again.
    int W = d->userDropDownWidth != -1 ? d->userDropDownWidth : form->width();
    int Hh = d->userDropDownHeight != -1 ? d->userDropDownHeight : form->height();
    BeforeShowPopup(Hh);
    // Set before show, so that code run while the form is shown and activated already finds the
    // pop-up marked as open.
    d->droppedDown = true;
    form->setGeometry(left, top, std::max(W, 80), std::max(Hh, 50));
    form->show();
    form->raise();
    form->activateWindow();
    FocusPopupControl();
}

void TExCustomDropDown::ClosePopup(bool CancelChanges)
{
    TDropDownForm* form = d->dropDownForm;
    // A form that the system is already hiding is let through even if it is no longer visible, so
    // the closing events and the cancel step still run for it.
    if (!form || !(form->isVisible() || form->HidingBySystem()))
        return;
    QPointer<TExCustomDropDown> self(this);
    if (OnBeforeDropUp)
        OnBeforeDropUp(this);
    if (!self)
        return;
    // Remembers the size for the next opening; SetDropDownWidth and SetDropDownHeight discard it.
    d->userDropDownWidth = form->width();
    d->userDropDownHeight = form->height();
    if (form->isVisible())
        form->HideByDropDown();
    QToolTip::hideText();
    // The old text is back before OnDropUp is raised, so the handler sees the final value.
    if (CancelChanges)
        SetText(OldText());
    if (OnDropUp)
        OnDropUp(this, CancelChanges);
}

// ClosePopup does not clear droppedDown itself; that happens here, together with taking the focus
// back from the pop-up. The focus is taken only if the edit could get it by Tab and does not have
// it yet.
void TExCustomDropDown::AfterPopupClosed()
{
    d->droppedDown = false;
    if ((focusPolicy() & Qt::TabFocus) && isEnabled() && isVisible() && !hasFocus())
        setFocus(Qt::PopupFocusReason);
}

// Once the pointer is null, opening, closing and sizing all return early.
void TExCustomDropDown::PopupFormDestroyed() { d->dropDownForm = nullptr; }

// Wheel turns and keys that arrive at the form, and keys from the hosted control below, act as if
// they had been given to the edit. Key parameters are passed on by reference, so a handler that
// clears one tells the sender that the key was used.
void TExCustomDropDown::PopupWheelDown(TShiftState, const TPoint&, bool&) { WheelDownStep(); }
void TExCustomDropDown::PopupWheelUp(TShiftState, const TPoint&, bool&) { WheelUpStep(); }
void TExCustomDropDown::PopupKeyPress(QChar& Key) { PerformChar(Key); }
void TExCustomDropDown::PopupKeyDown(Word& Key, TShiftState Shift) { PerformKeyDown(Key, Shift); }
void TExCustomDropDown::PopupKeyUp(Word& Key, TShiftState Shift) { PerformKeyUp(Key, Shift); }
void TExCustomDropDown::ControlKeyDown(Word& Key, TShiftState Shift) { PerformKeyDown(Key, Shift); }
void TExCustomDropDown::ControlKeyUp(Word& Key, TShiftState Shift) { PerformKeyUp(Key, Shift); }
void TExCustomDropDown::ControlKeyPress(QChar& Key) { PerformChar(Key); }
// Nothing happens at this level for sizing or for either wheel step.
void TExCustomDropDown::PopupFormSizing() {}
void TExCustomDropDown::WheelDownStep() {}
void TExCustomDropDown::WheelUpStep() {}

// The pop-up control's keys reach the control key operations first.
bool TExCustomDropDown::eventFilter(QObject* watched, QEvent* e)
{
    // Only key presses and releases of the hosted control are handled here; the rest goes to the
    // inherited filter.
    if (watched != d->control || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
        return TMaskEdit::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    Word vk = platform::VirtualKeyFromQt(key->key());
    // A key without a key code (punctuation, accented letters) skips the
    // key-down stage but is still the control's and typed.
    const bool coded = vk != 0;
    const TShiftState shift = platform::ShiftStateFromQt(key->modifiers());
    QPointer<TExCustomDropDown> self(this);
    if (e->type() == QEvent::KeyRelease) {
        if (coded)
            ControlKeyUp(vk, shift);
        // A code of 0 after the call means a handler used the key, and returning true keeps the
        // release from the control. If the edit was deleted, false is returned without touching
        // it.
        return self && coded && vk == 0;
    }
    if (coded)
        ControlKeyDown(vk, shift);
    // A key cleared in the key-down stage ends here, so it produces neither a character nor an
    // action in the control.
    if (!self || (coded && vk == 0))
        return true;
    // Only a single printable character or Enter goes through the key-press stage. Backspace and
    // other control characters skip it and reach the control directly.
    if (key->text().size() == 1 && (key->text().at(0).isPrint() || key->text().at(0) == QChar(13))) {
        QChar ch = key->text().at(0);
        ControlKeyPress(ch);
        if (!self || ch.isNull())
            return true;
    }
    // A key nobody cleared is also handled by the control itself, for example to move in a list.
    return false;
}

// --- keys --------------------------------------------------------------------

bool TExCustomDropDown::isOpenCloseKey(Word& Key, TShiftState)
{
    // Enter closes and keeps the text, Escape closes and restores it, and F4 opens or closes
    // keeping the text. Key is never cleared here; the result tells the caller whether it was one
    // of these keys.
    if (isReadOnly())
        return false;
    if (Key == VK_RETURN) {
        ClosePopup(false);
    } else if (Key == VK_ESCAPE) {
        ClosePopup(true);
    } else if (Key == VK_F4) {
        if (d->dropDownForm && d->dropDownForm->isVisible())
            ClosePopup(false);
        else
            OpenPopup();
    } else {
        return false;
    }
    return true;
}

void TExCustomDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // Escape and Enter are offered to specialKey first; if it takes the key, the steps below are
    // skipped.
    if ((Key == VK_ESCAPE || Key == VK_RETURN) && specialKey(Key))
        return;
    // Clearing Key stops the arrow from also moving the caret or changing the value.
    if ((Shift & ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
        if (d->droppedDown)
            ClosePopup(false);
        else
            OpenPopup();
        Key = 0;
        return;
    }
    // With the editor disabled nothing may be typed, so only the open and close keys work. Enter
    // and Escape still go to the inherited handling after they have closed the pop-up; other keys,
    // F4 included, are cleared.
    if (!d->editorEnabled) {
        if (!isEnabled())
            return;
        isOpenCloseKey(Key, Shift);
        if (Key == VK_RETURN || Key == VK_ESCAPE)
            TMaskEdit::WMKeyDown(Key, Shift);
        else
            Key = 0;
        return;
    }
    // Ctrl+Tab and Ctrl+Enter bypass the typed-text rules and get only the inherited handling.
    if ((Shift & ssCtrl) && (Key == VK_TAB || Key == VK_RETURN)) {
        TMaskEdit::WMKeyDown(Key, Shift);
        return;
    }
    typedKeyDown(Key, Shift);
}

void TExCustomDropDown::KeyDown(Word& Key, TShiftState Shift) { HandleKeyDown(Key, Shift); }
void TExCustomDropDown::HandleKeyDown(Word& Key, TShiftState Shift) { TMaskEdit::KeyDown(Key, Shift); }

void TExCustomDropDown::KeyPress(QChar& Key)
{
    // Has to be read before HandleKeyPress, which clears the Enter character. Ctrl+Enter does not
    // count as Enter.
    const bool enter = Key == QChar(13) && !(KeyModifiers() & Qt::ControlModifier);
    HandleKeyPress(Key);
    if (enter && d->editorEnabled)
        enterPressed();
}
void TExCustomDropDown::HandleKeyPress(QChar& Key)
{
    TMaskEdit::KeyPress(Key);
    // The edit never beeps on Enter.
    if (Key == QChar(13))
        Key = QChar();
}


// Escape is claimed only while the pop-up is open; at other times it stays free for the
// surrounding dialog, for instance to cancel it.
bool TExCustomDropDown::HandleWantSpecialKey(Word Key, TShiftState) { return Key == VK_ESCAPE && d->droppedDown; }
bool TExCustomDropDown::WantsKey(Word Key, TShiftState Shift) { return HandleWantSpecialKey(Key, Shift); }


bool TExCustomDropDown::event(QEvent* e)
{
    // Accepting the override makes Qt deliver Escape as an ordinary key press instead of using it
    // as a shortcut, so it closes the pop-up rather than the window around it.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Escape && HandleWantSpecialKey(VK_ESCAPE, TShiftState())) {
            e->accept();
            return true;
        }
    }
    return TMaskEdit::event(e);
}

// --- mouse and focus ---------------------------------------------------------

bool TExCustomDropDown::IsHot() const { return d->mouseInControl || hasFocus(); }

void TExCustomDropDown::enterEvent(QEnterEvent* e)
{
    TMaskEdit::enterEvent(e);
    // The hot look applies only to an enabled edit, but OnMouseEnter is raised either way.
    if (!d->mouseInControl && isEnabled()) {
        d->mouseInControl = true;
        update();
    }
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TExCustomDropDown::leaveEvent(QEvent* e)
{
    TMaskEdit::leaveEvent(e);
    if (d->mouseInControl && isEnabled()) {
        d->mouseInControl = false;
        update();
    }
    if (OnMouseLeave)
        OnMouseLeave(this);
}


// Quick clicks on a non-editable text open and close rather than double-click.
void TExCustomDropDown::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends the second press of a quick pair as a double-click, so it is replayed here as a
    // plain press.
    if (!d->editorEnabled) {
        mousePressEvent(e);
        return;
    }
    TMaskEdit::mouseDoubleClickEvent(e);
}


// Each vertical notch is a step of the kind; a wheel event without a vertical
// turn is no step and goes on to the window beneath (a grid scrolls as over
// any other cell).
void TExCustomDropDown::wheelEvent(QWheelEvent* e)
{
    if (!platform::TakesWheelEvent(*e)) {
        e->ignore();
        return;
    }
    e->accept();
    QPointer<TExCustomDropDown> self(this);
    // Counts towards zero one step at a time: -3 gives three down steps and 2 gives two up steps.
    // The guard is tested before each step because a step may run a handler that deletes the
    // drop-down.
    for (int notches = d->wheelNotches.Take(*e); notches != 0 && self; notches += notches > 0 ? -1 : 1) {
        if (notches < 0)
            WheelDownStep();
        else
            WheelUpStep();
    }
}

void TExCustomDropDown::ResetWheel() { d->wheelNotches.Reset(); }




void TExCustomDropDown::changeEvent(QEvent* e)
{
    TMaskEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange && d->button) {
        d->button->setEnabled(isEnabled());
        update();
    }
    // The minimum height depends on the font, so a larger font may make the edit grow.
    if (e->type() == QEvent::FontChange)
        AdjustHeightAndButton();
    // ButtonHostUsable depends on the read-only state, so the button has to be redrawn.
    if (e->type() == QEvent::ReadOnlyChange && d->button)
        d->button->Button()->update();
}

// --- painting ----------------------------------------------------------------

void TExCustomDropDown::paintEvent(QPaintEvent* e)
{
    // The inherited painting comes first, because the border, the focus bar and the coloured
    // frames are drawn over it.
    TMaskEdit::paintEvent(e);
    QPainter painter(this);
    TCanvas canvas(&painter);
    TRect r{0, 0, width(), height()};
    if (BorderStyle() == bsEditSingle) {
        if (d->ctl3D) {
            platform::DrawEdge(&canvas, r, platform::EDGE_SUNKEN, platform::BF_RECT);
        } else {
            canvas.Brush()->SetColor(clWindowFrame);
            canvas.FrameRect(r);
        }
    }
    PaintFocusedText();
    const bool borders = d->borderColor != clNone || d->focusBorderColor != clNone || d->flat ||
                         (!isEnabled() && d->disabledBorder);
    if (borders)
        drawBorders(canvas);
    // The button has no hot state of its own here; it is given the edit's on every paint.
    if (d->button)
        d->button->Button()->SetFocused(IsHot());
}

void TExCustomDropDown::drawBorders(TCanvas& Canvas)
{
    TRect r{0, 0, width(), height()};
    // The cases are tried in order and the first that applies ends the method: disabled border,
    // border colour, focus border colour, then the flat look.
    if (!isEnabled() && d->isThemed && d->disabledBorder) {
        Canvas.Brush()->SetColor(clSilver);
        Canvas.FrameRect(r);
        return;
    }
    if (d->borderColor != clNone) {
        if (!hasFocus() || d->focusBorderColor == clNone) {
            Canvas.Brush()->SetColor(d->borderColor);
            Canvas.FrameRect(r);
        }
        return;
    }
    if (d->focusBorderColor != clNone) {
        if (hasFocus()) {
            Canvas.Brush()->SetColor(d->focusBorderColor);
            Canvas.FrameRect(r);
        }
        return;
    }
    // Reached when neither border colour is set. A hot edit gets a sunken edge with a
    // button-coloured frame inside it, as BF_ADJUST shrinks r to the inner area. Otherwise two
    // rings in the parent's background colour make the border blend in.
    const QWidget* parent = parentWidget();
    const TColor parentColor = parent ? FromQColor(parent->palette().color(QPalette::Window)) : clBtnFace;
    Canvas.Brush()->SetColor(IsHot() ? clBtnFace : parentColor);
    if (IsHot())
        platform::DrawEdge(&Canvas, r, platform::BDR_SUNKENOUTER, platform::BF_RECT | platform::BF_ADJUST);
    Canvas.FrameRect(r);
    InflateRect(r, -1, -1);
    if (!IsHot()) {
        Canvas.FrameRect(r);
        InflateRect(r, -1, -1);
    }
}

void TExCustomDropDown::PaintFocusedText()
{
    // The bar replaces the caret as the sign of focus when nothing can be typed. It covers the
    // text painted earlier, so the text is drawn again on top in the highlight text colour.
    if (d->editorEnabled || !hasFocus() || !d->focusDraw)
        return;
    QPainter painter(this);
    TCanvas canvas(&painter);
    // Stops short of the button: with width 200 and a button of 17 the right edge is 182. The text
    // is then inset by 2 on the left and 3 on the right.
    TRect r{2, 2, width() - d->buttonWidth - 1, height() - 2};
    canvas.Pen()->SetColor(clBlack);
    canvas.Brush()->SetColor(clHighlight);
    canvas.Rectangle(r);
    r.Left += 2;
    r.Right -= 3;
    canvas.SetFont(Font());
    canvas.Font()->SetColor(clHighlightText);
    canvas.Brush()->SetStyle(bsClear);
    DrawText(canvas, Text(), r, DT_SINGLELINE | DT_VCENTER);
}

void TExCustomDropDown::DrawGradientBackground(TCanvas* ACanvas, TColor FromColor, TColor ToColor, int Steps,
                                               const TRect& R, TGradientDirection Direction)
{
    // Any direction other than gdHorizontal is painted as vertical.
    PaintStepGradient(ACanvas, FromColor, ToColor, Steps, R, Direction == gdHorizontal);
}

// --- label -------------------------------------------------------------------

QString TExCustomDropDown::LabelCaption() const { return d->label ? d->label->Caption() : QString(); }
void TExCustomDropDown::SetLabelCaption(const QString& Value)
{
    // The label is created with the first caption, so an edit that never gets one has no label,
    // and Label returns null. Setting an empty caption later keeps the label object.
    if (!d->label)
        createLabel();
    d->label->SetCaption(Value);
    updateLabelPosition();
}
TLabel* TExCustomDropDown::Label() const { return d->label; }
TLabelPosition TExCustomDropDown::LabelPosition() const { return d->labelPosition; }
void TExCustomDropDown::SetLabelPosition(TLabelPosition Value)
{
    d->labelPosition = Value;
    if (d->label)
        updateLabelPosition();
}
int TExCustomDropDown::LabelMargin() const { return d->labelMargin; }
void TExCustomDropDown::SetLabelMargin(int Value)
{
    d->labelMargin = Value;
    if (d->label)
        updateLabelPosition();
}
bool TExCustomDropDown::LabelTransparent() const { return d->labelTransparent; }
void TExCustomDropDown::SetLabelTransparent(bool Value)
{
    d->labelTransparent = Value;
    if (d->label)
        updateLabelPosition();
}
bool TExCustomDropDown::LabelAlwaysEnabled() const { return d->labelAlwaysEnabled; }
void TExCustomDropDown::SetLabelAlwaysEnabled(bool Value) { d->labelAlwaysEnabled = Value; }
TFont* TExCustomDropDown::LabelFont() const { return d->labelFont.get(); }
void TExCustomDropDown::SetLabelFont(const TFont* Value)
{
    // While the edit uses an inherited font the value is not stored, since the label then shows
    // the edit's font. A null Value only refreshes the position.
    if (Value && !d->parentFnt)
        d->labelFont->Assign(*Value);
    if (d->label)
        updateLabelPosition();
}

void TExCustomDropDown::FireLabelClick()
{
    if (OnLabelClick)
        OnLabelClick(this);
}

void TExCustomDropDown::FireLabelDblClick()
{
    if (OnLabelDblClick)
        OnLabelDblClick(this);
}

void TExCustomDropDown::createLabel()
{
    // Made a child of the edit's parent, so that it can lie outside the edit's own rectangle
    // without being clipped.
    d->label = new TLabel(parentWidget());
    d->label->Font().Assign(*d->labelFont);
    d->label->OnClick = [this](TObject*) { FireLabelClick(); };
    d->label->OnDblClick = [this](TObject*) { FireLabelDblClick(); };
}

void TExCustomDropDown::updateLabelPosition()
{
    TLabel* label = d->label;
    if (!label)
        return;
    label->SetTransparent(d->labelTransparent);
    label->Font().Assign(d->parentFnt ? Font() : *d->labelFont);
    // The one-pixel image only supplies a canvas to measure on. DT_CALCRECT draws nothing and
    // writes the needed size into measured; since its left is 0, Right is the caption's width.
    // DT_HIDEPREFIX keeps the accelerator mark out of the measurement.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(label->Font());
    TRect measured{0, 0, 1000, 255};
    DrawText(canvas, label->Caption(), measured, DT_CALCRECT | DT_HIDEPREFIX);
    const TPoint at = ComboLabelPlace(d->labelPosition, TRect{x(), y(), x() + width(), y() + height()},
                                      TSize{label->width(), label->height()}, measured.Right, d->labelMargin);
    label->move(at.X, at.Y);
    // An edit out of sight only because its parent is hidden is not hidden itself, so its label
    // stays marked as shown and comes back together with the parent.
    label->setVisible(isVisible() || !isHidden());
}

// --- copying and removal -----------------------------------------------------

void TExCustomDropDown::Assign(const TObject* Source)
{
    // A source of another class, a null one or the edit itself changes nothing.
    const auto* s = dynamic_cast<const TExCustomDropDown*>(Source);
    if (!s || s == this)
        return;
    const Data& o = *s->d;
    d->focusDraw = o.focusDraw;
    d->forceShadow = o.forceShadow;
    d->dropDownEnabled = o.dropDownEnabled;
    d->dropDownColor = o.dropDownColor;
    d->dropDownColorTo = o.dropDownColorTo;
    d->dropDownGradient = o.dropDownGradient;
    d->dropDownBorderColor = o.dropDownBorderColor;
    d->dropDownBorderWidth = o.dropDownBorderWidth;
    d->dropDownShadow = o.dropDownShadow;
    d->dropDownWidth = o.dropDownWidth;
    d->dropDownHeight = o.dropDownHeight;
    d->dropDownSizeable = o.dropDownSizeable;
    // The Store variants set the edit type and the precision without rewriting the value, so the
    // text here keeps its content. The text, the hosted control and the event handlers are not
    // copied.
    d->typed.StoreEditType(o.typed.EditType());
    d->returnIsTab = o.returnIsTab;
    d->typed.SetLengthLimit(o.typed.LengthLimit());
    d->typed.StorePrecision(o.typed.Precision());
    d->typed.SetPrefix(o.typed.Prefix());
    d->typed.SetSuffix(o.typed.Suffix());
    d->defaultHandling = o.defaultHandling;
    d->canUndo = o.canUndo;
    d->typed.SetExcelStyleDecimalSeparator(o.typed.ExcelStyleDecimalSeparator());
    d->typed.SetValidChars(o.typed.ValidChars());
    d->typed.SetSigned(o.typed.Signed());
    d->typed.SetAutoThousandSeparator(o.typed.AutoThousandSeparator());
    d->buttonAppearance->Assign(o.buttonAppearance.get());
    d->dropDownHeader->Assign(o.dropDownHeader.get());
    d->dropDownFooter->Assign(o.dropDownFooter.get());
    d->dropPosition = o.dropPosition;
    // Flat, button width and hint go through their setters because the layout and the button
    // itself must follow; the plain fields are only stored.
    SetFlat(o.flat);
    SetDropDownButtonWidth(o.buttonWidth);
    SetDropDownButtonHint(o.buttonHint);
    d->editorEnabled = o.editorEnabled;
    if (d->button && o.button) {
        d->button->SetGlyph(o.button->Glyph());
        d->button->SetButtonCaption(o.button->ButtonCaption());
    }
    d->etched = o.etched;
    // Both drop-downs refer to the same image list afterwards; neither gets a copy.
    d->images = o.images;
    d->selectionColorStyle = o.selectionColorStyle;
    d->selectionColor = o.selectionColor;
    d->selectionColorTo = o.selectionColorTo;
}

void TExCustomDropDown::Notification(const void* Removed)
{
    // Without this test a null would match each pointer below that is unset.
    if (!Removed)
        return;
    // Removed is only compared as an address and never dereferenced, since the object may already
    // be partly destroyed.
    if (Removed == d->images) {
        d->images = nullptr;
        update();
    }
    if (Removed == d->control.data())
        SetControl(nullptr);
    if (Removed == d->focusControl.data())
        d->focusControl = nullptr;
}
