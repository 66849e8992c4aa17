/*
 * Detects the Office theme from registry keys and reports later changes to it. TThemeNotifier
 * configures and starts a TRegMonitorThread, whose thread sleeps on an event that the registry
 * signals. On a change it posts one TOfficeThemeChangeEvent to each target, and
 * TThemeNotifierWindow turns the one it receives into the OnOfficeThemeChange callbacks. The
 * watcher's settings, window list and error text are shared between threads under one mutex, while
 * the stop and running flags are atomic. Key and window must be set before Start, because the
 * watch is armed there.
 */
#include "grid/foundation/styles/ExStyleIF.h"

#include "platform/core/runtime/Events.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/paint/ThemeRegistry.h"
#include "platform/ui/paint/VisualStyles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

const QString kOffice11 = QStringLiteral("Software\\Microsoft\\Office\\11.0\\Common\\General");
const QString kOffice12 = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common\\General");
const QString kOffice14 = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common\\General");
const QString kTheme12 = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common");
const QString kTheme14 = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common");
const QString kCurrentUser = QStringLiteral("HKEY_CURRENT_USER");

// Set by GetThemeNotifier and cleared by the notifier's destructor, so it does not outlive the
// object.
TThemeNotifier* gNotifier = nullptr;

}  // namespace

// ---- THandleList

void THandleList::Add(TWindowHandle handle) { items_.push_back(handle); }

void THandleList::Insert(int index, TWindowHandle handle) {
  // An index outside the list is pulled to the nearest end: -1 inserts at the front, 99 in a list
  // of three appends.
  items_.insert(items_.begin() + std::clamp(index, 0, Count()), handle);
}

