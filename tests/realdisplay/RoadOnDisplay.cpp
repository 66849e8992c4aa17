#include "tests/realdisplay/RoadOnDisplay.h"

#include <QtWidgets/QMessageBox>

QString RoadOnDisplay::ShownMessage()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->text() : QString();
}
