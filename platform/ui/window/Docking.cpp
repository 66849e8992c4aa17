/*
 * Docks windows into site controls and floats them again. A table keeps the docking state of each
 * window, every site lists its clients, and DockEngine changes both so that a window's host and
 * the host's list agree. A drag carries a process id and a client id; the filter on a site's
 * control finds the window again, asks the site's events and docks it on the drop, while program
 * calls reach the same engine directly. The table and the current drag are unguarded statics, so
 * all of this belongs to the GUI thread.
 */
#include "platform/ui/window/Docking.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/Form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <unordered_map>

namespace {

// What docking keeps of a window beside the window itself.
struct DockClientState {
  // Stands for the window in drag data. Ids start at 1 and are not used again, so a stale one
  // finds nothing instead of another window.
  quint64 id = 0;
  TDragKind kind = dkDrag;
  TDragMode mode = dmManual;
  // Null while the window floats. A site that is destroyed clears it through release.
  TDockSite* host = nullptr;
  // The size to float with: taken when a floating window docks, replaced by ManualFloat.
  QSize undockedSize;
  QSize minimumSize;
  QSize maximumSize;
  // Zero until the first docking; floatOut then falls back to Qt::Dialog.
  Qt::WindowFlags windowFlags;
  // Where the left button went down, in window coordinates; empty when no pull can start.
  std::optional<QPoint> pressedAt;
};

// Keyed by address, so an entry must go with its window, or a new window at the same address would
// inherit it. References to entries stay valid while others are added, which the engine relies on
// when it holds one across event handlers.
std::unordered_map<const TForm*, DockClientState>& dockClients() {
  static std::unordered_map<const TForm*, DockClientState> clients;
  return clients;
}

void forgetDockClient(const TForm* client);

// Makes the entry on first use; findDockState is for callers that must not create one.
DockClientState& dockStateOf(const TForm* client) {
  auto& clients = dockClients();
  auto found = clients.find(client);
  if (found != clients.end()) return found->second;
  static quint64 nextId = 0;
  DockClientState& state = clients[client];
  state.id = ++nextId;
  state.undockedSize = client->size();
  // The signal comes from the QObject destructor, when the form part is already gone, so the
  // pointer serves only as a key from here on.
  QObject::connect(client, &QObject::destroyed, [client] { forgetDockClient(client); });
  return state;
}

DockClientState* findDockState(const TForm* client) {
  auto found = dockClients().find(client);
  return found == dockClients().end() ? nullptr : &found->second;
}

TForm* dockClientById(quint64 id) {
  for (const auto& [client, state] : dockClients())
    if (state.id == id) return const_cast<TForm*>(client);
  return nullptr;
}

// The drag in progress and where it ended.
struct DockDragState {
  // Null when no BeginDockDrag is running; the filter then uses a temporary object.
  TDragDockObject* object = nullptr;
  TPoint dropPoint{0, 0};
};
DockDragState& currentDockDrag() {
  static DockDragState drag;
  return drag;
}

// exec returns only when the drag has ended, which lets BeginDockDrag read the outcome right after
// the runner. The runner takes over the data; here the drag object owns it.
void runToolkitDockDrag(QWidget* source, QMimeData* data) {
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
  drag->deleteLater();
}

platform::TDockDragRunner& dockDragRunner() {
  static platform::TDockDragRunner runner = runToolkitDockDrag;
  return runner;
}

}  // namespace

struct TDockSite::Data {
  bool dockSite = false;
  // Removed when a client leaves or is destroyed.
  std::vector<TForm*> clients;
  // Belongs to the control, its parent, not to this struct.
  QObject* filter = nullptr;
  // The client of the drag now over the site, when the site took it.
  QPointer<TForm> dragClient;
};

// The steps of docking and undocking shared by drags and program calls.
class DockEngine {
 public:
  static bool dock(TForm* client, TDockSite& site, TPoint sitePoint, TDragDockObject& source);
  static bool undock(TForm* client, TDockSite* newTarget);
  static void leave(TForm* client, TDockSite& site);
  static void floatOut(TForm* client, const QRect& screenRect, bool show);
  static bool filter(TDockSite& site, QEvent* event);
  static void clientDestroyed(TDockSite& site, const TForm* client);
  static void floatAllClients(TDockSite& site);
  static void release(TForm* client);
};

