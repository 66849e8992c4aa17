/*
 * Builds one key press on the stack and has it handled before returning, by the focused widget
 * inside the editor or else by the editor.
 */
#include "grid/cells/editors/StartEditChar.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

void GiveStartEditChar(QWidget* Editor, const QString& Text)
{
    if (Text.isEmpty() || Text[0].isNull() || !Editor)
        return;
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != Editor && !Editor->isAncestorOf(target)))
        target = Editor;
    // Other text goes with key code 0, so its receiver has to read the event's text.
    const int code = Text == QStringLiteral("\b") ? int(Qt::Key_Backspace) : 0;
    QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(target, &key);
}
