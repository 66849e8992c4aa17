// Windows docked onto the tab page control: a page per window, dragging and
// floating them from their tabs.

#include "grid/foundation/pagecontrol/ExPageControl.h"

#include "grid/foundation/pagecontrol/ExPageControlPrivate.h"
#include "platform/ui/window/Form.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// A page shows its window's caption up to the first line break.
QString dockCaption(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

}  // namespace

TForm* TExTabSheet::DockClient() const { return d->dockClient; }

void TExTabSheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (d->dockClient) d->dockClient->setGeometry(rect());
}

bool TExTabSheet::eventFilter(QObject* watched, QEvent* event) {
  if (d->dockClient && watched == d->dockClient) {
    switch (event->type()) {
      case QEvent::WindowTitleChange: SetCaption(dockCaption(d->dockClient->windowTitle())); break;
      case QEvent::ShowToParent: SetTabVisible(true); break;
      case QEvent::HideToParent: SetTabVisible(false); break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TExTabSheet* TExPageControl::pageOfDockClient(const TForm* client) const {
  for (TExTabSheet* page : d->pages)
    if (client && page->d->dockClient == client) return page;
  return nullptr;
}

TExTabSheet* TExPageControl::dockedPageAt(QPoint point) const {
  const int index = PageIndexAtPoint(point.x(), point.y());
  if (index < 0 || index >= PageCount()) return nullptr;
  TExTabSheet* page = d->pages[size_t(index)];
  return page->d->dockClient ? page : nullptr;
}

// A window that has a page here already gets no second one.
void TExPageControl::GetSiteInfo(TForm* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
  canDock = canDock && !pageOfDockClient(client);
  TDockSite::GetSiteInfo(client, influenceRect, mousePos, canDock);
}

void TExPageControl::AddDockClient(TForm* client) {
  const bool visible = !client->isHidden();
  auto* page = new TExTabSheet(this);
  d->newDockSheet = page;
  try {
    page->SetTabVisible(visible);
    page->SetCaption(dockCaption(client->windowTitle()));
    page->SetExPageControl(this);
    page->d->dockClient = client;
    client->setParent(page, Qt::Widget);
    client->setGeometry(page->rect());
    if (visible) {
      client->show();
      SetActivePage(page);
    }
    client->installEventFilter(page);
    // A window destroyed while docked takes its page along once it has gone.
    page->d->dockClientGone = QObject::connect(client, &QObject::destroyed, page, [this, page] {
      page->d->dockClient = nullptr;
      QMetaObject::invokeMethod(page, [this, page] { removeDockPage(page); }, Qt::QueuedConnection);
    });
  } catch (...) {
    if (client->parentWidget() == page) client->setParent(nullptr);
    d->newDockSheet = nullptr;
    delete page;
    throw;
  }
  d->newDockSheet = nullptr;
}

bool TExPageControl::DoUnDock(TDockSite* newTarget, TForm* client) {
  if (!TDockSite::DoUnDock(newTarget, client)) return false;
  if (TExTabSheet* page = pageOfDockClient(client)) {
    client->removeEventFilter(page);
    d->undockingPage = page;
  }
  return true;
}

// The window has left (or is being destroyed): its page goes, the next one is shown.
void TExPageControl::RemoveDockClient(TForm* client) {
  TExTabSheet* page = d->undockingPage;
  if (!page || page->d->dockClient != client) page = pageOfDockClient(client);
  d->undockingPage = nullptr;
  if (!page) return;
  page->d->dockClient = nullptr;
  QObject::disconnect(page->d->dockClientGone);
  if (!page->d->destroying) removeDockPage(page);
}

void TExPageControl::removeDockPage(TExTabSheet* page) {
  if (page->d->control != this) return;
  if (d->activePage == page) SetActivePage(FindNextPage(page, true, true));
  page->SetExPageControl(nullptr);
  page->deleteLater();
}
