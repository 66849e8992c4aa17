/*
 * Holds a collection of buttons, places them on a widget, paints them and turns mouse input into
 * clicks reported by index. CreateDefaultButtons fills the collection from a constant table, and
 * LayoutButtons finds each button's cell through the same table, so a button's index ties its
 * place, its look and its click together. The mouse handlers keep two indexes, the hot and the
 * pressed button, with -1 for none, and DrawButton reads both to choose the state it paints.
 * Whatever replaces the collection has to reset both indexes, since they would otherwise point at
 * other buttons. Changes to the look come back through its OnChange and repaint the panel.
 */
#include "grid/dropdown/values/ButtonPanel.h"

#include "grid/foundation/styles/ExUtilButtons.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

// --- TButtonItem -------------------------------------------------------------

TButtonItem::TButtonItem(TButtonItems*) : image_(std::make_unique<TPicture>()) {}
// Defined here because the header only forward-declares TPicture, and the unique_ptr needs the
// complete type to delete it.
TButtonItem::~TButtonItem() = default;

void TButtonItem::SetCaption(const QString& Value)
{
    if (Value != caption_)
        caption_ = Value;
}

void TButtonItem::SetImage(const TPicture* Value) { image_->Assign(Value); }

// Until this is called the place is 0, 0 with no width or height, an empty rectangle that ButtonAt
// cannot hit.
void TButtonItem::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
}

void TButtonItem::Assign(const TObject* Source)
{
    // A null Source and an object of another class both give a null pointer here, so either leaves
    // the item unchanged.
    const auto* s = dynamic_cast<const TButtonItem*>(Source);
    if (!s || s == this)
        return;
    caption_ = s->caption_;
    captionColor_ = s->captionColor_;
    tag_ = s->tag_;
    imageIndex_ = s->imageIndex_;
    // The picture's content is copied into this item's own TPicture; the two items never share
    // one.
    image_->Assign(s->image_.get());
    enabled_ = s->enabled_;
    name_ = s->name_;
}

// --- TButtonItems ------------------------------------------------------------

TButtonItems::TButtonItems(TObject* AOwner) : owner_(AOwner) {}
TButtonItems::~TButtonItems() = default;

TButtonItem* TButtonItems::Add() { return Insert(Count()); }

// An index out of range is brought to the nearest end: with 3 items, -5 inserts at 0 and 10 at 3.
// Items behind the new one move up by one index, but pointers to them stay valid because the
// vector holds unique_ptrs.
TButtonItem* TButtonItems::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    items_.insert(items_.begin() + Index, std::make_unique<TButtonItem>(this));
    return items_[size_t(Index)].get();
}

// Returns null for an index out of range. Callers rely on this to pass -1, the "no button" value,
// without a check of their own.
TButtonItem* TButtonItems::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? items_[size_t(Index)].get() : nullptr;
}

void TButtonItems::SetItem(int Index, const TButtonItem* Value)
{
    if (TButtonItem* item = Items(Index))
        item->Assign(Value);
}

void TButtonItems::Clear() { items_.clear(); }

void TButtonItems::Assign(const TButtonItems* Source)
{
    // The test for self-assignment has to come before Clear, which would otherwise empty the very
    // list that is to be copied.
    if (!Source || Source == this)
        return;
    Clear();
    for (int i = 0; i < Source->Count(); ++i)
        Add()->Assign(Source->Items(i));
}

// --- TButtonAppearance -------------------------------------------------------

TButtonAppearance::TButtonAppearance() : font_(std::make_unique<TFont>())
{
    font_->SetSize(10);
    font_->SetStyle(fsBold);
}

TButtonAppearance::~TButtonAppearance() = default;

// The one path for the colour setters: an equal value returns early, so OnChange, and with it a
// repaint, comes only with a real change.
void TButtonAppearance::set(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    changed();
}

void TButtonAppearance::changed()
{
    if (OnChange)
        OnChange(this);
}

// The font is copied, so the caller keeps its own. Unlike a colour, a font is not compared first:
// setting an equal one still calls OnChange.
void TButtonAppearance::SetFont(const TFont* Value)
{
    if (!Value)
        return;
    font_->Assign(*Value);
    changed();
}

