/*
 * Builds, lays out and paints the search bar and turns its keys and clicks into callbacks. The
 * edit box and buttons report to the panel's own click methods, which pass on to the handlers the
 * grid assigned; the panel itself searches nothing. Accelerators take another path: an event
 * filter hands them to the grid's HandleDialogChar. The controls and the captions, hints and
 * second colour live in one Data object, where a button height of zero means switched off. The
 * constructor creates and places the controls, and CreateWnd has to run later to set heights and
 * enabled states for showing.
 */
#include "grid/services/find/ExGridSearchPanel.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjCheckBox.h"
#include "grid/foundation/objects/ExObjGridButton.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "grid/foundation/styles/ExUtilPaintBitmaps.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

// ---- the edit box -------------------------------------------------------------------------------

TRetEdit::TRetEdit(QWidget* AOwner) : TEdit(AOwner) {}

// Return runs OnReturn and Ctrl+Return runs OnCtrlReturn, which the panel ties to the next and the
// previous hit. Other keys go to TEdit as typing.
void TRetEdit::keyPressEvent(QKeyEvent* event)
{
    // Alt with a letter is a dialog character, never typed text: it goes on
    // to the grid, whose accelerators decide.
    const Qt::KeyboardModifiers m = event->modifiers();
    // Ctrl together with Alt is let through, because AltGr arrives that way on Windows and types
    // real characters. A press of Alt alone has no text and goes on to TEdit.
    if (m.testFlag(Qt::AltModifier) && !m.testFlag(Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    // Key_Enter is the one on the numeric keypad.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        TEdit::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl) {
        if (OnCtrlReturn)
            OnCtrlReturn(this);
    } else if (OnReturn) {
        OnReturn(this);
    }
    // OnKeyPress hears of the key after the search callback has run, as line feed (10) with Ctrl
    // and carriage return (13) without.
    QChar typed(ctrl ? 10 : 13);
    if (OnKeyPress)
        OnKeyPress(this, typed);
    // Accepting keeps the key from travelling on to the parent widgets.
    event->accept();
}

// ---- the panel ----------------------------------------------------------------------------------

namespace {

// The left is measured from the side where reading starts; placeChildren mirrors it for
// right-to-left layouts.
struct ChildPlace {
    int left;
    int top;
    int width;
    int height;
};

// The height of 0 is not applied: placeChildren passes the edit box's own height. The three
// caption buttons follow one another with gaps of 5, as in 140 + 90 + 5 = 235, so changing one
// width means moving those after it.
constexpr ChildPlace EditPlace{25, 6, 110, 0};
constexpr ChildPlace ForwardPlace{140, 5, 90, 23};
constexpr ChildPlace BackwardPlace{235, 5, 90, 23};
constexpr ChildPlace ClosePlace{5, 7, 14, 14};
constexpr ChildPlace HighlightPlace{330, 5, 90, 23};
// The check box has no fixed left, since that depends on whether the highlight button is there.
constexpr int MatchCaseTop = 8;

// The member pointer chooses which state's picture is set. The bitmap ends with this call, so a
// setter passed here must take what it needs before returning.
void setGlyph(TExGridButton* button, void (TExGridButton::*set)(const TBitmap*), const QString& name)
{
    TBitmap bitmap;
    LoadBitmapResource(&bitmap, name);
    (button->*set)(&bitmap);
}

void setHintOf(TExGridButton* button, const QString& hint)
{
    button->SetHint(hint);
    // An empty hint turns the hint off, so no empty tip pops up.
    button->SetShowHint(!hint.isEmpty());
}

} // namespace

// The captions and hints are kept here as well as in the buttons, so the getters need not ask a
// control.
struct TSearchPanel::Data {
    // Used without a null test in painting, CreateWnd and the event filter, so the panel must be
    // made with a grid.
    TExStringGrid* grid = nullptr;
    TRetEdit* edit = nullptr;
    TExGridButton* exitButton = nullptr;
    TExGridButton* forwardButton = nullptr;
    TExGridButton* backwardButton = nullptr;
    TExGridButton* hiliteButton = nullptr;
    TExCheckBox* matchCase = nullptr;
    // clNone means a plain fill in Color; another value makes paintEvent draw a gradient towards
    // it.
    TColor colorTo = clNone;
    QString findNextCaption, findPrevCaption, matchCaseCaption, highLightCaption;
    QString hintClose, hintFindNext, hintFindPrev, hintHighlight;
};

// The grid is stored but not made the parent: TPanel gets null, and createSearchPanel sets the
// viewport as parent afterwards.
TSearchPanel::TSearchPanel(TExStringGrid* AOwner) : TPanel(nullptr), d(std::make_unique<Data>())
{
    d->grid = AOwner;
    d->edit = new TRetEdit(this);
    d->exitButton = new TExGridButton(this);
    d->forwardButton = new TExGridButton(this);
    d->backwardButton = new TExGridButton(this);
    d->hiliteButton = new TExGridButton(this);
    d->matchCase = new TExCheckBox(this);
    d->edit->OnChange = [this](TObject*) { EditChange(); };
    // Return and the forward button share one method, as do Ctrl+Return and the backward button,
    // so key and click cannot drift apart.
    d->edit->OnReturn = [this](TObject*) { ForwardClick(); };
    d->edit->OnCtrlReturn = [this](TObject*) { BackwardClick(); };
    d->forwardButton->OnClick = [this](TObject*) { ForwardClick(); };
    d->backwardButton->OnClick = [this](TObject*) { BackwardClick(); };
    d->exitButton->OnClick = [this](TObject*) { ExitClick(); };
    d->hiliteButton->OnClick = [this](TObject*) { HighlightClick(); };
    // Makes the button stay down after a click; the grid reads Down to decide on highlighting.
    d->hiliteButton->SetStyle(tasCheck);
    setGlyph(d->forwardButton, &TExGridButton::SetGlyph, QStringLiteral("ESGARDOWN"));
    setGlyph(d->forwardButton, &TExGridButton::SetGlyphDisabled, QStringLiteral("ESGARDOWND"));
    setGlyph(d->backwardButton, &TExGridButton::SetGlyph, QStringLiteral("ESGARUP"));
    setGlyph(d->backwardButton, &TExGridButton::SetGlyphDisabled, QStringLiteral("ESGARUPD"));
    setGlyph(d->exitButton, &TExGridButton::SetGlyph, QStringLiteral("ESGCLOSE"));
    setGlyph(d->exitButton, &TExGridButton::SetGlyphHot, QStringLiteral("ESGCLOSEH"));
    setGlyph(d->exitButton, &TExGridButton::SetGlyphDown, QStringLiteral("ESGCLOSED"));
    setGlyph(d->hiliteButton, &TExGridButton::SetGlyph, QStringLiteral("ESGHI"));
    setGlyph(d->hiliteButton, &TExGridButton::SetGlyphDisabled, QStringLiteral("ESGHID"));
    // The accelerators of the caption buttons are the grid's dialog
    // characters, so that the grid's rules decide what they run.
    for (TExGridButton* b : {d->forwardButton, d->backwardButton, d->hiliteButton})
        b->installEventFilter(this);
    // Comes last because it touches all the controls created above.
    placeChildren();
}

TSearchPanel::~TSearchPanel() = default;

void TSearchPanel::placeChildren()
{
    const auto place = [this](platform::TControl* c, ChildPlace at, int height) {
        // Right to left, the place is counted from the other edge: in a bar 600 wide the forward
        // button goes to 600 - 90 - 140 = 370.
        const int left = layoutDirection() == Qt::RightToLeft ? Width() - at.width - at.left : at.left;
        c->SetBounds(left, at.top, at.width, height);
    };
    place(d->edit, EditPlace, d->edit->Height());
    // A zero height is kept, so laying out again does not bring back a button that the settings
    // switched off.
    place(d->forwardButton, ForwardPlace, d->forwardButton->Height() > 0 ? ForwardPlace.height : 0);
    place(d->backwardButton, BackwardPlace, d->backwardButton->Height() > 0 ? BackwardPlace.height : 0);
    place(d->exitButton, ClosePlace, ClosePlace.height);
    place(d->hiliteButton, HighlightPlace, d->hiliteButton->Height() > 0 ? HighlightPlace.height : 0);
    d->matchCase->SetTop(MatchCaseTop);
}

// Readies the bar for showing. The heights are restored before placeChildren, which would
// otherwise keep a zero, and the grid applies its settings after this returns to switch unwanted
// buttons off again.
void TSearchPanel::CreateWnd()
{
    d->forwardButton->SetHeight(ForwardPlace.height);
    d->backwardButton->SetHeight(BackwardPlace.height);
    d->hiliteButton->SetHeight(HighlightPlace.height);
    placeChildren();
    d->matchCase->SetLeft(d->hiliteButton->Visible() ? 425 : 330);
    // The buttons need a text to search for; EditChange keeps the same rule while the user types.
    const bool hasText = !d->edit->Text().isEmpty();
    d->forwardButton->SetEnabled(hasText);
    d->backwardButton->SetEnabled(hasText);
    d->hiliteButton->SetEnabled(hasText);
    d->exitButton->SetEnabled(true);
    // The handler sees the bar laid out, but the grid copies its settings in afterwards, so
    // captions, colours or visibility set on the panel here are overwritten unless the grid is
    // loading.
    if (d->grid->OnCreatedSearchFooter)
        d->grid->OnCreatedSearchFooter(d->grid);
}

void TSearchPanel::changeEvent(QEvent* event)
{
    TPanel::changeEvent(event);
    // The mirrored places are computed by hand, so they have to be worked out anew when the
    // reading direction flips.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeChildren();
}

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return TPanel::eventFilter(watched, event);
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    // An empty sequence has no first key to read below; the event goes on to the button.
    if (shortcut->key().isEmpty())
        return false;
    // Takes the first key of the sequence without its modifiers, so Alt+N gives N.
    const int key = shortcut->key()[0].key();
    d->grid->HandleDialogChar(QChar(key));
    // The event is swallowed even when HandleDialogChar ran nothing, so the button does not act on
    // the shortcut by itself.
    return true;
}