namespace {

void forgetDockClient(const TForm* client) {
  auto& clients = dockClients();
  auto found = clients.find(client);
  if (found == clients.end()) return;
  // Read before the erase, which ends the entry's life.
  TDockSite* host = found->second.host;
  clients.erase(found);
  if (host) DockEngine::clientDestroyed(*host, client);
}

// Sees the drag events of the site's control.
class DockSiteFilter : public QObject {
 public:
  DockSiteFilter(QWidget& widget, TDockSite& site) : QObject(&widget), site_(site) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return DockEngine::filter(site_, event); }

 private:
  TDockSite& site_;
};

TPoint toTPoint(QPoint p) { return {p.x(), p.y()}; }

// Where a client was before it docked, to go back there when placing fails.
struct DockPlacement {
  QWidget* parent;
  Qt::WindowFlags flags;
  QRect geometry;
  bool hidden;
};

// setParent hides a widget, so the visibility is recorded too. Restoring sets the geometry after
// the parent, because it is relative to it, and the visibility last.
DockPlacement placementOf(const TForm* client) {
  return {client->parentWidget(), client->windowFlags(), client->geometry(), client->isHidden()};
}

void restorePlacement(TForm* client, const DockPlacement& placement) {
  client->setParent(placement.parent, placement.flags);
  client->setGeometry(placement.geometry);
  client->setVisible(!placement.hidden);
}

}  // namespace

// Moves a window into a site. The site places it first, and host and lists change only after that
// has succeeded, so an exception leaves the former docking in force. It returns false when the old
// site refuses or the window contains the site.
bool DockEngine::dock(TForm* client, TDockSite& site, TPoint sitePoint, TDragDockObject& source) {
  DockClientState& state = dockStateOf(client);
  // Already there: this counts as docked, but no event is raised and nothing moves.
  if (state.host == &site) {
    source.SetDragTarget(&site.DockSiteObject());
    return true;
  }
  // A window cannot dock into a control of its own.
  if (client == &site.DockSiteWidget() || client->isAncestorOf(&site.DockSiteWidget())) return false;
  TDockSite* old = state.host;
  // Asked before anything changes, so a refusal needs no undoing.
  if (old && !old->DoUnDock(&site, client)) return false;
  const DockPlacement before = placementOf(client);
  // Only a floating window has sizes and flags worth keeping. On a move from site to site they
  // would be those of the docked state.
  if (!old) {
    state.undockedSize = client->size();
    state.windowFlags = client->windowFlags();
    state.minimumSize = client->minimumSize();
    state.maximumSize = client->maximumSize();
  }
  // The window's own limits would keep it from fitting: one with a minimum width of 400 could not
  // fill a control 200 wide.
  client->setMinimumSize(0, 0);
  client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  try {
    site.AddDockClient(client);
  } catch (...) {
    restorePlacement(client, before);
    if (!old) {
      client->setMinimumSize(state.minimumSize);
      client->setMaximumSize(state.maximumSize);
    }
    throw;
  }
  state.host = &site;
  site.d->clients.emplace_back(client);
  // The old site lets go after the window has its new parent, so RemoveDockClient must not expect
  // it among the control's children.
  if (old) leave(client, *old);
  source.SetDragTarget(&site.DockSiteObject());
  currentDockDrag().dropPoint = sitePoint;
  // Raised last, so the handler finds host, list and drag target already set.
  if (site.OnDockDrop) site.OnDockDrop(&site.DockSiteObject(), &source, sitePoint.X, sitePoint.Y);
  return true;
}

void DockEngine::leave(TForm* client, TDockSite& site) {
  auto& clients = site.d->clients;
  clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
  site.RemoveDockClient(client);
}