// Copies the fields directly instead of through the setters, so OnChange runs once for the whole
// look and not once per colour. OnChange itself is not copied: the target keeps its own listener,
// which is how a panel goes on repainting after SetButtonAppearance.
void TButtonAppearance::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TButtonAppearance*>(Source);
    if (!s || s == this)
        return;
    borderColor_ = s->borderColor_;
    borderColorHot_ = s->borderColorHot_;
    borderColorDown_ = s->borderColorDown_;
    color_ = s->color_;
    colorTo_ = s->colorTo_;
    colorDown_ = s->colorDown_;
    colorDownTo_ = s->colorDownTo_;
    colorHot_ = s->colorHot_;
    colorHotTo_ = s->colorHotTo_;
    glowColorHot_ = s->glowColorHot_;
    glowColorDown_ = s->glowColorDown_;
    shineColor_ = s->shineColor_;
    font_->Assign(*s->font_);
    textColor_ = s->textColor_;
    specialTextColor_ = s->specialTextColor_;
    changed();
}

// --- TCustomButtonPanel ------------------------------------------------------

namespace {

// One calculator button. The tag is what a click handler acts on: 0 to 9 are the digits
// themselves, higher values are commands. Row and column index the arrays LayoutButtons computes.
// The order of the table matters as well, because a button finds its entry by its index in the
// collection.
struct DefaultButton {
    const char* caption;
    const char* name;
    int tag;
    bool special;
    int row, column;
};

// Column -1 marks the top row's right part, shared by three buttons.
constexpr DefaultButton calculatorButtons[] = {
    {"", "BTN_ON", 30, false, 0, 0},         {"Back", "BTN_BACK", 31, true, 0, -1},
    {"CE", "BTN_CE", 32, true, 0, -1},       {"C", "BTN_C", 16, true, 0, -1},
    {"MC", "BTN_MC", 33, true, 1, 0},        {"MR", "BTN_MR", 34, true, 2, 0},
    {"MS", "BTN_MS", 35, true, 3, 0},        {"M+", "BTN_M+", 36, true, 4, 0},
    {"0", "BTN_0", 0, false, 4, 1},          {"1", "BTN_1", 1, false, 3, 1},
    {"4", "BTN_4", 4, false, 2, 1},          {"7", "BTN_7", 7, false, 1, 1},
    {"8", "BTN_8", 8, false, 1, 2},          {"5", "BTN_5", 5, false, 2, 2},
    {"2", "BTN_2", 2, false, 3, 2},          {"+/-", "BTN_+/-", 14, false, 4, 2},
    {".", "BTN_.", 15, false, 4, 3},         {"3", "BTN_3", 3, false, 3, 3},
    {"6", "BTN_6", 6, false, 2, 3},          {"9", "BTN_9", 9, false, 1, 3},
    {"/", "BTN_/", 13, true, 1, 4},          {"*", "BTN_*", 12, true, 2, 4},
    {"-", "BTN_-", 11, true, 3, 4},          {"+", "BTN_+", 10, true, 4, 4},
    {"=", "BTN_=", 17, true, 4, 5},          {"1/x", "BTN_1/x", 38, false, 3, 5},
    {"%", "BTN_%", 18, false, 2, 5},         {"sqrt", "BTN_sqrt", 37, true, 1, 5},
};

} // namespace

// The panel owns the buttons and the look. The image list, the edit and the drop-down are plain
// pointers to objects owned elsewhere; Notification clears the first two when they go away.
struct TCustomButtonPanel::Data {
    std::unique_ptr<TButtonItems> buttons;
    TItemLayout buttonLayout = ilCaptionRight;
    TSelectionColorStyle itemColorStyle = scCustom;
    // Index of the enabled button under the mouse, or -1.
    int buttonHot = -1;
    int offSetX = 8, offSetY = 8;
    int buttonOffSetX = 4, buttonOffSetY = 4;
    TImageList* images = nullptr;
    int captionGap = 0;
    QWidget* edit = nullptr;
    TButtonPanelType buttonPanelType = plCalculator;
    std::unique_ptr<TButtonAppearance> buttonAppearance = std::make_unique<TButtonAppearance>();
    // Index of the button pressed and not yet released, or -1. It stays set while the mouse is
    // dragged off the button.
    int buttonDown = -1;
    TObject* exDropDown = nullptr;
    TColor color = clBtnFace;
};

