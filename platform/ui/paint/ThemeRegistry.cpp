/*
 * Keeps integer values under key paths in one process-wide store and signals events when a value
 * is written. Keys and value names are lowered on the way in, which makes lookups ignore case. One
 * mutex guards both keys and watches; it is not recursive, so no function here may call another
 * public one while it holds the guard.
 */
#include "platform/ui/paint/ThemeRegistry.h"

#include "platform/core/runtime/Events.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <mutex>
#include <utility>
#include <vector>

namespace platform::ThemeRegistry {

namespace {

struct Store {
  std::mutex lock;
  QHash<QString, QMap<QString, int>> keys;
  std::vector<std::pair<QString, TEvent*>> watches;
};

Store& store() {
  static Store s;
  return s;
}

QString normal(const QString& key) { return key.toLower(); }

// The added separator stops siblings from matching: "a\bc" is not below "a\b", while "a\b\c" is.
bool isAtOrBelow(const QString& key, const QString& watched) {
  return key == watched || key.startsWith(watched + QLatin1Char('\\'));
}

}  // namespace

bool KeyExists(const QString& key) {
  std::lock_guard guard(store().lock);
  return store().keys.contains(normal(key));
}

void CreateKey(const QString& key) {
  std::lock_guard guard(store().lock);
  // Indexing inserts an empty map for a missing key and leaves the values of an existing one
  // alone.
  store().keys[normal(key)];
}

bool ReadInteger(const QString& key, const QString& name, int& value) {
  std::lock_guard guard(store().lock);
  const auto k = store().keys.constFind(normal(key));
  if (k == store().keys.cend()) return false;
  const auto v = k->constFind(name.toLower());
  if (v == k->cend()) return false;
  value = *v;
  return true;
}

void WriteInteger(const QString& key, const QString& name, int value) {
  std::lock_guard guard(store().lock);
  const QString k = normal(key);
  store().keys[k][name.toLower()] = value;
  auto& watches = store().watches;
  for (auto it = watches.begin(); it != watches.end();) {
    if (isAtOrBelow(k, it->first)) {
      // The watch is erased once signalled, so a watcher that wants the next write must call
      // NotifyChange again.
      it->second->SetEvent();
      it = watches.erase(it);
    } else {
      ++it;
    }
  }
}

void DeleteKey(const QString& key) {
  std::lock_guard guard(store().lock);
  const QString k = normal(key);
  for (auto it = store().keys.begin(); it != store().keys.end();) {
    if (isAtOrBelow(it.key(), k))
      it = store().keys.erase(it);
    else
      ++it;
  }
}

void Clear() {
  std::lock_guard guard(store().lock);
  store().keys.clear();
}

void NotifyChange(const QString& key, TEvent* event) {
  std::lock_guard guard(store().lock);
  store().watches.emplace_back(normal(key), event);
}

// Watches hold plain pointers, so an event must be cancelled before it is destroyed. This drops
// its watches on all keys.
void CancelNotify(TEvent* event) {
  std::lock_guard guard(store().lock);
  std::erase_if(store().watches, [event](const auto& w) { return w.second == event; });
}

}  // namespace platform::ThemeRegistry
