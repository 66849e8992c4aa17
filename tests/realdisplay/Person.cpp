#include "tests/realdisplay/Person.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include "platform/ui/window/presses/OpeningClick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

// Xlib last: its macros (None, Bool, KeyPress, ...) must not meet Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace testsupport {

namespace {

constexpr int Look_Wait_Ms = 30000;
constexpr int Key_Hold_Ms = 12;
constexpr int Between_Keys_Ms = 25;
const char* const Mark_Atom = "CONFIGURATOR_PERSON_MARK";

// Counts the marks the person sends after its input: the X server delivers
// events to the program in the order it made them, so a mark seen means the
// input before it has arrived.
class MarkFilter : public QAbstractNativeEventFilter {
public:
    MarkFilter(xcb_window_t window, xcb_atom_t atom) : window_(window), atom_(atom) {}
    std::atomic<unsigned> seen{0};

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (client->window != window_ || client->type != atom_)
            return false;
        seen = client->data.data32[0];
        return true;
    }

private:
    xcb_window_t window_;
    xcb_atom_t atom_;
};

// The window system's times of the presses the program received, as the
// program's press filter judges them: so that a double click the script
// meant is one the program saw, not one stretched by a busy machine.
class PressTimes : public QObject {
public:
    std::vector<quint64> times; // read and written on the GUI thread

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && qobject_cast<QWindow*>(watched)) {
            const quint64 time = static_cast<QMouseEvent*>(event)->timestamp();
            if (times.empty() || times.back() != time)
                times.push_back(time);
        }
        return false;
    }
};

// The windows in view (dialogs, boxes, dropped lists; not hints): a click
// after one came or went is a click of its own only past a double click's
// time, and so is a click on another control.
QList<const QWidget*> VisibleWindows()
{
    QList<const QWidget*> windows;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::ToolTip)
            windows << window;
    }
    return windows;
}

QPoint GlobalPoint(QWidget* widget, QPoint local)
{
    if (local.x() < 0)
        local = widget->rect().center();
    return widget->mapToGlobal(local);
}

} // namespace

unsigned long Keysym(const char* name)
{
    return XStringToKeysym(name);
}

struct Person::Data {
    Display* display = nullptr;
    QWindow markWindow;
    Atom markAtom = 0;
    std::unique_ptr<MarkFilter> filter;
    std::unique_ptr<PressTimes> pressTimes;
    unsigned marksSent = 0;
    std::thread thread;
    std::atomic<bool> done{false};
    Window other = 0;
    // The last click: when it ended, which windows were in view before it
    // and the control under it.
    std::chrono::steady_clock::time_point lastClick;
    QList<const QWidget*> windowsBeforeLastClick;
    const QWidget* lastClicked = nullptr;
    // The double-click interval the program judges presses by.
    int gestureMs = platform::OpeningGestureMs();
};

Person::Person() : d(std::make_unique<Data>())
{
    d->display = XOpenDisplay(nullptr);
    if (!d->display) {
        ADD_FAILURE() << "no X display to send input to (DISPLAY unset?)";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d->display, &event, &error, &major, &minor))
        ADD_FAILURE() << "the X server has no XTest extension";
    d->markAtom = XInternAtom(d->display, Mark_Atom, False);
    d->markWindow.create();
    d->filter = std::make_unique<MarkFilter>(xcb_window_t(d->markWindow.winId()), xcb_atom_t(d->markAtom));
    QCoreApplication::instance()->installNativeEventFilter(d->filter.get());
    // Installed after the program's own filter, so it sees every press first.
    platform::GuardOpeningClicks();
    d->pressTimes = std::make_unique<PressTimes>();
    QCoreApplication::instance()->installEventFilter(d->pressTimes.get());
}

Person::~Person()
{
    if (d->thread.joinable())
        Finish();
    if (d->filter)
        QCoreApplication::instance()->removeNativeEventFilter(d->filter.get());
    if (d->pressTimes)
        QCoreApplication::instance()->removeEventFilter(d->pressTimes.get());
    if (d->display && d->other)
        XDestroyWindow(d->display, d->other);
    if (d->display)
        XCloseDisplay(d->display);
}

