// The colour picker drop-down: its value, its painting in the edit, the four
// pop-up controls and the keys and wheel that move the choice.

#include "grid/dropdown/color/ExColorPickerDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "grid/dropdown/color/ExColorSelectorPanels.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Timer.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

// --- items ---------------------------------------------------------------------

void TColorItem::SetCaption(const QString& Value)
{
    // An unchanged value raises no notification; SetColor keeps the same rule.
    if (Value == caption_)
        return;
    caption_ = Value;
    if (NotifyChange)
        NotifyChange();
}

void TColorItem::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    if (NotifyChange)
        NotifyChange();
}

// Caption and colour go through their setters and can notify once each; the hint is copied without
// a notification.
void TColorItem::Assign(const TColorItem& Source)
{
    SetCaption(Source.caption_);
    SetColor(Source.color_);
    hint_ = Source.hint_;
}

// The item's callback holds the collection's address, so the collection must stay where it is
// while its items live. Adding does not notify by itself; filling in the new item does. The
// returned pointer stays valid as the list grows, since the items are allocated one by one.
TColorItem* TColorItems::Add()
{
    items_.push_back(std::make_unique<TColorItem>());
    items_.back()->NotifyChange = [this] {
        if (OnChange)
            OnChange(nullptr);
    };
    return items_.back().get();
}

void TColorItems::Assign(const TColorItems& Source)
{
    // Without this test Clear would empty the source before it is copied.
    if (&Source == this)
        return;
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(*Source.GetItem(i));
}

// --- the control -----------------------------------------------------------------

struct TExColorPickerDropDown::Data {
    // The pop-up form is the parent of these four controls and deletes them with itself, so the
    // pointers must be ones that turn null on their own. A control also stays null until its style
    // is first needed.
    QPointer<TExCustomItemSelector> itemSelector;
    QPointer<TExColorCubePanel> cube;
    QPointer<TExColorSpectrumPanel> spectrum;
    QPointer<TCustomColorSelector> discrete;
    int columns = 1;
    TItemLayout layout = ilCaptionRight;
    TColorItems colors;
    // -1 means that no item is chosen; selectedColor can still hold a colour then.
    int itemIndex = -1;
    int colorBoxWidth = 14;
    int colorBoxHeight = 14;
    TColorSelectionStyle style = csList;
    TColor selectedColor = clNone;
    bool showText = true;
    std::unique_ptr<TItemAppearance> itemAppearance = std::make_unique<TItemAppearance>();
    // Set while a key or a wheel step drives a list or discrete control, so that its OnItemSelect
    // moves the value without picking the item and closing the pop-up.
    bool internalCall = false;
    TTimer* keyTimer = nullptr;
    QString curSearch;
    // The index and colour at the opening, which ClosePopup restores on cancel. The index is
    // recorded for the list style alone.
    int oldItemIndex = -1;
    TColor oldSelectedColor = clNone;
    TColorValueText valueText = cvtNone;
    // The character the key being handled types, for the list search.
    QString typedText;
};

