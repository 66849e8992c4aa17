// The tab page control: pages and their tabs, the active page, closing and
// reopening pages, hover and close-button tracking, and its properties.

#include "grid/foundation/pagecontrol/ExPageControl.h"

#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/pagecontrol/ExPageControlPrivate.h"
#include "platform/core/text/Format.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/window/Form.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

bool horizontalTabs(TTabPosition position) { return position == tpTop || position == tpBottom; }

QString listIndexError(int index) { return Format(QStringLiteral("List index out of bounds (%d)"), {index}); }

// Focus goes to the first control of the page that takes it.
bool focusFirstControl(QWidget* page) {
  // The focus chain is a ring that runs through the whole window, so the walk ends when it comes
  // back to the page and skips controls that lie outside it.
  for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
    if (!page->isAncestorOf(w)) continue;
    // Visibility is judged relative to the page, so a control hidden on the page itself is passed
    // over. The mask accepts each policy that includes Tab focus, such as Qt::StrongFocus.
    if (w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // False tells switchActivePage to put the focus on the tab control itself.
  return false;
}

}  // namespace

TExPageControl::TExPageControl(QWidget* parent)
    : TCustomTabControl(parent), TDockSite(*this, *this), d(std::make_unique<Data>()) {
  Font().SetName(QStringLiteral("Tahoma"));
  // The active font starts as a copy of the tab font. The handler is attached afterwards, so this
  // copy cannot reach it.
  d->activeFont.Assign(Font());
  // A new active font can need a different number of padding blanks in the active tab, so its text
  // is rebuilt before the repaint.
  d->activeFont.OnChange = [this](TFont*) {
    refreshActiveTabText(d->activePage);
    update();
  };
  d->tabMargin.OnMarginChange = [this](TMarginSize newValue, TMarginSize oldValue, int index) {
    handleMarginChange(newValue, oldValue, index);
  };
  // Qt no longer clears the background before painting, so Paint has to cover the whole control.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TExPageControl::~TExPageControl() {
  // Docked windows outlive the control: they float, hidden.
  for (TExTabSheet* page : d->pages) {
    // The filter, the connection and the pointer are removed before the window is released, so
    // that nothing the release sets off comes back to a page that is about to go.
    if (TForm* client = page->d->dockClient) {
      client->removeEventFilter(page);
      QObject::disconnect(page->d->dockClientGone);
      page->d->dockClient = nullptr;
      platform::ReleaseDockClient(client);
    }
  }
  // The pages go with the control's children; they must not detach themselves.
  for (TExTabSheet* page : d->pages) {
    page->d->control = nullptr;
    page->d->silenced = true;
  }
  // The handlers connected in closeActivePage use d, which is destroyed before the base class
  // deletes the remaining children. A closed page that is still a child would otherwise run its
  // handler on a list that is gone.
  for (int i = 0; i < d->closedTabList.Count(); ++i)
    QObject::disconnect(static_cast<TExTabSheet*>(d->closedTabList.Objects(i)), &QObject::destroyed, this, nullptr);
}

void TExPageControl::Loaded() {
  // Pages without a tab in the strip are skipped because their TabIndex is -1.
  for (TExTabSheet* page : d->pages)
    if (page->d->tabShowing) HighlightTab(page->TabIndex(), page->d->highlighted);
  // handleMarginChange ignores changes until propertiesLoaded is set, so the room is computed here
  // from the final margins. After that, single changes adjust it.
  applyMarginsToImages();
  d->propertiesLoaded = true;
}

// ---- pages and tabs

void TExPageControl::addPage(TExTabSheet* page) {
  // The page is listed and linked to the control before its tab is shown, because the tab's
  // position depends on its place among the pages.
  d->pages.push_back(page);
  page->d->control = this;
  page->setGeometry(ToQRect(DisplayRect()));
  page->refreshTabShown();
}

void TExPageControl::detachPage(TExTabSheet* page) {
  // The successor is looked up while the page is still in the list, since its position is the
  // starting point. FindNextPage can come round to the page itself when no other tab is visible,
  // which here means no successor.
  TExTabSheet* next = FindNextPage(page, true, true);
  if (next == page) next = nullptr;
  // The tab is taken out while the page still knows its control and its place in the list; the
  // link and the entry go afterwards.
  page->setTabShown(false);
  page->d->control = nullptr;
  d->pages.erase(std::remove(d->pages.begin(), d->pages.end(), page), d->pages.end());
  // If the successor's tab is disabled, switchActivePage refuses it and the leaving page would
  // stay recorded as active; the check below clears that pointer.
  SetActivePage(next);
  // A page that left is neither active nor seen.
  if (d->activePage == page) d->activePage = nullptr;
  page->hide();
}

