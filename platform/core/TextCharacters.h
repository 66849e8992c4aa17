#pragma once

// Text as the person sees it: a character is what one caret step passes over
// (a letter with its combining marks, a character outside the basic plane with
// both of its code units). Editors take or refuse text a character at a time,
// so that no half of one is ever stored.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform {

// The characters of Text in order; joined they give Text again.
QStringList TextCharacters(const QString& Text);

// The longest start of Text, in whole characters, that has at most Units code
// units.
QString LeftWholeCharacters(const QString& Text, int Units);

// Where the character that holds the code unit at Position starts (Position
// itself when a character starts there).
qsizetype CharacterStart(const QString& Text, qsizetype Position);

} // namespace platform