namespace {

// Pads to two upper-case digits: 10 gives "0A".
QString twoHex(int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

TExColorPickerDropDown::TExColorPickerDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetDropDownHeight(200);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetCursor(crArrow);
    d->colors.OnChange = [](TObject*) {};
    d->keyTimer = new TTimer(this);
    d->keyTimer->SetEnabled(false);
    d->keyTimer->SetInterval(500);
    // Works as a one-shot: when the interval ends the timer stops itself and the letters collected
    // for the list search are dropped, so the next key starts a new search.
    d->keyTimer->OnTimer = [this](TObject*) {
        d->keyTimer->SetEnabled(false);
        d->curSearch.clear();
    };
    // The base constructor's style calls reach the base only.
    SetSelectionColorStyle(SelectionColorStyle());
    SetComponentStyle(GetComponentStyle());
    // The control of the first style comes with the pop-up form.
    ensureControl(d->style);
}

TExColorPickerDropDown::~TExColorPickerDropDown()
{
    // The timer is a child of the control and is deleted after d, which its handler uses.
    d->keyTimer->SetEnabled(false);
}

// Appends to the items already there, so a second call doubles them. The values have red in the
// low byte: Red is 0x0000ff and Blue 0xff0000.
void TExColorPickerDropDown::AddDefaultColors()
{
    static const std::pair<const char*, TColor> defaults[] = {
        {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
        {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
        {"Silver", 0xc0c0c0}, {"Red", 0x0000ff},   {"Lime", 0x00ff00},    {"Yellow", 0x00ffff},
        {"Blue", 0xff0000},  {"Fuchsia", 0xff00ff}, {"Aqua", 0xffff00},   {"White", 0xffffff},
    };
    for (const auto& [caption, color] : defaults) {
        TColorItem* item = d->colors.Add();
        item->SetCaption(QString::fromLatin1(caption));
        item->SetColor(color);
    }
}

TColorItems* TExColorPickerDropDown::Colors() const { return &d->colors; }
void TExColorPickerDropDown::SetColors(const TColorItems& Value) { d->colors.Assign(Value); }
int TExColorPickerDropDown::ItemIndex() const { return d->itemIndex; }
TColor TExColorPickerDropDown::SelectedColor() const { return d->selectedColor; }
TColorSelectionStyle TExColorPickerDropDown::ColorSelectionStyle() const { return d->style; }
TColorValueText TExColorPickerDropDown::ColorValueText() const { return d->valueText; }
void TExColorPickerDropDown::SetColorValueText(TColorValueText Value)
{
    d->valueText = Value;
    update();
}
int TExColorPickerDropDown::Columns() const { return d->columns; }
// Stored without a repaint: the list takes the column count when it is next loaded, as it does the
// layout and the colour box size. Up and Down in the open list use the value directly as their
// step.
void TExColorPickerDropDown::SetColumns(int Value) { d->columns = Value; }
TItemLayout TExColorPickerDropDown::Layout() const { return d->layout; }
void TExColorPickerDropDown::SetLayout(TItemLayout Value) { d->layout = Value; }
int TExColorPickerDropDown::ColorBoxWidth() const { return d->colorBoxWidth; }
void TExColorPickerDropDown::SetColorBoxWidth(int Value) { d->colorBoxWidth = Value; }
int TExColorPickerDropDown::ColorBoxHeight() const { return d->colorBoxHeight; }
void TExColorPickerDropDown::SetColorBoxHeight(int Value) { d->colorBoxHeight = Value; }
bool TExColorPickerDropDown::ShowText() const { return d->showText; }
void TExColorPickerDropDown::SetShowText(bool Value)
{
    if (Value == d->showText)
        return;
    d->showText = Value;
    update();
}
TItemAppearance* TExColorPickerDropDown::ItemAppearance() const { return d->itemAppearance.get(); }
void TExColorPickerDropDown::SetItemAppearance(const TItemAppearance* Value) { d->itemAppearance->Assign(Value); }
TExCustomItemSelector* TExColorPickerDropDown::ItemSelector() const { return d->itemSelector; }
TCustomColorSelector* TExColorPickerDropDown::ColorSelector() const { return d->discrete; }
TExColorCubePanel* TExColorPickerDropDown::ColorCubePanel() const { return d->cube; }
TExColorSpectrumPanel* TExColorPickerDropDown::SpectrumPanel() const { return d->spectrum; }

// An index past the end is ignored. A negative one clears the item but leaves the colour, which
// the panel styles rely on. OnSelect fires even when the index stays the same, so a handler that
// sets the index again would recurse.
void TExColorPickerDropDown::SetItemIndex(int Value)
{
    if (Value >= d->colors.Count())
        return;
    d->itemIndex = Value;
    if (Value >= 0)
        d->selectedColor = d->colors.GetItem(Value)->Color();
    update();
    if (OnSelect)
        OnSelect(this);
}

// A colour no item has clears the item, so that the text follows the value
// rather than naming the old item next to the new colour.
void TExColorPickerDropDown::SetSelectedColor(TColor Value)
{
    if (Value == d->selectedColor)
        return;
    d->selectedColor = Value;
    int found = -1;
    for (int i = 0; i < d->colors.Count() && found < 0; ++i)
        if (d->colors.GetItem(i)->Color() == Value)
            found = i;
    // SetItemIndex is called when an item was found or an old one must be cleared; just then does
    // OnSelect fire here. With no item before and none found, the colour changes without an event.
    if (found >= 0 || d->itemIndex >= 0)
        SetItemIndex(found);
    update();
}

void TExColorPickerDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, d->itemIndex, d->colors.Count()); }
void TExColorPickerDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, d->itemIndex, d->colors.Count()); }
void TExColorPickerDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, d->itemIndex, d->colors.Count()); }
void TExColorPickerDropDown::SelectPrevious() { StepItemIndex(*this, TItemStep::Previous, d->itemIndex, d->colors.Count()); }

