#include "tests/grid/dropdown/acts/ComboModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace dropdownacts {

ComboModel::ComboModel(bool Editable, QStringList Items, int MaxLength, bool Lookup)
    : editable_(Editable), items_(std::move(Items)), maxLength_(MaxLength), lookup_(Lookup)
{
}

// The item that is the text: the one of the same letters in the same case,
// else the first that differs from it only in case. Two items that differ
// only in case ("ab", "AB") are two choices, and the cell's or typed text
// names the one it equals exactly.
int ComboModel::itemEqual(const QString& Text) const
{
    const int exact = int(items_.indexOf(Text));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The item that is the typed text wins over the first one it begins.
int ComboModel::itemBeginning(const QString& Typed) const
{
    const int equal = itemEqual(Typed);
    if (equal >= 0)
        return equal;
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].startsWith(Typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

// What the closed combo holds: the typed text of an editable combo, else the
// item chosen, else the cell's own text.
QString ComboModel::value() const
{
    if (editable_)
        return text_;
    return chosen_.value_or(original_);
}

void ComboModel::choose(const QString& Value)
{
    if (editable_) {
        text_ = Value;
        caretKnown_ = false;
    } else {
        chosen_ = Value;
    }
}

void ComboModel::end(const QString& Value)
{
    written_ = Value;
    editing_ = false;
    open_ = false;
}

// The edit opens with the whole text selected, so typing replaces it.
void ComboModel::Begin(const QString& Text)
{
    original_ = Text;
    text_ = Text;
    typedLength_ = 0;
    caretKnown_ = true;
    editing_ = true;
    open_ = false;
    chosen_.reset();
    written_.reset();
    search_.clear();
    wheelPart_ = 0;
}

void ComboModel::CodeWrites(const QString& Text)
{
    const bool open = open_;
    const int wheelPart = wheelPart_;
    Begin(Text);
    wheelPart_ = wheelPart;
    caretKnown_ = false;
    if (open) {
        open_ = true;
        moved_ = false;
        highlight_ = itemEqual(Text);
    }
}

// The list opens on the item the combo holds, or on none when its text is no
// item; closing it chooses nothing, whatever it highlighted.
void ComboModel::Toggle()
{
    search_.clear();
    if (open_) {
        CloseAway();
        return;
    }
    open_ = true;
    moved_ = false;
    highlight_ = itemEqual(value());
    caretKnown_ = false;
}

void ComboModel::CloseAway()
{
    open_ = false;
    moved_ = false;
    highlight_ = -1;
    search_.clear();
}

// With nothing highlighted either arrow goes to the first item; the ends of
// the list hold the highlight.
void ComboModel::Arrow(int By)
{
    search_.clear();
    if (items_.isEmpty())
        return;
    int at = open_ ? highlight_ : itemEqual(value());
    at = at < 0 ? 0 : std::clamp(at + By, 0, int(items_.size()) - 1);
    if (open_) {
        highlight_ = at;
        moved_ = true;
    } else {
        choose(items_[at]);
    }
}

void ComboModel::Type(QChar C, int Ms)
{
    if (std::exchange(paused_, false))
        Ms = std::max(Ms, KeyboardInterval + 1);
    if (editable_)
        typeInEdit(C);
    else
        typeInList(C, Ms);
}

// A key that makes the typed text begin an item extends it, however long the
// pause before it. A key that extends nothing starts a new search after the
// keyboard interval; within it the key is refused, and so is every key after
// it until a pause: the list never jumps to an item the typed text does not
// begin.
void ComboModel::typeInList(QChar C, int Ms)
{
    QString typed = search_ + C;
    int found = itemBeginning(typed);
    if (found < 0 && !search_.isEmpty() && Ms > KeyboardInterval) {
        typed = QString(C);
        found = itemBeginning(typed);
    }
    search_ = typed;
    showFound(found);
}

// The typed item is highlighted on the open list and chosen on the closed one.
void ComboModel::showFound(int Found)
{
    if (Found < 0)
        return;
    if (open_) {
        highlight_ = Found;
        moved_ = true;
    } else {
        chosen_ = items_[Found];
    }
}

// Backspace and Delete take back the last typed character: the search goes on
// from the shorter text, and the list shows the item that text finds, or
// keeps what it shows when nothing typed is left. They never start a new
// search, so the next key within the keyboard interval extends the shorter
// text.
void ComboModel::TakeBack()
{
    paused_ = false;
    if (search_.isEmpty())
        return;
    search_.chop(1);
    if (!search_.isEmpty())
        showFound(itemBeginning(search_));
}

void ComboModel::Ends(int By)
{
    search_.clear();
    if (items_.isEmpty())
        return;
    showFound(By < 0 ? 0 : int(items_.size()) - 1);
}

// The item the wheel shows is what the edit writes.
void ComboModel::Wheel(int Vertical)
{
    if (open_)
        return;
    wheelPart_ += Vertical;
    while (std::abs(wheelPart_) >= 120) {
        const int By = wheelPart_ > 0 ? -1 : 1;
        wheelPart_ += By * 120;
        search_.clear();
        const int at = itemEqual(value());
        const int next = at + By;
        if (By < 0 ? at > 0 : next < items_.size())
            chosen_ = items_[next];
    }
}

// The character replaces the selected tail; the text typed so far is then
// completed with the first item it begins, with the completed tail selected:
// the grid's look-up shows the item's own text, the toolkit's completion the
// letters as typed. A character past the length limit is refused.
void ComboModel::typeInEdit(QChar C)
{
    const QString typed = text_.left(typedLength_) + C;
    if (maxLength_ > 0 && typed.size() > maxLength_)
        return;
    text_ = typed;
    typedLength_ = int(typed.size());
    for (const QString& item : items_)
        if (item.startsWith(typed, Qt::CaseInsensitive)) {
            text_ = lookup_ ? item : typed + item.mid(typed.size());
            break;
        }
}

// Backspace takes the selected tail, else the last character, and completes
// nothing.
void ComboModel::Backspace()
{
    if (typedLength_ < text_.size())
        text_ = text_.left(typedLength_);
    else
        text_.chop(1);
    typedLength_ = int(text_.size());
}

void ComboModel::End()
{
    typedLength_ = int(text_.size());
    caretKnown_ = true;
}

void ComboModel::Hover(int Item)
{
    highlight_ = Item;
    moved_ = true;
}

void ComboModel::Pick(int Item)
{
    choose(items_[Item]);
    CloseAway();
    end(value());
}

// Enter (and Tab) take the item the user highlighted in the open list; an
// untouched list gives the value the combo held.
void ComboModel::Enter()
{
    if (open_ && moved_ && highlight_ >= 0)
        choose(items_[highlight_]);
    end(value());
}

void ComboModel::Escape() { end(original_); }

void ComboModel::Leave()
{
    CloseAway();
    end(value());
}

}  // namespace dropdownacts