void TSearchPanel::paintEvent(QPaintEvent* event)
{
    TPanel::paintEvent(event);
    QPainter painter(this);
    TCanvas canvas(&painter);
    const TRect client = Rect(0, 0, width(), height());
    canvas.Brush()->SetColor(Color());
    // The pen has the fill's colour, so the rectangle shows no border of its own.
    canvas.Pen()->SetColor(Color());
    if (d->colorTo == clNone) {
        canvas.Rectangle(client.Left, client.Top, client.Right, client.Bottom);
    } else {
        PaintStepGradient(&canvas, Color(), d->colorTo, 32, client, false);
    }
    // A line in the grid's line colour along the top edge, drawn last so that the fill does not
    // cover it.
    canvas.Pen()->SetColor(d->grid->GridLineColor());
    canvas.MoveTo(0, 0);
    canvas.LineTo(width(), 0);
}

// ---- events -------------------------------------------------------------------------------------

void TSearchPanel::EditChange()
{
    // The buttons are switched before the callback, so the grid's handler finds them in step with
    // the text. A disabled button also loses its accelerator, as HandleDialogChar tests Enabled.
    const bool hasText = !d->edit->Text().isEmpty();
    d->forwardButton->SetEnabled(hasText);
    d->backwardButton->SetEnabled(hasText);
    d->hiliteButton->SetEnabled(hasText);
    if (OnEditChange)
        OnEditChange(this);
}

