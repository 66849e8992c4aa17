/*
 * Publishes a block of settings on screen 0 through a private xcb connection. The property is
 * written to an unmapped window first, then the selection is claimed and confirmed, and only then
 * is the root window told, so a client that reacts finds the data in place. The returned object
 * holds the connection; closing it makes the X server drop the window and the selection with it.
 */
#include "tests/realdisplay/XSettingsManager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

struct XSettingsManager::Private {
    xcb_connection_t* connection = nullptr;
    ~Private()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t Owner(xcb_connection_t* connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
    std::free(reply);
    return owner;
}

} // namespace

std::unique_ptr<XSettingsManager> XSettingsManager::Publish(const QByteArray& data)
{
    std::unique_ptr<XSettingsManager> manager(new XSettingsManager);
    manager->d = std::make_unique<Private>();
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // Stored before the first check: xcb_connect returns an object to disconnect even when it
    // fails, and the early returns leave that to ~Private.
    manager->d->connection = connection;
    if (xcb_connection_has_error(connection) || screenNumber != 0)
        return nullptr;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = Atom(connection, "_XSETTINGS_S0");
    const xcb_atom_t settings = Atom(connection, "_XSETTINGS_SETTINGS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, settings, settings, 8, uint32_t(data.size()),
                        data.constData());
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    // Claiming a selection brings no reply, so the owner is asked for and compared.
    if (Owner(connection, selection) != window)
        return nullptr;
    // Clients that wait for a settings manager learn of this one.
    xcb_client_message_event_t announce{};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    announce.window = screen->root;
    announce.type = Atom(connection, "MANAGER");
    announce.data.data32[0] = XCB_CURRENT_TIME;
    announce.data.data32[1] = selection;
    announce.data.data32[2] = window;
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
    // No reply is awaited after the announcement, so unflushed it could stay in xcb's output
    // buffer.
    xcb_flush(connection);
    return manager;
}

// Defined here because deleting d needs the complete Private.
XSettingsManager::~XSettingsManager() = default;

} // namespace testsupport