TCustomButtonPanel::TCustomButtonPanel(QWidget* AOwner) : QWidget(AOwner), d(std::make_unique<Data>())
{
    d->buttons = std::make_unique<TButtonItems>(this);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a mouse button is held, and no button
    // would turn hot under a passing mouse.
    setMouseTracking(true);
    // Tells Qt not to clear the background first, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The look belongs to this panel and is destroyed with it, so the captured pointer does not
    // outlive the panel.
    d->buttonAppearance->OnChange = [this](TObject*) { update(); };
}

TCustomButtonPanel::~TCustomButtonPanel() = default;

TButtonItems* TCustomButtonPanel::Buttons() const { return d->buttons.get(); }
void TCustomButtonPanel::SetButtons(const TButtonItems* Value)
{
    d->buttons->Assign(Value);
    // Both indexes referred to the replaced collection.
    d->buttonHot = d->buttonDown = -1;
    update();
}
TItemLayout TCustomButtonPanel::ButtonLayout() const { return d->buttonLayout; }
void TCustomButtonPanel::SetButtonLayout(TItemLayout Value)
{
    d->buttonLayout = Value;
    update();
}
TSelectionColorStyle TCustomButtonPanel::ItemColorStyle() const { return d->itemColorStyle; }
void TCustomButtonPanel::SetItemColorStyle(TSelectionColorStyle Value) { d->itemColorStyle = Value; }
TImageList* TCustomButtonPanel::Images() const { return d->images; }
void TCustomButtonPanel::SetImages(TImageList* Value)
{
    d->images = Value;
    LayoutButtons();
}
QWidget* TCustomButtonPanel::Edit() const { return d->edit; }
void TCustomButtonPanel::SetEdit(QWidget* Value) { d->edit = Value; }
TButtonPanelType TCustomButtonPanel::ButtonPanelType() const { return d->buttonPanelType; }
void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value)
{
    if (Value == d->buttonPanelType)
        return;
    d->buttonPanelType = Value;
    LayoutButtons();
}
TButtonAppearance* TCustomButtonPanel::ButtonAppearance() const { return d->buttonAppearance.get(); }
void TCustomButtonPanel::SetButtonAppearance(const TButtonAppearance* Value) { d->buttonAppearance->Assign(Value); }
TColor TCustomButtonPanel::Color() const { return d->color; }
void TCustomButtonPanel::SetColor(TColor Value)
{
    d->color = Value;
    update();
}
void TCustomButtonPanel::SetDropDown(TObject* Value) { d->exDropDown = Value; }
int TCustomButtonPanel::ButtonHot() const { return d->buttonHot; }
int TCustomButtonPanel::ButtonDown() const { return d->buttonDown; }

// Right and bottom edges are outside. Neighbours in a group overlap by one pixel, and there the
// earlier button wins: "1" comes before "2" in the table, so a click on their common line is a
// "1".
int TCustomButtonPanel::ButtonAt(int X, int Y) const
{
    for (int i = 0; i < d->buttons->Count(); ++i) {
        const TRect r = d->buttons->Items(i)->GetRect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom)
            return i;
    }
    return -1;
}

void TCustomButtonPanel::Loaded()
{
    // A panel that serves a drop-down is filled by its owner, which calls CreateDefaultButtons
    // itself.
    if (!d->exDropDown)
        CreateDefaultButtons();
}

// Only addresses are compared and Removed is never dereferenced, so it may point at an object
// already being destroyed. It has to be the address of the same base the panel stores; another
// base of the same object can have a different address.
void TCustomButtonPanel::Notification(const void* Removed)
{
    if (!Removed)
        return;
    if (Removed == d->images)
        d->images = nullptr;
    if (Removed == d->edit)
        d->edit = nullptr;
}

// --- buttons -------------------------------------------------------------------

void TCustomButtonPanel::ClearButtons()
{
    d->buttons->Clear();
    d->buttonHot = d->buttonDown = -1;
}

// Clearing comes first because CreateDefaultButtons does nothing while the collection holds a
// button.
void TCustomButtonPanel::ResetButtons()
{
    ClearButtons();
    CreateDefaultButtons();
}