void TExPageControl::addTabOfPage(TExTabSheet* page) {
  // The page is stored as the tab's object. The hooks cast TabObject back to TExTabSheet, so a tab
  // must not be inserted with another kind of object.
  InsertTab(page->TabIndex(), page->d->tabCaption, page);
  if (page->d->highlighted) HighlightTab(page->TabIndex(), true);
  selectPageOfTab();
}

// The caller passes the tab position because the page may no longer be able to report it once its
// tab counts as not showing.
void TExPageControl::removeTabOfPage(TExTabSheet* page, int tabIndex) {
  DeleteTab(tabIndex);
  // The tab that moves into the gap is selected, or the new last one. With three tabs, removing
  // active tab 1 selects 1, the former tab 2; removing active tab 2 selects 1; removing the only
  // tab gives -1, no selection.
  if (page == d->activePage) SetTabIndex(tabIndex < TabCount() ? tabIndex : TabCount() - 1);
  selectPageOfTab();
}

// Brings the active page in line with the strip's selection; SetActivePage works in the other
// direction, from page to tab.
void TExPageControl::selectPageOfTab() {
  const int index = TabIndex();
  SetActivePage(index >= 0 ? static_cast<TExTabSheet*>(TabObject(index)) : nullptr);
}

// The page must belong to this control, because the result of the search is erased unchecked. The
// index is the final position: moving A to 2 in A, B, C gives B, C, A.
void TExPageControl::movePage(TExTabSheet* page, int index) {
  const int count = PageCount();
  if (index > count - 1)
    throw EListError(Format(QStringLiteral("%d is an invalid PageIndex value.  PageIndex must be between 0 and %d"),
                            {index, count - 1}));
  if (index < 0) throw EListError(listIndexError(index));
  // The old tab position is read before the list is reordered; after that TabIndex gives the new
  // one, and MoveTab needs both. A page without a tab moves in the list only.
  const int oldTab = page->TabIndex();
  d->pages.erase(std::find(d->pages.begin(), d->pages.end(), page));
  d->pages.insert(d->pages.begin() + index, page);
  if (oldTab >= 0) MoveTab(oldTab, page->TabIndex());
}

TExTabSheet* TExPageControl::ActivePage() const { return d->activePage; }

void TExPageControl::SetActivePage(TExTabSheet* page) {
  if (page && page->d->control != this) return;
  // The active page is cleared before the old tab's text is refreshed, so that the refresh treats
  // the tab as inactive and drops its padding blanks.
  if (!page) {
    SetTabIndex(-1);
    TExTabSheet* old = d->activePage;
    d->activePage = nullptr;
    refreshActiveTabText(old);
    update();
    return;
  }
  switchActivePage(page);
  // The switch is refused for a page whose tab is disabled, and the strip then keeps its
  // selection. For a page that is already active the switch does nothing, but the tab is still
  // selected again.
  if (d->activePage == page) SetTabIndex(page->TabIndex());
}

void TExPageControl::switchActivePage(TExTabSheet* page) {
  if (!page || page == d->activePage || !page->d->tabEnable) return;
  TExTabSheet* old = d->activePage;
  QWidget* focus = QApplication::focusWidget();
  // The focus is moved only if it was on the old page or inside it; a control elsewhere keeps it.
  const bool focusOnOld = old && focus && (focus == old || old->isAncestorOf(focus));
  // The new page is sized and shown before the old one is hidden, so the focus can pass straight
  // to it. Hiding the old page first would make Qt choose another place for the focus.
  page->setGeometry(ToQRect(DisplayRect()));
  page->raise();
  page->show();
  if (focusOnOld && !focusFirstControl(page)) setFocus(Qt::OtherFocusReason);
  if (old) old->hide();
  d->activePage = page;
  // Both texts are refreshed after activePage has changed, since the comparison with it decides
  // which tab gets the padding: the old one loses it, the new one may gain it.
  refreshActiveTabText(old);
  refreshActiveTabText(page);
  // The pressed or hot look belonged to the old page's close button and must not carry over to the
  // new one.
  d->closeLook = CloseLook::Normal;
  d->hoverClosedButton = false;
  update();
}