// In the list style a chosen item's caption wins; otherwise the text comes from the colour in the
// format of ColorValueText, which is empty for cvtNone.
QString TExColorPickerDropDown::SelectedColorText() const
{
    if (d->style == csList && d->itemIndex >= 0)
        return d->colors.GetItem(d->itemIndex)->Caption();
    // Resolves a system colour first, since the red, green and blue parts can be taken from a
    // plain RGB value only.
    const TColor rgb = ColorToRGB(d->selectedColor);
    const int R = GetRValue(rgb), G = GetGValue(rgb), B = GetBValue(rgb);
    switch (d->valueText) {
    case cvtNone:
        return QString();
    case cvtHex:
        // Prints the stored value with blue first, whereas cvtHTML starts with red: 0x0000ff gives
        // "0000FF" here and "#FF0000" there.
        return QStringLiteral("%1").arg(d->selectedColor, 6, 16, QLatin1Char('0')).toUpper();
    case cvtWebName:
        return WebColorName(rgb);
    case cvtRGB:
        return QStringLiteral("Red:%1,Green:%2,Blue:%3").arg(R).arg(G).arg(B);
    case cvtHTML:
        return QLatin1Char('#') + twoHex(R) + twoHex(G) + twoHex(B);
    }
    return QString();
}

// --- painting ---------------------------------------------------------------------

void TExColorPickerDropDown::paintEvent(QPaintEvent* e)
{
    // The base paints first, as the colour box and its text go on top of it.
    TExCustomDropDown::paintEvent(e);
    paintSelectedColor();
}

void TExColorPickerDropDown::paintSelectedColor()
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    // Leaves a one-pixel edge and the drop-down button free.
    const TRect R{1, 1, width() - DropDownButtonWidth() - 2, height() - 2};
    // A handler replaces the whole drawing, and it is called for clNone too.
    if (OnDrawSelectedColor) {
        OnDrawSelectedColor(this, &canvas, R);
        return;
    }
    if (d->selectedColor == clNone)
        return;
    // Centres the box in the control. At height 21 and box height 14 the top is 1 + 7 / 2 = 4, the
    // box runs from x = 5 to 19 and the text area starts at 23.
    const int top = R.Top + (height() - d->colorBoxHeight) / 2;
    const TRect box{R.Left + 4, top, R.Left + 4 + d->colorBoxWidth, top + d->colorBoxHeight};
    canvas.Pen()->SetColor(clBlack);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(d->selectedColor);
    canvas.Rectangle(box);
    if (!d->showText)
        return;
    const bool focused = hasFocus();
    canvas.SetFont(Font());
    if (!EditorEnabled() && focused)
        canvas.Font()->SetColor(clHighlightText);
    canvas.Brush()->SetColor(focused ? clHighlight : Color());
    TRect text{box.Right + 4, R.Top, R.Right, R.Bottom};
    // The bar is filled before the text, which is drawn with a transparent background and would
    // otherwise lie over what the base painted.
    canvas.FillRect(text);
    canvas.SetBkMode(TRANSPARENT);
    DrawText(canvas, SelectedColorText(), text, 0x8024);
}

// --- pop-up controls --------------------------------------------------------------

void TExColorPickerDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (d)
        ensureControl(d->style);
}

// Creates the style's control on first need and makes it the pop-up's control. Returns early
// without a form or when the control exists, so it can be called at each opening; prepareControl
// then does the switch to an existing one.
void TExColorPickerDropDown::ensureControl(TColorSelectionStyle Style)
{
    TDropDownForm* form = DropDownForm();
    if (!form)
        return;
    QWidget* made = nullptr;
    switch (Style) {
    case csList:
        if (d->itemSelector)
            return;
        d->itemSelector = new TExCustomItemSelector(form);
        d->itemSelector->SetSelectorType(stColor);
        // The pop-up form draws the border.
        d->itemSelector->setFrameShape(QFrame::NoFrame);
        d->itemSelector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        d->itemSelector->resize(d->itemSelector->width(), 150);
        d->itemSelector->UpdateSelectorPanel();
        d->itemSelector->SetColor(DropDownColor());
        made = d->itemSelector;
        break;
    case csDiscrete:
        if (d->discrete)
            return;
        d->discrete = new TCustomColorSelector(form);
        d->discrete->LoadDefaultBoxes();
        d->discrete->UpdateLayout();
        d->discrete->SetColor(DropDownColor());
        made = d->discrete;
        break;
    case csColorCube:
        if (d->cube)
            return;
        d->cube = new TExColorCubePanel(form);
        d->cube->SetColor(DropDownColor());
        made = d->cube;
        break;
    case csSpectrum:
        if (d->spectrum)
            return;
        d->spectrum = new TExColorSpectrumPanel(form);
        d->spectrum->SetColor(DropDownColor());
        made = d->spectrum;
        break;
    }
    made->move(0, 0);
    SetControl(made);
}