// Adds the buttons in table order, which LayoutButtons depends on. A custom panel gets none, and a
// collection that already has buttons is left as it is, without a new layout.
void TCustomButtonPanel::CreateDefaultButtons()
{
    if (d->buttons->Count() > 0)
        return;
    if (d->buttonPanelType == plCalculator) {
        for (const DefaultButton& b : calculatorButtons) {
            TButtonItem* item = d->buttons->Add();
            item->SetCaption(QString::fromLatin1(b.caption));
            item->SetName(QString::fromLatin1(b.name));
            item->SetTag(b.tag);
            if (b.special) {
                item->SetCaptionColor(0x000080);
                // DrawButton chooses the text colour by this flag, taking the look's
                // SpecialTextColor; it does not read the item's CaptionColor.
                item->SetSpecial(true);
            }
        }
    }
    LayoutButtons();
}

void TCustomButtonPanel::GetButtonArea(TRect& R)
{
    R = TRect{d->offSetX, d->offSetY, width() - d->offSetX, height() - d->offSetY};
}

// Gives the size that holds the largest caption and the largest image, which may come from
// different buttons. With margins of 4, an image 16 by 16, a caption 30 by 13 and no gap, a
// caption beside the image needs 54 by 24, and one above or below it 38 by 37.
void TCustomButtonPanel::GetButtonSize(int& W, int& H)
{
    // Text can be measured only on a canvas, so a one-pixel image serves as one and nothing is
    // drawn on it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(*d->buttonAppearance->Font());
    int captionW = 0, captionH = 0, imageW = 0, imageH = 0;
    bool captions = false;
    for (int i = 0; i < d->buttons->Count(); ++i) {
        const TButtonItem* b = d->buttons->Items(i);
        if (!b->Caption().isEmpty()) {
            captions = true;
            captionW = std::max(captionW, canvas.TextWidth(b->Caption()));
            captionH = std::max(captionH, canvas.TextHeight(b->Caption()));
        }
        // A button's own picture comes before its entry in the image list, the same choice
        // DrawButton makes.
        if (b->Image()->Graphic()) {
            imageW = std::max(imageW, b->Image()->Width());
            imageH = std::max(imageH, b->Image()->Height());
        } else if (d->images && b->ImageIndex() >= 0) {
            imageW = std::max(imageW, d->images->Width());
            imageH = std::max(imageH, d->images->Height());
        }
    }
    const bool across = d->buttonLayout == ilCaptionLeft || d->buttonLayout == ilCaptionRight;
    if (across) {
        W = 2 * d->buttonOffSetX + imageW + (captions ? d->captionGap + captionW : 0);
        H = std::max(imageH, captionH) + 2 * d->buttonOffSetY;
    } else {
        H = 2 * d->buttonOffSetY + imageH + (captions ? d->captionGap + captionH : 0);
        W = std::max(imageW, captionW) + 2 * d->buttonOffSetX;
    }
}

// Three groups (memory, digits, operators) 4 pixels apart; neighbours inside
// a group share their border line.
void TCustomButtonPanel::LayoutButtons()
{
    if (d->buttons->Count() == 0 || d->buttonPanelType == plCustom)
        return;
    // At 230 by 150 the area runs from 8 to 222 and from 8 to 142. W is (214 - 8) / 6 = 34 and H
    // is (134 - 4) / 5 = 26; the columns start at 8, 46, 79, 112, 150 and 183, the rows at 8, 38,
    // 63, 88 and 113. Division rounds down, so a few pixels can stay free at the right and bottom.
    TRect area;
    GetButtonArea(area);
    const int x0 = area.Left, y0 = area.Top;
    const int W = (area.Right - area.Left - 8) / 6;
    const int H = (area.Bottom - area.Top - 4) / 5;
    int rows[5], columns[6];
    rows[0] = y0;
    rows[1] = y0 + H + 4;
    for (int r = 2; r < 5; ++r)
        rows[r] = rows[r - 1] + H - 1;
    columns[0] = x0;
    columns[1] = x0 + W + 4;
    columns[2] = columns[1] + W - 1;
    columns[3] = columns[2] + W - 1;
    columns[4] = columns[3] + W + 4;
    columns[5] = columns[4] + W - 1;
    // The top row's three buttons span the columns from the digits to the right edge. In the same
    // example L is 46 and R is 217, so T is (171 - 8) / 3 = 54.
    const int L = x0 + W + 4, R = columns[5] + W;
    const int T = (R - L - 8) / 3;
    const int topLefts[3] = {L, L + T + 4, L + 2 * T + 8};
    // The last of the three takes what the division left over, 55 pixels instead of 54, so that
    // its right edge meets the column below.
    const int topWidths[3] = {T, T, R - (L + 2 * T + 8)};
    int top = 0;
    for (int i = 0; i < d->buttons->Count(); ++i) {
        TButtonItem* b = d->buttons->Items(i);
        // Buttons beyond the table have no cell and keep the bounds they had.
        const DefaultButton* place = i < int(std::size(calculatorButtons)) ? &calculatorButtons[i] : nullptr;
        if (!place)
            continue;
        if (place->column < 0) {
            b->SetBounds(topLefts[top], rows[0], topWidths[top], H);
            // Stops at 2, the last index of the two arrays.
            top = std::min(top + 1, 2);
        } else {
            b->SetBounds(columns[place->column], rows[place->row], W, H);
        }
    }
    update();
}

