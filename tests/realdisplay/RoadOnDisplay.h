#pragma once

// A window of the main road shown modally on the real display while a
// person works in it: the project folder of the test's own, the language
// texts, and the person's script run beside the window's modal loop.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "platform/ui/window/Form.h"
#include "platform/xml/XmlDocument.h"
#include "tests/realdisplay/Person.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The presses of a person's gesture at one place: one click, a double click
// with its second press `ms` after the first, a triple click, or a left
// click followed by a right or middle press (X buttons 1 left, 2 middle,
// 3 right).
struct PressGesture {
    const char* name;
    QList<int> buttons;
    int ms;
};

// One click, the double clicks at 120, 300, 480 and 700 ms, then the
// `turn`th of the other gestures (a triple click, a left click and a right
// press, a left click and a middle press), so that a table of places meets
// each of them.
std::vector<PressGesture> GesturesOnTurn(int turn);

// Enter moves on to the next field of a table while it lives, as the user's
// option asks.
struct JumpToNextField {
    bool saved = Enable_Jump_Field;
    JumpToNextField() { Enable_Jump_Field = true; }
    ~JumpToNextField() { Enable_Jump_Field = saved; }
};

class RoadOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Exe = testsupport::TestFolder();
        Path_Master = Path_Exe + "/MASTER";
        Path_Project = Path_Exe + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project + "/bin");
        File_ParGen = Path_Project + "/ParGen.xml";
    }

    // Shows `form` modally while `script` runs; answers the modal result.
    // The script starts once the window is shown and active; whatever it
    // leaves open is closed, so a failed script never leaves the test waiting.
    TModalResult ShowWithPerson(TForm& form, const std::function<void(testsupport::Person&)>& script)
    {
        person.Start([&](testsupport::Person& p) {
            if (p.WaitUntil([&] { return form.isVisible() && form.isActiveWindow(); }, "the window shown and active"))
                script(p);
            p.Unwind();
        });
        const TModalResult result = form.ShowModal();
        person.Finish();
        return result;
    }

    // The message box on top, if any; its text.
    static QString ShownMessage();
    // The button of the message box on top whose caption is `caption`.
    static QWidget* BoxButton(const QString& caption);
    // The top modal window, whether or not the window system gave it the
    // focus back when a box over it closed (without a window manager nothing
    // does).
    static bool OnTop(QWidget* window)
    {
        return window->isVisible() && QApplication::activeModalWidget() == window;
    }
    // Waits for a message box on top, answers it with a click on the button
    // whose caption is `answer` (its first button when none is given) and
    // waits until it is gone; its text, empty when none came.
    static QString AnswerBox(testsupport::Person& p, const QString& answer = QString());
    // The whole screen as the person sees it, into SCREENSHOT_DIR/name.png
    // when that is set (scripts/screenshot.sh); on the GUI thread.
    static void Snap(const QString& name);
    // The first element child of `section` under the root of `path` (of the
    // root itself for no section), if any.
    static platform::XmlElement FirstRow(platform::XmlDocument& doc, const QString& path, const QString& section)
    {
        QString error;
        EXPECT_TRUE(doc.LoadFile(path, &error)) << error.toStdString();
        return (section.isEmpty() ? doc.Root() : doc.Root().Child(section)).FirstChildElement();
    }

    testsupport::Person person;
};