void Person::Start(std::function<void(Person&)> script)
{
    // The window the script works in was just put up by the test, as if by
    // a click: the person looks at it before the first click.
    d->lastClick = std::chrono::steady_clock::now();
    d->windowsBeforeLastClick.clear();
    d->lastClicked = nullptr;
    d->done = false;
    d->thread = std::thread([this, script = std::move(script)] {
        if (d->display)
            script(*this);
        d->done = true;
    });
}

void Person::Finish()
{
    while (!d->done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    d->thread.join();
}

bool Person::Look(const std::function<bool()>& look)
{
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [look, answer] { answer->set_value(look()); }, Qt::QueuedConnection);
    if (result.wait_for(std::chrono::milliseconds(Look_Wait_Ms)) != std::future_status::ready) {
        ADD_FAILURE() << "the program did not serve its windows for " << Look_Wait_Ms / 1000 << " s";
        return false;
    }
    return result.get();
}

void Person::Do(const std::function<void()>& act)
{
    Look([&act] {
        act();
        return true;
    });
}

bool Person::WaitUntil(const std::function<bool()>& condition, const char* what, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (Look(condition))
            return true;
        Pause(20);
    }
    ADD_FAILURE() << "waited in vain for: " << what;
    return false;
}

void Person::Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Person::Settle()
{
    XEvent mark{};
    mark.xclient.type = ClientMessage;
    mark.xclient.window = Window(d->markWindow.winId());
    mark.xclient.message_type = d->markAtom;
    mark.xclient.format = 32;
    mark.xclient.data.l[0] = long(++d->marksSent);
    XSync(d->display, False);
    XSendEvent(d->display, mark.xclient.window, False, 0, &mark);
    XSync(d->display, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Look_Wait_Ms);
    while (d->filter->seen < d->marksSent && std::chrono::steady_clock::now() < end)
        Pause(2);
    if (d->filter->seen < d->marksSent)
        ADD_FAILURE() << "the program took no input for " << Look_Wait_Ms / 1000 << " s";
    // The input has arrived; two turns of the event loop deliver it.
    Look([] { return true; });
    Look([] { return true; });
}

namespace {

struct Stroke {
    KeyCode code = 0;
    bool shift = false;
};

Stroke StrokeOf(Display* display, KeySym sym)
{
    Stroke stroke;
    stroke.code = XKeysymToKeycode(display, sym);
    if (stroke.code != 0) {
        int count = 0;
        KeySym* syms = XGetKeyboardMapping(display, stroke.code, 1, &count);
        stroke.shift = count > 1 && syms[0] != sym && syms[1] == sym;
        XFree(syms);
    }
    return stroke;
}

void Press(Display* display, KeySym sym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
}

} // namespace

void Person::Key(unsigned long keysym, int modifiers)
{
    // A person who typed since the last click looks again before the next
    // one: no click after typing is the second of a double click.
    d->lastClicked = nullptr;
    Display* display = d->display;
    const Stroke stroke = StrokeOf(display, keysym);
    if (stroke.code == 0) {
        ADD_FAILURE() << "no key for key symbol " << keysym;
        return;
    }
    std::vector<KeySym> held;
    if (modifiers & Qt::ControlModifier)
        held.push_back(XK_Control_L);
    if (modifiers & Qt::AltModifier)
        held.push_back(XK_Alt_L);
    if ((modifiers & Qt::ShiftModifier) || stroke.shift)
        held.push_back(XK_Shift_L);
    for (KeySym sym : held)
        Press(display, sym, true);
    XTestFakeKeyEvent(display, stroke.code, True, CurrentTime);
    XFlush(display);
    Pause(Key_Hold_Ms);
    XTestFakeKeyEvent(display, stroke.code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        Press(display, *it, false);
    Settle();
    Pause(Between_Keys_Ms);
}

void Person::Type(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        Key(u < 0x100 ? KeySym(u) : KeySym(0x01000000 + u));
    }
}