// Asks for a later repaint of the button and 8 pixels around it. An index of -1 or past the end
// does nothing.
void TCustomButtonPanel::InvalidateButton(int Index)
{
    const TButtonItem* b = d->buttons->Items(Index);
    if (!b)
        return;
    const TRect r = b->GetRect();
    update(QRect(r.Left - 8, r.Top - 8, r.Right - r.Left + 16, r.Bottom - r.Top + 16));
}

void TCustomButtonPanel::FireButtonClick(int Index)
{
    if (OnButtonClick)
        OnButtonClick(this, Index);
}

// --- drawing -------------------------------------------------------------------

void TCustomButtonPanel::DrawButton(int Index, TCanvas* Canvas)
{
    const TButtonItem* b = d->buttons->Items(Index);
    if (!b || !Canvas)
        return;
    const TRect r = b->GetRect();
    // Bounds of -1, -1 with no width or height mark a button that is not to be drawn.
    if (r.Left == -1 && r.Top == -1 && r.Right == -1 && r.Bottom == -1)
        return;
    Canvas->Brush()->SetColor(d->color);
    Canvas->FillRect(r);
    int state = ButtonStateNormal;
    // The order decides: a disabled panel overrides everything, and a button both pressed and hot
    // shows as pressed.
    if (!isEnabled())
        state = ButtonStateDisabled;
    else if (Index == d->buttonDown)
        state = ButtonStatePressed;
    else if (Index == d->buttonHot)
        state = ButtonStateHot;
    DrawButtonFace(Canvas, this, r, ButtonStyleClassic, state, TColorTones{});

    TRect content{r.Left + d->buttonOffSetX, r.Top + d->buttonOffSetY, r.Right - d->buttonOffSetX,
                  r.Bottom - d->buttonOffSetY};
    const TButtonAppearance& look = *d->buttonAppearance;
    Canvas->SetFont(*look.Font());
    Canvas->Font()->SetColor(b->Special() ? look.SpecialTextColor() : look.TextColor());
    // With a clear brush the caption is written over the button face without a filled box behind
    // it.
    Canvas->Brush()->SetStyle(bsClear);

    const TGraphic* picture = b->Image()->Graphic();
    const bool listed = !picture && d->images && b->ImageIndex() >= 0;
    const int imageW = picture ? b->Image()->Width() : listed ? d->images->Width() : 0;
    const int imageH = picture ? b->Image()->Height() : listed ? d->images->Height() : 0;
    const bool image = picture || listed;
    const auto drawImage = [&](int X, int Y) {
        if (picture)
            Canvas->Draw(X, Y, picture);
        else if (listed)
            d->images->Draw(Canvas, X, Y, b->ImageIndex());
    };
    // Centres the image in the content: 26 pixels of height and an image of 16 leave 5 above it.
    // Without an image the size is 0 and the value goes unused.
    const int midY = content.Top + (content.Bottom - content.Top - imageH) / 2;
    const int midX = content.Left + (content.Right - content.Left - imageW) / 2;
    TRect caption = content;
    unsigned flags = DT_SINGLELINE | DT_VCENTER;
    switch (d->buttonLayout) {
    case ilCaptionRight:
        if (image) {
            drawImage(content.Left, midY);
            caption.Left = content.Left + imageW + d->captionGap;
        } else {
            flags |= DT_CENTER;
        }
        break;
    case ilCaptionLeft:
        if (image) {
            const int w = Canvas->TextWidth(b->Caption());
            drawImage(content.Left + w + d->captionGap, midY);
            caption.Right = content.Left + w;
        }
        break;
    case ilCaptionTop:
        // Replaces the flags set above, because the caption now hangs from the top of its
        // rectangle instead of being centred in its height.
        flags = DT_SINGLELINE | DT_CENTER | DT_TOP;
        if (image) {
            const int h = Canvas->TextHeight(b->Caption());
            drawImage(midX, content.Top + h + d->captionGap);
        }
        break;
    case ilCaptionBottom:
        flags = DT_SINGLELINE | DT_CENTER | DT_TOP;
        if (image) {
            drawImage(midX, content.Top);
            caption.Top = content.Top + imageH + d->captionGap;
        }
        break;
    }
    if (!b->Caption().isEmpty())
        DrawText(*Canvas, b->Caption(), caption, flags);
    // The canvas goes on to the next button, so the brush is put back to solid.
    Canvas->Brush()->SetStyle(bsSolid);
}

void TCustomButtonPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Brush()->SetColor(d->color);
    canvas.FillRect(TRect{0, 0, width(), height()});
    if (!d->exDropDown) {
        canvas.Brush()->SetColor(clBlack);
        canvas.FrameRect(TRect{0, 0, width(), height()});
    }
    for (int i = 0; i < d->buttons->Count(); ++i)
        if (i != d->buttonHot)
            DrawButton(i, &canvas);
    // The hot button comes last so that the border lines it shares with its neighbours show its
    // own state and are not painted over.
    if (d->buttonHot >= 0)
        DrawButton(d->buttonHot, &canvas);
}

void TCustomButtonPanel::drawNow(int Index)
{
    const TButtonItem* b = d->buttons->Items(Index);
    if (!b)
        return;
    const TRect r = b->GetRect();
    // Unlike update, repaint runs paintEvent before it returns, so the button answers the mouse
    // even if a long task follows.
    repaint(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
}

void TCustomButtonPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutButtons();
}

// --- mouse ---------------------------------------------------------------------

void TCustomButtonPanel::setHot(int Index)
{
    if (Index == d->buttonHot)
        return;
    const int old = d->buttonHot;
    // The index has to change before drawNow, which paints at once and reads it. The old button
    // can wait for the next paint event.
    d->buttonHot = Index;
    InvalidateButton(old);
    drawNow(Index);
}

void TCustomButtonPanel::mouseMoveEvent(QMouseEvent* e)
{
    const int i = ButtonAt(int(e->position().x()), int(e->position().y()));
    const TButtonItem* b = d->buttons->Items(i);
    // The gaps between groups and disabled buttons both count as no button.
    setHot(b && b->Enabled() ? i : -1);
}

void TCustomButtonPanel::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    setHot(-1);
}

// A quick second click arrives as a double click, which QWidget passes on to this handler by
// default, so fast repeated presses all count.
void TCustomButtonPanel::mousePressEvent(QMouseEvent* e)
{
    const int i = ButtonAt(int(e->position().x()), int(e->position().y()));
    const TButtonItem* b = d->buttons->Items(i);
    if (!b || !b->Enabled())
        return;
    d->buttonDown = i;
    drawNow(i);
}

void TCustomButtonPanel::mouseReleaseEvent(QMouseEvent* e)
{
    const int pressed = d->buttonDown;
    if (pressed < 0)
        return;
    // Cleared before the click is reported, so a handler that reads ButtonDown or replaces the
    // buttons finds no press still pending.
    d->buttonDown = -1;
    InvalidateButton(pressed);
    // A press dragged off its button and released elsewhere is no click. Qt keeps sending the
    // mouse to the widget where the press began, so the release arrives here even from outside the
    // panel.
    if (ButtonAt(int(e->position().x()), int(e->position().y())) == pressed)
        FireButtonClick(pressed);
}