// Return in the edit box arrives here too, without a look at the button's enabled state, so the
// handler may run with an empty text.
void TSearchPanel::ForwardClick()
{
    if (OnForwardClick)
        OnForwardClick(this);
}

void TSearchPanel::BackwardClick()
{
    if (OnBackwardClick)
        OnBackwardClick(this);
}

void TSearchPanel::ExitClick()
{
    if (OnExitClick)
        OnExitClick(this);
}

void TSearchPanel::HighlightClick()
{
    if (OnHighlightClick)
        OnHighlightClick(this);
}

// ---- properties ---------------------------------------------------------------------------------

TColor TSearchPanel::ColorTo() const { return d->colorTo; }

void TSearchPanel::SetColorTo(TColor Value)
{
    d->colorTo = Value;
    // The colour is used in paintEvent alone, so a repaint is needed for it to show.
    update();
}

QString TSearchPanel::FindNextCaption() const { return d->findNextCaption; }
// The caption carries the accelerator as well: HandleDialogChar reads it back from the button, so
// a new caption can change the key.
void TSearchPanel::SetFindNextCaption(const QString& Value)
{
    d->findNextCaption = Value;
    d->forwardButton->SetCaption(Value);
}
QString TSearchPanel::FindPrevCaption() const { return d->findPrevCaption; }
void TSearchPanel::SetFindPrevCaption(const QString& Value)
{
    d->findPrevCaption = Value;
    d->backwardButton->SetCaption(Value);
}
QString TSearchPanel::MatchCaseCaption() const { return d->matchCaseCaption; }
void TSearchPanel::SetMatchCaseCaption(const QString& Value)
{
    d->matchCaseCaption = Value;
    d->matchCase->SetCaption(Value);
}
QString TSearchPanel::HighLightCaption() const { return d->highLightCaption; }
void TSearchPanel::SetHighLightCaption(const QString& Value)
{
    d->highLightCaption = Value;
    d->hiliteButton->SetCaption(Value);
}
QString TSearchPanel::HintClose() const { return d->hintClose; }
void TSearchPanel::SetHintClose(const QString& Value)
{
    d->hintClose = Value;
    setHintOf(d->exitButton, Value);
}
QString TSearchPanel::HintFindNext() const { return d->hintFindNext; }
void TSearchPanel::SetHintFindNext(const QString& Value)
{
    d->hintFindNext = Value;
    setHintOf(d->forwardButton, Value);
}
QString TSearchPanel::HintFindPrev() const { return d->hintFindPrev; }
void TSearchPanel::SetHintFindPrev(const QString& Value)
{
    d->hintFindPrev = Value;
    setHintOf(d->backwardButton, Value);
}
QString TSearchPanel::HintHighlight() const { return d->hintHighlight; }
void TSearchPanel::SetHintHighlight(const QString& Value)
{
    d->hintHighlight = Value;
    setHintOf(d->hiliteButton, Value);
}

// These hand out the live controls, and the grid sets visibility, height and state on them
// directly, so the panel cannot assume they stay as placeChildren left them.
TRetEdit* TSearchPanel::EditControl() const { return d->edit; }
TExCheckBox* TSearchPanel::MatchCase() const { return d->matchCase; }
TExGridButton* TSearchPanel::HiliteButton() const { return d->hiliteButton; }
TExGridButton* TSearchPanel::ForwardButton() const { return d->forwardButton; }
TExGridButton* TSearchPanel::BackwardButton() const { return d->backwardButton; }
TExGridButton* TSearchPanel::ExitButton() const { return d->exitButton; }