// Copies the colours into the list in the same order, so that an index means the same item in
// both. It also connects the list to the value: after this, a selection in the list reaches
// SetItemIndex through OnItemSelect.
void TExColorPickerDropDown::loadListSelector()
{
    TExCustomItemSelector* list = d->itemSelector;
    if (!list)
        return;
    // Detached while the list is refilled, so that restoring the index below cannot be taken for a
    // choice of the user, which would fire OnSelect and close the pop-up.
    list->OnItemSelect = nullptr;
    list->SetColumns(d->columns);
    list->SetImages(Images());
    list->SetItemLayout(d->layout);
    list->SetColor(DropDownColor());
    list->Items()->Clear();
    for (int i = 0; i < d->colors.Count(); ++i) {
        const TColorItem& c = *d->colors.GetItem(i);
        TSelectorItem* item = list->Items()->Add();
        item->SetCaption(c.Caption());
        item->SetColor(c.Color());
        item->SetHint(c.Hint());
    }
    list->SetColorBoxHeight(d->colorBoxHeight);
    list->SetColorBoxWidth(d->colorBoxWidth);
    list->SetItemAppearance(d->itemAppearance.get());
    list->UpdateSelectorPanel();
    list->SetItemIndex(d->itemIndex);
    list->OnItemSelect = [this](TObject*) {
        if (!d->itemSelector)
            return;
        SetItemIndex(d->itemSelector->ItemIndex());
        // A mouse choice ends the drop-down; a key or wheel step arrives with internalCall set and
        // leaves it open.
        if (!d->internalCall) {
            ItemPicked();
            ClosePopup(false);
        }
    };
    list->setToolTipDuration(-1);
}

// Shows the style's control, hides the others and hands it the value.
void TExColorPickerDropDown::prepareControl(TColorSelectionStyle Style)
{
    ensureControl(Style);
    // Indexed by Style, so the order here must follow the values of TColorSelectionStyle.
    QWidget* controls[] = {d->itemSelector, d->discrete, d->cube, d->spectrum};
    QWidget* mine = controls[Style];
    // Still null when there is no pop-up form.
    if (!mine)
        return;
    for (QWidget* w : controls)
        if (w && w != mine)
            w->hide();
    SetControl(mine);
    switch (Style) {
    case csList:
        loadListSelector();
        // Decided at each preparation: a handler given to OnDrawColor later takes effect the next
        // time the control is prepared.
        if (OnDrawColor)
            d->itemSelector->OnDrawItem = [this](TObject*, TCanvas* Canvas, const TRect& R, int Index) {
                OnDrawColor(this, Canvas, R, Index);
            };
        else
            d->itemSelector->OnDrawItem = nullptr;
        d->oldItemIndex = d->itemIndex;
        break;
    case csDiscrete:
        // Detached while the current value is handed over, for the same reason as in
        // loadListSelector.
        d->discrete->OnItemSelect = nullptr;
        d->discrete->SetSelectedColor(d->selectedColor);
        d->discrete->UpdateLayout();
        d->discrete->OnItemSelect = [this](TObject*) {
            if (!d->discrete)
                return;
            SetSelectedColor(d->discrete->SelectedColor());
            // SetSelectedColor may have found an item of the same colour; this clears it again,
            // while the colour stays. With the default colours, 0x0000ff first selects item 9,
            // Red, and then ends at -1. OnSelect can therefore fire twice for one choice, and it
            // fires once even if the colour was already set.
            SetItemIndex(-1);
            if (!d->internalCall) {
                ItemPicked();
                ClosePopup(false);
            }
        };
        d->discrete->SetItemColorStyle(SelectionColorStyle());
        break;
    case csColorCube:
        d->cube->SetSelectedColor(d->selectedColor);
        d->cube->InitializeCube();
        d->cube->ResetHot();
        // No test of internalCall, unlike the list: keys and wheel steps are not passed on to the
        // cube or the spectrum, so a selection there comes from the panel itself. The panel's own
        // setter does not call OnSelect, so the handler may stay attached while the value is
        // handed over.
        d->cube->OnSelect = [this](TObject*) {
            SetSelectedColor(d->cube->SelectedColor());
            SetItemIndex(-1);
            ItemPicked();
            ClosePopup(false);
        };
        break;
    case csSpectrum:
        d->spectrum->SetSelectedColor(d->selectedColor);
        d->spectrum->Layout();
        d->spectrum->OnSelect = [this](TObject*) {
            SetSelectedColor(d->spectrum->SelectedColor());
            SetItemIndex(-1);
            ItemPicked();
            ClosePopup(false);
        };
        break;
    }
    // Needed before sizing too: sizePanelForm counts a control only when it is not hidden.
    mine->show();
}