int TExPageControl::ActivePageIndex() const { return d->activePage ? d->activePage->PageIndex() : -1; }

void TExPageControl::SetActivePageIndex(int index) {
  // An index out of range clears the selection, unlike GetPage, which raises an error.
  SetActivePage(index >= 0 && index < PageCount() ? d->pages[size_t(index)] : nullptr);
}

int TExPageControl::PageCount() const { return int(d->pages.size()); }

TExTabSheet* TExPageControl::GetPage(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(listIndexError(index));
  return d->pages[size_t(index)];
}

quint32 TExPageControl::VersionNr() { return (1u << 24) | (4u << 16) | (0u << 8) | 0u; }

QString TExPageControl::Version() const {
  // The number is 0x01040000, which unpacks byte by byte to 1.4.0.0.
  const quint32 nr = VersionNr();
  return QStringLiteral("%1.%2.%3.%4").arg(nr >> 24).arg((nr >> 16) & 0xFF).arg((nr >> 8) & 0xFF).arg(nr & 0xFF);
}

TExTabSheet* TExPageControl::FindNextPage(TExTabSheet* current, bool goForward, bool checkTabVisible) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  const auto found = std::find(d->pages.begin(), d->pages.end(), current);
  // The search steps before it looks, so an unknown current page starts at the last index going
  // forward and the first one examined is 0; going back it starts at 0 and examines the last.
  int start = found != d->pages.end() ? int(found - d->pages.begin()) : (goForward ? count - 1 : 0);
  int i = start;
  // Each page is examined at most once and the starting page comes last, so current itself is
  // returned when no other page qualifies. With three pages and current at 2, going forward visits
  // 0, 1, 2. Disabled tabs are not skipped here.
  do {
    if (goForward) {
      if (++i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TExTabSheet* page = d->pages[size_t(i)];
    if (!checkTabVisible || page->d->tabVisible) return page;
  } while (i != start);
  return nullptr;
}

void TExPageControl::SelectNextPage(bool goForward) {
  // Pages whose tab cannot be selected are passed over, so that the selected
  // tab always belongs to the active page.
  TExTabSheet* page = d->activePage;
  // The number of tries is limited because, with no active page and all visible tabs disabled, the
  // search would never come back to a page that ends it.
  for (int tries = 0; tries < PageCount(); ++tries) {
    page = FindNextPage(page, goForward, true);
    if (!page || page == d->activePage || page->d->tabEnable) break;
  }
  if (!page || page == d->activePage || !page->d->tabEnable) return;
  // OnCanChange is asked here, which SetActivePage does not do. SetTabIndex then moves the
  // selection and Change makes the page of that tab active.
  if (!CanChange(page->TabIndex())) return;
  SetTabIndex(page->TabIndex());
  Change();
}

bool TExPageControl::OpenClosedTab(const QString& name) {
  const int index = d->closedTabList.IndexOf(name);
  if (index < 0) return false;
  // The page joins again at the end of the list, not at the position it had before it was closed.
  static_cast<TExTabSheet*>(d->closedTabList.Objects(index))->SetExPageControl(this);
  return true;
}

void TExPageControl::OpenAllClosedTabs() {
  for (int i = 0; i < d->closedTabList.Count(); ++i)
    static_cast<TExTabSheet*>(d->closedTabList.Objects(i))->SetExPageControl(this);
}

const TStringList& TExPageControl::ClosedTabList() const { return d->closedTabList; }

// Needs an active page; the mouse handler checks that before it calls. A refusal from
// queryCanClose leaves everything as it was. Otherwise OnClose runs first, the next page is made
// active, and the page is then deleted or kept in the closed list.
void TExPageControl::closeActivePage() {
  TExTabSheet* page = d->activePage;
  TExTabSheet* next = FindNextPage(page, true, true);
  if (!page->queryCanClose()) return;
  if (page->OnClose) page->OnClose(page);
  SetActivePage(next);
  if (d->freeOnClose) {
    delete page;
  } else {
    d->closedTabList.AddObject(page->Name(), page);
    // A closed page that is destroyed later leaves the list too.
    QObject::connect(page, &QObject::destroyed, this, [this, page] {
      // The loop runs backwards so that a deletion does not shift entries still to be visited. The
      // page is already being destroyed, so its address is compared and nothing is read from it.
      for (int i = d->closedTabList.Count() - 1; i >= 0; --i)
        if (d->closedTabList.Objects(i) == page) d->closedTabList.Delete(i);
    });
    detachPage(page);
  }
  update();
}

// ---- mapping between tabs and pages

int TExPageControl::PageIndexAtPoint(int x, int y) const {
  // The strip counts visible tabs only, so each page with a hidden tab up to the result moves it
  // one further. With pages A, hidden B and C, tab 1 becomes page 2. The loop's limit grows with
  // the index, so hidden pages met on the way count too.
  int index = IndexOfTabAt(x, y);
  if (index < 0) return -1;
  for (int i = 0; i <= index && i < PageCount(); ++i)
    if (!d->pages[size_t(i)]->d->tabVisible) ++index;
  return index;
}

TRect TExPageControl::PageTabRect(int pageIndex) const {
  // The reverse of PageIndexAtPoint: with pages A, hidden B and C, page 2 gives tab 1. The page's
  // own visibility is not tested, so pass a page whose tab shows; page 1 here would give C's
  // rectangle.
  int tabIndex = pageIndex;
  for (int i = 0; i < pageIndex && i < PageCount(); ++i)
    if (!d->pages[size_t(i)]->d->tabVisible) --tabIndex;
  return TabRect(tabIndex);
}

// The button is 12 pixels wide and 11 high, set 2 pixels inside the margins. For a top tab at left
// 100, top 0 with margins 4 and 3 it spans 106 to 118 across and 5 to 16 down. This area has to
// match the place where the button is painted.
bool TExPageControl::CloseButtonHit(int pageIndex, int x, int y) const {
  TRect r = PageTabRect(pageIndex);
  const TTabMargin& m = d->tabMargin;
  TRect button;
  if (TabPosition() == tpLeft) {
    r.Left += m.LeftMargin();
    // On left tabs the button sits at the lower end, so the top margin is taken off the bottom
    // edge. A bottom of 80 with margin 3 gives 77 and a button from 64 to 75.
    r.Bottom -= m.TopMargin();
    if (!d->tabBackGroundActive.Empty()) {
      r.Left += 2;
      r.Bottom += d->tabOverlap;
    }
    button = Rect(r.Left + 2, r.Bottom - 13, r.Left + 14, r.Bottom - 2);
  } else {
    r.Left += m.LeftMargin();
    r.Top += m.TopMargin();
    button = Rect(r.Left + 2, r.Top + 2, r.Left + 14, r.Top + 13);
  }
  return PtInRect(button, Point(x, y));
}

// ---- the strip's hooks

bool TExPageControl::CanChange(int newIndex) {
  bool allow = true;
  if (OnCanChange) {
    // The handler receives page indexes, not tab indexes, with -1 for no page. If it refuses, the
    // base class is not asked.
    const auto* target = static_cast<TExTabSheet*>(TabObject(newIndex));
    OnCanChange(this, ActivePageIndex(), target ? target->PageIndex() : -1, allow);
  }
  return allow && TCustomTabControl::CanChange(newIndex);
}

void TExPageControl::Change() {
  // The page is switched first, so that code run by the base class's Change already finds the new
  // active page.
  selectPageOfTab();
  TCustomTabControl::Change();
  update();
}

bool TExPageControl::CanShowTab(int index) {
  const auto* page = static_cast<TExTabSheet*>(TabObject(index));
  // A tab needs both its own TabEnable and an enabled page widget.
  return page && page->d->tabEnable && page->isEnabled();
}

int TExPageControl::GetImageIndex(int index) {
  const auto* page = static_cast<TExTabSheet*>(TabObject(index));
  int image = page ? page->d->imageIndexDummy : 0;
  // The handler gets the position in the strip, which differs from the page index once an earlier
  // page has a hidden tab, and it may replace the image index.
  if (OnGetImageIndex) OnGetImageIndex(this, index, image);
  return image;
}

TSize TExPageControl::ImageRoom() const {
  if (d->tabBorder3D) return TCustomTabControl::ImageRoom();
  // For tabs painted by this control the margins are reserved as part of the image's room: the
  // width on horizontal strips, the height on vertical ones.
  return horizontalTabs(TabPosition()) ? TSize{d->dummyWidth, 0} : TSize{0, d->dummyHeight};
}

void TExPageControl::LayoutChanged() {
  if (!d) return;
  const QRect area = ToQRect(DisplayRect());
  for (TExTabSheet* page : d->pages) page->setGeometry(area);
}

QString TExPageControl::AccessibleTabName(int index) const {
  const auto* page = static_cast<TExTabSheet*>(TabObject(index));
  return page ? page->accessibleName() : QString();
}

// ---- tab texts and the room in each tab

void TExPageControl::refreshTabText(TExTabSheet* page) {
  // A page without a tab in the strip has no position to write the text to.
  if (!page->d->tabShowing) return;
  SetTabText(page->TabIndex(), d->tabBorder3D ? page->d->caption : page->d->tabCaption);
}

void TExPageControl::refreshActiveTabText(TExTabSheet* page) {
  if (d->tabBorder3D || !page || !page->d->tabShowing) return;
  QString text = page->d->tabCaption;
  // The strip measures texts in the normal font, so a bold or italic active caption may need more
  // room than its tab has. The other tabs get their plain text, which also removes earlier blanks.
  if (page == d->activePage && (d->activeFont.Style() & (fsBold | fsItalic))) {
    // Blanks in the normal font widen the tab to hold the caption in the active font.
    const QFontMetrics normal(Font().ToQFont()), active(d->activeFont.ToQFont());
    const int missing = active.horizontalAdvance(text) - normal.horizontalAdvance(text);
    // At least 1, because the width is used as a divisor. The count is rounded up: 10 missing
    // pixels with blanks of 4 give 3 blanks.
    const int blank = std::max(1, normal.horizontalAdvance(QLatin1Char(' ')));
    if (missing > 0) text += QString((missing + blank - 1) / blank, QLatin1Char(' '));
  }
  SetTabText(page->TabIndex(), text);
}

// Computes only the size the current tab position uses. With images 16 wide and left and right
// margins of 4 and 6, the width is 26; vertical strips add the top and right margins to the image
// height.
void TExPageControl::applyMarginsToImages() {
  const TTabMargin& m = d->tabMargin;
  if (horizontalTabs(TabPosition()))
    d->dummyWidth = (d->images ? d->images->Width() : 0) + m.LeftMargin() + m.RightMargin();
  else
    d->dummyHeight = (d->images ? d->images->Height() : 0) + m.TopMargin() + m.RightMargin();
  invalidateLayout();
}

void TExPageControl::handleMarginChange(TMarginSize newValue, TMarginSize oldValue, int index) {
  if (!d->propertiesLoaded) return;
  // The margin object still holds the old value of the margin being changed, so left and top use
  // newValue in its place. The right margin is already contained in the sum, so the difference is
  // added: from 4 to 10 adds 6.
  const TTabMargin& m = d->tabMargin;
  const bool horizontal = horizontalTabs(TabPosition());
  if (index == 0 && horizontal) d->dummyWidth = (d->images ? d->images->Width() : 0) + m.RightMargin() + newValue;
  if (index == 1 && !horizontal) d->dummyHeight = (d->images ? d->images->Height() : 0) + m.RightMargin() + newValue;
  if (index == 2) {
    if (horizontal)
      d->dummyWidth += newValue - oldValue;
    else
      d->dummyHeight += newValue - oldValue;
  }
  invalidateLayout();
}

// ---- mouse and keyboard

void TExPageControl::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // A press on the active tab's close button stays here, so the strip does not treat it as a click
  // on the tab. The close itself waits for the release.
  if (event->button() == Qt::LeftButton && !d->tabBorder3D && d->activePage && d->activePage->d->showClose &&
      CloseButtonHit(ActivePageIndex(), p.x(), p.y())) {
    d->closeLook = CloseLook::Pressed;
    update();
    event->accept();
    return;
  }
  TCustomTabControl::mousePressEvent(event);
  // A press on a docked page's tab becomes a drag of its window once the pointer moves on.
  d->pressedDockedPage = event->button() == Qt::LeftButton ? dockedPageAt(p) : nullptr;
  d->pressedAt = p;
}

