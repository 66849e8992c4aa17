#pragma once

// Keys typed into a window as a person types them: each event goes through
// Qt's own entry for keyboard input, so the window's shortcuts see it first and
// then its focused widget (or the open pop-up), in the order given. Free of the
// test framework, so that fuzz targets type as the tests do.

#include <QtCore/QString>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

// Qt's entry for keyboard input from the window system. QtTest declares it too,
// with default arguments; this declaration gives none, so both may be seen in
// either order, and every call here passes all arguments.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorep, ushort count);

namespace testsupport {

// One key event handed to Qt's keyboard entry as the window system hands it,
// without processing the events that follow from it.
inline void SendKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                         const QString& text = QString(), bool autoRepeat = false)
{
    qt_handleKeyEvent(window, type, key, modifiers, text, autoRepeat, 1);
}

// A key of a typed line, pressed and released without the events that
// follow from it being served: a character, "\t" for Right (the next cell)
// or "\n" for Enter. `window` is any widget of the window the key goes to.
inline void SendLineKey(QWidget& window, QChar c)
{
    QWindow* handle = window.window()->windowHandle();
    const int key = c == u'\t' ? int(Qt::Key_Right) : c == u'\n' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
    const QString text = c == u'\t' ? QString() : c == u'\n' ? QStringLiteral("\r") : QString(c);
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    SendKeyEvent(handle, QEvent::KeyPress, key, mods, text);
    SendKeyEvent(handle, QEvent::KeyRelease, key, mods, text);
}

// The text a key types, as the keyboard reports it.
inline QString TypedText(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key == Qt::Key_Escape)
        return QString(QChar(27));
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar c(key);
        return (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    return QString();
}

// `window` is any widget of the window the key goes to.
inline void PressKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    qt_handleKeyEvent(window.window()->windowHandle(), QEvent::KeyPress, key, modifiers, TypedText(key, modifiers),
                      autoRepeat, 1);
    QApplication::processEvents();
}

inline void ReleaseKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    qt_handleKeyEvent(window.window()->windowHandle(), QEvent::KeyRelease, key, modifiers, TypedText(key, modifiers),
                      autoRepeat, 1);
    QApplication::processEvents();
}

inline void TypeKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    PressKey(window, key, modifiers);
    ReleaseKey(window, key, modifiers);
}

// Letters, digits and blanks, each pressed and released.
inline void TypeText(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        const bool upper = c.isUpper();
        TypeKey(window, c.toUpper().unicode(), upper ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

} // namespace testsupport
