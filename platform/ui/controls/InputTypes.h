#pragma once

#include <QtCore/QFlags>
#include <QtCore/QtGlobal>

class QKeyEvent;

// Keys and shift states as the control hooks receive them: key codes are the
// virtual key numbers (letters and digits by their upper-case character).

using Word = quint16;

enum TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum : Word {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F6 = 117,
    VK_F7 = 118,
    VK_F8 = 119,
    VK_F9 = 120,
    VK_F10 = 121,
    VK_F11 = 122,
    VK_F12 = 123,
};

namespace platform {
// The virtual key of a toolkit key, 0 for keys without one.
Word VirtualKeyFromQt(int qtKey);
// The toolkit key of a virtual key (used to replay keys), 0 when unknown.
int QtKeyFromVirtualKey(Word key);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// Whether a button is one of the three the controls' mouse-down and mouse-up
// report. The others (the thumb buttons that go back and forward) press
// nothing: taken for the left one, they would pick, select and click.
bool IsControlMouseButton(Qt::MouseButton button);
// The button of a mouse event of one of the three.
TMouseButton MouseButtonFromQt(Qt::MouseButton button);
}  // namespace platform