void TExPageControl::mouseReleaseEvent(QMouseEvent* event) {
  d->pressedDockedPage = nullptr;
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && !d->tabBorder3D && d->activePage && d->activePage->d->showClose &&
      CloseButtonHit(ActivePageIndex(), p.x(), p.y())) {
    // The look is reset before closing, because the close can be refused and the button would then
    // stay drawn as pressed.
    d->closeLook = CloseLook::Normal;
    closeActivePage();
    event->accept();
    return;
  }
  // A release away from the button closes nothing and only takes back the pressed look.
  if (d->closeLook == CloseLook::Pressed) {
    d->closeLook = d->hoverClosedButton ? CloseLook::Hot : CloseLook::Normal;
    update();
  }
  TCustomTabControl::mouseReleaseEvent(event);
}

void TExPageControl::mouseMoveEvent(QMouseEvent* event) {
  // The drag starts once the horizontal and vertical distances add up to the system's drag
  // distance; if that is 10, moving 6 right and 4 down is enough.
  if (d->pressedDockedPage && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - d->pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
    // The window is fetched and the remembered page cleared before the drag begins, since the page
    // goes when its window leaves.
    TForm* client = d->pressedDockedPage->DockClient();
    d->pressedDockedPage = nullptr;
    platform::BeginDockDrag(client);
    return;
  }
  TCustomTabControl::mouseMoveEvent(event);
  // With clNone as hover colour no hover state is tracked, and the close button's hot look is left
  // out as well.
  if (d->tabBorder3D || d->tabHoverColor == clNone) return;
  const QPoint p = event->position().toPoint();
  const int hover = PageIndexAtPoint(p.x(), p.y());
  // Only the tab that was left and the one entered are repainted. While a tab background picture
  // is set, hoverTab is not updated.
  if (d->tabBackGround.Empty() && hover != d->hoverTab) {
    if (d->hoverTab >= 0) update(ToQRect(PageTabRect(d->hoverTab)));
    if (hover >= 0) update(ToQRect(PageTabRect(hover)));
    d->hoverTab = hover;
  }
  if (!d->activePage || !d->activePage->d->showClose) return;
  const bool over = CloseButtonHit(ActivePageIndex(), p.x(), p.y());
  if (over != d->hoverClosedButton) {
    d->hoverClosedButton = over;
    // A pressed button keeps its look while the pointer moves off and back; the release then picks
    // the look from hoverClosedButton.
    if (d->closeLook != CloseLook::Pressed) d->closeLook = over ? CloseLook::Hot : CloseLook::Normal;
    update();
  }
}

