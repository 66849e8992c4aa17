#include "tests/grid/dropdown/acts/EditModel.h"

#include "tests/grid/dropdown/acts/ActSource.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace dropdownacts {
namespace {

// The calculator's precision: the decimals it shows and takes.
constexpr int calculatorDecimals = 2;

// A text as the lines of a memo: broken at CR LF, LF or CR; a break at the
// end starts no further line, and an empty text has none.
QStringList linesOf(const QString& Text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype end = start;
        while (end < Text.size() && Text[end] != u'\r' && Text[end] != u'\n')
            ++end;
        lines << Text.mid(start, end - start);
        if (end + 1 < Text.size() && Text[end] == u'\r' && Text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool EditModel::Typable() const
{
    return IsList() || family_ == Family::Calculator;
}

// The item whose caption is Prefix exactly, letter case included: items that
// differ only in case are two choices, and the one typed is the one meant.
// Else the first item whose caption begins with Prefix, case ignored.
int EditModel::firstMatch(const QString& Prefix) const
{
    if (Prefix.isEmpty())
        return -1;
    if (const qsizetype exact = items_.indexOf(Prefix); exact >= 0)
        return int(exact);
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].startsWith(Prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

void EditModel::Begin(const QString& Text, int Index, QChar First)
{
    original_ = text_ = Text;
    editing_ = true;
    escaped_ = false;
    open_ = moved_ = false;
    editorWheel_ = listWheel_ = 0;
    choice_.reset();
    written_.reset();
    lookupEntry_.clear();
    number_.clear();
    const int n = int(items_.size());
    switch (family_) {
    case Family::Detail:
        index_ = int(items_.indexOf(Text));
        break;
    case Family::MultiColumn:
        index_ = Text.isEmpty() ? (n > 0 ? 0 : -1) : int(items_.indexOf(Text));
        break;
    case Family::GridList:
        index_ = Text.isEmpty() ? (n > 0 ? 0 : -1) : firstMatch(Text);
        break;
    default:
        index_ = Index >= 0 && Index < n ? Index : -1;
        break;
    }
    beginIndex_ = index_;
    picked_ = false;
    memoLines_ = linesOf(Text);
    memoCaret_ = 0;
    shownMemo_ = memoText();
    // The editor opens with its whole text selected: typing replaces it.
    typed_.clear();
    if (const auto read = ReadDate(Text))
        date_ = *read;
    if (!First.isNull())
        Type(First);
}

void EditModel::Drop()
{
    // The calculator's pop-up starts a new number: the next digit begins it.
    if (family_ == Family::Calculator)
        number_.clear();
    open_ = true;
    moved_ = false;
    listWheel_ = 0;
    dropText_ = text_;
    dropIndex_ = index_;
    lookupEntry_.clear();
    // The memo shows the lines with its caret at the start of the first.
    dropLines_ = memoLines_;
    memoCaret_ = 0;
    const int n = int(items_.size());
    // A grid list filled as rows opens on the first row its text begins
    // with (the first row when none does); the other lists on their item.
    if (family_ == Family::GridList && gridRows_)
        highlight_ = n > 0 ? std::max(firstMatch(text_), 0) : -1;
    else if (family_ == Family::MultiColumn || family_ == Family::GridList)
        highlight_ = n > 0 ? std::max(index_, 0) : -1;
    else
        highlight_ = index_;
    shownDay_ = date_.date();
}

// The edit takes the focus back from the closed list with its whole text
// selected: typing replaces it.
void EditModel::CloseKeeping()
{
    open_ = false;
    if (moved_ && IsList())
        choose(text_);
    moved_ = false;
    typed_.clear();
}

void EditModel::CloseCancelling()
{
    open_ = false;
    text_ = dropText_;
    typed_.clear();
    if (family_ == Family::Memo) {
        memoLines_ = dropLines_;
        memoChoice();
    }
    // The detail list puts its item of the opening back, which writes that
    // item's caption over a typed text when the highlight had moved away.
    if (family_ == Family::Detail && dropIndex_ >= 0 && index_ != dropIndex_) {
        text_ = items_[dropIndex_];
        if (choice_)
            choose(text_);
    }
    index_ = dropIndex_;
    moved_ = false;
}

// An arrow ends a typed search in the list, whether or not it moves.
void EditModel::Down()
{
    lookupEntry_.clear();
    const int n = int(items_.size());
    if (n > 0)
        moveHighlight(highlight_ < 0 ? 0 : std::min(highlight_ + 1, n - 1));
}

// A key that cannot move the highlight further (Down on the last item, Up on
// the first) shows nothing new and so chooses nothing.
void EditModel::moveHighlight(int To)
{
    if (To == highlight_)
        return;
    highlight_ = To;
    showItem(highlight_);
    index_ = highlight_;
    moved_ = true;
}

// The item a list shows stands in the edit all selected: typing replaces
// it. Every closing of the list gives the edit its focus back with the whole
// text selected, whether by a key or by a pick.
void EditModel::showItem(int Item)
{
    text_ = items_[Item];
    typed_.clear();
}

void EditModel::Step(int By)
{
    const int n = int(items_.size());
    if (n == 0)
        return;
    const int to = index_ < 0 ? 0 : std::clamp(index_ + By, 0, n - 1);
    if (to == index_)
        return;
    index_ = to;
    // Stepped back to the item the edit opened on, and nothing picked: the
    // cell keeps its own text.
    if (to == beginIndex_ && !picked_)
        choice_.reset();
    else
        choose(items_[to]);
}

void EditModel::Up()
{
    lookupEntry_.clear();
    if (!items_.isEmpty())
        moveHighlight(std::max(highlight_ - 1, 0));
}

void EditModel::Type(QChar C)
{
    if (family_ == Family::Calculator) {
        if (C == QLatin1Char('.') && number_.contains(C))
            return;
        // The number is typed with two decimals at most: a digit past them
        // at the end of the text is refused, as the edit shows it.
        const int point = int(number_.indexOf(QLatin1Char('.')));
        if (C.isDigit() && point >= 0 && number_.size() - point - 1 >= calculatorDecimals)
            return;
        number_ += C;
        choose(calculatorValue());
        return;
    }
    // What the edit shows before the caret: the letters typed, or the item's
    // own spelling of them where a completion's key-up wrote it.
    const QString shownBefore = text_.left(typed_.size());
    typed_ += C;
    const int m = firstMatch(typed_);
    if (m < 0) {
        text_ = family_ == Family::Detail ? typed_ : shownBefore + C;
    } else if (family_ == Family::Detail) {
        // The typed part keeps the case it was typed in.
        text_ = typed_ + items_[m].mid(typed_.size());
        index_ = m;
    } else {
        // The key-up shows the item's own spelling; the letters typed stay
        // the user's for the next key.
        text_ = items_[m];
        index_ = m;
    }
    choose(text_);
}

void EditModel::CodeWrites(const QString& Text, int Index)
{
    const bool wasOpen = open_;
    const int editorWheel = editorWheel_, listWheel = listWheel_;
    Begin(Text, Index);
    // The editor stays as it is: the part of a notch turned over it stays.
    editorWheel_ = editorWheel;
    if (!wasOpen)
        return;
    Drop();
    // The pop-up stays as it is: the part of a notch turned over it stays.
    listWheel_ = listWheel;
}

// A step of the chosen item as the wheel makes it: the next or the previous
// item, the first when none is chosen, none past either end. The edit shows
// the item, all selected.
void EditModel::stepItem(int By)
{
    const int n = int(items_.size());
    if (n == 0)
        return;
    const int to = index_ < 0 ? 0 : index_ + By;
    if (to < 0 || to >= n)
        return;
    index_ = to;
    showItem(to);
    if (open_) {
        highlight_ = to;
        moved_ = true;
    } else {
        choose(text_);
    }
}

// Only a vertical turn moves a list, one item per whole notch (towards the
// user the next item, away the previous), the small steps of a fine wheel or
// a touchpad once they add up to a notch. A turn over another cell is an act
// there: an open list closes as a click elsewhere closes it and the edit ends
// (the grid takes the turn), keeping the choice the user had and adding none.
// Over the editor or its open list the turn browses: the detail list and the
// edit of a closed list step their item; the open multi-column and grid lists
// step the item they show. The other kinds have no item to step.
void EditModel::Wheel(WheelPlace Place, int Vertical)
{
    if (Vertical == 0)
        return;
    if (Place == WheelPlace::OtherCell) {
        Leave(KeepsOnClickAway());
        return;
    }
    int& remainder = open_ ? listWheel_ : editorWheel_;
    remainder += Vertical;
    int notches = remainder / 120;
    remainder -= notches * 120;
    if (!IsList())
        return;
    for (; notches != 0; notches += notches > 0 ? -1 : 1) {
        if (open_ && family_ == Family::Detail) {
            const int n = int(items_.size());
            const int to = highlight_ < 0 ? 0 : highlight_ + (notches < 0 ? 1 : -1);
            if (n > 0 && to >= 0 && to < n)
                moveHighlight(to);
        } else {
            stepItem(notches < 0 ? 1 : -1);
        }
    }
}

// The typed search of the open list. A key that makes the typed text begin
// an item extends it, however long the pause before it. A key that extends
// nothing starts a new search with itself after the keyboard interval; within
// it the key is refused and stays in the typed text, so that every key after
// it is refused too until a pause: the list never jumps to an item the typed
// text does not begin.
void EditModel::TypeInList(QChar C, int Ms)
{
    QString typed = lookupEntry_ + C;
    int m = firstMatch(typed.trimmed());
    if (m < 0 && !lookupEntry_.isEmpty() && Ms > KeyboardInterval) {
        typed = QString(C);
        m = firstMatch(typed.trimmed());
    }
    lookupEntry_ = typed;
    if (m < 0)
        return;
    highlight_ = index_ = m;
    showItem(m);
    moved_ = true;
}

void EditModel::Pick(int Item)
{
    open_ = false;
    index_ = highlight_ = Item;
    showItem(Item);
    picked_ = true;
    choose(items_[Item]);
}

void EditModel::OtherButtonClick(int Item, bool Thumb)
{
    if (Thumb)
        return;
    switch (family_) {
    case Family::Detail:
    case Family::Colour:
    case Family::Image:
        Pick(Item);
        break;
    case Family::MultiColumn:
        Pick(highlight_);
        break;
    default:
        break;
    }
}

void EditModel::Enter()
{
    const bool wasOpen = open_;
    if (open_ && family_ == Family::Memo) {
        memoLines_.insert(memoCaret_++, QString());
        memoChoice();
        return;
    }
    const bool dates = family_ == Family::Date || family_ == Family::DateTime;
    if (open_ && dates) {
        open_ = false;
        date_ = QDateTime(shownDay_, date_.time());
        choose(DateText(date_, family_ == Family::DateTime));
        return;
    }
    // The lists open on the cell's own item or on none: Enter takes a row
    // only where the user moved the highlight to it.
    const bool lists = family_ == Family::MultiColumn || family_ == Family::GridList;
    if (open_ && highlight_ >= 0 && (moved_ || !lists))
        Pick(highlight_);
    // The grid list's own grid takes Enter before any key reaches the edit:
    // it closes, with the row the user moved to, and the edit goes on; the
    // next Enter ends it. The multi-column list passes Enter on to the edit,
    // which ends.
    if (family_ == Family::GridList && wasOpen) {
        CloseKeeping();
        return;
    }
    end(true);
}

void EditModel::Leave(bool ListKeeps)
{
    if (open_ && ListKeeps)
        CloseKeeping();
    else if (open_)
        CloseCancelling();
    end(true);
}

// The grid and multi-column lists keep what they show when a click elsewhere
// closes them, and the memo its lines; the others give it back.
bool EditModel::KeepsOnClickAway() const
{
    return family_ == Family::GridList || family_ == Family::MultiColumn || family_ == Family::Memo;
}

void EditModel::Escape()
{
    const bool dates = family_ == Family::Date || family_ == Family::DateTime;
    if (open_ && dates) {
        open_ = false;
        return;
    }
    end(false);
}

void EditModel::StepDay(int Days)
{
    const QDate day = date_.date();
    int to = day.day() + Days;
    if (to < 1 || to > day.daysInMonth()) {
        // the in-cell date picker's day wraps within its month, as the
        // platform picker's fields do; the date-and-time drop-down's stays
        if (family_ != Family::Date)
            return;
        to = to < 1 ? day.daysInMonth() : 1;
    }
    date_ = QDateTime(QDate(day.year(), day.month(), to), date_.time());
    choose(DateText(date_, family_ == Family::DateTime));
}

void EditModel::MoveDay(int Days) { shownDay_ = shownDay_.addDays(Days); }

void EditModel::end(bool Keep)
{
    editing_ = open_ = false;
    escaped_ = !Keep;
    if (Keep && choice_)
        written_ = choice_;
}

QString EditModel::Answer(const QString& Text) const
{
    const bool asked = !escaped_ && validation_ != Validation::None &&
                       (validation_ == Validation::ReplacesAlways || Text != original_);
    return asked ? QStringLiteral("R:") + Text : Text;
}

// The cell takes the memo's lines each ended by CR LF but the last.
QString EditModel::memoText() const { return memoLines_.join(QStringLiteral("\r\n")); }

// Lines other than those the edit showed are the user's choice; the same
// lines leave the cell its own text, byte for byte.
void EditModel::memoChoice()
{
    if (memoText() == shownMemo_)
        choice_.reset();
    else
        choose(memoText());
}

QString EditModel::calculatorValue() const
{
    return QString::number(number_.toDouble(), 'f', calculatorDecimals);
}

QString EditModel::DateText(const QDateTime& Value, bool WithTime)
{
    const QDate d = Value.date();
    QString text = QStringLiteral("%1/%2/%3")
                       .arg(d.day(), 2, 10, QLatin1Char('0'))
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.year(), 4, 10, QLatin1Char('0'));
    if (WithTime)
        text += Value.time().toString(QStringLiteral(" HH:mm"));
    return text;
}

// Day, month and year as written (a two-digit year is that year), then an
// optional hour and minute.
std::optional<QDateTime> EditModel::ReadDate(const QString& Text)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{1,4})(?: (\d{1,2}):(\d{2}))?$)"));
    const auto m = form.match(Text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).toInt());
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, time);
}

}  // namespace dropdownacts
