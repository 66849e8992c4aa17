/*
 * Splits text into grapheme clusters with QTextBoundaryFinder. Cutting a prefix, typing and
 * changing case walk the resulting list, so a cluster is taken or left as a unit, while
 * CharacterStart asks the finder about a single position. The blank tests and trims work on one
 * code unit at a time instead, and TrimmedOf receives its test as a function pointer.
 */
#include "platform/core/text/TextCharacters.h"

#include <QtCore/QTextBoundaryFinder>

#include <algorithm>

namespace platform {

QStringList TextCharacters(const QString& Text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text);
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype next = finder.toNextBoundary();
        // The finder gives -1 when no boundary is left; taking the rest of the text then keeps
        // start rising, so the loop ends and no code unit is lost.
        if (next <= start)
            next = Text.size();
        out << Text.mid(start, next - start);
        start = next;
    }
    return out;
}

QString LeftWholeCharacters(const QString& Text, int Units)
{
    QString out;
    for (const QString& c : TextCharacters(Text)) {
        // Sizes count code units: with Units 2, "a" before a surrogate pair gives "a" alone, since
        // 1 + 2 exceeds 2.
        if (out.size() + c.size() > Units)
            break;
        out += c;
    }
    return out;
}

void TypeWholeCharacters(const QString& Text, const WholeCharacterTyping& How)
{
    for (const QString& c : TextCharacters(Text)) {
        // Asked anew before each character, because the previous Type call may have changed the
        // answer.
        if (!How.Typing())
            return;
        if (c[0].unicode() < 0x20 || c.size() > How.Room())
            continue;
        QString passed;
        for (QChar unit : c) {
            // The filter works on a copy, so a replacement goes into passed and leaves Text alone.
            // The control test comes second to see the replaced unit.
            if (!How.Pass(unit) || unit.unicode() < 0x20) {
                passed.clear();
                break;
            }
            passed += unit;
        }
        if (!passed.isEmpty())
            How.Type(passed);
    }
}

qsizetype CharacterStart(const QString& Text, qsizetype Position)
{
    if (Position <= 0 || Position >= Text.size())
        return Position;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text);
    finder.setPosition(Position);
    // For "e" with a combining accent, position 1 is inside the character and gives 0.
    return finder.isAtBoundary() ? Position : std::max<qsizetype>(0, finder.toPreviousBoundary());
}

QString ComposedText(const QString& Text)
{
    return Text.normalized(QString::NormalizationForm_C);
}

namespace {

QString CaseKept(const QString& Text, bool Upper)
{
    QString result;
    result.reserve(Text.size());
    for (const QString& character : TextCharacters(Text)) {
        // A case form that adds a character (a mark included: a capital I
        // with dot above lowers to "i" and a dot) is no form the user typed;
        // the character stays as it is, in every locale.
        const QString changed = Upper ? character.toUpper() : character.toLower();
        // Sizes are code units, so a surrogate pair may still change into another pair.
        result += changed.size() == character.size() ? changed : character;
    }
    return result;
}

} // namespace

QString LowerCaseKept(const QString& Text)
{
    return CaseKept(Text, false);
}

QString UpperCaseKept(const QString& Text)
{
    return CaseKept(Text, true);
}

bool IsBlankCharacter(QChar C)
{
    // Unicode classes the tab as a control character, so the category test alone would miss it.
    return C == u'\t' || C.category() == QChar::Separator_Space;
}

bool IsBlankOrLineBreak(QChar C)
{
    return IsBlankCharacter(C) || C == u'\n' || C == u'\r';
}

namespace {

QString TrimmedOf(const QString& Text, bool (*Around)(QChar))
{
    qsizetype Begin = 0;
    qsizetype End = Text.size();
    while (Begin < End && Around(Text[Begin]))
        ++Begin;
    while (End > Begin && Around(Text[End - 1]))
        --End;
    return Text.mid(Begin, End - Begin);
}

} // namespace

QString TrimBlankCharacters(const QString& Text)
{
    return TrimmedOf(Text, IsBlankCharacter);
}

QString DropLeadingBlanks(const QString& Text)
{
    qsizetype Begin = 0;
    while (Begin < Text.size() && IsBlankCharacter(Text[Begin]))
        ++Begin;
    return Text.mid(Begin);
}

QString TrimBlanksAndLineBreaks(const QString& Text)
{
    return TrimmedOf(Text, IsBlankOrLineBreak);
}

} // namespace platform
