// The pages of the tab page control and the tab margins.

#include "grid/foundation/pagecontrol/ExPageControl.h"

#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/pagecontrol/ExPageControlPaint.h"
#include "grid/foundation/pagecontrol/ExPageControlPrivate.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/Form.h"

#include <QtGui/QShowEvent>

// Copies the margins directly instead of through set, so OnMarginChange does not fire here, and
// the source's handler is not taken over.
void TTabMargin::Assign(const TTabMargin& source) {
  left_ = source.left_;
  top_ = source.top_;
  right_ = source.right_;
}

void TTabMargin::set(TMarginSize& field, TMarginSize value, int index) {
  if (field == value) return;
  // The handler runs before the store, so an exception it raises keeps the new margin from being
  // stored.
  if (OnMarginChange) OnMarginChange(value, field, index);
  field = value;
}

namespace {

// Captions are padded with blanks to widen their tabs; the strip gets them
// without the last two blanks, while a caption without padding keeps its text.
QString withoutPaddingBlanks(const QString& caption) {
  QString text = caption;
  // Three trailing blanks leave one, and a single blank leaves none.
  for (int i = 0; i < 2 && text.endsWith(QLatin1Char(' ')); ++i) text.chop(1);
  return text;
}

}  // namespace

TExTabSheet::TExTabSheet(QWidget* owner)
    : QWidget(owner), platform::TControl(*this, clBtnFace), d(std::make_unique<Data>()) {
  // An explicitly hidden child stays hidden when its parent is shown, so a new page does not
  // appear until it is shown itself.
  hide();
}

TExTabSheet::~TExTabSheet() {
  d->destroying = true;
  // A window docked here outlives its page: it floats, hidden.
  if (TForm* client = d->dockClient) {
    // The event filter, the connection and the pointer go before the window is released, so
    // nothing the release sets off comes back to this page through them.
    client->removeEventFilter(this);
    QObject::disconnect(d->dockClientGone);
    d->dockClient = nullptr;
    platform::ReleaseDockClient(client);
  }
  if (d->control) d->control->detachPage(this);
}

TExPageControl* TExTabSheet::ExPageControl() const { return d->control; }

// Moves the page to another control: it leaves the old one first, then takes the new parent and
// default colours, and joins last. Null only detaches. Colours still at clBlack or clNone count as
// not chosen and take the control's defaults; any other colour, including one taken from an
// earlier control, stays.
void TExTabSheet::SetExPageControl(TExPageControl* control) {
  if (control == d->control) return;
  if (d->control) d->control->detachPage(this);
  if (!control) return;  // a page that leaves stays a hidden child of its owner
  setParent(control);
  if (d->textColor == clBlack) d->textColor = control->DefaultTextColor();
  if (d->tabColor == clNone) d->tabColor = control->DefaultTabColor();
  if (d->tabColorTo == clNone) d->tabColorTo = control->DefaultTabColorTo();
  control->addPage(this);
}

// Searches the control's list on each call, so the result follows every move; -1 without a control
// or when the list does not hold the page.
int TExTabSheet::PageIndex() const {
  if (!d->control) return -1;
  for (int i = 0; i < d->control->PageCount(); ++i)
    if (d->control->GetPage(i) == this) return i;
  return -1;
}

void TExTabSheet::SetPageIndex(int index) {
  if (d->control) d->control->movePage(this, index);
}

// Counts the showing tabs before this page, so it differs from PageIndex once a tab is hidden:
// with pages A, B, C and B hidden, C has page index 2 but tab index 1. It uses the control
// unchecked, so tabShowing may be set only while there is one.
int TExTabSheet::TabIndex() const {
  if (!d->tabShowing) return -1;
  int index = 0;
  for (int i = 0; i < d->control->PageCount(); ++i) {
    const TExTabSheet* page = d->control->GetPage(i);
    if (page == this) return index;
    if (page->d->tabShowing) ++index;
  }
  return -1;
}

bool TExTabSheet::TabShowing() const { return d->tabShowing; }

QString TExTabSheet::Caption() const { return d->caption; }

// Keeps the caption as given and derives the strip's text from it: "Open" becomes "Open " with a
// close button. Because the text is built from the stored caption and not from the earlier strip
// text, calling this again with the same caption adds no further blanks.
void TExTabSheet::SetCaption(const QString& caption) {
  d->caption = caption;
  d->tabCaption = d->showClose ? caption + QLatin1Char(' ') : withoutPaddingBlanks(caption);
  // Screen readers name the page they enter as its tab reads.
  setAccessibleName(platform::StripAccelerator(caption).trimmed());
  if (d->control) d->control->refreshTabText(this);
}

TColor TExTabSheet::TextColor() const { return d->textColor; }
void TExTabSheet::SetTextColor(TColor color) {
  d->textColor = color;
  if (d->control) d->control->update();
}

// The tab's colours show at once: the control is repainted with the page.
TColor TExTabSheet::TabColor() const { return d->tabColor; }
void TExTabSheet::SetTabColor(TColor color) {
  d->tabColor = color;
  update();
  if (d->control) d->control->update();
}