void THandleList::Delete(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void THandleList::DeleteValue(TWindowHandle handle) {
  // Add permits duplicates, and only the first match is removed here.
  const auto it = std::find(items_.begin(), items_.end(), handle);
  if (it != items_.end()) items_.erase(it);
}

bool THandleList::HasValue(TWindowHandle handle) const {
  return std::find(items_.begin(), items_.end(), handle) != items_.end();
}

TWindowHandle THandleList::GetInteger(int index) const {
  // An index out of range reads as nullptr, the same answer as a stored null handle.
  return index >= 0 && index < Count() ? items_[std::size_t(index)] : nullptr;
}

void THandleList::SetInteger(int index, TWindowHandle handle) {
  if (index >= 0 && index < Count()) items_[std::size_t(index)] = handle;
}

// ---- the office theme change message

TOfficeThemeChangeEvent::TOfficeThemeChangeEvent(const QString& rootKey, const QString& key)
    : QEvent(EventType()), RootKey(rootKey), Key(key) {}

QEvent::Type TOfficeThemeChangeEvent::EventType() {
  // Maps the window message number into Qt's user range: 1000 + (2993 - 1024) = 2969. Sender and
  // receiver both call this, so the two cannot drift apart.
  return QEvent::Type(QEvent::User + (WM_OFFICETHEMECHANGE - 0x0400));
}

// ---- desktop inspection

// The platform is a current desktop with the version 6 common controls.
bool RunningOnXPOrNewer() { return true; }
bool RunningOnVistaOrNewer() { return true; }
bool RunningOnWin7OrNewer() { return true; }
bool IsComCtl6OrNewer() { return true; }

int DetectXPColorScheme() {
  // Without a visual-style library there is no active colour scheme.
  if (!RunningOnXPOrNewer() || !platform::VisualStylesActive() || !IsComCtl6OrNewer()) return 0;
  return 0;
}

int DetectOfficeVersion() {
  int version = 0;
  // Later checks overwrite earlier ones, so the newest Office wins: with the 11.0 and 14.0 keys
  // present the result is 2.
  if (platform::ThemeRegistry::KeyExists(kOffice11)) version = 0;
  if (platform::ThemeRegistry::KeyExists(kOffice12)) version = 1;
  if (platform::ThemeRegistry::KeyExists(kOffice14)) version = 2;
  return version;
}

int ReadOfficeThemeValue(const QString& key) {
  int value = -1;
  if (!platform::ThemeRegistry::ReadInteger(key, QStringLiteral("Theme"), value)) return -1;
  return value;
}

TOfficeTheme DetectOfficeTheme() {
  static constexpr TOfficeTheme k2010[] = {ot2010Blue, ot2010Silver, ot2010Black};
  static constexpr TOfficeTheme k2007[] = {ot2007Blue, ot2007Silver, ot2007Black};
  // The 14.0 key takes precedence over 12.0. A value of 2 picks k2010[1], ot2010Silver; a value
  // outside 1 to 3, except -1, gives ot2003Blue without consulting the older key.
  int value = ReadOfficeThemeValue(kTheme14);
  if (value != -1) return value >= 1 && value <= 3 ? k2010[value - 1] : ot2003Blue;
  value = ReadOfficeThemeValue(kTheme12);
  if (value != -1) return value >= 1 && value <= 3 ? k2007[value - 1] : ot2003Blue;
  switch (DetectXPColorScheme()) {
    case 1: return ot2003Blue;
    case 2: return ot2003Olive;
    case 3: return ot2003Silver;
    default: return ot2003Classic;
  }
}

void PickDefaultFontName(QString& name) {
  name = RunningOnVistaOrNewer() ? QStringLiteral("Segoe UI") : QStringLiteral("Tahoma");
}

// ---- the watcher thread

struct TRegMonitorThread::Data {
  mutable std::mutex lock;  // guards the fields below against the watcher thread
  QString key;
  QString rootKey = kCurrentUser;
  bool watchSub = false;
  int filter = 0;
  // The single main target, kept apart from the registered windows. QPointer turns null when the
  // object is destroyed.
  QPointer<QObject> wnd;
  std::vector<QPointer<QObject>> windows;
  QString error;
  TEvent event{true, false};  // private to this watcher
  std::atomic<bool> terminated{false};
  std::atomic<bool> running{false};
  std::thread thread;

  bool arm();
  void execute();
  void notifyWindows();
};

void TRegMonitorThread::Data::notifyWindows() {
  // Targets are copied under the lock and posted to after its release, so the lock is not held
  // while events are queued.
  std::vector<QPointer<QObject>> targets;
  QString root, watched;
  {
    std::lock_guard guard(lock);
    if (wnd) targets.push_back(wnd);
    targets.insert(targets.end(), windows.begin(), windows.end());
    root = rootKey;
    watched = key;
  }
  // Posted, not sent: the main thread may be waiting for this thread to end.
  for (const auto& target : targets)
    if (target) QCoreApplication::postEvent(target, new TOfficeThemeChangeEvent(root, watched));
}

// The key is opened and the first watch armed before the thread starts, so that
// no change made after Start is missed.
bool TRegMonitorThread::Data::arm() {
  std::lock_guard guard(lock);
  if (!platform::ThemeRegistry::KeyExists(key)) {
    error = QStringLiteral("Unable to open registry key ") + key;
    return false;
  }
  platform::ThemeRegistry::NotifyChange(key, &event);
  return true;
}

void TRegMonitorThread::Data::execute() {
  try {
    QString watched;
    {
      std::lock_guard guard(lock);
      watched = key;
    }
    while (!terminated) {
      // Stop raises the flag before it signals, hence the second check after waking. If Stop's
      // signal falls just before the reset below, it is wiped, but the loop condition still sees
      // the flag.
      if (!event.WaitFor(-1)) continue;
      if (terminated) break;
      // Armed again before the windows hear of it: a change they make or cause
      // once told must wake this thread once more.
      event.ResetEvent();
      platform::ThemeRegistry::NotifyChange(watched, &event);
      notifyWindows();
    }
  } catch (const std::exception& e) {
    std::lock_guard guard(lock);
    error = QString::fromUtf8(e.what());
  } catch (...) {
    std::lock_guard guard(lock);
    error = QStringLiteral("Unknown error");
  }
  // Reached after an error as well. The registry was given a pointer to this event, so the watch
  // is withdrawn before the owner can free it.
  platform::ThemeRegistry::CancelNotify(&event);
  running = false;
}

TRegMonitorThread::TRegMonitorThread() : d(std::make_unique<Data>()) {}

// Wakes the thread and waits for its end before the data is freed; destroying a joinable
// std::thread would terminate the program.
TRegMonitorThread::~TRegMonitorThread() {
  Stop();
  if (d->thread.joinable()) d->thread.join();
}

QString TRegMonitorThread::Key() const {
  std::lock_guard guard(d->lock);
  return d->key;
}
void TRegMonitorThread::SetKey(const QString& key) {
  std::lock_guard guard(d->lock);
  d->key = key;
}
QString TRegMonitorThread::RootKey() const {
  std::lock_guard guard(d->lock);
  return d->rootKey;
}
void TRegMonitorThread::SetRootKey(const QString& rootKey) {
  std::lock_guard guard(d->lock);
  d->rootKey = rootKey;
}
bool TRegMonitorThread::WatchSub() const {
  std::lock_guard guard(d->lock);
  return d->watchSub;
}
void TRegMonitorThread::SetWatchSub(bool watchSub) {
  std::lock_guard guard(d->lock);
  d->watchSub = watchSub;
}
int TRegMonitorThread::Filter() {
  std::lock_guard guard(d->lock);
  if (d->filter == 0) d->filter = 15;
  return d->filter;
}
void TRegMonitorThread::SetFilter(int filter) {
  std::lock_guard guard(d->lock);
  d->filter = filter;
}
TWindowHandle TRegMonitorThread::Wnd() const {
  std::lock_guard guard(d->lock);
  return d->wnd;
}
void TRegMonitorThread::SetWnd(TWindowHandle wnd) {
  std::lock_guard guard(d->lock);
  d->wnd = wnd;
}

void TRegMonitorThread::RegisterWindow(TWindowHandle handle) {
  std::lock_guard guard(d->lock);
  // A window registered twice is kept once, so it gets one message per change and one
  // UnRegisterWindow call removes it.
  if (std::find(d->windows.begin(), d->windows.end(), handle) == d->windows.end())
    d->windows.emplace_back(handle);
}

void TRegMonitorThread::UnRegisterWindow(TWindowHandle handle) {
  std::lock_guard guard(d->lock);
  const auto it = std::find(d->windows.begin(), d->windows.end(), handle);
  if (it != d->windows.end()) d->windows.erase(it);
}

bool TRegMonitorThread::HasWindow(TWindowHandle handle) const {
  std::lock_guard guard(d->lock);
  return std::find(d->windows.begin(), d->windows.end(), handle) != d->windows.end();
}

int TRegMonitorThread::WindowCount() const {
  std::lock_guard guard(d->lock);
  // Wnd is not counted. Destroyed windows are, until unregistered, because their null pointers
  // stay in the list.
  return int(d->windows.size());
}

void TRegMonitorThread::Start() {
  // A second call does nothing, as the thread stays joinable until the destructor. If the key is
  // missing, no thread starts and ErrorMessage tells why.
  if (d->thread.joinable() || !d->arm()) return;
  d->running = true;
  // The raw pointer stays valid because the destructor joins before releasing the data.
  d->thread = std::thread([data = d.get()] { data->execute(); });
}

void TRegMonitorThread::Stop() {
  // Stop is final, since nothing clears this flag. It only asks the thread to end and returns
  // without waiting.
  d->terminated = true;
  d->event.SetEvent();
}

bool TRegMonitorThread::Running() const { return d->running; }

QString TRegMonitorThread::ErrorMessage() const {
  std::lock_guard guard(d->lock);
  return d->error;
}

// ---- the notifier

TThemeNotifierWindow::TThemeNotifierWindow(QObject* parent) : QObject(parent) {}

bool TThemeNotifierWindow::event(QEvent* e) {
  if (e->type() == TOfficeThemeChangeEvent::EventType()) {
    if (OnOfficeThemeChange) OnOfficeThemeChange(this);
    // The message counts as handled even when no callback is set.
    return true;
  }
  return QObject::event(e);
}

TThemeNotifier::TThemeNotifier(QObject* owner) : QObject(owner) {
  const int version = DetectOfficeVersion();
  // Without an Office 2007 or 2010 key both members stay null, and registering windows does
  // nothing.
  if (version != 1 && version != 2) return;
  window_ = new TThemeNotifierWindow(this);
  window_->OnOfficeThemeChange = [this](TObject*) {
    // Looked up when the message arrives, so the callback may be assigned after construction.
    if (OnOfficeThemeChange) OnOfficeThemeChange(this);
  };
  thread_ = std::make_unique<TRegMonitorThread>();
  thread_->SetWnd(window_);
  thread_->SetFilter(4);
  thread_->SetKey(version == 2 ? kTheme14 : kTheme12);
  thread_->SetRootKey(kCurrentUser);
  thread_->SetWatchSub(true);
  thread_->Start();
}

TThemeNotifier::~TThemeNotifier() {
  // The watcher is joined first, so it cannot post to window_ while that is being destroyed. The
  // window itself is a child and is deleted afterwards by the QObject base.
  thread_.reset();
  if (gNotifier == this) gNotifier = nullptr;
}

void TThemeNotifier::RegisterWindow(TWindowHandle handle) {
  if (thread_) thread_->RegisterWindow(handle);
}

void TThemeNotifier::UnRegisterWindow(TWindowHandle handle) {
  if (thread_) thread_->UnRegisterWindow(handle);
}

TRegMonitorThread* TThemeNotifier::RegMonitorThread() const { return thread_.get(); }
TThemeNotifierWindow* TThemeNotifier::Notifier() const { return window_; }

TThemeNotifier* GetThemeNotifier(QObject* grid) {
  // The argument matters only when a notifier is created; later callers share the one owned by the
  // first grid. Once that grid is gone, the next call makes a new one.
  if (!gNotifier) gNotifier = new TThemeNotifier(grid);
  return gNotifier;
}
