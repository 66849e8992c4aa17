#pragma once

// The text whose key press opened a cell's editor goes on to the editor as a
// key press, given to it at once, while the key that opened it is handled:
// keys that came after it and wait in the queue (a fast typist, a busy
// program, a scanner) reach the editor after it, in the order typed. It is
// the whole text the key brought from the opening character on, so that a
// character of several code units arrives whole and passes the editor's rules
// as typed.

#include <QtCore/QString>

class QWidget;

// Gives Text to the focused part of Editor (the editor itself when the focus
// lies elsewhere); nothing for an empty Text or no Editor. Backspace goes as
// the Backspace key.
void GiveStartEditChar(QWidget* Editor, const QString& Text);
