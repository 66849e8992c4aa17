/*
 * Runs the header and footer bars of a drop-down's pop-up from one template, and holds the untyped
 * list that keeps their buttons. A strip must first be attached to a drop-down, which gives it the
 * image list and a copy of the look; only then can buttons be built from the look's items. A
 * button carries its item's index, which a click hands to the drop-down's header or footer event.
 * Painting uses the strip's own copy of the look, while button captions and states come from the
 * drop-down's. In the footer, dragging the corner grip turns mouse travel into new sizes for the
 * pop-up form.
 */
#include "grid/dropdown/base/DropDownStrips.h"

#include "grid/dropdown/base/DropDownButtons.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

// Refuses negative indexes only; the callers check the upper end themselves so that the message
// can tell a read from a write.
void TDbgList::checkRange(int Index) const
{
    if (Index < 0)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

void* TDbgList::GetItemsEx(int Index) const
{
    checkRange(Index);
    if (Index >= Count())
        throw Exception(QStringLiteral("Index out of bounds in list read access"));
    return items_[size_t(Index)];
}

void TDbgList::SetItemsEx(int Index, void* Value)
{
    checkRange(Index);
    if (Index >= Count())
        throw Exception(QStringLiteral("Index out of bounds in list write access"));
    items_[size_t(Index)] = Value;
}

// Copies the pointers, not what they point to, so both lists then refer to the same objects.
void TDbgList::AssignList(const TDbgList& ListA)
{
    if (&ListA != this)
        items_ = ListA.items_;
}

template <class Look>
struct TExStrip<Look>::Data {
    explicit Data(QObject* owner) : appearance(owner) {}
    Look appearance;
    TImageList* images = nullptr;
    // Becomes null by itself when the drop-down is destroyed, which is why the methods test it
    // before use. The image list above is a plain pointer and depends on Notification to be
    // cleared.
    QPointer<TExCustomDropDown> exDropDown;
    mutable TDbgList buttonList;
    bool sizing = false;
    QPoint sizingFrom;
    // The size of the whole pop-up window when the drag began, not that of the strip.
    QSize sizingStart;
};

template <class Look>
TExStrip<Look>::TExStrip(QWidget* AOwner) : QWidget(AOwner), d(std::make_unique<Data>(AOwner))
{
    d->appearance.OnChange = [this](TObject*) { AppearanceChanged(); };
    // Without tracking, moves would arrive only while a button is held and the cursor could not
    // change over the grip.
    setMouseTracking(true);
}

// Defined here because Data, which the unique pointer deletes, is complete only in this file.
template <class Look>
TExStrip<Look>::~TExStrip() = default;

template <class Look>
Look* TExStrip<Look>::Appearance() const { return &d->appearance; }

template <class Look>
void TExStrip<Look>::SetAppearance(const Look* Value)
{
    d->appearance.Assign(Value);
}

template <class Look>
TImageList* TExStrip<Look>::Images() const { return d->images; }

template <class Look>
void TExStrip<Look>::SetImages(TImageList* Value)
{
    d->images = Value;
    update();
}

template <class Look>
TExCustomDropDown* TExStrip<Look>::ExDropDown() const { return d->exDropDown; }

template <class Look>
const Look* TExStrip<Look>::dropDownLook() const
{
    if (!d->exDropDown)
        return nullptr;
    // The two looks are different types, so the branch that does not match Look must be discarded
    // at compile time.
    if constexpr (isFooter)
        return d->exDropDown->DropDownFooter();
    else
        return d->exDropDown->DropDownHeader();
}

template <class Look>
auto TExStrip<Look>::Buttons() const -> TStripButtons<Item>*
{
    const Look* look = dropDownLook();
    return look ? look->Buttons() : nullptr;
}

template <class Look>
TDbgList& TExStrip<Look>::ButtonList() const { return d->buttonList; }

// The cast from an untyped pointer holds only while every entry went in as a TExButton pointer, as
// CreateButtons does. A bad index throws.
template <class Look>
TExButton* TExStrip<Look>::Button(int Index) const
{
    return static_cast<TExButton*>(d->buttonList.GetItemsEx(Index));
}

// Null drops the image list but leaves the last look and the existing buttons in place. Attaching
// copies the look and creates no buttons; RefreshButtons does that afterwards.
template <class Look>
void TExStrip<Look>::AttachDropDown(TExCustomDropDown* DropDown)
{
    d->exDropDown = DropDown;
    if (!DropDown) {
        SetImages(nullptr);
        return;
    }
    SetImages(DropDown->Images());
    d->appearance.Assign(dropDownLook());
}

template <class Look>
void TExStrip<Look>::RefreshButtons()
{
    if (d->exDropDown)
        CreateButtons();
}

template <class Look>
void TExStrip<Look>::AppearanceChanged()
{
    setVisible(d->appearance.Visible());
    // The width is left as it is. A changed height brings a resize event, which places the buttons
    // anew.
    resize(width(), d->appearance.Height());
}

template <class Look>
void TExStrip<Look>::CreateButtons()
{
    if (!d->exDropDown)
        return;
    // The old buttons go first, so repeated calls do not pile up duplicates.
    ClearButtons();
    const int areaHeight = ButtonArea().Height();
    const TStripButtons<Item>* items = Buttons();
    for (int i = 0; i < items->Count(); ++i) {
        const Item* item = items->GetItem(i);
        auto* button = new TExButton(this);
        if constexpr (isFooter) {
            button->SetExDropDown(d->exDropDown);
            button->SetModalResult(item->ModalResult());
        }
        button->SetAppearance(d->exDropDown->ButtonAppearance());
        button->SetCaption(item->Caption());
        button->SetImages(d->images);
        button->SetImageIndex(item->ImageIndex());
        button->setEnabled(item->Enabled());
        // Supplies the default size; a positive Width or Height of the item then replaces it, and
        // zero keeps it.
        button->FitToCaption();
        int w = button->width(), h = button->height();
        if (item->Width() > 0)
            w = item->Width();
        if (item->Height() > 0)
            h = item->Height();
        // Limits the height to the button area: in a footer 24 pixels high the area is 20, so a
        // button of 25 becomes 20.
        button->resize(w, std::min(h, areaHeight));
        // The tag is the item's index, which buttonClick passes to the event.
        button->SetTag(i);
        button->OnClick = [this](TObject* Sender) { buttonClick(Sender); };
        button->show();
        d->buttonList.Add(button);
    }
    ArrangeButtons();
}

template <class Look>
void TExStrip<Look>::ClearButtons()
{
    for (int i = d->buttonList.Count() - 1; i >= 0; --i)
        delete Button(i);
    // Until this runs the entries point to deleted buttons, so nothing may read the list in
    // between.
    d->buttonList.Clear();
}

// In a strip of 200 x 24 the header's area runs from (2, 2) to (198, 21). The footer's runs to
// (198, 22), or to (186, 22) when the grip is shown, which keeps buttons off the grip.
template <class Look>
TRect TExStrip<Look>::ButtonArea() const
{
    TRect r{0, 0, width(), height()};
    if constexpr (isFooter)
        return TRect{r.Left + 2, r.Top + 2, r.Right - (SizeGripVisible() ? 14 : 2), r.Bottom - 2};
    else
        return TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 3};
}