void DockEngine::floatOut(TForm* client, const QRect& screenRect, bool show) {
  DockClientState& state = dockStateOf(client);
  // A new parent hides the window; whether it appears again is decided by show below.
  client->setParent(nullptr, state.windowFlags.toInt() != 0 ? state.windowFlags : Qt::WindowFlags(Qt::Dialog));
  client->setMinimumSize(state.minimumSize);
  // The stored size is invalid until the first docking, and then there is no upper limit. The
  // limits come before the geometry, which Qt keeps within them.
  client->setMaximumSize(state.maximumSize.isValid() ? state.maximumSize : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  client->setGeometry(screenRect);
  if (show) {
    client->show();
    // Showing places a window that was never placed; the float position wins.
    client->setGeometry(screenRect);
  }
}

// Only asks the old site for consent and moves nothing; a window without a host is free to go. A
// null target means that it will float.
bool DockEngine::undock(TForm* client, TDockSite* newTarget) {
  DockClientState& state = dockStateOf(client);
  TDockSite* old = state.host;
  return !old || old->DoUnDock(newTarget, client);
}

// The window is in its destructor: it only leaves the list; a site that keeps
// more of it watches its destruction itself.
void DockEngine::clientDestroyed(TDockSite& site, const TForm* client) {
  auto& clients = site.d->clients;
  clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

// Frees a window without asking OnUnDock, so it cannot be refused. The window ends up hidden, as a
// top-level window at its former screen position with its undocked size.
void DockEngine::release(TForm* client) {
  DockClientState& state = dockStateOf(client);
  if (TDockSite* host = state.host) {
    auto& clients = host->d->clients;
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
  }
  state.host = nullptr;
  floatOut(client, QRect(client->mapToGlobal(QPoint(0, 0)), state.undockedSize), false);
  client->hide();
}

void DockEngine::floatAllClients(TDockSite& site) {
  // A copy, because release removes each window from the site's own list.
  const auto clients = site.d->clients;
  for (TForm* client : clients) release(client);
  site.d->clients.clear();
}

// Returning true keeps the event from the control. Events that carry no dock client of this
// process give false, so the control can still handle other drags.
bool DockEngine::filter(TDockSite& site, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
    return false;
  // A leave event has no mime data and is not a QDropEvent, so it is handled before the cast, and
  // dragClient tells whose drag is leaving.
  if (type == QEvent::DragLeave) {
    if (TForm* client = site.d->dragClient) {
      site.d->dragClient = nullptr;
      TDragDockObject local(client);
      TDragDockObject* source = currentDockDrag().object ? currentDockDrag().object : &local;
      bool accept = false;
      site.DockOver(source, 0, 0, dsDragLeave, accept);
      return true;
    }
    return false;
  }
  auto* drop = static_cast<QDropEvent*>(event);
  TForm* client = platform::DockClientOf(drop->mimeData());
  if (!client) return false;
  const QPoint at = drop->position().toPoint();
  const QPoint screen = site.DockSiteWidget().mapToGlobal(at);
  TDragDockObject local(client);
  TDragDockObject* source = currentDockDrag().object ? currentDockDrag().object : &local;
  source->SetDragPos(toTPoint(screen));
  if (!site.d->dockSite) {
    drop->ignore();
    return true;
  }
  if (type == QEvent::DragEnter) {
    const QWidget& w = site.DockSiteWidget();
    TRect influence = Bounds(w.mapToGlobal(QPoint(0, 0)).x(), w.mapToGlobal(QPoint(0, 0)).y(), w.width(), w.height());
    // The starting answer for the handler; dock tests the same condition again on the drop.
    bool canDock = client != &w && !client->isAncestorOf(&w);
    site.GetSiteInfo(client, influence, toTPoint(screen), canDock);
    if (!canDock) {
      drop->ignore();
      return true;
    }
  }
  if (type == QEvent::Drop && site.d->dragClient == client) {
    // Cleared first, so the site has forgotten the drag however the docking ends.
    site.d->dragClient = nullptr;
    bool docked = false;
    // An exception must not pass through Qt's event delivery, so it is shown here and the drop is
    // refused.
    try {
      docked = dock(client, site, toTPoint(at), *source);
    } catch (const Exception& e) {
      MessageDlg(e.Message(), mtError, mbOK, 0);
    } catch (const std::exception& e) {
      MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, 0);
    }
    if (docked) {
      drop->setDropAction(Qt::MoveAction);
      drop->accept();
    } else {
      drop->ignore();
    }
    return true;
  }
  if (type != QEvent::DragEnter && site.d->dragClient != client) {
    // The site refused this drag when it entered.
    drop->ignore();
    return true;
  }
  // Starts as true: a site without an OnDockOver handler takes the drag.
  bool accept = true;
  site.DockOver(source, at.x(), at.y(), type == QEvent::DragEnter ? dsDragEnter : dsDragMove, accept);
  if (accept) {
    site.d->dragClient = client;
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
  } else {
    drop->ignore();
  }
  return true;
}

// ---- TDockSite

TDockSite::TDockSite(QWidget& widget, TObject& self) : widget_(widget), self_(self), d(std::make_unique<Data>()) {
  d->filter = new DockSiteFilter(widget, *this);
  widget.installEventFilter(d->filter);
}

// The clients are children of the control and Qt would delete them with it, so they are released
// first; this also clears their host pointers. The control must still exist here.
TDockSite::~TDockSite() {
  DockEngine::floatAllClients(*this);
  widget_.removeEventFilter(d->filter);
}

bool TDockSite::DockSite() const { return d->dockSite; }

void TDockSite::SetDockSite(bool value) {
  d->dockSite = value;
  // Switched on but not off again: with dockSite false the filter refuses dock clients itself.
  if (value) widget_.setAcceptDrops(true);
}

int TDockSite::DockClientCount() const { return int(d->clients.size()); }

TForm* TDockSite::DockClients(int index) const {
  return index >= 0 && index < DockClientCount() ? d->clients[size_t(index)] : nullptr;
}

void TDockSite::GetSiteInfo(TForm* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
  if (OnGetSiteInfo) OnGetSiteInfo(&self_, client, influenceRect, mousePos, canDock);
}

void TDockSite::DockOver(TDragDockObject* source, int X, int Y, TDragState state, bool& accept) {
  if (OnDockOver) OnDockOver(&self_, source, X, Y, state, accept);
}

void TDockSite::AddDockClient(TForm* client) {
  // isHidden tells only of an explicit hide, so a window inside a hidden parent still counts as
  // shown. It is read before setParent, which hides the window.
  const bool visible = !client->isHidden();
  client->setParent(&widget_, Qt::Widget);
  client->setGeometry(widget_.rect());
  client->setVisible(visible);
}

bool TDockSite::DoUnDock(TDockSite* newTarget, TForm* client) {
  bool allow = true;
  if (OnUnDock) OnUnDock(&self_, client, newTarget ? &newTarget->self_ : nullptr, allow);
  return allow;
}

// AddDockClient sets nothing up beyond the parent, which has already changed when this is called.
void TDockSite::RemoveDockClient(TForm*) {}

// ---- program calls and drags

namespace platform {

TDockSite* HostDockSite(const TForm* client) {
  const auto found = dockClients().find(client);
  return found == dockClients().end() ? nullptr : found->second.host;
}

// Docks as if dropped at the middle of the control, (100, 50) for one of 200 by 100. Neither
// GetSiteInfo nor DockOver is asked, but the old site may still refuse.
bool ManualDock(TForm* client, TDockSite* site) {
  if (!client || !site || !site->DockSite()) return false;
  TDragDockObject source(client);
  const QWidget& w = site->DockSiteWidget();
  const QPoint centre(w.width() / 2, w.height() / 2);
  source.SetDragPos(toTPoint(w.mapToGlobal(centre)));
  return DockEngine::dock(client, *site, toTPoint(centre), source);
}

bool ManualFloat(TForm* client, const TRect& screenRect) {
  if (!client) return false;
  DockClientState& state = dockStateOf(client);
  TDockSite* old = state.host;
  const QRect rect = ToQRect(screenRect);
  if (!old) {
    client->setGeometry(rect);
    return true;
  }
  if (!DockEngine::undock(client, nullptr)) return false;
  // Must be read before floatOut, whose setParent hides the window.
  const bool visible = !client->isHidden();
  state.host = nullptr;
  DockEngine::floatOut(client, rect, visible);
  state.undockedSize = rect.size();
  DockEngine::leave(client, *old);
  return true;
}

void ReleaseDockClient(TForm* client) {
  if (client) DockEngine::release(client);
}

// Runs a whole drag and returns when it is over. The steps between are done by the filter of the
// site under the mouse, which shares the drag object through currentDockDrag.
void BeginDockDrag(TForm* client) {
  if (!client) return;
  DockClientState& state = dockStateOf(client);
  TDragDockObject source(client);
  TDragDockObject* object = &source;
  if (client->OnStartDock) client->OnStartDock(client, object);
  // The handler may put its own object in place; if it leaves null, the local one is used.
  if (!object) object = &source;
  // The window can be destroyed while the drag runs; OnEndDock is raised only if it still exists.
  QPointer<TForm> alive(client);
  DockDragState& drag = currentDockDrag();
  // Put back afterwards, so that a drag begun inside another does not lose the outer one, and no
  // pointer to the local source outlives this call.
  const DockDragState outer = drag;
  drag.object = object;
  drag.dropPoint = toTPoint(QCursor::pos());
  auto* data = new QMimeData;
  // Process 4711 and client 3 give "4711:3".
  data->setData(DockClientMimeType(),
                QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(state.id));
  dockDragRunner()(client, data);
  TObject* target = object->DragTarget();
  // Without a target nothing was docked, and the handler gets the mouse position on the screen.
  const TPoint dropPoint = target ? drag.dropPoint : toTPoint(QCursor::pos());
  drag = outer;
  if (alive && client->OnEndDock) client->OnEndDock(client, target, dropPoint.X, dropPoint.Y);
}

TSize UndockedSize(const TForm* client) {
  // A window not known so far gets an entry here and answers with its present size.
  const QSize size = dockStateOf(client).undockedSize;
  return {size.width(), size.height()};
}

QString DockClientMimeType() { return QStringLiteral("application/x-configurator-dock-client"); }

std::optional<DockClientTag> ParseDockClientData(const QByteArray& data) {
  const int colon = data.indexOf(':');
  // Two 64-bit numbers and the colon need at most 40 characters, so longer data cannot be a tag.
  // "4711:3" is accepted; ":3", "4711:" and "1:2:3" are not.
  if (colon <= 0 || data.size() > 64) return std::nullopt;
  bool processOk = false;
  bool clientOk = false;
  DockClientTag tag;
  const QByteArray process = data.left(colon);
  const QByteArray client = data.mid(colon + 1);
  // Digits only: no signs, blanks or other spellings of a number.
  const auto digits = [](const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(process) || !digits(client)) return std::nullopt;
  // Digits alone can still overflow; the conversion reports that through its flag.
  tag.process = process.toLongLong(&processOk);
  tag.client = client.toULongLong(&clientOk);
  if (!processOk || !clientOk) return std::nullopt;
  return tag;
}

TForm* DockClientOf(const QMimeData* data) {
  if (!data || !data->hasFormat(DockClientMimeType())) return nullptr;
  const auto tag = ParseDockClientData(data->data(DockClientMimeType()));
  // Each process counts its ids from 1, so without this test a drag from another instance could
  // pick an unrelated window here.
  if (!tag || tag->process != QCoreApplication::applicationPid()) return nullptr;
  return dockClientById(tag->client);
}

// An empty runner brings back the toolkit's drag.
void SetDockDragRunner(TDockDragRunner runner) { dockDragRunner() = runner ? std::move(runner) : runToolkitDockDrag; }
TDockDragRunner DockDragRunner() { return dockDragRunner(); }

}  // namespace platform

// ---- the window's side

TDragKind TForm::DragKind() const {
  // Reading makes no entry; the values given without one equal the initial ones of
  // DockClientState.
  const DockClientState* state = findDockState(this);
  return state ? state->kind : dkDrag;
}
void TForm::SetDragKind(TDragKind kind) { dockStateOf(this).kind = kind; }
TDragMode TForm::DragMode() const {
  const DockClientState* state = findDockState(this);
  return state ? state->mode : dmManual;
}
void TForm::SetDragMode(TDragMode mode) { dockStateOf(this).mode = mode; }

// With dkDock and dmAutomatic, pulling at the window's background drags it.
void TForm::mousePressEvent(QMouseEvent* event) {
  DockClientState* state = findDockState(this);
  if (state && event->button() == Qt::LeftButton && state->kind == dkDock && state->mode == dmAutomatic) {
    state->pressedAt = event->position().toPoint();
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
  DockClientState* state = findDockState(this);
  // The distance is the sum of both offsets: with a start distance of 10, a press at (5, 5) and a
  // move to (11, 9) begin the drag.
  if (state && state->pressedAt && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - *state->pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
    // Cleared before the blocking call, because the drag may swallow the release and the next move
    // would then start another drag.
    state->pressedAt.reset();
    platform::BeginDockDrag(this);
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event) {
  if (DockClientState* state = findDockState(this)) state->pressedAt.reset();
  QDialog::mouseReleaseEvent(event);
}