// A double click on a docked page's tab floats its window where the page was.
void TExPageControl::mouseDoubleClickEvent(QMouseEvent* event) {
  TExTabSheet* page = event->button() == Qt::LeftButton ? dockedPageAt(event->position().toPoint()) : nullptr;
  if (!page) {
    TCustomTabControl::mouseDoubleClickEvent(event);
    return;
  }
  // The pending drag is dropped and the page's screen position read before the window floats,
  // because floating it removes the page.
  d->pressedDockedPage = nullptr;
  const QPoint at = page->mapToGlobal(QPoint(0, 0));
  const TSize size = platform::UndockedSize(page->DockClient());
  platform::ManualFloat(page->DockClient(), Bounds(at.x(), at.y(), size.cx, size.cy));
  event->accept();
}

void TExPageControl::leaveEvent(QEvent* event) {
  TCustomTabControl::leaveEvent(event);
  // The tab is repainted before hoverTab is reset, as its rectangle is found through the old
  // index.
  if (d->tabBackGround.Empty() && d->hoverTab >= 0) update(ToQRect(PageTabRect(d->hoverTab)));
  d->hoverTab = -1;
}

void TExPageControl::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Tab also reaches the control from the controls on its pages, which
  // leave it to their parents.
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    // Qt reports Shift+Tab as Key_Backtab, so either that key or a held Shift steps backwards.
    SelectNextPage(!(event->modifiers() & Qt::ShiftModifier) && event->key() == Qt::Key_Tab);
    event->accept();
    return;
  }
  TCustomTabControl::keyPressEvent(event);
}

