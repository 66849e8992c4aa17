#include "grid/cells/editors/StartEditChar.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

void PostStartEditChar(QWidget* Editor, QChar Key)
{
    if (Key.isNull() || !Editor)
        return;
    QWidget* target = QApplication::focusWidget();
    if (!target || (target != Editor && !Editor->isAncestorOf(target)))
        target = Editor;
    const int code = Key == QChar(u'\b') ? int(Qt::Key_Backspace) : 0;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(Key)));
}
