/*
 * Holds the application's override cursor for a scope and reaches an automation server, attaching
 * to a running one when asked and creating one otherwise.
 */
#include "grid/services/office/OfficeSession.h"

#include "grid/engine/ExGrid.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace grid_office {

using namespace platform::office;

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

ServerSession::ServerSession(const QString& ProgId, bool UseRunning, const QString& NotFoundText)
{
    if (UseRunning) {
        try {
            // Leaves started_ false, so Quit does nothing for a server that was already running.
            server_ = GetActiveOleObject(ProgId);
            return;
        } catch (const EOleError&) {
        }
    }
    try {
        server_ = CreateOleObject(ProgId);
        started_ = true;
    } catch (const EOleError&) {
        throw EExGridError(NotFoundText);
    }
}

ServerSession::~ServerSession() { Quit(); }

void ServerSession::Quit()
{
    if (!started_)
        return;
    // Cleared before the call, so a second Quit, from the destructor for instance, does nothing.
    started_ = false;
    try {
        server_.Call(QStringLiteral("Quit"));
    } catch (const Exception&) {
    }
    server_ = OleVariant();
}

} // namespace grid_office
