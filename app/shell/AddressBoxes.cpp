#include "app/shell/AddressBoxes.h"

#include "platform/core/text/TextCharacters.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Beep.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace {

const QString Watcher_Name = QStringLiteral("SelectOnEntry");

// Watches one box. A focus that comes by keys or from code selects at once;
// a click selects when the button is released, since the press itself places
// the cursor and so clears any selection made before it. A click into the box
// that already holds the focus is an entry too: the user who clicks and types
// an address means to replace the byte, as after any other click.
class SelectOnEntry : public QObject {
public:
    explicit SelectOnEntry(TEdit* box)
        : QObject(box)
        , box_(box)
    {
        setObjectName(Watcher_Name);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            focusCame(static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
            clickPending_ = false;
            leftWithWindow_ = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            break;
        case QEvent::Show:
            // The window opens again: its first focus is a new entry.
            leftWithWindow_ = false;
            break;
        case QEvent::MouseButtonPress:
            // Whether the box held the focus or not: on a window system the
            // window the click brings back to the front (as after a message)
            // becomes active after the press, or even after the release, and
            // the focus then comes for that reason, not for the click.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                clickPending_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (clickPending_ && box_->hasFocus() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                clickEnded();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The click into the box is over: its text is selected, unless the user
    // dragged a selection of his own.
    void clickEnded()
    {
        clickPending_ = false;
        if (!box_->hasSelectedText())
            box_->selectAll();
    }

    void focusCame(Qt::FocusReason reason)
    {
        const bool cameBack = leftWithWindow_;
        leftWithWindow_ = false;
        // A click whose release came before the focus (its window became
        // active only after it) is over already.
        if (clickPending_ && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            clickEnded();
            return;
        }
        switch (reason) {
        case Qt::MouseFocusReason:
            clickPending_ = true;
            break;
        case Qt::ActiveWindowFocusReason:
            // The window came back to the box it left with, which keeps its
            // selection; a box given the focus while its window was not yet
            // active (as a window's first box when it opens) selects.
            if (!cameBack)
                box_->selectAll();
            break;
        case Qt::PopupFocusReason:
            // A menu over the box closed: the box keeps its selection.
            break;
        default:
            box_->selectAll();
            break;
        }
    }

    TEdit* box_;
    bool clickPending_ = false;
    bool leftWithWindow_ = false;
};

// A box's text that is a byte: one to three digits, at most 255.
bool Is_Byte(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toInt() <= 255;
}

} // namespace

// Reads every change the user makes to a box's text (typed, pasted, dropped)
// by the boxes' rule; the box's own validator (its letter case and limit)
// then reads what is left. Text the program sets passes unchanged.
class BoxReader : public QValidator {
public:
    BoxReader(TEdit& box, const TAddressBoxes& boxes)
        : QValidator(&box)
        , box_(box)
        , boxes_(boxes)
        , inner_(box.validator())
        , previous_(box.text())
    {
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
        connect(&box, &QLineEdit::cursorPositionChanged, this, [this](int, int now) { cursor_ = now; });
        connect(&box, &QLineEdit::selectionChanged, this, [this] { selectionStart_ = box_.selectionStart(); });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!box_.SettingText() && !read(input, pos))
            return Invalid;
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

private:
    // False when the change is refused whole.
    bool read(QString& input, int& pos) const
    {
        const qsizetype head = insertedFrom(input, pos);
        const QString inserted = input.mid(head, pos - head);
        if (inserted.size() > 1)
            return readPaste(inserted, head, input, pos);
        if (inserted == QLatin1String(".")) {
            input.remove(head, 1);
            --pos;
        }
        if (input.size() <= TAddressBoxes::Full_Box || input.size() <= previous_.size())
            return true;
        platform::MessageBeep();
        return false;
    }

    // A paste is read as the same keys typed from this box on: its first part
    // joins this box's text where it was put, each dot moves on to the next
    // box of its address, whose text the part then replaces; a whole address of
    // four parts fills the four boxes of this box's address from any of
    // them. Every box so filled must hold a byte; a part that is none, more
    // parts than boxes left or any other character refuses the paste whole,
    // with a beep, and no box changes.
    bool readPaste(const QString& inserted, qsizetype head, QString& input, int& pos) const
    {
        QStringList parts = platform::TrimBlanksAndLineBreaks(inserted).split(QLatin1Char('.'));
        for (QString& part : parts)
            part = platform::TrimBlankCharacters(part);
        const std::vector<TEdit*> address = boxes_.Address_Of(&box_);
        const bool whole = parts.size() == TAddressBoxes::Address_Boxes && !address.empty();
        // The boxes left from this one on stay within its address: a paste
        // never spills into the mask or the gateway after it.
        std::vector<TEdit*> boxes = address.empty() ? std::vector<TEdit*>{&box_} : address;
        if (!whole)
            boxes.erase(boxes.begin(), std::find(boxes.begin(), boxes.end(), &box_));
        const qsizetype own = whole ? std::find(boxes.begin(), boxes.end(), &box_) - boxes.begin() : 0;
        QStringList texts = parts;
        if (!whole)
            texts[0] = input.left(head) + parts[0] + input.mid(pos);
        const bool fits = qsizetype(boxes.size()) >= parts.size()
                          && std::all_of(texts.cbegin(), texts.cend(), Is_Byte);
        if (!fits) {
            platform::MessageBeep();
            return false;
        }
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (i != own)
                boxes[size_t(i)]->SetText(texts[i]);
        input = texts[own];
        pos = whole ? int(input.size()) : int(head + parts[0].size());
        return true;
    }