void TExColorPickerDropDown::FireBeforeDropDown()
{
    // The base call comes first, so that colours or a style changed during it still reach the
    // control. The colour remembered afterwards is the one a cancel returns to.
    TExCustomDropDown::FireBeforeDropDown();
    prepareControl(d->style);
    d->oldSelectedColor = d->selectedColor;
}

void TExColorPickerDropDown::PlacePopupControl()
{
    TExCustomDropDown::PlacePopupControl();
    // The panels of the other styles have a fixed size, so dragging the form larger would only add
    // empty space.
    if (d && d->style != csList && DropDownForm())
        DropDownForm()->SetSizeable(false);
}

void TExColorPickerDropDown::sizePanelForm()
{
    TDropDownForm* form = DropDownForm();
    if (!form)
        return;
    QWidget* control = Control();
    // isHidden and not isVisible: before the form is on screen its children are not visible, but a
    // control that prepareControl has shown already counts.
    const bool shown = control && !control->isHidden();
    const int border = 2 * DropDownBorderWidth();
    const int w = shown ? control->width() + border : width();
    int h = border + VisibleStripsHeight();
    if (shown)
        h += control->height();
    // With the 182 by 160 cube, a border of 1 and no strips the form becomes 184 by 162. Without a
    // shown control it takes the edit's width and the height of border and strips.
    form->resize(w, h);
}

void TExColorPickerDropDown::SizePopupForm()
{
    if (d->style != csList) {
        sizePanelForm();
        return;
    }
    TExCustomItemSelector* list = d->itemSelector;
    if (!list) {
        TExCustomDropDown::SizePopupForm();
        return;
    }
    const TSize panel = list->GetPanelSize();
    // A width or height below 1 means automatic: the list takes the size of its whole panel before
    // the base sizes the form around it.
    if (DropDownWidth() < 1)
        list->resize(panel.cx, list->height());
    if (DropDownHeight() < 1)
        list->resize(list->width(), panel.cy);
    TExCustomDropDown::SizePopupForm();
    // Asked after the base sizing, since the final height decides whether the list scrolls. The 17
    // pixels make room for the bar beside the columns.
    if (list->verticalScrollBar()->isVisible() && DropDownForm())
        DropDownForm()->resize(DropDownForm()->width() + 17, DropDownForm()->height());
}

void TExColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value)
{
    if (Value == d->style)
        return;
    d->style = Value;
    // The new control is prepared at once, so the style can change while the pop-up is open. The
    // colour of this moment then becomes the one to return to on cancel.
    prepareControl(Value);
    d->oldSelectedColor = d->selectedColor;
    if (Value == csList)
        SizePopupForm();
    else
        sizePanelForm();
    if (DropDownForm())
        DropDownForm()->update();
}

void TExColorPickerDropDown::ClosePopup(bool CancelChanges)
{
    TExCustomDropDown::ClosePopup(CancelChanges);
    // Closing with false keeps the value. On cancel the cube and the spectrum need no branch: they
    // move the value only in OnSelect, which closes with false.
    if (!CancelChanges)
        return;
    if (d->style == csList && d->itemSelector) {
        // Copied first, because SetItemIndex below calls OnSelect, and a handler may change the
        // remembered value.
        const TColor opening = d->oldSelectedColor;
        SetItemIndex(d->oldItemIndex);
        // With no item at the opening the index alone cannot bring the colour back.
        if (d->oldItemIndex < 0)
            SetSelectedColor(opening);
    } else if (d->style == csDiscrete && d->discrete) {
        d->discrete->SetSelectedColor(d->oldSelectedColor);
    }
}