void Person::TypeAtPace(const QString& text, int ms)
{
    d->lastClicked = nullptr;
    Display* display = d->display;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const Stroke stroke = StrokeOf(display, u < 0x100 ? KeySym(u) : KeySym(0x01000000 + u));
        if (stroke.code == 0) {
            ADD_FAILURE() << "no key for " << QString(c).toStdString();
            return;
        }
        if (stroke.shift)
            Press(display, XK_Shift_L, true);
        XTestFakeKeyEvent(display, stroke.code, True, CurrentTime);
        XTestFakeKeyEvent(display, stroke.code, False, CurrentTime);
        if (stroke.shift)
            Press(display, XK_Shift_L, false);
        XFlush(display);
        Pause(ms);
    }
    Settle();
}

void Person::Compose(const QString& sequence)
{
    Key(XK_Pause);
    Type(sequence);
}

void Person::MoveToScreen(QPoint global)
{
    XTestFakeMotionEvent(d->display, -1, global.x(), global.y(), CurrentTime);
    Settle();
}

void Person::Wheel(int notches)
{
    // X gives the wheel as buttons: 4 away from the user, 5 towards him.
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(d->display, button, True, CurrentTime);
        XTestFakeButtonEvent(d->display, button, False, CurrentTime);
        XFlush(d->display);
        Settle();
        Pause(Between_Keys_Ms);
    }
}

void Person::MoveTo(const std::function<QWidget*()>& widget, QPoint local)
{
    QPoint global;
    if (Look([&] {
            QWidget* w = widget();
            if (w)
                global = GlobalPoint(w, local);
            return w != nullptr;
        }))
        MoveToScreen(global);
    else
        ADD_FAILURE() << "no widget to point at";
}

void Person::ClickAt(const std::function<QPoint()>& where)
{
    QPoint global;
    QList<const QWidget*> windows;
    QWidget* target = nullptr;
    Look([&] {
        global = where();
        windows = VisibleWindows();
        target = QApplication::widgetAt(global);
        return true;
    });
    LookBeforeClicking(windows, target);
    MoveToScreen(global);
    PressAndRelease();
    d->lastClick = std::chrono::steady_clock::now();
    Pause(Between_Keys_Ms);
}

// A person looks at a window that came up or went before clicking in it,
// and moves to another control at a person's pace; the program takes a
// quicker click for the second click of a double click.
void Person::LookBeforeClicking(const QList<const QWidget*>& windows, const QWidget* target)
{
    const bool sameView = windows == d->windowsBeforeLastClick && target == d->lastClicked;
    const auto gestureEnd = d->lastClick + std::chrono::milliseconds(d->gestureMs + 100);
    if (!sameView && std::chrono::steady_clock::now() < gestureEnd)
        std::this_thread::sleep_until(gestureEnd);
    d->windowsBeforeLastClick = windows;
    d->lastClicked = target;
}

void Person::PressAndRelease(unsigned button)
{
    XTestFakeButtonEvent(d->display, button, True, CurrentTime);
    XFlush(d->display);
    Pause(Key_Hold_Ms * 4);
    XTestFakeButtonEvent(d->display, button, False, CurrentTime);
    Settle();
}

void Person::DoubleClick(const std::function<QWidget*()>& widget, int betweenPressesMs)
{
    Presses(widget, {1, 1}, betweenPressesMs);
}

void Person::DoubleClickAt(const std::function<QPoint()>& where, int betweenPressesMs)
{
    PressesAt(where, {1, 1}, betweenPressesMs);
}

void Person::Presses(const std::function<QWidget*()>& widget, const QList<int>& buttons, int betweenPressesMs)
{
    PressesAt(
        [&widget] {
            QWidget* w = widget();
            return w ? GlobalPoint(w, QPoint(-1, -1)) : QPoint(-100, -100);
        },
        buttons, betweenPressesMs);
}

void Person::PressesAt(const std::function<QPoint()>& where, const QList<int>& buttons, int betweenPressesMs)
{
    QPoint global;
    QList<const QWidget*> windows;
    const QWidget* target = nullptr;
    Look([&] {
        global = where();
        windows = VisibleWindows();
        target = QApplication::widgetAt(global);
        return true;
    });
    LookBeforeClicking(windows, target);
    d->lastClicked = nullptr;
    PressSeries(global, global, buttons, betweenPressesMs);
}

