#include "platform/ui/window/presses/XSettings.h"

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// The byte orders of the X protocol, as the data's first byte names them.
constexpr quint8 Lsb_First = 0;
constexpr quint8 Msb_First = 1;

// The types a setting's value has.
constexpr quint8 Integer_Setting = 0;
constexpr quint8 String_Setting = 1;
constexpr quint8 Color_Setting = 2;

// The data read from its start, in the byte order the data names; a read
// past its end fails, and every later read too.
class SettingsReader {
 public:
  explicit SettingsReader(QByteArrayView data) : data_(data) {}

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  void setMsbFirst(bool msb) { msb_ = msb; }

  quint32 number(int bytes) {
    const QByteArrayView field = take(bytes);
    quint32 value = 0;
    for (int i = 0; i < field.size(); ++i) {
      const quint32 byte = quint8(field[msb_ ? i : field.size() - 1 - i]);
      value = value << 8 | byte;
    }
    return value;
  }

  QByteArrayView take(qsizetype bytes) {
    if (!ok_ || bytes > data_.size() - at_) {
      fail();
      return {};
    }
    const QByteArrayView field = data_.sliced(at_, bytes);
    at_ += bytes;
    return field;
  }

  // A text field is padded to a whole number of four-byte units.
  QByteArrayView text(qsizetype length) {
    const QByteArrayView field = take(length);
    take((4 - length % 4) % 4);
    return field;
  }

 private:
  QByteArrayView data_;
  qsizetype at_ = 0;
  bool msb_ = false;
  bool ok_ = true;
};

// Reads one setting's value past the reader; its integer, if it is one.
std::optional<qint32> readValue(SettingsReader& reader, quint8 type) {
  switch (type) {
    case Integer_Setting:
      return qint32(reader.number(4));
    case String_Setting:
      reader.text(reader.number(4));
      return std::nullopt;
    case Color_Setting:
      reader.take(8);
      return std::nullopt;
    default:
      // A value of another type has no length the reader could skip.
      reader.fail();
      return std::nullopt;
  }
}

// Where a settings manager published its settings: the window owning the
// selection of the program's screen, and the property's atom.
struct Publisher {
  xcb_window_t window = XCB_NONE;
  xcb_atom_t property = XCB_NONE;
};

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The atom of an existing name; none while no client has named it. An error
// of the server is taken here, so that it never reaches the toolkit's events.
xcb_atom_t existingAtom(xcb_connection_t* connection, const QByteArray& name) {
  xcb_generic_error_t* error = nullptr;
  ReplyPtr<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), &error));
  std::free(error);
  return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

xcb_connection_t* toolkitConnection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

Publisher settingsPublisher(xcb_connection_t* connection) {
  char* host = nullptr;
  int display = 0, screen = 0;
  if (!xcb_parse_display(nullptr, &host, &display, &screen)) screen = 0;
  std::free(host);
  const xcb_atom_t selection = existingAtom(connection, "_XSETTINGS_S" + QByteArray::number(screen));
  if (selection == XCB_NONE) return {};
  xcb_generic_error_t* error = nullptr;
  ReplyPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), &error));
  std::free(error);
  if (!owner || owner->owner == XCB_NONE) return {};
  return {owner->owner, existingAtom(connection, "_XSETTINGS_SETTINGS")};
}

// The settings the desktop publishes, as their property holds them; empty
// when no settings manager runs or its window went away meanwhile.
QByteArray publishedSettings() {
  xcb_connection_t* connection = toolkitConnection();
  if (!connection) return {};
  const Publisher publisher = settingsPublisher(connection);
  if (publisher.window == XCB_NONE || publisher.property == XCB_NONE) return {};
  xcb_generic_error_t* error = nullptr;
  ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, publisher.window, publisher.property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
      &error));
  std::free(error);
  if (!reply || reply->format != 8) return {};
  return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                    xcb_get_property_value_length(reply.get()));
}

// The longest pause between the two presses of a double click that a person
// could set and mean: past it, a value is not an interval.
constexpr int Longest_Double_Click_Ms = 10000;

}  // namespace

std::optional<int> XSettingsInteger(QByteArrayView Data, QByteArrayView Name) {
  SettingsReader reader(Data);
  const quint8 order = quint8(reader.number(1));
  if (!reader.ok() || (order != Lsb_First && order != Msb_First)) return std::nullopt;
  reader.setMsbFirst(order == Msb_First);
  reader.take(3);
  reader.number(4);  // the serial of the last change
  quint32 count = reader.number(4);
  std::optional<int> found;
  bool named = false;
  // Each setting takes at least twelve bytes, so the count cannot run the
  // reading past the data's end for long: the first read past it ends it.
  for (; reader.ok() && count > 0; --count) {
    const quint8 type = quint8(reader.number(1));
    reader.take(1);
    const QByteArrayView name = reader.text(reader.number(2));
    reader.number(4);  // the serial of its last change
    const std::optional<qint32> value = readValue(reader, type);
    if (reader.ok() && !named && name == Name) {
      named = true;
      found = value;
    }
  }
  return reader.ok() ? found : std::nullopt;
}

std::optional<int> DesktopDoubleClickTime() {
  const QByteArray settings = publishedSettings();
  if (settings.isEmpty()) return std::nullopt;
  const std::optional<int> ms = XSettingsInteger(settings, "Net/DoubleClickTime");
  if (!ms || *ms < 1 || *ms > Longest_Double_Click_Ms) return std::nullopt;
  return ms;
}

void FollowDesktopDoubleClickTime() {
  const std::optional<int> ms = DesktopDoubleClickTime();
  QStyleHints* hints = QGuiApplication::styleHints();
  if (ms && hints && hints->mouseDoubleClickInterval() != *ms) hints->setMouseDoubleClickInterval(*ms);
}

}  // namespace platform