void TExPageControl::ApplyFont(const QFont& font, TColor textColor) {
  TCustomTabControl::ApplyFont(font, textColor);
  // The padding blanks are counted against the normal font, so a change of that font means
  // counting them again.
  if (d) refreshActiveTabText(d->activePage);
}

// ---- properties

TFont& TExPageControl::ActiveFont() { return d->activeFont; }
void TExPageControl::SetActiveFont(const TFont& font) { d->activeFont.Assign(font); }

// The bitmap remains the control's own; callers may draw on it but must not delete it.
TBitmap* TExPageControl::CloseGlyph() const { return &d->closeGlyph; }
void TExPageControl::SetCloseGlyph(const TBitmap* glyph) {
  if (glyph)
    d->closeGlyph.Assign(glyph);
  else
    d->closeGlyph.SetSize(0, 0);
  update();
}

TColor TExPageControl::DefaultTextColor() const { return d->defaultTextColor; }
void TExPageControl::SetDefaultTextColor(TColor color) {
  // A page that still has the old default colour follows the new one, also if that colour was set
  // on it explicitly. The old default is needed for the comparison, so it is replaced after the
  // loop. Closed pages are not in the list and keep their colour.
  for (TExTabSheet* page : d->pages)
    if (page->d->textColor == d->defaultTextColor) page->d->textColor = color;
  d->defaultTextColor = color;
  update();
}