template <class Look>
bool TExStrip<Look>::SizeGripVisible() const
{
    if constexpr (isFooter)
        return d->appearance.SizeGrip() && d->exDropDown && d->exDropDown->DropDownSizeable();
    else
        return false;
}

// Places the buttons edge to edge from the aligned side inwards, so the first item is outermost.
// With an area from 2 to 198 and widths 30 and 40, right alignment puts them at 168 and 128, left
// alignment at 2 and 32.
template <class Look>
void TExStrip<Look>::ArrangeButtons()
{
    const TRect area = ButtonArea();
    const bool right = d->appearance.ButtonAlignment() == baRight;
    int edge = right ? area.Right : area.Left;
    for (int i = 0; i < d->buttonList.Count(); ++i) {
        TExButton* button = Button(i);
        const int top = std::max(area.Top, (area.Bottom - button->height()) / 2);
        const int left = right ? edge - button->width() : edge;
        button->move(left, top);
        edge = right ? left : left + button->width();
    }
}

template <class Look>
void TExStrip<Look>::UpdateButtons()
{
    const TStripButtons<Item>* items = Buttons();
    for (int i = 0; i < d->buttonList.Count(); ++i) {
        TExButton* button = Button(i);
        if (d->exDropDown)
            button->SetAppearance(d->exDropDown->ButtonAppearance());
        button->SetImages(d->images);
        // The list may no longer match the items. A button past the last item keeps its caption
        // and state, and an added item gets no button until CreateButtons runs.
        if (items && i < items->Count()) {
            button->SetCaption(items->GetItem(i)->Caption());
            button->SetImageIndex(items->GetItem(i)->ImageIndex());
            button->setEnabled(items->GetItem(i)->Enabled());
        }
        button->FitToCaption();
    }
    ArrangeButtons();
}

