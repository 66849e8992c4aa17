// The multi-column drop-down: its value and items, the typed completion in
// the edit, the jump list of the open list, opening, choosing and closing,
// and its colour styles.

#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ItemSteps.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>

#include <cmath>

using namespace multicolumn;

struct TExMultiColumnDropDown::Data {
    bool showing = false;
    TDropDownItems items;
    TDropDownColumns columns;
    int itemIndex = -1;
    std::unique_ptr<TFont> headerFont = std::make_unique<TFont>();
    QPointer<TExColGrid> list;
    bool workmode = true;
    QString oldValue;
    QStringList lookupItems;
    bool itemChange = false;
    int itemIdx = 0;
    int itemSel = 0;
    int oldItemIndex = -1;
    QString lookupEntry;
    // The tail the last completion added after the caret.
    QString completedTail;
    // Set while the control writes the text itself, which must not complete.
    bool writing = false;
    QObject* charFilter = nullptr;
};

namespace {

bool isListKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

// Characters whose keys have no key code ("#", "!") reach the jump list too.
class TypedCharFilter : public QObject {
public:
    TypedCharFilter(TExMultiColumnDropDown* DropDown, QObject* parent) : QObject(parent), dropDown_(DropDown) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        if (platform::VirtualKeyFromQt(key->key()) != 0 || key->text().size() != 1 || !key->text().at(0).isPrint() ||
            (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return false;
        QChar ch = key->text().at(0);
        dropDown_->ControlKeyPress(ch);
        return true;
    }

private:
    TExMultiColumnDropDown* dropDown_;
};

int indexIgnoringCase(const QStringList& List, const QString& S)
{
    for (int i = 0; i < List.size(); ++i)
        if (List[i].compare(S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

TExMultiColumnDropDown::TExMultiColumnDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetAutoSelect(true);
    SetSelectionColorStyle(scOffice2007);
    // The list comes with the pop-up form, which the base made already.
    if (TDropDownForm* form = DropDownForm()) {
        d->list = new TExColGrid(form);
        d->list->SetExDropDown(this);
        d->list->setGeometry(0, 0, d->list->width(), 180);
        d->list->SetColor(DropDownColor());
        d->list->hide();
        d->charFilter = new TypedCharFilter(this, d->list);
    }
}

TExMultiColumnDropDown::~TExMultiColumnDropDown() = default;

TDropDownItems* TExMultiColumnDropDown::Items() const { return &d->items; }
TDropDownColumns* TExMultiColumnDropDown::Columns() const { return &d->columns; }
TExColGrid* TExMultiColumnDropDown::ExColGrid() const { return d->list; }
TFont* TExMultiColumnDropDown::HeaderFont() const { return d->headerFont.get(); }
QStringList TExMultiColumnDropDown::LookupItems() const { return d->lookupItems; }
int TExMultiColumnDropDown::ItemIndex() const { return d->itemIndex; }
int TExMultiColumnDropDown::RowCount() const { return d->items.Count(); }
int TExMultiColumnDropDown::rowHeight() const { return std::max(1, DropDownRowHeight); }

void TExMultiColumnDropDown::Assign(const TObject* Source)
{
    TExCustomDropDown::Assign(Source);
    const auto* other = dynamic_cast<const TExMultiColumnDropDown*>(Source);
    if (!other || other == this)
        return;
    CaseSensitive = other->CaseSensitive;
    DropDownAutoWidth = other->DropDownAutoWidth;
    DropDownRowHeight = other->DropDownRowHeight;
    LineColor = other->LineColor;
    FixedLineColor = other->FixedLineColor;
    ColumnSizing = other->ColumnSizing;
    ColumnSizeWithDropDown = other->ColumnSizeWithDropDown;
    d->columns.Assign(other->d->columns);
    HeaderColor = other->HeaderColor;
    HeaderColorTo = other->HeaderColorTo;
    HeaderHeight = other->HeaderHeight;
    d->headerFont->Assign(*other->d->headerFont);
    LookupColumn = other->LookupColumn;
    SelectionTextColor = other->SelectionTextColor;
    d->items.Assign(other->d->items);
    d->itemIndex = other->d->itemIndex;
}

void TExMultiColumnDropDown::EndUpdate()
{
    if (LookupColumn < 0 || d->items.Count() == 0)
        return;
    d->lookupItems.clear();
    for (int i = 0; i < d->items.Count(); ++i) {
        const QStringList& text = d->items.GetItem(i)->Text;
        d->lookupItems << (LookupColumn < text.size() ? text[LookupColumn] : QString());
    }
}

int TExMultiColumnDropDown::GetItemIndex(const QString& Value) const
{
    return d->items.IndexInColumn(LookupColumn, Value);
}

void TExMultiColumnDropDown::SetItemIndex(int Value)
{
    if (Value >= d->items.Count())
        return;
    d->itemIndex = Value;
    QString text;
    if (Value >= 0 && LookupColumn >= 0) {
        const QStringList& lines = d->items.GetItem(Value)->Text;
        if (LookupColumn < lines.size())
            text = lines[LookupColumn];
    }
    QScopedValueRollback<bool> writing(d->writing, true);
    SetText(text);
}

void TExMultiColumnDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectPrevious() { StepItemIndex(*this, TItemStep::Previous, d->itemIndex, d->items.Count()); }
void TExMultiColumnDropDown::SelectNextPage()
{
    if (d->items.Count() == 0)
        return;
    SetItemIndex(d->itemIndex < 0 ? 0 : std::min(d->itemIndex + 10, d->items.Count() - 1));
}
void TExMultiColumnDropDown::SelectPreviousPage()
{
    if (d->items.Count() == 0)
        return;
    SetItemIndex(d->itemIndex < 0 ? 0 : std::max(d->itemIndex - 10, 0));
}

// --- the typed completion ------------------------------------------------------------

void TExMultiColumnDropDown::setEditSelection(int Start, int End)
{
    // The anchor at Start, the caret at End; the typed-text model takes the
    // window's selection over, so that its next write-back keeps it.
    setSelection(Start, End - Start);
    SetModified(IsModified());
}

void TExMultiColumnDropDown::DoEnter(Qt::FocusReason reason)
{
    d->oldValue = Text();
    TExCustomDropDown::DoEnter(reason);
}

void TExMultiColumnDropDown::HandleChange()
{
    // The control's own writes raise OnChange but leave a waiting completion be.
    if (d->writing) {
        TExCustomDropDown::HandleChange();
        return;
    }
    d->itemChange = false;
    TExCustomDropDown::HandleChange();
    if (!d->workmode)
        return;
    QScopedValueRollback<bool> writing(d->writing, true);
    SetModified(Text() != d->oldValue);
    const QString current = Text();
    const int P = std::min(SelStart(), int(current.size()));
    const QString typed = current.left(P);
    const QString key = MatchCase ? typed : typed.toUpper();
    if (d->lookupItems.isEmpty())
        return;
    // A stale entry (its item went without EndUpdate) completes nothing.
    const int entries = std::min(int(d->lookupItems.size()), d->items.Count());
    for (int i = 0; i < entries && !key.isEmpty(); ++i) {
        const QString& entry = d->lookupItems[i];
        if (!(MatchCase ? entry : entry.toUpper()).startsWith(key))
            continue;
        const QString tail = entry.mid(P).left(255);
        const QString completed = typed + tail;
        d->itemIndex = i;
        d->itemIdx = i;
        d->itemSel = P;
        d->itemChange = true;
        d->completedTail = tail;
        SetTextUnformatted(completed);
        setEditSelection(int(completed.size()), P);
        return;
    }
    if (typed.isEmpty())
        return;
    // Only the tail the last completion added goes; text typed after the caret stays.
    if (!d->completedTail.isEmpty() && current.mid(P) == d->completedTail) {
        SetTextUnformatted(typed);
        setEditSelection(int(typed.size()), P);
    }
    d->completedTail.clear();
}

void TExMultiColumnDropDown::KeyUp(Word& Key, TShiftState Shift) { HandleKeyUp(Key, Shift); }

void TExMultiColumnDropDown::HandleKeyUp(Word& Key, TShiftState Shift)
{
    if (!(Key == VK_RETURN && ReturnIsTab()))
        TExCustomDropDown::KeyUp(Key, Shift);
    if (!d->itemChange)
        return;
    const int item = d->itemIdx, sel = d->itemSel;
    d->itemChange = false;
    SetItemIndex(item);
    setEditSelection(sel, int(TEdit::Text().size()));
}

void TExMultiColumnDropDown::HandleKeyDown(Word& Key, TShiftState Shift)
{
    if (LookupColumn < 0 || d->items.Count() == 0) {
        TExCustomDropDown::HandleKeyDown(Key, Shift);
        return;
    }
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE)
        d->workmode = false;
    else if (Key != VK_RETURN)
        d->workmode = true;
    TExCustomDropDown::HandleKeyDown(Key, Shift);
    if (Key == VK_ESCAPE) {
        // Escape on an open pop-up has written the undo text back; on a
        // closed one the text stays. The item follows the text.
        const int index = indexIgnoringCase(d->lookupItems, Text());
        d->itemIndex = index < d->items.Count() ? index : -1;
    }
}

void TExMultiColumnDropDown::HandleKeyPress(QChar& Key)
{
    if (Key == QChar(13) && ReturnIsTab()) {
        Key = QChar();
        return;
    }
    TExCustomDropDown::HandleKeyPress(Key);
}

void TExMultiColumnDropDown::WMKeyDown(Word& Key, TShiftState Shift)
{
    const Word key = Key;
    if (key == VK_RETURN && LookupColumn >= 0 && d->items.Count() > 0) {
        const int index = indexIgnoringCase(d->lookupItems, Text());
        if (index >= 0 && index < d->items.Count()) {
            {
                QScopedValueRollback<bool> writing(d->writing, true);
                SetText(d->lookupItems[index]);
            }
            d->itemIndex = index;
            HandleChange();
        }
    }
    QPointer<TExMultiColumnDropDown> self(this);
    TExCustomDropDown::WMKeyDown(Key, Shift);
    if (!self || !isEnabled() || (Shift & ssAlt))
        return;
    switch (key) {
    case VK_PRIOR:
        SelectPreviousPage();
        break;
    case VK_NEXT:
        SelectNextPage();
        break;
    case VK_UP:
        SelectPrevious();
        break;
    case VK_DOWN:
        SelectNext();
        break;
    case VK_END:
        if (!EditorEnabled())
            SelectLast();
        break;
    case VK_HOME:
        if (!EditorEnabled())
            SelectFirst();
        break;
    default:
        break;
    }
}

void TExMultiColumnDropDown::WheelDownStep()
{
    TExCustomDropDown::WheelDownStep();
    SelectNext();
}

void TExMultiColumnDropDown::WheelUpStep()
{
    TExCustomDropDown::WheelUpStep();
    SelectPrevious();
}

// --- opening ----------------------------------------------------------------------------

void TExMultiColumnDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    d->showing = true;
    if (TExColGrid* list = d->list) {
        list->LoadFromDropDown(this);
        list->SetOptions(list->Options() | goThumbTracking);
        list->SetColor(DropDownColor());
        list->OnSelectCell = [this](TObject*, int, int ARow, bool&) { gridSelectCell(ARow); };
        list->OnSelect = [this](TObject*) { gridSelect(); };
        if (list->RowCount() > 1)
            list->SetRow(std::max(d->itemIndex + 1, list->FixedRows()));
        list->show();
    }
    d->oldItemIndex = d->itemIndex;
}

void TExMultiColumnDropDown::SizePopupForm()
{
    TExCustomDropDown::SizePopupForm();
    TDropDownForm* form = DropDownForm();
    if (!DropDownAutoWidth || !form || !d->list)
        return;
    d->list->resize(d->list->RequiredWidth(), d->list->height());
    form->resize(d->list->width() + 2 * DropDownBorderWidth(), form->height());
}

void TExMultiColumnDropDown::PlacePopupControl()
{
    if (d && d->list)
        SetControl(d->list);
    TExCustomDropDown::PlacePopupControl();
}

void TExMultiColumnDropDown::BeforeShowPopup(int& Height)
{
    int hf = 0;
    if (DropDownHeader()->Visible())
        hf += DropDownHeader()->Height();
    if (DropDownFooter()->Visible())
        hf += DropDownFooter()->Height();
    const int B = Height - hf - HeaderHeight - 2;
    Height = hf + HeaderHeight + 2 + (B / rowHeight()) * rowHeight();
}

void TExMultiColumnDropDown::OpenPopup()
{
    TExCustomDropDown::OpenPopup();
    TExColGrid* list = d->list;
    if (list && DroppedDown()) {
        SizeColumnsToPopup();
        if (list->RowCount() > 1) {
            list->SetRow(d->itemIndex + 1 > 0 ? d->itemIndex + 1 : 1);
            const TRect cell = list->CellBounds(0, list->Row());
            if (cell.Left <= 0 && cell.Top <= 0)
                list->SetTopRow(std::max(list->FixedRows(), list->Row() - list->VisibleRowCount() + 1));
        }
        // After the base's filter, so that this one runs first.
        list->removeEventFilter(d->charFilter);
        list->installEventFilter(d->charFilter);
        list->setFocus(Qt::PopupFocusReason);
    }
    d->showing = false;
}

void TExMultiColumnDropDown::PopupFormSizing() { SizeColumnsToPopup(); }

void TExMultiColumnDropDown::SizeColumnsToPopup()
{
    TExColGrid* list = d->list;
    TDropDownForm* form = DropDownForm();
    if (!ColumnSizeWithDropDown || !list || !form)
        return;
    list->SetScrollBars(ssVertical);
    if (d->columns.Count() == 0)
        return;
    int total = 1;
    for (int c = 0; c < d->columns.Count(); ++c)
        total += d->columns.GetItem(c)->Width;
    int available = form->width();
    if (list->VisibleRowCount() < list->RowCount() - list->FixedRows())
        available -= 17;
    const double ratio = double(available) / double(total);
    double carry = 0.0;
    for (int c = 0; c < list->ColCount() && c < d->columns.Count(); ++c) {
        const double exact = ratio * d->columns.GetItem(c)->Width;
        const int W = int(std::nearbyint(exact));
        carry += exact - W;
        if (carry > 1.0) {
            list->SetColWidths(c, W + 1);
            carry -= 1.0;
        } else {
            list->SetColWidths(c, W);
        }
    }
}

// --- choosing and closing --------------------------------------------------------------

void TExMultiColumnDropDown::gridSelectCell(int Row)
{
    if (!d->list || d->list->MouseWheelSelection() || d->showing)
        return;
    SetItemIndex(Row - 1);
}

void TExMultiColumnDropDown::gridSelect()
{
    QPointer<TExMultiColumnDropDown> self(this);
    if (d->list && d->list->ConfirmSelection())
        SetItemIndex(d->list->Row() - 1);
    ClosePopup(false);
    if (self && OnSelect)
        OnSelect(this);
}

void TExMultiColumnDropDown::ClosePopup(bool CancelChanges)
{
    TDropDownForm* form = DropDownForm();
    const bool visible = form && form->isVisible();
    TExCustomDropDown::ClosePopup(CancelChanges);
    if (!visible)
        return;
    if (CancelChanges) {
        SetItemIndex(d->oldItemIndex);
    } else if (d->list && d->list->ConfirmSelection()) {
        SetItemIndex(d->list->Row() - 1);
    }
    d->oldItemIndex = d->itemIndex;
}

// The list keeps its paging and arrow keys; page, Home, End and arrows, Enter
// and Escape end a typed jump.
void TExMultiColumnDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    if (Key >= VK_PRIOR && Key <= VK_DOWN)
        d->lookupEntry.clear();
    if (!(Shift & ssAlt) && isListKey(Key))
        return;
    TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExMultiColumnDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    if (!(Shift & ssAlt) && isListKey(Key))
        return;
    TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExMultiColumnDropDown::ControlKeyPress(QChar& Key)
{
    const char16_t code = Key.unicode();
    if (code == 13 || code == 27) {
        d->lookupEntry.clear();
        // Enter goes on to the list, which takes its row.
        if (code == 27)
            Key = QChar();
        return;
    }
    const int index = LookupTypedChar(Key);
    TExColGrid* list = d->list;
    if (index >= 0 && list) {
        const int row = index + 1;
        const int lastVisible = list->TopRow() + list->VisibleRowCount() - 1;
        if (row > lastVisible || row < list->TopRow())
            list->SetTopRow(row);
        list->SetRow(row);
        list->SetCol(0);
    } else if (index < 0) {
        d->lookupEntry.clear();
    }
    Key = QChar();
}

int TExMultiColumnDropDown::findLookupMatch(const QString& Entry) const
{
    if (!d->list || LookupColumn < 0)
        return -1;
    const QString key = CaseSensitive ? Entry : Entry.toUpper();
    for (int i = 0; i < d->items.Count(); ++i) {
        const QStringList& lines = d->items.GetItem(i)->Text;
        if (LookupColumn >= lines.size())
            continue;
        const QString line = CaseSensitive ? lines[LookupColumn] : lines[LookupColumn].toUpper();
        if (line.startsWith(key))
            return i;
    }
    return -1;
}

int TExMultiColumnDropDown::LookupTypedChar(QChar Char)
{
    QScopedValueRollback<bool> writing(d->writing, true);
    if (Char == QChar(8)) {
        if (!hasSelectedText()) {
            d->lookupEntry.chop(1);
            SetText(d->lookupEntry);
        } else {
            QString text = TEdit::Text();
            text.remove(selectionStart(), int(selectedText().size()));
            SetText(text);
        }
        setCursorPosition(int(TEdit::Text().size()));
        return -1;
    }
    if (Char != QChar(9))
        d->lookupEntry += Char;
    int index = findLookupMatch(d->lookupEntry);
    if (index >= 0) {
        d->itemIndex = index;
        const QString text = d->items.GetItem(index)->Text[LookupColumn];
        SetText(text);
        setEditSelection(int(text.size()), int(d->lookupEntry.size()));
        return index;
    }
    index = findLookupMatch(QString(Char));
    if (index >= 0) {
        d->itemIndex = index;
        SetText(d->items.GetItem(index)->Text[LookupColumn]);
        d->lookupEntry = QString(Char);
        return index;
    }
    d->lookupEntry.clear();
    return -1;
}

// --- colour styles -----------------------------------------------------------------------

void TExMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value)
{
    switch (Value) {
    case scOffice2007:
        LineColor = 0xF1EDEB;
        FixedLineColor = 0xD1BBA4;
        break;
    case scWindowsVista:
    case scWindows7:
        LineColor = 0xECECF0;
        FixedLineColor = 0xD4D2D1;
        break;
    case scCustom:
        break;
    }
    TExCustomDropDown::SetSelectionColorStyle(Value);
}

namespace {

constexpr TColor Keep = 0x7FFFFFFF;

struct StyleColors {
    TExStyle style;
    TColor header, headerTo;
    TSelectionColorStyle selectionStyle;
    TColor headerFont, selectionText, selection, lines, fixedLines;
};

// "Keep" leaves a value as it is; lines go to LineColor and fixedLines to FixedLineColor.
constexpr StyleColors Styles[] = {
    {tsOffice2003Blue, 0xd68759, 0x933803, scOffice2007, 0xffffff, 0, Keep, 0x962d00, 0x962d00},
    {tsOffice2003Silver, 0xbda4a5, 0x957475, scOffice2007, Keep, 0, Keep, 0x947c7c, 0x947c7c},
    {tsOffice2003Olive, 0x82c0af, 0x447a63, scOffice2007, Keep, 0, Keep, 0x588060, 0x588060},
    {tsOffice2003Classic, 0x808080, 0x808080, scOffice2007, Keep, 0, Keep, 0x808080, 0x808080},
    {tsOffice2007Luna, 0xffefe3, 0xffd2af, scOffice2007, 0x723708, 0, Keep, 0xffd2af, 0xffd2af},
    {tsOffice2007Obsidian, 0xf2f1f0, 0xc9c2bd, scOffice2007, 0x433c37, 0, Keep, 0x5c534c, 0x5c534c},
    {tsWindowsXP, clBtnFace, clBtnFace, scCustom, 0, clHighlightText, clHighlight, 0xc0c0c0, 0},
    {tsWhidbey, 0xebeeef, 0x7e9898, scOffice2007, 0xffffff, 0, Keep, 0x962d00, 0x962d00},
    {tsOffice2007Silver, 0xf8f7f6, 0xe8e0db, scOffice2007, 0x8b4215, 0, Keep, 0x74706f, 0x74706f},
    {tsWindowsVista, 0xfffdf9, 0xfffaf0, scWindowsVista, 0, 0, Keep, 0xfcf2da, 0xfcf2da},
    {tsWindows7, 0xfdfbfa, 0xfdf3eb, scWindows7, 0, 0, Keep, 0xfbd6b8, 0xfbd6b8},
    {tsTerminal, clBtnFace, clBtnFace, scCustom, 0, clHighlightText, clHighlight, 0x808080, 0x808080},
    {tsOffice2010Blue, 0xeddbcd, clNone, scCustom, 0x5b391e, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
    {tsOffice2010Silver, 0xede9e5, clNone, scCustom, 0x5b391e, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
    {tsOffice2010Black, 0x828282, clNone, scCustom, 0xd7d7d6, 0, 0x6cd0ff, 0xeeddcf, 0xeeddcf},
};

}  // namespace

void TExMultiColumnDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (!d)
        return;
    for (const StyleColors& s : Styles) {
        if (s.style != AStyle)
            continue;
        HeaderColor = s.header;
        HeaderColorTo = s.headerTo;
        if (s.selection != Keep) {
            SetSelectionColorStyle(s.selectionStyle);
            SetSelectionColor(s.selection);
            SetSelectionColorTo(s.selection);
        } else {
            SetSelectionColorStyle(s.selectionStyle);
        }
        if (s.headerFont != Keep)
            d->headerFont->SetColor(s.headerFont);
        SelectionTextColor = s.selectionText;
        LineColor = s.lines;
        FixedLineColor = s.fixedLines;
        return;
    }
}