    // Where the inserted text begins: it ends at the cursor and replaced the
    // selection, or began at the cursor, of the text before the change.
    qsizetype insertedFrom(const QString& input, int& pos) const
    {
        const qsizetype start = selectionStart_ >= 0 ? selectionStart_ : cursor_;
        pos = std::clamp(pos, 0, int(input.size()));
        if (start <= pos && start <= previous_.size() && input.left(start) == previous_.left(start))
            return start;
        qsizetype head = 0;
        while (head < pos && head < previous_.size() && input[head] == previous_[head])
            ++head;
        return head;
    }

    TEdit& box_;
    const TAddressBoxes& boxes_;
    QPointer<const QValidator> inner_;
    // The text, cursor and selection before the change being read.
    QString previous_;
    qsizetype cursor_ = 0;
    qsizetype selectionStart_ = -1;
};

void TAddressBoxes::Select_Text_On_Entry(TEdit* box)
{
    if (!box->findChild<QObject*>(Watcher_Name, Qt::FindDirectChildrenOnly))
        new SelectOnEntry(box);
}

void TAddressBoxes::Add_Chain(const std::vector<TEdit*>& chain)
{
    for (TEdit* box : chain) {
        Select_Text_On_Entry(box);
        Read_By_Rule(box);
    }
    chains_.push_back(chain);
}

void TAddressBoxes::Add_Box(TEdit* box)
{
    Select_Text_On_Entry(box);
    Read_By_Rule(box);
}

void TAddressBoxes::Read_By_Rule(TEdit* box) const
{
    if (!dynamic_cast<const BoxReader*>(box->validator()))
        box->setValidator(new BoxReader(*box, *this));
}

std::vector<TEdit*> TAddressBoxes::Address_Of(const TEdit* box) const
{
    for (const std::vector<TEdit*>& chain : chains_) {
        const auto at = std::find(chain.begin(), chain.end(), box);
        if (at == chain.end())
            continue;
        const auto first = chain.begin() + (at - chain.begin()) / Address_Boxes * Address_Boxes;
        if (chain.end() - first < Address_Boxes)
            return {};
        return {first, first + Address_Boxes};
    }
    return {};
}

// A box is full with three characters (a byte's digits). Typing on in a
// full box whose text is not selected goes on in the next box of its chain,
// as the dot would move there; in the last box the character is dropped.
void TAddressBoxes::Type_On(TObject* Sender, QChar& Key) const
{
    auto* box = dynamic_cast<TEdit*>(Sender);
    if (!box || Key.unicode() < 0x20 || box->Text().size() < Full_Box || box->hasSelectedText())
        return;
    const QChar typed = Key;
    Key = QChar(0);
    TEdit* next = Next_Box(box);
    if (!next || !next->CanFocus())
        return;
    next->SetFocus();
    next->SelectAll();
    // The character reaches the next box as typed there, through its own
    // key handler.
    const int code = typed.unicode() < 0x7F ? int(typed.toUpper().unicode()) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(typed));
    QCoreApplication::sendEvent(next, &press);
}

TEdit* TAddressBoxes::Next_Box(const TObject* box) const
{
    for (const std::vector<TEdit*>& chain : chains_) {
        const auto at = std::find(chain.begin(), chain.end(), box);
        if (at != chain.end())
            return at + 1 != chain.end() ? *(at + 1) : nullptr;
    }
    return nullptr;
}

bool TAddressBoxes::Key_Press(TObject* Sender, QChar& Key) const
{
    if (Key != QLatin1Char('.')) {
        Type_On(Sender, Key);
        return false;
    }
    Key = QChar(0);
    TEdit* next = Next_Box(Sender);
    if (next && next->CanFocus()) {
        next->SetFocus();
        // The focus may come only once the window is active again; the
        // text is selected now all the same.
        next->SelectAll();
    }
    return true;
}