void Person::ClickThenClickAt(const std::function<QWidget*()>& widget, QPoint second, int betweenPressesMs)
{
    QPoint global;
    QList<const QWidget*> windows;
    const QWidget* target = nullptr;
    Look([&] {
        QWidget* w = widget();
        global = w ? GlobalPoint(w, QPoint(-1, -1)) : QPoint(-100, -100);
        windows = VisibleWindows();
        target = QApplication::widgetAt(global);
        return w != nullptr;
    });
    LookBeforeClicking(windows, target);
    d->lastClicked = nullptr;
    PressSeries(global, second, {1, 1}, betweenPressesMs);
}

void Person::PressSeries(QPoint first, QPoint second, const QList<int>& buttons, int betweenPressesMs)
{
    MoveToScreen(first);
    size_t pressesBefore = 0;
    Look([&] {
        pressesBefore = d->pressTimes->times.size();
        return true;
    });
    auto pressAt = std::chrono::steady_clock::now();
    for (int i = 0; i < buttons.size(); ++i) {
        const unsigned button = unsigned(buttons[i]);
        if (i > 0) {
            // Nothing waits for the program between the presses: each comes
            // at its time, however busy the program is with the one before.
            pressAt += std::chrono::milliseconds(betweenPressesMs);
            if (i == 1 && second != first) {
                std::this_thread::sleep_until(pressAt - std::chrono::milliseconds(Between_Keys_Ms));
                XTestFakeMotionEvent(d->display, -1, second.x(), second.y(), CurrentTime);
                XFlush(d->display);
            }
            std::this_thread::sleep_until(pressAt);
        }
        // As a pointer driven through XTest by a script (xdotool) clicks:
        // the release right behind the press, in the same moment.
        XTestFakeButtonEvent(d->display, button, True, CurrentTime);
        XTestFakeButtonEvent(d->display, button, False, CurrentTime);
        XFlush(d->display);
    }
    Settle();
    CheckPressIntervals(pressesBefore, int(buttons.size()), betweenPressesMs);
    d->lastClick = std::chrono::steady_clock::now();
    Pause(Between_Keys_Ms);
}

// Whether the presses came as far apart as the script meant, by the window
// system's clock: a double click the program took for two clicks (its
// presses further apart than the double-click interval, on a busy machine, or
// from a script whose every click starts a program) proves nothing about
// double clicks, and the log says so.
void Person::CheckPressIntervals(size_t pressesBefore, int presses, int betweenPressesMs)
{
    std::vector<quint64> times;
    Look([&] {
        const std::vector<quint64>& all = d->pressTimes->times;
        times.assign(all.begin() + qsizetype(std::min(pressesBefore, all.size())), all.end());
        return true;
    });
    // A press that landed outside the program's windows (a closed window
    // uncovered the desktop) reached no window of it: nothing to compare.
    if (int(times.size()) != presses)
        return;
    for (size_t i = 1; i < times.size(); ++i) {
        const quint64 gap = times[i] - times[i - 1];
        // Said, not failed: the machine's load is no fault of the program,
        // but a walk whose double clicks were none has not tested them.
        if (betweenPressesMs < d->gestureMs && gap >= quint64(d->gestureMs))
            std::fprintf(stderr, "NOTE presses meant %d ms apart came %llu ms apart: the program saw no double click\n",
                         betweenPressesMs, static_cast<unsigned long long>(gap));
    }
}

void Person::Click(const std::function<QWidget*()>& widget, QPoint local)
{
    ClickAt([&] {
        QWidget* w = widget();
        if (!w) {
            ADD_FAILURE() << "no widget to click";
            return QPoint(-100, -100);
        }
        return GlobalPoint(w, local);
    });
}

void Person::FocusAnotherProgram()
{
    Display* display = d->display;
    if (!d->other) {
        d->other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 120, 80, 0, 0, 0xffffff);
        XMapRaised(display, d->other);
        XSync(display, False);
        Pause(50);
    }
    XSetInputFocus(display, d->other, RevertToParent, CurrentTime);
    Settle();
}

void Person::Unwind()
{
    for (int i = 0; i < 10; ++i) {
        const bool any = Look([] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            return modal != nullptr;
        });
        if (!any)
            break;
    }
}

} // namespace testsupport
