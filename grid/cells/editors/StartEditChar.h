#pragma once

// The text whose key press opened a cell's editor goes on to the editor,
// posted as a key press, so that it lands in the editor once it has settled
// and the person's first key is not lost. It is the whole text the key brought
// from the opening character on, so that a character of several code units
// arrives whole and passes the editor's rules as typed.

#include <QtCore/QString>

class QWidget;

// Posts Text to the focused part of Editor (the editor itself when the focus
// lies elsewhere); nothing for an empty Text or no Editor. Backspace goes as
// the Backspace key.
void PostStartEditChar(QWidget* Editor, const QString& Text);