void TExColorPickerDropDown::PopupFormDestroyed()
{
    // The controls went with the form. Clearing the pointers lets ensureControl build new ones for
    // the next form.
    TExCustomDropDown::PopupFormDestroyed();
    d->itemSelector = nullptr;
    d->cube = nullptr;
    d->spectrum = nullptr;
    d->discrete = nullptr;
}

// --- keys and wheel ------------------------------------------------------------------

void TExColorPickerDropDown::keyPressEvent(QKeyEvent* e)
{
    // The text is kept for the time of the base call, during which WMKeyDown and listKey read it.
    // Restoring the outer value keeps a nested key event from leaving its own text behind.
    const QString outer = d->typedText;
    d->typedText = e->text();
    TExCustomDropDown::keyPressEvent(e);
    d->typedText = outer;
}

void TExColorPickerDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    // The base call receives Key by reference and may change it, so the later steps use this copy.
    const Word key = Key;
    bool taken = false;
    if (isEnabled() && DroppedDown() && key == VK_RETURN) {
        // Enter picks the item it is on; on a list with none it picks nothing.
        const bool onItem = d->style == csList
                                ? d->itemSelector && (d->itemSelector->ItemHot() >= 0 || d->itemSelector->ItemIndex() >= 0)
                                : d->style != csDiscrete || (d->discrete && (d->discrete->ItemHot() >= 0 || d->discrete->ItemIndex() >= 0));
        if (onItem)
            ItemPicked();
        // Enter takes the hot item, the one under the highlight, in preference to the selected
        // one. taken records that the selection was made here, which keeps OnSelect from being
        // called once more further down.
        if (d->style == csList && d->itemSelector && d->itemSelector->ItemHot() >= 0) {
            d->itemSelector->SetItemIndex(d->itemSelector->ItemHot());
            taken = true;
        } else if (d->style == csDiscrete && d->discrete && d->discrete->ItemHot() >= 0) {
            d->discrete->SetItemIndex(d->discrete->ItemHot());
            taken = true;
        }
    }
    QPointer<TExColorPickerDropDown> self(this);
    TExCustomDropDown::WMKeyDown(Key, Shift);
    // Handlers run by the base call may delete the control or disable it. Keys with Alt are left
    // to the base.
    if (!self || !isEnabled() || (Shift & ssAlt))
        return;
    if (d->style == csList && d->itemSelector) {
        QScopedValueRollback<bool> internal(d->internalCall, true);
        listKey(key, taken);
    } else if (d->style == csDiscrete && d->discrete) {
        {
            // The inner block ends the flag's scope before OnSelect below, so a handler runs with
            // the flag restored.
            QScopedValueRollback<bool> internal(d->internalCall, true);
            d->discrete->HandleKey(key, EditorEnabled(), DroppedDown());
        }
        if (key == VK_RETURN && !taken && OnSelect)
            OnSelect(this);
    }
}

