#include "tests/realdisplay/RoadOnDisplay.h"

#include <QtCore/QDir>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QMessageBox>

QString RoadOnDisplay::ShownMessage()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->text() : QString();
}

void RoadOnDisplay::Snap(const QString& name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + ".png"));
}
