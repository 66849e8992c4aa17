#include "tests/realdisplay/RoadOnDisplay.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

QString RoadOnDisplay::ShownMessage()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->text() : QString();
}

QString RoadOnDisplay::AnswerBox(testsupport::Person& p, const QString& answer)
{
    QString text;
    if (!p.WaitUntil([&] { return !(text = ShownMessage()).isEmpty(); }, "a message box"))
        return QString();
    p.Do([&] { Snap(QStringLiteral("box-") + QString(text).left(24).replace(QRegularExpression("[^A-Za-z0-9]+"), "-")); });
    p.Click([&]() -> QWidget* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (answer.isEmpty() || button->text().remove(QLatin1Char('&')) == answer)
                return button;
        }
        return nullptr;
    });
    p.WaitUntil([&] { return ShownMessage() != text; }, "the box answered");
    return text;
}

void RoadOnDisplay::Snap(const QString& name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + ".png"));
}