template <class Look>
void TExStrip<Look>::Notification(const void* Removed)
{
    // The removed object is only compared by address and never used, so it may already be partly
    // destroyed.
    if (Removed && Removed == d->images)
        SetImages(nullptr);
}

template <class Look>
void TExStrip<Look>::buttonClick(TObject* Sender)
{
    auto* button = dynamic_cast<TExButton*>(Sender);
    if (!button || !d->exDropDown)
        return;
    const auto& event = isFooter ? d->exDropDown->OnDropDownFooterButtonClick
                                 : d->exDropDown->OnDropDownHeaderButtonClick;
    if (event)
        event(d->exDropDown, button->Tag());
}

template <class Look>
void TExStrip<Look>::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ArrangeButtons();
}

template <class Look>
void TExStrip<Look>::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    const TRect R{0, 0, width(), height()};
    if (OnDrawBackGround) {
        // A handler replaces the whole painting: frame, image, caption and grip are skipped too.
        OnDrawBackGround(this, &canvas, R);
        return;
    }
    const Look& a = d->appearance;
    if (a.ColorTo() == clNone) {
        if (a.Color() != clNone) {
            canvas.Brush()->SetColor(a.Color());
            canvas.FillRect(R);
        }
    } else {
        PaintStepGradient(&canvas, a.Color(), a.ColorTo(), 80, R, a.GradientDirection() == gdHorizontal);
    }
    paintFrame(canvas, R);
    TRect T = R;
    InflateRect(T, -a.BorderWidth(), -a.BorderWidth());
    if (a.ImageIndex() >= 0 && d->images) {
        d->images->Draw(&canvas, T.Left + 4, T.Top + (T.Height() - d->images->Height()) / 2, a.ImageIndex());
        T.Left += d->images->Width() + 8;
    }
    paintCaption(canvas, T);
    if (SizeGripVisible())
        drawSizeGrip(canvas, TRect{R.Right - a.BorderWidth() - 16, 1, R.Right - a.BorderWidth() - 1, R.Bottom});
}

// The always-drawn line faces the pop-up's content (bottom of the header, top
// of the footer); the other three sides only where the pop-up has no frame.
template <class Look>
void TExStrip<Look>::paintFrame(TCanvas& Canvas, const TRect& R)
{
    const Look& a = d->appearance;
    const int bw = a.BorderWidth();
    if (a.BorderColor() == clNone || bw <= 0)
        return;
    Canvas.Pen()->SetColor(a.BorderColor());
    Canvas.Pen()->SetWidth(bw);
    // In a strip 24 pixels high, near is row 0 and far row 23 for the footer, and the other way
    // round for the header.
    const int near = isFooter ? R.Top : R.Bottom - 1;
    const int far = isFooter ? R.Bottom - 1 : R.Top;
    Canvas.MoveTo(R.Left, near);
    Canvas.LineTo(R.Right, near);
    const bool ownFrame = d->exDropDown && d->exDropDown->DropDownBorderWidth() > 0 &&
                          d->exDropDown->DropDownBorderColor() != clNone;
    if (!ownFrame) {
        Canvas.MoveTo(R.Left, R.Top);
        Canvas.LineTo(R.Left, R.Bottom);
        Canvas.MoveTo(R.Left, far);
        Canvas.LineTo(R.Right, far);
        Canvas.MoveTo(R.Right - 1, R.Top);
        Canvas.LineTo(R.Right - 1, R.Bottom);
    }
    Canvas.Pen()->SetWidth(1);
    Canvas.Pen()->SetColor(BlendColor(a.BorderColor(), clWhite, 20));
    Canvas.Brush()->SetStyle(bsClear);
    // The lighter inner outline stops short of the near line by the border width, so it does not
    // paint over that line.
    TRect highlight = R;
    if (isFooter)
        highlight.Top += bw;
    else
        highlight.Bottom -= bw;
    Canvas.Rectangle(highlight);
    Canvas.Brush()->SetStyle(bsSolid);
}

