#pragma once

// The character whose key press opened a cell's editor goes on to the editor,
// posted as a key press, so that it lands in the editor once it has settled
// and the person's first key is not lost.

#include <QtCore/QChar>

class QWidget;

// Posts Key to the focused part of Editor (the editor itself when the focus
// lies elsewhere); nothing for a null Key or Editor. Backspace goes as the
// Backspace key.
void PostStartEditChar(QWidget* Editor, QChar Key);