// The list's keys run with the internal flag set: a selection moves the
// value without closing the pop-up.
void TExColorPickerDropDown::listKey(Word Key, bool Taken)
{
    TExCustomItemSelector* list = d->itemSelector;
    const bool open = DroppedDown();
    const auto selectInList = [&](int Index) {
        list->SetItemIndex(Index);
        list->ScrollItemInView(Index);
    };
    // The list is filled when the pop-up is prepared, so paging with a pop-up that was never
    // opened would find it empty. Only the counts are compared: a changed caption or colour alone
    // does not reload it.
    const auto refill = [&] {
        if (list->Items()->Count() != d->colors.Count())
            loadListSelector();
    };
    const int count = list->Items()->Count();
    switch (Key) {
    case VK_RETURN:
        if (!Taken && OnSelect)
            OnSelect(this);
        break;
    case VK_PRIOR: {
        refill();
        const int V = list->GetVisibleItemCount();
        // A page is the number of visible items. With 8 visible, item 5 goes to max(-3, 0) = 0.
        if (V > 0)
            selectInList(std::max(list->ItemIndex() - V, 0));
        break;
    }
    case VK_NEXT: {
        refill();
        const int V = list->GetVisibleItemCount();
        // With 16 colours and 8 visible, item 5 goes to 13 and item 10 to min(18, 15) = 15. With
        // no colours this gives -1, which the test below rejects.
        const int to = std::min(list->ItemIndex() + V, d->colors.Count() - 1);
        if (V > 0 && to >= 0 && to < list->Items()->Count())
            selectInList(to);
        break;
    }
    case VK_END:
    case VK_HOME:
        // In the open list the list moves and passes the value on; closed, the control steps its
        // own index, for which the list need not be filled.
        if (open)
            Key == VK_END ? list->SelectLast() : list->SelectFirst();
        else
            Key == VK_END ? SelectLast() : SelectFirst();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // With an editor, Left and Right are left to the text caret.
        if (open && !EditorEnabled())
            Key == VK_LEFT ? list->SelectPrevious() : list->SelectNext();
        break;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            const int current = list->ItemIndex();
            // Moves one row up or down in a list of several columns: with 3 columns item 4 goes to
            // 7 or 1. Up from item 1 gives -2 and is ignored, not clamped. With nothing selected
            // either key starts at item 0. Closed, the step is one item.
            const int to = current < 0 ? 0 : current + (Key == VK_UP ? -d->columns : d->columns);
            if (to >= 0 && to < count)
                selectInList(to);
        } else {
            Key == VK_UP ? SelectPrevious() : SelectNext();
        }
        break;
    default: {
        const TShiftState shift = platform::ShiftStateFromQt(KeyModifiers());
        if (shift & (ssAlt | ssCtrl))
            break;
        // Letters and digits come from the key code, which is already upper case; other keys count
        // if they typed exactly one printable character. A key that types nothing, such as Shift
        // alone, leaves ch null and does not touch the search.
        QChar ch;
        if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
            ch = QChar(Key);
        else if (d->typedText.size() == 1 && d->typedText.at(0).isPrint())
            ch = d->typedText.at(0).toUpper();
        if (ch.isNull())
            break;
        // Characters add up until the timer clears them: R and then E look for "RE".
        d->curSearch += ch;
        list->LookupItem(d->curSearch);
        d->keyTimer->SetEnabled(true);
        break;
    }
    }
}

// In the open pop-up the wheel moves just the highlight, and Enter takes it over later. Closed, it
// moves the selection itself, under internalCall so that the step is not treated as a pick.
// WheelUpStep mirrors this.
void TExColorPickerDropDown::WheelDownStep()
{
    TExCustomDropDown::WheelDownStep();
    if (!isEnabled() || isReadOnly())
        return;
    if (d->style == csList && d->itemSelector) {
        if (DroppedDown()) {
            d->itemSelector->HotNext();
        } else {
            QScopedValueRollback<bool> internal(d->internalCall, true);
            d->itemSelector->SelectNext();
        }
    } else if (d->style == csDiscrete && d->discrete) {
        if (DroppedDown()) {
            d->discrete->HotNext();
        } else {
            QScopedValueRollback<bool> internal(d->internalCall, true);
            d->discrete->SelectNext();
        }
    }
}

void TExColorPickerDropDown::WheelUpStep()
{
    TExCustomDropDown::WheelUpStep();
    // A disabled or read-only control keeps its value; the test follows the base call, which runs
    // in either case.
    if (!isEnabled() || isReadOnly())
        return;
    if (d->style == csList && d->itemSelector) {
        if (DroppedDown()) {
            d->itemSelector->HotPrevious();
        } else {
            QScopedValueRollback<bool> internal(d->internalCall, true);
            d->itemSelector->SelectPrevious();
        }
    } else if (d->style == csDiscrete && d->discrete) {
        if (DroppedDown()) {
            d->discrete->HotPrevious();
        } else {
            QScopedValueRollback<bool> internal(d->internalCall, true);
            d->discrete->SelectPrevious();
        }
    }
}

// --- looks ----------------------------------------------------------------------------

void TExColorPickerDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (d)
        ApplyItemAppearanceStyle(d->itemAppearance.get(), AStyle);
}

void TExColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    TExCustomDropDown::SetSelectionColorStyle(Value);
    // An existing list is updated at once; the discrete selector gets the style when
    // prepareControl next runs for it.
    if (d && d->itemSelector)
        d->itemSelector->ItemAppearance()->SetColorStyle(Value);
}
