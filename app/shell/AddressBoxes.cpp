#include "app/shell/AddressBoxes.h"

#include "platform/ui/controls/Edit.h"

#include <QFocusEvent>
#include <QMouseEvent>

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
            // window the click brings back to the front becomes active only
            // after the press, and the focus then comes for that reason, not
            // for the click.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                clickPending_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (clickPending_ && box_->hasFocus() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                clickPending_ = false;
                // A selection dragged by the user stays his.
                if (!box_->hasSelectedText())
                    box_->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusCame(Qt::FocusReason reason)
    {
        const bool cameBack = leftWithWindow_;
        leftWithWindow_ = false;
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

} // namespace

void TAddressBoxes::Select_Text_On_Entry(TEdit* box)
{
    if (!box->findChild<QObject*>(Watcher_Name, Qt::FindDirectChildrenOnly))
        new SelectOnEntry(box);
}

void TAddressBoxes::Add_Chain(const std::vector<TEdit*>& chain)
{
    for (TEdit* box : chain)
        Select_Text_On_Entry(box);
    chains_.push_back(chain);
}

void TAddressBoxes::Add_Box(TEdit* box)
{
    Select_Text_On_Entry(box);
}

bool TAddressBoxes::Key_Press(TObject* Sender, QChar& Key) const
{
    if (Key != QLatin1Char('.'))
        return false;
    Key = QChar(0);
    for (const std::vector<TEdit*>& chain : chains_) {
        const auto at = std::find(chain.begin(), chain.end(), Sender);
        if (at == chain.end())
            continue;
        if (at + 1 != chain.end() && (*(at + 1))->CanFocus()) {
            TEdit* next = *(at + 1);
            next->SetFocus();
            // The focus may come only once the window is active again; the
            // text is selected now all the same.
            next->SelectAll();
        }
        break;
    }
    return true;
}
