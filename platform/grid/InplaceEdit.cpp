/*
 * Edits the text of one grid cell in a child widget that holds a single-line body and, once
 * needed, a multi-line one. The bodies hand their keys to the edit, which offers them to the grid
 * first, then deals with characters, clipboard keys and composed text, and leaves the rest to the
 * body. The multi-line body stores plain line feeds while callers see the cell's own line ends, so
 * the text and position methods convert both ways. The grid fills the edit with UpdateContents and
 * places and shows it with BoundsChanged.
 */
#include "platform/grid/InplaceEdit.h"

#include "platform/grid/CustomGrid.h"
#include "platform/grid/CustomGridPrivate.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/ui/controls/MaskEdit.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Bodies test for this in event(), because Qt uses Tab there to move the focus and may never
// deliver it to keyPressEvent.
bool isTabEvent(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// The multi-line body keeps line feeds; the edit's text has the line ends the
// text it was given had (CR LF, a lone LF or a lone CR; CR LF for a text
// without one), and its positions count every character of them.
QString lineEndOf(const QString& text)
{
    // CR LF must be tried first, since a text holding it also contains the lone LF. In a text with
    // mixed line ends the first kind found in this order stands for all of them.
    for (const QLatin1String end : {QLatin1String("\r\n"), QLatin1String("\n"), QLatin1String("\r")}) {
        if (text.contains(end))
            return end;
    }
    return QStringLiteral("\r\n");
}

QString toBodyText(const QString& text)
{
    QString s = text;
    // The pair is replaced before the lone CR; the other way round each CR LF would become two
    // line feeds.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString fromBodyText(const QString& text, const QString& lineEnd)
{
    QString s = text;
    s.replace(QLatin1Char('\n'), lineEnd);
    return s;
}

int fromBodyPos(const QString& bodyText, int pos, const QString& lineEnd)
{
    // Adds the extra characters of each line end before the position. In the body text "ab\ncd"
    // with CR LF, position 4 has one line feed before it and becomes 5.
    return pos + static_cast<int>(bodyText.left(pos).count(QLatin1Char('\n')) * (lineEnd.size() - 1));
}

int toBodyPos(const QString& text, int pos, const QString& lineEnd)
{
    // The reverse of fromBodyPos, clamped to the text. In "ab\r\ncd", position 5 becomes 4;
    // position 3, between CR and LF, and position 4 both become 3, the start of the second line.
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    return pos - static_cast<int>(text.left(pos).count(lineEnd) * (lineEnd.size() - 1));
}

// The standard menu of a body with its clipboard entries running the edit's
// clipboard stages, as the keys do; the others keep the body's own handling.
void showBodyMenu(QMenu* menu, TInplaceEdit* owner, const std::function<void(int)>& clipboard, QPoint at)
{
    for (QAction* action : menu->actions()) {
        const int which = platform::StandardMenuClipboardEntry(*action);
        if (which < 0)
            continue;
        // The body's own handling is taken off first, or the command would run twice.
        action->disconnect();
        QObject::connect(action, &QAction::triggered, owner, [clipboard, which] { clipboard(which); });
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

}  // namespace

// The line body exists as long as the edit, while the multi-line one stays null until SetMultiLine
// first asks for it. Settings are kept here as well, so that a body made later can receive them.
struct TInplaceEdit::Private {
    TCustomGrid* grid = nullptr;
    QString editMask;
    int maxLength = 0;
    LineBody* line = nullptr;
    TextBody* multi = nullptr;
    bool multiLine = false;
    QString lineEnd = QStringLiteral("\r\n");
    bool wrapping = true;
    bool rightAligned = false;
    QMargins margins;
    // The text last reported, which connectBody compares with to drop signals without a change.
    QString lastText;
    // the key being handled
    QKeyEvent* current = nullptr;
    QChar currentChar;
    // Set by DefaultChar to tell keyPressEvent that the body must not get the same key again.
    bool defaultDone = false;
    // While set, the bodies report no focus changes, so nothing runs in an edit that is being torn
    // down.
    bool gridClosing = false;

    QWidget* body() const;
};

// Both bodies pass their keys, focus changes and double clicks to the edit.
class TInplaceEdit::LineBody : public QLineEdit {
public:
    explicit LineBody(TInplaceEdit* owner) : QLineEdit(owner), owner_(owner) { setFrame(false); }
    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    // This and baseKeyPress give the edit a way to the Qt handling that does not pass through the
    // overrides, which would lead straight back to the edit.
    void baseKeyRelease(QKeyEvent* e) { QLineEdit::keyReleaseEvent(e); }

protected:
    bool event(QEvent* e) override
    {
        if (isTabEvent(e) && owner_->WantsTab()) {
            owner_->keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override { owner_->keyPressEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { owner_->keyReleaseEvent(e); }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (!owner_->d->gridClosing)
            owner_->FocusGained(e->reason());
    }
    // The context menu takes the focus for a moment: the edit goes on.
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (!owner_->d->gridClosing && e->reason() != Qt::PopupFocusReason)
            platform::grid::RunReportingFaults([this] { owner_->FocusLost(QApplication::focusWidget()); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton)
            owner_->LeftDoubleClick();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        showBodyMenu(createStandardContextMenu(), owner_, [this](int which) { owner_->clipboardCommand(which); },
                     e->globalPos());
    }
    void dropEvent(QDropEvent* e) override
    {
        if (!e->mimeData()->hasText() || isReadOnly()) {
            e->ignore();
            return;
        }
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        e->acceptProposedAction();
        platform::grid::RunReportingFaults([this, e] { owner_->PasteText(e->mimeData()->text()); });
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (e->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        // The composition is the body's to show; the commit is typed.
        QInputMethodEvent composing(e->preeditString(), e->attributes());
        QLineEdit::inputMethodEvent(&composing);
        // The replaced range counts from the cursor and is selected so that the typed text takes
        // its place. With the cursor at 5, a start of -2 and a length of 2 select positions 3 to
        // 5.
        if (e->replacementLength() > 0)
            setSelection(cursorPosition() + e->replacementStart(), e->replacementLength());
        platform::grid::RunReportingFaults([this, e] { owner_->TypeText(e->commitString()); });
    }

private:
    TInplaceEdit* owner_;
};

class TInplaceEdit::TextBody : public QPlainTextEdit {
public:
    explicit TextBody(TInplaceEdit* owner) : QPlainTextEdit(owner), owner_(owner)
    {
        setFrameStyle(QFrame::NoFrame);
        // When the grid does not want Tab, the key moves the focus instead of inserting a tab
        // character.
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
    }
    void baseKeyPress(QKeyEvent* e) { QPlainTextEdit::keyPressEvent(e); }
    void baseKeyRelease(QKeyEvent* e) { QPlainTextEdit::keyReleaseEvent(e); }
    void setMargins(const QMargins& m) { setViewportMargins(m); }

protected:
    bool event(QEvent* e) override
    {
        if (isTabEvent(e) && owner_->WantsTab()) {
            owner_->keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
        return QPlainTextEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override { owner_->keyPressEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { owner_->keyReleaseEvent(e); }
    void focusInEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusInEvent(e);
        if (!owner_->d->gridClosing)
            owner_->FocusGained(e->reason());
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        if (!owner_->d->gridClosing && e->reason() != Qt::PopupFocusReason)
            platform::grid::RunReportingFaults([this] { owner_->FocusLost(QApplication::focusWidget()); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton)
            owner_->LeftDoubleClick();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        showBodyMenu(createStandardContextMenu(e->pos()), owner_,
                     [this](int which) { owner_->clipboardCommand(which); }, e->globalPos());
    }
    // A drop is a paste at the dropped place; a drag of the body's own text
    // is not moved inside it.
    void dropEvent(QDropEvent* e) override
    {
        if (!e->mimeData()->hasText() || isReadOnly() || e->source() == this) {
            e->ignore();
            return;
        }
        // Drag events reach the body through its viewport, in its coordinates.
        setTextCursor(cursorForPosition(e->position().toPoint()));
        e->acceptProposedAction();
        platform::grid::RunReportingFaults([this, e] { owner_->PasteText(e->mimeData()->text()); });
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (e->commitString().isEmpty()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        // The composition is the body's to show; the commit is typed.
        QInputMethodEvent composing(e->preeditString(), e->attributes());
        QPlainTextEdit::inputMethodEvent(&composing);
        if (e->replacementLength() > 0) {
            QTextCursor c = textCursor();
            c.setPosition(c.position() + e->replacementStart());
            // position() is already the start of the range here, so only the length is added;
            // KeepAnchor turns the move into a selection.
            c.setPosition(c.position() + e->replacementLength(), QTextCursor::KeepAnchor);
            setTextCursor(c);
        }
        platform::grid::RunReportingFaults([this, e] { owner_->TypeText(e->commitString()); });
    }

private:
    TInplaceEdit* owner_;
};

QWidget* TInplaceEdit::Private::body() const
{
    return multiLine ? static_cast<QWidget*>(multi) : static_cast<QWidget*>(line);
}

TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : QWidget(grid->viewport()), d(std::make_unique<Private>())
{
    d->grid = grid;
    d->line = new LineBody(this);
    // Lifts QLineEdit's own default limit, as 0 stands for no limit in this class.
    platform::SetLineLengthLimit(*d->line, 0);
    setFocusProxy(d->line);
    connectBody();
    // Stays hidden until BoundsChanged gives it a place.
    hide();
}

// The bodies go while the edit's data is still there: a body holding the
// focus reports losing it as it is destroyed.
TInplaceEdit::~TInplaceEdit()
{
    // Must come before the deletes, since the focus handlers of the bodies read this flag.
    d->gridClosing = true;
    // The pointer is cleared before the delete runs, so code reached during the destruction sees
    // null and not a half destroyed body.
    delete std::exchange(d->line, nullptr);
    delete std::exchange(d->multi, nullptr);
}

TCustomGrid* TInplaceEdit::Grid() const { return d->grid; }
QString TInplaceEdit::EditMask() const { return d->editMask; }

void TInplaceEdit::SetEditMask(const QString& mask)
{
    d->editMask = mask;
    // The mask goes to the single-line body only, and inputMask() reads it back from there.
    platform::SetLineInputMask(*d->line, platform::InputMaskFromEditMask(mask), d->maxLength);
}

int TInplaceEdit::MaxLength() const { return d->maxLength; }

void TInplaceEdit::SetMaxLength(int value)
{
    // Negative limits become 0, which TypeText reads as unlimited.
    d->maxLength = std::max(0, value);
    platform::SetLineLengthLimit(*d->line, d->maxLength);
}

// ---- body ---------------------------------------------------------------------------

void TInplaceEdit::connectBody()
{
    auto changed = [this] {
        const QString now = text();
        // QPlainTextEdit also signals changes of formatting, so only a text that differs from the
        // last reported one is passed on.
        if (now == d->lastText)
            return;
        d->lastText = now;
        emit textChanged(now);
    };
    // Connects just the body in use. SetMultiLine disconnects the old body before it calls this
    // again.
    if (d->multiLine)
        connect(d->multi, &QPlainTextEdit::textChanged, this, changed);
    else
        connect(d->line, &QLineEdit::textChanged, this, changed);
}

bool TInplaceEdit::MultiLine() const { return d->multiLine; }

void TInplaceEdit::SetMultiLine(bool value)
{
    if (value == d->multiLine)
        return;
    // Read before the flag changes, because text() asks the body that is active at that moment.
    const QString kept = text();
    QWidget* old = d->body();
    old->disconnect(this);
    old->hide();
    d->multiLine = value;
    // The second body is made on the first switch only, and catches up on the margins, wrapping
    // and alignment set before it existed.
    if (value && !d->multi) {
        d->multi = new TextBody(this);
        d->multi->setMargins(d->margins);
        SetWrapping(d->wrapping);
        SetRightAligned(d->rightAligned);
    }
    QWidget* now = d->body();
    now->setGeometry(rect());
    now->show();
    setFocusProxy(now);
    // Carrying the text over is no edit, so the new body's signals are blocked until the end of
    // the switch.
    const QSignalBlocker block(now);
    setText(kept);
    connectBody();
}

void TInplaceEdit::SetWrapping(bool value)
{
    d->wrapping = value;
    if (d->multi)
        d->multi->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TInplaceEdit::SetPasswordChar(QChar value)
{
    if (value.isNull()) {
        d->line->setEchoMode(QLineEdit::Normal);
        d->line->setStyleSheet(QString());
        return;
    }
    // The style property takes the character code as a number: '*' becomes 42.
    d->line->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(value.unicode()));
    d->line->setEchoMode(QLineEdit::Password);
}

bool TInplaceEdit::RightAligned() const { return d->rightAligned; }

void TInplaceEdit::SetRightAligned(bool value)
{
    d->rightAligned = value;
    const Qt::Alignment align = value ? Qt::AlignRight : Qt::AlignLeft;
    d->line->setAlignment(align | Qt::AlignVCenter);
    if (d->multi) {
        // The option is read, changed and written back, so that its other settings survive.
        QTextOption option = d->multi->document()->defaultTextOption();
        option.setAlignment(align);
        d->multi->document()->setDefaultTextOption(option);
    }
}

void TInplaceEdit::SetTextMargins(int left, int top, int right, int bottom)
{
    d->margins = QMargins(left, top, right, bottom);
    d->line->setTextMargins(d->margins);
    if (d->multi)
        d->multi->setMargins(d->margins);
}

int TInplaceEdit::LineCount() const
{
    if (!d->multiLine)
        return 1;
    int lines = 0;
    // Counts lines as wrapped on screen. A block without laid out lines counts as one, so blocks
    // wrapped into 3 lines and 1 line give 4.
    for (QTextBlock b = d->multi->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    return std::max(1, lines);
}

int TInplaceEdit::CaretLine() const
{
    if (!d->multiLine)
        return 0;
    const QTextCursor cursor = d->multi->textCursor();
    const QTextBlock caretBlock = cursor.block();
    int line = 0;
    for (QTextBlock b = d->multi->document()->begin(); b.isValid() && b != caretBlock; b = b.next())
        line += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    const QTextLayout* layout = caretBlock.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine inBlock = layout->lineForTextPosition(cursor.positionInBlock());
        if (inBlock.isValid())
            line += inBlock.lineNumber();
    }
    return line;
}

QWidget* TInplaceEdit::Body() const { return d->body(); }

void TInplaceEdit::GridClosing() { d->gridClosing = true; }

// ---- text, selection, caret -------------------------------------------------------

QString TInplaceEdit::text() const
{
    return d->multiLine ? fromBodyText(d->multi->toPlainText(), d->lineEnd) : d->line->text();
}

void TInplaceEdit::setText(const QString& text)
{
    if (d->multiLine) {
        // Remembered before the conversion loses it; later reads and positions use this line end
        // until the next setText.
        d->lineEnd = lineEndOf(text);
        d->multi->setPlainText(toBodyText(text));
    } else {
        d->line->setText(text);
    }
}

void TInplaceEdit::insert(const QString& text)
{
    // The inserted text replaces the selection, and its line ends become line feeds, so it is read
    // back with the cell's line end, whatever it came with.
    if (d->multiLine)
        d->multi->insertPlainText(toBodyText(text));
    else
        d->line->insert(text);
}

void TInplaceEdit::selectAll()
{
    if (d->multiLine)
        d->multi->selectAll();
    else
        d->line->selectAll();
}

// Setting the caret where it already is drops the selection in both bodies.
void TInplaceEdit::deselect() { setCursorPosition(cursorPosition()); }

bool TInplaceEdit::hasSelectedText() const
{
    return d->multiLine ? d->multi->textCursor().hasSelection() : d->line->hasSelectedText();
}

QString TInplaceEdit::selectedText() const
{
    if (!d->multiLine)
        return d->line->selectedText();
    // A QTextCursor separates paragraphs with U+2029 instead of a line feed, so that is turned
    // back before the line ends are restored.
    return fromBodyText(d->multi->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
                        d->lineEnd);
}

int TInplaceEdit::selectionStart() const
{
    if (!d->multiLine)
        return d->line->selectionStart();
    const QTextCursor c = d->multi->textCursor();
    // Gives -1 without a selection, as QLineEdit does.
    return c.hasSelection() ? fromBodyPos(d->multi->toPlainText(), c.selectionStart(), d->lineEnd) : -1;
}

int TInplaceEdit::selectionLength() const
{
    if (!d->multiLine)
        return d->line->selectionLength();
    // Measured on the converted text, so a selected line end of CR LF counts as two.
    return static_cast<int>(selectedText().size());
}

void TInplaceEdit::setSelection(int start, int length)
{
    if (!d->multiLine) {
        d->line->setSelection(start, length);
        return;
    }
    const QString all = text();
    QTextCursor c = d->multi->textCursor();
    c.setPosition(toBodyPos(all, start, d->lineEnd));
    // The anchor stays at start and the caret goes to the other end, so a negative length selects
    // backwards.
    c.setPosition(toBodyPos(all, start + length, d->lineEnd), QTextCursor::KeepAnchor);
    d->multi->setTextCursor(c);
}

int TInplaceEdit::cursorPosition() const
{
    if (!d->multiLine)
        return d->line->cursorPosition();
    return fromBodyPos(d->multi->toPlainText(), d->multi->textCursor().position(), d->lineEnd);
}

int TInplaceEdit::cursorPositionAt(const QPoint& bodyPoint) const
{
    if (!d->multiLine)
        return d->line->cursorPositionAt(bodyPoint);
    // The point is relative to the body, while cursorForPosition expects viewport coordinates,
    // which the margins shift.
    const QPoint inText = d->multi->viewport()->mapFrom(d->multi, bodyPoint);
    return fromBodyPos(d->multi->toPlainText(), d->multi->cursorForPosition(inText).position(), d->lineEnd);
}

void TInplaceEdit::setCursorPosition(int position)
{
    if (!d->multiLine) {
        d->line->setCursorPosition(position);
        d->line->deselect();
        return;
    }
    QTextCursor c = d->multi->textCursor();
    c.setPosition(toBodyPos(text(), position, d->lineEnd));
    d->multi->setTextCursor(c);
}

int TInplaceEdit::maxLength() const { return d->line->maxLength(); }
QString TInplaceEdit::inputMask() const { return d->line->inputMask(); }

// ---- the grid's show and place steps --------------------------------------------------------

void TInplaceEdit::UpdateContents()
{
    TCustomGrid* g = d->grid;
    const TGridCoord cell = g->d->editCell;
    const QString text = g->GetEditText(cell.X, cell.Y);
    // The mask and the limit are in place before the text is set, so the body takes the text under
    // the rules of the new cell and not those of the last one.
    SetEditMask(g->GetEditMask(cell.X, cell.Y));
    SetMaxLength(g->GetEditLimit());
    setText(text);
}

void TInplaceEdit::BoundsChanged(const TRect& Cell)
{
    setGeometry(ToQRect(Cell));
    // No layout manages the body, so it has to follow the edit's size by hand.
    d->body()->setGeometry(rect());
    show();
}

// ---- keys ---------------------------------------------------------------------------------------

bool TInplaceEdit::WantsTab() const { return d->grid->Options().testFlag(goTabs); }

bool TInplaceEdit::WantsGridKey(Word Key, TShiftState Shift) const
{
    // Left and Home, like Right and End, leave the cell only when the caret has nowhere to go and
    // no text is selected. In "abc" with the caret at 3, Right belongs to the grid; at 2 it moves
    // the caret.
    const bool atStart = cursorPosition() == 0 && !hasSelectedText();
    const bool atEnd = cursorPosition() == text().length() && !hasSelectedText();
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    case VK_TAB:
        return d->grid->Options().testFlag(goTabs);
    case VK_LEFT:
        return atStart && !Shift.testFlag(ssShift);
    case VK_RIGHT:
        return atEnd && !Shift.testFlag(ssShift);
    case VK_HOME:
        return Shift.testFlag(ssCtrl) || atStart;
    case VK_END:
        return Shift.testFlag(ssCtrl) || atEnd;
    default:
        return false;
    }
}

void TInplaceEdit::WMKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    if (WantsGridKey(Key, Shift)) {
        d->grid->KeyDown(Key, Shift);
        // A zero key tells keyPressEvent that the key is used up and must not reach the body.
        Key = 0;
    }
}

void TInplaceEdit::WMChar(QChar& Key)
{
    KeyPress(Key);
    // The grid's KeyPress may clear the character to swallow it, or its handling may hide the
    // edit; in both cases nothing is typed.
    if (!Key.isNull() && isVisible())
        DefaultChar(Key);
}

void TInplaceEdit::KeyPress(QChar& Key) { d->grid->KeyPress(Key); }

void TInplaceEdit::WMKeyUp(Word& Key, TShiftState Shift) { KeyUp(Key, Shift); }

void TInplaceEdit::KeyUp(Word&, TShiftState) {}

Qt::KeyboardModifiers TInplaceEdit::KeyModifiers() const
{
    return d->current ? d->current->modifiers() : QApplication::keyboardModifiers();
}

// The character a key brings: with Ctrl (and no Alt) a letter brings its
// control code, as a typed Ctrl+H is a Backspace.
static QChar typedCharacter(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    // The letter's place in the alphabet is its control code: Ctrl+H gives 'H' - 'A' + 1 = 8.
    if (m.testFlag(Qt::ControlModifier) && !m.testFlag(Qt::AltModifier) && e->key() >= Qt::Key_A &&
        e->key() <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(e->key() - Qt::Key_A + 1));
    const QString text = e->text();
    // Longer texts are left to typedText(), and the 0x7F of the Delete key counts as no character,
    // so the body handles that key.
    if (text.size() != 1 || text[0].unicode() == 0x7F)
        return QChar();
    return text[0];
}

void TInplaceEdit::DefaultChar(QChar Key)
{
    d->defaultDone = true;
    const char16_t c = Key.unicode();
    // False when a handler exchanged the character. The key event then no longer fits, and the new
    // character has to be inserted directly.
    const bool fromKey = d->current && Key == d->currentChar;
    // A Backspace character that no Backspace key brought, such as Ctrl+H, is carried out here, as
    // the body would not read the event that way.
    if (c == 8 && !(fromKey && d->current->key() == Qt::Key_Backspace)) {
        // Selects the one character before the caret, which the empty insert then deletes: with
        // the caret at 3, the range is 2 to 3.
        if (!hasSelectedText() && cursorPosition() > 0)
            setSelection(cursorPosition(), -1);
        insert(QString());
        return;
    }
    // The control codes of Ctrl+C, Ctrl+V and Ctrl+X, by their places 3, 22 and 24 in the
    // alphabet.
    if (c == 0x03 || c == 0x16 || c == 0x18) {
        if (c == 0x03)
            ClipboardCopy();
        else if (c == 0x16)
            ClipboardPaste();
        else
            ClipboardCut();
        return;
    }
    if (c == u'\r') {
        // insert() stores this as one line feed. A single-line edit ignores the key.
        if (d->multiLine)
            insert(QStringLiteral("\r\n"));
        return;
    }
    if (fromKey)
        bodyKeyPress(d->current);
    else if (c >= 0x20)
        insert(QString(Key));
}

void TInplaceEdit::ClipboardCopy()
{
    // Text shown in password mode is not copied. Only the single-line body has such a mode, so it
    // does not matter in multi-line use.
    if (hasSelectedText() && !(d->line->echoMode() != QLineEdit::Normal && !d->multiLine))
        QApplication::clipboard()->setText(selectedText());
}

void TInplaceEdit::ClipboardCut()
{
    // A cut raises no copy of its own.
    TInplaceEdit::ClipboardCopy();
    if (hasSelectedText())
        insert(QString());
}

void TInplaceEdit::ClipboardPaste() { PasteText(QApplication::clipboard()->text()); }

void TInplaceEdit::TypeText(const QString& Text)
{
    platform::TypeWholeCharacters(
        Text, {[] { return true; },
               [this] {
                   // The room left for typing; selected characters count as free because the
                   // insert replaces them. A limit of 10 with 8 characters, 3 of them selected,
                   // leaves 5.
                   return d->maxLength > 0 ? d->maxLength - int(text().size()) + selectionLength()
                                           : std::numeric_limits<int>::max();
               },
               [](QChar&) { return true; }, [this](const QString& c) { insert(c); }});
}

// Clipboard pastes and drops both end here.
void TInplaceEdit::PasteText(const QString& Text) { insert(Text); }

void TInplaceEdit::clipboardCommand(int Which)
{
    // Menu entries fire straight from the event loop, so this call needs its own fault handling.
    platform::grid::RunReportingFaults([this, Which] {
        if (Which == 0)
            ClipboardCopy();
        else if (Which == 1)
            ClipboardCut();
        else
            ClipboardPaste();
    });
}

void TInplaceEdit::FocusGained(Qt::FocusReason) {}
void TInplaceEdit::FocusLost(QWidget*) {}
void TInplaceEdit::LeftDoubleClick() {}

void TInplaceEdit::bodyKeyPress(QKeyEvent* e)
{
    e->setAccepted(true);
    // Goes to the base handling, since the body's keyPressEvent would call the edit again without
    // end.
    if (d->multiLine)
        d->multi->baseKeyPress(e);
    else
        d->line->baseKeyPress(e);
}

void TInplaceEdit::bodyKeyRelease(QKeyEvent* e)
{
    if (d->multiLine)
        d->multi->baseKeyRelease(e);
    else
        d->line->baseKeyRelease(e);
}

// Ctrl+Insert, Shift+Delete and Shift+Insert: the clipboard keys that bring
// no control character.
bool TInplaceEdit::clipboardShortcut(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy))
        ClipboardCopy();
    else if (e->matches(QKeySequence::Cut))
        ClipboardCut();
    else if (e->matches(QKeySequence::Paste))
        ClipboardPaste();
    else
        return false;
    return true;
}

bool TInplaceEdit::typedText(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.size() < 2 || e->modifiers().testFlag(Qt::ControlModifier))
        return false;
    // Takes only texts free of control characters; one such character leaves the whole key to the
    // body.
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
}

void TInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    // A handler may cause another key to be handled before this one is done, so the outer key is
    // kept here and put back at the end.
    QKeyEvent* const outer = d->current;
    const QChar outerChar = d->currentChar;
    d->current = e;
    d->currentChar = typedCharacter(e);
    d->defaultDone = false;
    // Accepted up front, or Qt would offer the key to the parent widgets as well.
    e->accept();
    platform::grid::RunReportingFaults([&] {
        Word key = platform::VirtualKeyFromQt(e->key());
        const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
        bool stopped = false;
        if (key != 0) {
            WMKeyDown(key, shift);
            // Zero means that the grid or a handler took the key, and every later step is skipped.
            stopped = key == 0;
        }
        if (!stopped && !d->currentChar.isNull()) {
            QChar c = d->currentChar;
            WMChar(c);
            // The key is finished even if the character was refused, so the body does not type it
            // after all.
            stopped = true;
        }
        if (!stopped && clipboardShortcut(e))
            stopped = true;
        // A key bringing several code units (a character outside the basic
        // plane, a letter with its accent, a composed sequence) types them
        // as text, through the same rules as a key bringing one.
        if (!stopped && typedText(e)) {
            TypeText(e->text());
            stopped = true;
        }
        // What is left are keys without a character, such as Left inside the text or Delete. The
        // edit may have been hidden by now, and then the body gets nothing.
        if (!stopped && !d->defaultDone && isVisible())
            bodyKeyPress(e);
    });
    d->current = outer;
    d->currentChar = outerChar;
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* e)
{
    e->accept();
    platform::grid::RunReportingFaults([&] {
        Word key = platform::VirtualKeyFromQt(e->key());
        if (key != 0)
            WMKeyUp(key, platform::ShiftStateFromQt(e->modifiers()));
        // A handler stops the release by clearing the key. Keys without a virtual code were never
        // offered to it and go straight to the body.
        if (key != 0 || platform::VirtualKeyFromQt(e->key()) == 0)
            bodyKeyRelease(e);
    });
}