TColor TExPageControl::DefaultTabColor() const { return d->defaultTabColor; }
void TExPageControl::SetDefaultTabColor(TColor color) {
  // Compares with the old default, so this has to run before the new one is stored.
  for (TExTabSheet* page : d->pages)
    if (page->d->tabColor == d->defaultTabColor) page->d->tabColor = color;
  d->defaultTabColor = color;
  update();
}

TColor TExPageControl::DefaultTabColorTo() const { return d->defaultTabColorTo; }
void TExPageControl::SetDefaultTabColorTo(TColor color) {
  for (TExTabSheet* page : d->pages)
    if (page->d->tabColorTo == d->defaultTabColorTo) page->d->tabColorTo = color;
  d->defaultTabColorTo = color;
  update();
}

namespace {

template <typename T>
void storeAndRepaint(QWidget* control, T& field, T value) {
  field = value;
  control->update();
}

template <typename T>
void storeAndRepaintWhenChanged(QWidget* control, T& field, T value) {
  if (field == value) return;
  field = value;
  control->update();
}

}  // namespace

TColor TExPageControl::ActiveColor() const { return d->activeColor; }
void TExPageControl::SetActiveColor(TColor color) { storeAndRepaint(this, d->activeColor, color); }
TColor TExPageControl::ActiveColorTo() const { return d->activeColorTo; }
void TExPageControl::SetActiveColorTo(TColor color) { storeAndRepaint(this, d->activeColorTo, color); }

bool TExPageControl::TabBorder3D() const { return d->tabBorder3D; }
void TExPageControl::SetTabBorder3D(bool set) {
  if (set == d->tabBorder3D) return;
  d->tabBorder3D = set;
  // The strip gets the images only in its classic look; otherwise ImageRoom reserves their space.
  TCustomTabControl::SetImages(set ? d->images : nullptr);
  // The two looks use different texts, so each tab is rewritten. The active tab then gets its
  // padding back, which the loop has just overwritten.
  for (TExTabSheet* page : d->pages) refreshTabText(page);
  if (!set) refreshActiveTabText(d->activePage);
  invalidateLayout();
}

TColor TExPageControl::TabBorderColor() const { return d->tabBorderColor; }
void TExPageControl::SetTabBorderColor(TColor color) { storeAndRepaint(this, d->tabBorderColor, color); }
bool TExPageControl::TabSheet3D() const { return d->tabSheet3D; }
void TExPageControl::SetTabSheet3D(bool set) { storeAndRepaintWhenChanged(this, d->tabSheet3D, set); }
TColor TExPageControl::TabSheetBorderColor() const { return d->tabSheetBorderColor; }
void TExPageControl::SetTabSheetBorderColor(TColor color) {
  storeAndRepaintWhenChanged(this, d->tabSheetBorderColor, color);
}
TColor TExPageControl::TabHoverColor() const { return d->tabHoverColor; }
// Stored without a repaint, but clNone also switches off the hover tracking in mouseMoveEvent.
void TExPageControl::SetTabHoverColor(TColor color) { d->tabHoverColor = color; }
TColor TExPageControl::TabHoverColorTo() const { return d->tabHoverColorTo; }
void TExPageControl::SetTabHoverColorTo(TColor color) { d->tabHoverColorTo = color; }
TColor TExPageControl::TabHoverBorder() const { return d->tabHoverBorder; }
void TExPageControl::SetTabHoverBorder(TColor color) { d->tabHoverBorder = color; }
TColor TExPageControl::TabBackGroundColor() const { return d->tabBackGroundColor; }
void TExPageControl::SetTabBackGroundColor(TColor color) {
  storeAndRepaintWhenChanged(this, d->tabBackGroundColor, color);
}

