#pragma once

// Lists take keys as one typed text while they come within the keyboard
// input interval; a loaded test machine may type slower than a person does.
// While one of these lives, the interval is long enough for any test.

#include <QtWidgets/QApplication>

namespace testsupport {

struct SteadyTyping {
    int saved = QApplication::keyboardInputInterval();
    SteadyTyping() { QApplication::setKeyboardInputInterval(60000); }
    ~SteadyTyping() { QApplication::setKeyboardInputInterval(saved); }
    SteadyTyping(const SteadyTyping&) = delete;
    SteadyTyping& operator=(const SteadyTyping&) = delete;
};

} // namespace testsupport