TColor TExTabSheet::TabColorTo() const { return d->tabColorTo; }
void TExTabSheet::SetTabColorTo(TColor color) {
  d->tabColorTo = color;
  update();
  if (d->control) d->control->update();
}

TColor TExTabSheet::ColorTo() const { return d->colorTo; }
void TExTabSheet::SetColorTo(TColor color) {
  d->colorTo = color;
  update();
  if (d->control) d->control->update();
}

bool TExTabSheet::ShowClose() const { return d->showClose; }
void TExTabSheet::SetShowClose(bool show) {
  d->showClose = show;
  // The strip's text depends on the close button, so it is built anew from the unchanged caption.
  SetCaption(d->caption);
}

ExPageControl::TGradientDirection TExTabSheet::TabGradientDirection() const { return d->tabGradientDirection; }
void TExTabSheet::SetTabGradientDirection(ExPageControl::TGradientDirection direction) {
  if (direction == d->tabGradientDirection) return;
  d->tabGradientDirection = direction;
  if (d->control) d->control->update();
}

ExPageControl::TGradientDirection TExTabSheet::HoverGradientDirection() const { return d->hoverGradientDirection; }
void TExTabSheet::SetHoverGradientDirection(ExPageControl::TGradientDirection direction) {
  d->hoverGradientDirection = direction;
}

int TExTabSheet::ImageIndex() const { return d->imageIndex; }
void TExTabSheet::SetImageIndex(int index) {
  d->imageIndex = index;
  // An index of -1 gives 0 here, while 3 stays 3; imageIndex keeps the -1, so a page without an
  // image can still be told apart.
  d->imageIndexDummy = index >= 0 ? index : 0;
  SetCaption(d->caption);
  if (d->control) d->control->update();
}

bool TExTabSheet::TabVisible() const { return d->tabVisible; }
void TExTabSheet::SetTabVisible(bool visible) {
  d->tabVisible = visible;
  // The flag is only a wish: without a control it is kept, but no tab is shown.
  refreshTabShown();
}

bool TExTabSheet::TabEnable() const { return d->tabEnable; }
void TExTabSheet::SetTabEnable(bool enable) {
  if (enable == d->tabEnable) return;
  // Checked before the store, so a refused change leaves the page as it was.
  if (d->control && d->control->ActivePage() == this) throw Exception(QStringLiteral("Can not disable active tab."));
  d->tabEnable = enable;
  if (d->control) d->control->update();
}

bool TExTabSheet::Highlighted() const { return d->highlighted; }
void TExTabSheet::SetHighlighted(bool highlighted) {
  // The strip is addressed by tab index, which is -1 for a page whose tab does not show; such a
  // page only records the flag.
  if (d->control && d->tabShowing) d->control->HighlightTab(TabIndex(), highlighted);
  d->highlighted = highlighted;
}

// Call this after a change of the control or of tabVisible, as the tab shows only when both allow
// it.
void TExTabSheet::refreshTabShown() { setTabShown(d->control && d->tabVisible); }

void TExTabSheet::setTabShown(bool shown) {
  // Repeated calls with the same state end here, so a page never adds its tab twice or removes it
  // twice.
  if (shown == d->tabShowing) return;
  if (shown) {
    // Set before the control is told, so that TabIndex already gives the new tab's position during
    // the call.
    d->tabShowing = true;
    d->control->addTabOfPage(this);
  } else {
    // Taken while the flag is still set, since TabIndex returns -1 once it is cleared.
    const int tabIndex = TabIndex();
    d->tabShowing = false;
    d->control->removeTabOfPage(this, tabIndex);
  }
}

bool TExTabSheet::queryCanClose() {
  // Closing is allowed unless a handler sets this to false.
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  return canClose;
}

void TExTabSheet::ApplyColor(TColor color) {
  platform::TControl::ApplyColor(color);
  if (d->control) d->control->update();
}

void TExTabSheet::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush()->SetColor(Color());
  // The plain fill covers the whole page; with a ColorTo other than clNone, 64 bands from Color to
  // ColorTo are drawn over it.
  canvas.FillRect(Rect(0, 0, width(), height()));
  if (d->colorTo != clNone)
    DrawGradient(&canvas, Color(), d->colorTo, 64, ExPageControl::gdVertical, Rect(0, 0, width(), height()));
}

namespace {

// A fault of a show or hide handler goes to the user as an error box; it must
// not leave the toolkit's event handling.
void raiseSafely(const TNotifyEvent& event, TObject* sender) {
  if (!event) return;
  try {
    event(sender);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, mbOK, 0);
  } catch (const std::exception& e) {
    MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, 0);
  }
}

}  // namespace

void TExTabSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, such as a minimised window being restored;
  // OnShow is meant for pages shown by the program, so those are left out.
  if (!event->spontaneous() && !d->silenced) raiseSafely(OnShow, this);
}

void TExTabSheet::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The same rule as for OnShow, so minimising the window does not count as leaving the page.
  if (!event->spontaneous() && !d->silenced) raiseSafely(OnHide, this);
}