template <class Look>
void TExStrip<Look>::paintCaption(TCanvas& Canvas, TRect T)
{
    QString text = d->appearance.Caption();
    // The handler gets the text by reference and may replace it or empty it, in which case no
    // caption is drawn.
    if (OnGetText)
        OnGetText(this, text);
    if (text.isEmpty())
        return;
    if (d->buttonList.Count() > 0)
        T.Right = Button(d->buttonList.Count() - 1)->x() - 2;
    Canvas.SetFont(*d->appearance.Font());
    QString anchor, plain, focusAnchor, title, controlId, controlValue, controlType;
    int textWidth = 0, textHeight = 0, anchors = 0, hitIndex = 0;
    TRect hitRect{}, controlRect{};
    // Captures T by reference, so the drawing pass sees the top edge moved after the measuring
    // pass. With 20 pixels of room and a text 14 high, the top moves down by 3; a taller text
    // stays at the top.
    const auto render = [&](bool measure) {
        RenderMarkupText(&Canvas, text, T, d->images, 0, 0, -1, -1, 1, false, measure, false, false, true, false,
                         true, false, 1.0, clBlue, clNone, clNone, clGray, anchor, plain, focusAnchor, title,
                         textWidth, textHeight, anchors, hitIndex, hitRect, controlRect, controlId, controlValue,
                         controlType, nullptr, nullptr, this, bdLeftToRight);
    };
    render(true);
    if (textHeight < T.Height())
        T.Top += (T.Height() - textHeight) / 2;
    render(false);
}

template <class Look>
void TExStrip<Look>::drawSizeGrip(TCanvas& Canvas, const TRect& G)
{
    const int L = G.Left, B = G.Bottom;
    // Six dots form a triangle in the lower right corner: three in the bottom row, two above them
    // and one on top.
    const TPoint light[] = {{L + 5, B - 4}, {L + 9, B - 4}, {L + 13, B - 4}, {L + 13, B - 8}, {L + 13, B - 12}, {L + 9, B - 8}};
    Canvas.Brush()->SetStyle(bsSolid);
    for (const TPoint& p : light) {
        Canvas.Brush()->SetColor(clWhite);
        Canvas.FillRect(TRect{p.X, p.Y, p.X + 2, p.Y + 2});
    }
    // Drawn after the white squares and shifted one pixel up and left, so a white edge remains at
    // the lower right of each dot.
    for (const TPoint& p : light) {
        Canvas.Brush()->SetColor(d->appearance.BorderColor());
        Canvas.FillRect(TRect{p.X - 1, p.Y - 1, p.X + 1, p.Y + 1});
    }
}

template <class Look>
bool TExStrip<Look>::inGripZone(const QPoint& p) const
{
    // With a footer of 200 x 24 the zone is x above 188 and y above 9, to the right of the button
    // area's end at 186.
    return SizeGripVisible() && parentWidget() && p.x() > width() - 12 && p.y() > height() - 15;
}

template <class Look>
void TExStrip<Look>::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !inGripZone(e->position().toPoint()))
        return;
    d->sizing = true;
    // Screen coordinates are needed because the footer itself moves as the window grows, which
    // would distort positions relative to it.
    d->sizingFrom = e->globalPosition().toPoint();
    d->sizingStart = window()->size();
}

template <class Look>
void TExStrip<Look>::mouseMoveEvent(QMouseEvent* e)
{
    if (d->sizing) {
        const QPoint delta = e->globalPosition().toPoint() - d->sizingFrom;
        // Each step adds the whole travel to the starting size rather than to the current one, so
        // the minimum size in SizeStep cannot build up an offset. From 200 x 150, a drag of (-150,
        // 20) asks for 50 x 170.
        if (auto* form = dynamic_cast<TDropDownForm*>(window()))
            form->SizeStep(d->sizingStart.width() + delta.x(), d->sizingStart.height() + delta.y());
        return;
    }
    if (inGripZone(e->position().toPoint()))
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

template <class Look>
void TExStrip<Look>::mouseReleaseEvent(QMouseEvent*)
{
    d->sizing = false;
    unsetCursor();
}

template <class Look>
void TExStrip<Look>::leaveEvent(QEvent*)
{
    // During a drag the pointer may leave the strip, and the sizing cursor has to stay until the
    // release.
    if (!d->sizing)
        unsetCursor();
}

// The template's bodies are visible only in this file, so a strip for another look needs its own
// line here to link.
template class TExStrip<THeaderAppearance>;
template class TExStrip<TFooterAppearance>;
