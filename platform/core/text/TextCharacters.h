#pragma once

// Text as the person sees it: a character is what one caret step passes over
// (a letter with its combining marks, a character outside the basic plane with
// both of its code units). Editors take or refuse text a character at a time,
// so that no half of one is ever stored.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace platform {

// The characters of Text in order; joined they give Text again.
QStringList TextCharacters(const QString& Text);

// The longest start of Text, in whole characters, that has at most Units code
// units.
QString LeftWholeCharacters(const QString& Text, int Units);

// How an editor takes text typed at once (a key bringing several code units,
// an input method's commit): whether it still takes keys, how many code
// units still fit, its filter of one code unit (false, or a null or control
// unit, refuses it; it may replace it) and its typing of what passed.
struct WholeCharacterTyping {
    std::function<bool()> Typing;
    std::function<int()> Room;
    std::function<bool(QChar&)> Pass;
    std::function<void(const QString&)> Type;
};

// Types Text a character at a time, each whole or not at all: a control
// character, one that does not fit the room left, or one with a code unit
// the filter refuses is left out, and typing goes on with the next.
void TypeWholeCharacters(const QString& Text, const WholeCharacterTyping& How);

// Where the character that holds the code unit at Position starts (Position
// itself when a character starts there).
qsizetype CharacterStart(const QString& Text, qsizetype Position);

// Text in its composed form (a letter and its combining mark as the one
// character that stands for both, where there is one), as a person means it.
QString ComposedText(const QString& Text);

// A letter-case change that never adds a character: each character takes its
// case form where that is one character; one whose case form takes more
// characters ("ß" in upper case, a capital I with dot above in lower case,
// whose form adds the dot as a mark) stays as it is.
QString LowerCaseKept(const QString& Text);
QString UpperCaseKept(const QString& Text);

// A blank as people write one between words, groups of digits and the parts
// of an address: the tab and every character Unicode counts as a space
// separator (the no-break, figure, thin and ideographic spaces among them,
// as web pages, documents and keyboards give them). Every reader of a value
// a person typed or pasted asks this one question.
bool IsBlankCharacter(QChar C);
// Text without the blanks at its start and end.
QString TrimBlankCharacters(const QString& Text);
// Text without the blanks at its start, as readers of whole numbers that
// allow blanks in front take it.
QString DropLeadingBlanks(const QString& Text);
// A blank, or a line break (CR, LF) of a text copied over lines.
bool IsBlankOrLineBreak(QChar C);
// Text without the blanks and line breaks at its start and end, as a line
// copied from a terminal, a list or a document comes.
QString TrimBlanksAndLineBreaks(const QString& Text);

} // namespace platform
