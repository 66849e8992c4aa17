#pragma once

// A person at a real X display: keys, clicks and input-method commits go
// through the X server (the XTest extension) as a person's do, so that focus,
// pop-ups, grabs and message boxes pass the window system.
//
// The person works on a thread of its own while the GUI thread runs the
// program (a modal window, a message box, a blocking wait): the script acts,
// looks at the windows through `Look` (run on the GUI thread) and waits for
// what it expects to see. After every key or click it waits until the program
// has received the event, as a person waits to see a key land, and no longer.

#include <QtCore/QPoint>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstddef>
#include <functional>
#include <memory>

class QWidget;

namespace testsupport {

class Person {
public:
    // Made on the GUI thread, after the QApplication.
    Person();
    ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // Starts `script` on the person's thread and returns at once.
    void Start(std::function<void(Person&)> script);
    // Serves the GUI thread's events until the script has ended.
    void Finish();

    // --- called from the script ---

    // Runs `look` on the GUI thread and answers its result; a GUI thread that
    // does not answer within the wait fails the test and answers false.
    bool Look(const std::function<bool()>& look);
    void Do(const std::function<void()>& act);
    // Looks again and again until `condition` holds; false (and a failure
    // naming `what`) when it did not within the wait.
    bool WaitUntil(const std::function<bool()>& condition, const char* what, int ms = 15000);

    // One key stroke with the modifiers held (Qt::AltModifier, ...); `key`
    // is an X key symbol (XK_Return, XK_F2, 'a', ...).
    void Key(unsigned long keysym, int modifiers = 0);
    // Each character as its key stroke (Shift where the layout needs it).
    void Type(const QString& text);
    // The characters' key strokes one every `ms` milliseconds, without waiting
    // for the program to take each: a typist ahead of a busy program.
    void TypeAtPace(const QString& text, int ms);
    // The compose sequence Pause, `sequence`: the compose table of the test
    // program (see RealDisplayMain) commits a text for each sequence.
    void Compose(const QString& sequence);
    // Moves the pointer to the widget's point (its centre when none is given)
    // and clicks the left button there. The widget is found on the GUI thread.
    void Click(const std::function<QWidget*()>& widget, QPoint local = QPoint(-1, -1));
    // Two clicks at the widget's centre, the second press `betweenPressesMs`
    // after the first, whatever the first brings up meanwhile: a person's
    // double click on a button.
    void DoubleClick(const std::function<QWidget*()>& widget, int betweenPressesMs);
    // A double click at the screen point `where` answers on the GUI thread.
    void DoubleClickAt(const std::function<QPoint()>& where, int betweenPressesMs);
    // Quick presses at the widget's centre, one for each X button in
    // `buttons` (1 left, 2 middle, 3 right), each `betweenPressesMs` after
    // the one before, whatever the first brings up meanwhile: a triple click
    // is {1, 1, 1}, a left click followed by a right one {1, 3}.
    void Presses(const std::function<QWidget*()>& widget, const QList<int>& buttons, int betweenPressesMs);
    void PressesAt(const std::function<QPoint()>& where, const QList<int>& buttons, int betweenPressesMs);
    // A click at the widget's centre, then another at the screen point
    // `second`, its press `betweenPressesMs` after the first press, without
    // waiting for the program in between.
    void ClickThenClickAt(const std::function<QWidget*()>& widget, QPoint second, int betweenPressesMs);
    // Wheel notches where the pointer is: towards the user (scrolling down)
    // for a positive count, away from him for a negative one.
    void Wheel(int notches);
    void MoveTo(const std::function<QWidget*()>& widget, QPoint local = QPoint(-1, -1));
    void MoveToScreen(QPoint global);
    // Clicks at the screen point `where` answers on the GUI thread.
    void ClickAt(const std::function<QPoint()>& where);

    // Opens a window of another program (a client of the person's own) in
    // the screen's top left corner and gives it the keyboard focus; it stays
    // until the person leaves.
    void FocusAnotherProgram();

    // Waits until every event sent so far has reached the program.
    void Settle();
    // Lets time pass as a person does between two acts.
    static void Pause(int ms);

    // Closes every modal window left open, so that a failed script does not
    // leave the GUI thread waiting.
    void Unwind();

private:
    void PressAndRelease(unsigned button = 1);
    void PressSeries(QPoint first, QPoint second, const QList<int>& buttons, int betweenPressesMs);
    void CheckPressIntervals(size_t pressesBefore, int presses, int betweenPressesMs);
    void LookBeforeClicking(const QList<const QWidget*>& windows, const QWidget* target);
    struct Data;
    std::unique_ptr<Data> d;
};

// The X key symbol of the keysym name's key stroke for a Qt modifier set.
unsigned long Keysym(const char* name);

} // namespace testsupport
