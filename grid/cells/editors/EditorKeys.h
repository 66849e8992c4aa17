#pragma once

// Key tests the in-cell editors share.

#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/controls/MaskEdit.h"

#include <QtCore/QString>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace editorkeys {

// Whether the virtual key is one of the given keys.
inline bool isOneOf(Word Key, std::initializer_list<Word> Keys)
{
    return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

// Whether the key types its text: printable characters, without Ctrl or
// Alt. Backspace, Delete and the keys that move or open a list type none.
inline bool typesText(const QKeyEvent& Key)
{
    const QString text = Key.text();
    if (text.isEmpty() || (Key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
}

// Whether a key typed now into a list's typed search comes after the
// keyboard interval since the key before it, and notes its time in TypedAt.
// Only such a key may start a new search when it extends none: within the
// interval it is part of what the user is typing, and a key that makes that
// text begin no item is refused rather than taken for a new search.
inline bool typedAfterPause(quint32& TypedAt)
{
    const quint32 now = GetTickCount();
    const bool late = now - TypedAt > quint32(QApplication::keyboardInputInterval());
    TypedAt = now;
    return late;
}

// One key of a list's typed search; Typed is the text typed before it and
// becomes the text typed with it, Find answers the item a text begins (-1 for
// none). A key that makes the typed text begin an item extends it, however
// long the pause before it. A key that extends nothing starts a new search
// with itself when it comes after the keyboard interval (Late); within it the
// key is refused and stays in the typed text, so that the keys after it are
// refused too until a pause: the search never jumps to an item the typed text
// does not begin. Returns the item found, -1 when there is none.
inline int typedSearchKey(QString& Typed, const QString& Key, bool Late,
                          const std::function<int(const QString&)>& Find)
{
    const bool started = !Typed.isEmpty();
    Typed += Key;
    int found = Find(Typed);
    if (found < 0 && started && Late) {
        Typed = Key;
        found = Find(Typed);
    }
    return found;
}

// Backspace or Delete in a list's typed search: the last typed character is
// taken back and the search goes on from the shorter text, so that the next
// key extends it as any key within the keyboard interval does; they never
// start a new search. Returns the item the shorter text finds, -1 when it
// finds none or nothing typed is left (the list keeps what it shows).
inline int typedSearchBack(QString& Typed, const std::function<int(const QString&)>& Find)
{
    if (Typed.isEmpty())
        return -1;
    Typed.chop(Typed.size() > 1 && Typed.back().isLowSurrogate() && Typed[Typed.size() - 2].isHighSurrogate() ? 2 : 1);
    return Typed.isEmpty() ? -1 : Find(Typed);
}

// The digits the grid's number reading understands: other scripts' digits,
// full-width digits and superscripts would be counted wrong by the footers.
inline bool isNumberDigit(QChar Key) { return Key >= u'0' && Key <= u'9'; }

// A typed digit of the number, date and time kinds: "0".."9", or a digit of
// the locale's own script (ar_EG, fa_IR, mr_IN), taken as its "0".."9",
// which every reader of the program reads; other scripts' digits,
// superscripts and other number signs are no digits.
inline bool takeDigit(QChar& Key) { return platform::TakeLocaleDigit(Key); }

// A typed digit of the number kinds and the number spins: a decimal digit
// of any script (an input method's full-width "１", "٥", "५"), as every
// reader of numbers reads it, taken as its "0".."9".
inline bool takeNumberDigit(QChar& Key)
{
    if (Key.category() != QChar::Number_DecimalDigit)
        return false;
    Key = QChar(u'0' + Key.digitValue());
    return true;
}

// What typing brings to a number kind or spin at once (an input method's
// commit, a key of several code units): the decimal digits of every script
// and plane as "0".."9".
inline QString typedNumberDigits(const QString& Typed) { return platform::LatinDigits(Typed); }

// What a paste brings to a number, date or time kind: the locale's own
// digits as "0".."9", as typing takes them, every minus sign as "-",
// and without the invisible direction marks (U+061C, U+200E, U+200F) that
// ar_EG and fa_IR write before a sign: the cell holds what every reader of
// the program reads.
inline QString pastedDigits(const QString& Pasted)
{
    QString text = platform::LocaleDigitsAsLatin(Pasted);
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return platform::MinusSignsAsHyphen(text);
}

// What a paste brings to a number kind or spin: as pastedDigits, with the
// decimal digits of every script and plane as "0".."9".
inline QString pastedNumberDigits(const QString& Pasted)
{
    QString text = pastedDigits(platform::LatinDigits(Pasted));
    std::transform(text.begin(), text.end(), text.begin(), platform::HalfWidthNumberSign);
    return text;
}

// A "." or "," that is neither the locale's decimal nor its thousands
// separator: the whole-number kinds refuse it with a beep, never drop it.
inline bool isForeignSeparator(QChar Key)
{
    if (Key != u'.' && Key != u',')
        return false;
    const TFormatSettings fs = FormatSettings();
    return !platform::IsDecimalSeparator(Key, fs) && Key != fs.ThousandSeparator;
}

// The locale's thousands separator typed into a number kind: it stays as
// typed, whole numbers too, and a text where it groups no digits ("1.5" in
// de_DE) is refused at the end of the edit, never read as another number.
inline bool isGroupSeparator(QChar Key) { return Key == FormatSettings().ThousandSeparator; }

// A sign typed into a number kind as the number shows it: a minus sign
// (an input method's "－", a keyboard's, the locale's own) is the "-"
// every reader reads; with Decimal, a "." or "," that is not the locale's
// thousands separator is the decimal sign (the key a numeric keypad sends
// in most layouts) and shows as the one the editors write. The thousands
// separator stays as typed.
inline void takeNumberSign(QChar& Key, bool Decimal)
{
    const TFormatSettings settings = FormatSettings();
    // an input method's full-width signs, and the Arabic separators every
    // locale reads, are the signs they stand for
    Key = platform::HalfWidthNumberSign(Key);
    if (Key == QChar(0x066C) && !settings.ThousandSeparator.isNull())
        Key = settings.ThousandSeparator;
    if (Key == QChar(0x066B) && Decimal)
        Key = platform::NumberDecimalSeparator();
    if (platform::IsMinusSign(Key)) {
        Key = u'-';
        return;
    }
    if (!Decimal || (Key != u'.' && Key != u','))
        return;
    if (Key != settings.ThousandSeparator)
        Key = platform::NumberDecimalSeparator();
}

// What typing brings to a number kind at once (an input method's commit, a
// key of several code units): the locale's own digits of every plane as
// "0".."9", so that a digit beyond the basic plane is typed whole.
inline QString typedNumberText(const QString& Typed) { return platform::LocaleDigitsAsLatin(Typed); }

// Whether a decimal sign typed into Text (Selected being replaced) would be
// its second: the text holds one, the locale's own or the "," written in
// its place (U+066B and "," in ar_EG are one sign), outside the selection.
inline bool secondDecimalSign(const QString& Text, const QString& Selected)
{
    const TFormatSettings fs = FormatSettings();
    const auto holds = [&fs](const QString& t) {
        return std::any_of(t.cbegin(), t.cend(), [&fs](QChar c) { return platform::IsDecimalSeparator(c, fs); });
    };
    return holds(Text) && !holds(Selected);
}

// The number a float spin's text holds, as the grid reads its cells: digits
// of any script, the locale's thousands separators left out, its decimal
// sign or the "," the program writes in its place.
inline bool readSpinFloat(const QString& Text, double& Value)
{
    return platform::TryStrToShownFloat(Text, FormatSettings(), Value);
}

// Whether Text holds a digit or number sign of another script.
inline bool hasForeignDigits(const QString& Text)
{
    return std::any_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.isNumber() && !isNumberDigit(c); });
}

// Whether a text an editor would hold after a paste is a number of a number
// kind as the one reader of numbers reads it ("(12)" and "- 12" too): an
// integer, with Float also a real number, a negative only with Negative. The number kinds of every editor
// refuse a paste that leaves anything else.
inline bool fitsNumberKind(const QString& Text, bool Float, bool Negative)
{
    if (hasForeignDigits(Text) || Text.trimmed() != Text)
        return false;
    const std::optional<platform::LocaleNumber> n = platform::ReadShownNumber(Text, FormatSettings());
    return n && !n->exponent && (Float || !n->decimal) && (Negative || !n->plain.startsWith(u'-'));
}

// Whether pasting Pasted over the edit's selection leaves a number of the
// kind (a minus allowed), as the editors with a text part of their own check
// a paste before they take it.
// The edit may hold the cell's own text in another script's digits: what
// lands is judged, and held, in the digits every reader reads.
inline bool pasteLeavesNumber(const TMaskEdit& Edit, const QString& Pasted, bool Float)
{
    const QString t = Edit.Text();
    const qsizetype start = Edit.SelStart();
    const QString next = pastedNumberDigits(t.left(start)) + Pasted + pastedNumberDigits(t.mid(start + Edit.SelLength()));
    return fitsNumberKind(next, Float, true);
}

// Before a paste lands in a number kind: the rest of the edit's text in the
// program's digits, the selection kept over the same characters, so that
// the whole text is the one number pasteLeavesNumber judged.
inline void restOfNumberAsLatin(TMaskEdit& Edit)
{
    const QString t = Edit.Text();
    const QString latin = pastedNumberDigits(t);
    if (latin == t)
        return;
    const qsizetype start = Edit.SelStart();
    const qsizetype from = pastedNumberDigits(t.left(start)).size();
    const qsizetype length = pastedNumberDigits(t.mid(start, Edit.SelLength())).size();
    Edit.setText(latin);
    Edit.setSelection(int(from), int(length));
}

} // namespace editorkeys