TBitmap* TExPageControl::TabBackGround() const { return &d->tabBackGround; }
void TExPageControl::SetTabBackGround(const TBitmap* bitmap) {
  // A null pointer empties the picture, and with that the hover tracking of the tabs resumes.
  if (bitmap)
    d->tabBackGround.Assign(bitmap);
  else
    d->tabBackGround.SetSize(0, 0);
  update();
}

TBitmap* TExPageControl::TabBackGroundActive() const { return &d->tabBackGroundActive; }
void TExPageControl::SetTabBackGroundActive(const TBitmap* bitmap) {
  // On left tabs a picture here also shifts the area CloseButtonHit tests, by 2 pixels to the
  // right and by TabOverlap downwards.
  if (bitmap)
    d->tabBackGroundActive.Assign(bitmap);
  else
    d->tabBackGroundActive.SetSize(0, 0);
  update();
}

TTabMargin& TExPageControl::TabMargin() { return d->tabMargin; }
void TExPageControl::SetTabMargin(const TTabMargin& margin) {
  // The setters are used rather than Assign because Assign does not notify, and the room in the
  // tabs would then keep its old size.
  d->tabMargin.SetLeftMargin(margin.LeftMargin());
  d->tabMargin.SetTopMargin(margin.TopMargin());
  d->tabMargin.SetRightMargin(margin.RightMargin());
}

int TExPageControl::TabOverlap() const { return d->tabOverlap; }
// Values outside the range are moved to its nearest end: 20 becomes 15 and -3 becomes 0.
void TExPageControl::SetTabOverlap(int overlap) { storeAndRepaint(this, d->tabOverlap, std::clamp(overlap, 0, 15)); }

bool TExPageControl::TabSplitLine() const { return d->tabSplitLine; }
void TExPageControl::SetTabSplitLine(bool set) {
  if (set && d->tabStyle == ExPageControl::tsDotNet)
    throw Exception(QStringLiteral("TabSplitLine must be false when TabStyle is tsDotNet"));
  storeAndRepaint(this, d->tabSplitLine, set);
}

bool TExPageControl::RoundEdges() const { return d->roundEdges; }
void TExPageControl::SetRoundEdges(bool set) { storeAndRepaintWhenChanged(this, d->roundEdges, set); }
ExPageControl::TTabStyle TExPageControl::TabStyle() const { return d->tabStyle; }
void TExPageControl::SetTabStyle(ExPageControl::TTabStyle style) {
  storeAndRepaintWhenChanged(this, d->tabStyle, style);
}
int TExPageControl::LowerActive() const { return d->lowerActive; }
void TExPageControl::SetLowerActive(int pixels) { storeAndRepaintWhenChanged(this, d->lowerActive, pixels); }
bool TExPageControl::ShowFocus() const { return d->showFocus; }
void TExPageControl::SetShowFocus(bool show) { d->showFocus = show; }
bool TExPageControl::FreeOnClose() const { return d->freeOnClose; }
// Read at the moment of closing: true deletes the page, false keeps it in ClosedTabList.
void TExPageControl::SetFreeOnClose(bool free) { d->freeOnClose = free; }

TImageList* TExPageControl::Images() const { return d->images; }
void TExPageControl::SetImages(TImageList* images) {
  if (images == d->images) return;
  // No list counts as size 0. The room changes by the difference, so the margins in it stay: going
  // from images 16 wide to 24 adds 8. The old list must still be in place when this is computed.
  const auto size = [this](const TImageList* list) {
    if (!list) return 0;
    return horizontalTabs(TabPosition()) ? list->Width() : list->Height();
  };
  (horizontalTabs(TabPosition()) ? d->dummyWidth : d->dummyHeight) += size(images) - size(d->images);
  d->images = images;
  if (d->tabBorder3D) TCustomTabControl::SetImages(images);
  invalidateLayout();
}

void TExPageControl::SetTabPosition(TTabPosition position) {
  // The position is set first, because applyMarginsToImages reads it to decide whether the width
  // or the height has to be computed.
  TCustomTabControl::SetTabPosition(position);
  applyMarginsToImages();
}

// This is a page index, so it differs from the position in the strip when a page before it has a
// hidden tab.
int TExPageControl::HoverTab() const { return d->hoverTab; }
bool TExPageControl::HoverClosedButton() const { return d->hoverClosedButton; }
