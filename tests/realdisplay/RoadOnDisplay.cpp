/*
 * Finds, answers and photographs the message box on top, and builds the list of mouse gestures.
 * The box is looked up afresh at every step and no pointer to it is kept, so one that has closed
 * meanwhile gives an empty text or null.
 */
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

QWidget* RoadOnDisplay::BoxButton(const QString& caption)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return nullptr;
    for (QAbstractButton* button : box->buttons()) {
        // text() returns a copy, so dropping the shortcut mark leaves the button as it is: "&Yes"
        // matches "Yes".
        if (button->text().remove(QLatin1Char('&')) == caption)
            return button;
    }
    return nullptr;
}

std::vector<PressGesture> GesturesOnTurn(int turn)
{
    const PressGesture others[] = {
        {"triple click, 300 ms", {1, 1, 1}, 300},
        {"left click, right press at 300 ms", {1, 3}, 300},
        {"left click, middle press at 250 ms", {1, 2}, 250},
    };
    // Turn 4 ends with others[1], the left click and right press; a negative turn would index
    // before the array.
    return {{"one click", {1}, 0},
            {"double click, 120 ms", {1, 1}, 120},
            {"double click, 300 ms", {1, 1}, 300},
            {"double click, 480 ms", {1, 1}, 480},
            {"double click, 700 ms", {1, 1}, 700},
            others[turn % 3]};
}

QString RoadOnDisplay::AnswerBox(testsupport::Person& p, const QString& answer)
{
    QString text;
    // The condition stores the text it tests, so a box without text counts as none.
    if (!p.WaitUntil([&] { return !(text = ShownMessage()).isEmpty(); }, "a message box"))
        return QString();
    // Works on a copy, as the last wait needs the full text: "Save changes?" gives
    // "box-Save-changes-".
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
    // A next box with different words ends this wait too.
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
