#include "tests/grid/cells/editors/CellInputDriver.h"

#include "tests/grid/cells/editors/CellEndingActs.h"
#include "tests/grid/cells/editors/CellInputMoments.h"
#include "tests/grid/cells/editors/CellInputNumbers.h"

#include "grid/cells/editors/GridEditors.h"
#include "grid/cells/editors/controls/EsgSpinEdit.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilFilter.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/controls/MaskEdit.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/NumberTexts.h"
#include "tests/support/SteadyTyping.h"
#include "tests/support/WheelShapes.h"

#include <QtCore/QLocale>

#include "tests/support/LocaleChildren.h"
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <map>
#include <optional>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorep, ushort count);

namespace cellinput {

namespace {

// The model's own vocabulary: pieces a text is made of, chosen to cross the
// kinds' rules (digits, a minus, a decimal point, letters, blanks, a character
// outside the basic plane, a letter with a combining accent, an Arabic-Indic
// digit, a text longer than any limit).
const QStringList& Pieces()
{
    static const QStringList pieces = {
        QStringLiteral("12"),  QStringLiteral("-3"),  QStringLiteral("3x4"),   QStringLiteral("abc"),
        QStringLiteral("a b"), QStringLiteral("  "),  QString::fromUtf8("\xF0\x9F\x98\x80"),
        QString::fromUtf8("e\xCC\x81"), QString::fromUtf8("\xD9\xA5"), QStringLiteral("1.5"), QStringLiteral("Z"),
        QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral(","),
        // the minus signs an input method or a keyboard brings
        QStringLiteral("\u22127"), QStringLiteral("."), QStringLiteral("\uFF0D12"), QStringLiteral("\uFE6312"),
    };
    return pieces;
}

// The list of the list-combo cells: items with blanks, some the start of
// another.
const QStringList& ListItems()
{
    static const QStringList items = {"None",     "Float",    "Float * 10", "Float * 100", "Float / 1000",
                                      "Int * 10", "Int * 100", "Auth NoPriv", "Auth Priv"};
    return items;
}

const QString validChars = QStringLiteral("abcZ12 ");

const char* kindName(Kind k)
{
    static const char* names[] = {"Normal",    "Numeric",   "PositiveNumeric", "Float",        "PositiveFloat",
                                  "Capital",   "UpperCase", "LowerCase",       "MixedCase",    "Password",
                                  "ValidChars", "EditBtn",  "NumericEditBtn",  "FloatEditBtn", "ComboList",
                                  "ComboEdit", "SpinEdit", "FloatSpinEdit", "UnitEditBtn", "NumericUnitEditBtn",
                                  "FloatUnitEditBtn", "DateSpinEdit", "TimeSpinEdit", "DateEdit", "DateEditUpDown",
                                  "TimeEdit", "DateTimeEdit", "MultiLine"};
    return names[int(k)];
}

const char* routeName(Route r)
{
    static const char* names[] = {"typing", "start key", "one key event", "input method",
                                  "Ctrl+V", "Shift+Insert", "context menu", "drop",
                                  "untouched", "step up", "step down", "line feed on Enter", "Ctrl+Enter",
                                  "Ctrl+A and typing", "step down, step up", "wheel up", "wheel down"};
    return names[int(r)];
}

const char* validatorName(Validator v)
{
    static const char* names[] = {"none", "accepts", "refuses", "refuses with a message box", "replaces"};
    return names[int(v)];
}

TEditorType editorOf(Kind k)
{
    static const TEditorType types[] = {edNormal,       edNumeric,       edPositiveNumeric, edFloat,
                                        edPositiveFloat, edCapital,      edUpperCase,       edLowerCase,
                                        edMixedCase,    edPassword,      edValidChars,      edEditBtn,
                                        edNumericEditBtn, edFloatEditBtn, edComboList,     edComboEdit,
                                        edSpinEdit,     edFloatSpinEdit, edUnitEditBtn,     edNumericUnitEditBtn,
                                        edFloatUnitEditBtn, edDateSpinEdit, edTimeSpinEdit, edDateEdit,
                                        edDateEditUpDown, edTimeEdit, edDateTimeEdit, edNormal};
    return types[int(k)];
}

bool pasted(Route r) { return r >= Route::CtrlV && r <= Route::Drop; }

bool breaksLine(Route r) { return r == Route::LineFeedOnEnter || r == Route::CtrlEnter; }

const char* placeName(Place p)
{
    static const char* names[] = {"plain cell", "hidden base column", "covered cell by code"};
    return names[int(p)];
}

const char* leaveName(Leave l)
{
    static const char* names[] = {"Enter", "Down", "click below", "Tab", "Esc"};
    return names[int(l)];
}

bool isSpin(Kind k) { return k == Kind::SpinEdit || k == Kind::FloatSpinEdit; }

// The range the spin cells are given: wide enough for negative numbers, and
// narrower than what can be typed, so that a value is kept inside it.
constexpr int spinLow = -100000;
constexpr int spinHigh = 100000;

QString escaped(const QString& s)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() < 0x7F && c.unicode() >= 0x20 ? QString(c) : QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    return out;
}

// ---- the model ----------------------------------------------------------------------------

// Characters as a person sees them, independent of the program's splitting:
// a code unit with the low surrogates and combining marks that follow it.
QStringList characters(const QString& text)
{
    QStringList out;
    for (QChar c : text) {
        const bool joins = c.isLowSurrogate() || c.category() == QChar::Mark_NonSpacing;
        if (joins && !out.isEmpty())
            out.last() += c;
        else
            out << QString(c);
    }
    return out;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal digit of any script (the locale's own as a user of ar_EG or
// fa_IR types or pastes them, an input method's full width) is a digit of
// every number kind, held as its "0".."9" so that every reader of the cell
// reads it; superscripts and other number signs are no digits.
QChar digitAsLatin(char32_t code, const LocaleFacts&)
{
    // a number's digits are the decimal digits of every script, an input
    // method's full width too
    if (QChar::category(code) == QChar::Number_DecimalDigit)
        return QChar(u'0' + QChar::digitValue(code));
    return QChar();
}

// One code unit typed at a position (0 when the text is replaced whole)
// into a text (what stays of it): the kind's filter. Empty when refused.
// A number's decimal sign as the user may type it: the locale's own, and where
// that is neither "," nor "." (an Arabic-script decimal sign), the "," the
// program writes numbers with there, unless "," separates the thousands.
bool isDecimalSign(QChar c, const LocaleFacts& f)
{
    return c == f.decimal || (c == u',' && f.decimal != u'.' && f.decimal != u',' && f.thousands != u',');
}

bool holdsDecimalSign(const QString& text, const LocaleFacts& f)
{
    return std::any_of(text.begin(), text.end(), [&f](QChar c) { return isDecimalSign(c, f); });
}

bool isNumberKind(Kind k)
{
    return k == Kind::Numeric || k == Kind::NumericEditBtn || k == Kind::NumericUnitEditBtn || k == Kind::SpinEdit ||
           k == Kind::PositiveNumeric || k == Kind::Float || k == Kind::FloatEditBtn || k == Kind::FloatUnitEditBtn ||
           k == Kind::FloatSpinEdit || k == Kind::PositiveFloat;
}

// The decimal sign the program writes numbers with: the locale's own where
// that is "," or ".", else ",".
QChar writtenDecimal(const LocaleFacts& f) { return f.decimal == u',' || f.decimal == u'.' ? f.decimal : QChar(u','); }

bool isFloatKind(Kind k)
{
    return k == Kind::Float || k == Kind::FloatEditBtn || k == Kind::FloatUnitEditBtn || k == Kind::FloatSpinEdit ||
           k == Kind::PositiveFloat;
}

// In a number kind every minus typed (ModelMinusSigns) is the minus; in a decimal
// kind a "." or "," that is not the locale's thousands separator is the
// decimal sign (the key a numeric keypad sends), shown as the program writes
// it; the thousands separator stays as typed.
QChar typedSign(Kind k, QChar c, const LocaleFacts& f)
{
    if (!isNumberKind(k))
        return c;
    // an input method's full-width signs are the signs; the Arabic
    // separators are the locale's own in every locale
    c = FullWidthSignAsAscii(c);
    if (c == QChar(0x066C) && !f.thousands.isNull())
        return f.thousands;
    if (c == QChar(0x066B) && isFloatKind(k))
        return writtenDecimal(f);
    if (ModelMinusSigns.contains(c))
        return u'-';
    if (isFloatKind(k) && (c == u'.' || c == u',') && c != f.thousands)
        return writtenDecimal(f);
    return c;
}

std::optional<QChar> typedUnit(Kind k, QChar typed, int position, const QString& kept, const LocaleFacts& f)
{
    const QChar digit = digitAsLatin(typed.unicode(), f);
    const QChar c = isNumberKind(k) && !digit.isNull() ? digit : typedSign(k, typed, f);
    const bool minusFirst = c == u'-' && position == 0 && !kept.contains(u'-');
    // the locale's thousands separator stays as typed in the whole number
    // kinds too (the unit kind's text holds its unit, and drops it)
    const bool group = c == f.thousands && k != Kind::NumericUnitEditBtn;
    switch (k) {
    case Kind::Numeric:
    case Kind::NumericEditBtn:
    case Kind::NumericUnitEditBtn:
    case Kind::SpinEdit:
        return isAsciiDigit(c) || minusFirst || group ? std::optional<QChar>(c) : std::nullopt;
    case Kind::PositiveNumeric:
        return isAsciiDigit(c) || group ? std::optional<QChar>(c) : std::nullopt;
    case Kind::Float:
    case Kind::FloatEditBtn:
    case Kind::FloatUnitEditBtn:
    case Kind::FloatSpinEdit:
    case Kind::PositiveFloat:
        if (isAsciiDigit(c) || (isDecimalSign(c, f) && !holdsDecimalSign(kept, f)) || c == f.thousands)
            return c;
        if (k != Kind::PositiveFloat && minusFirst)
            return c;
        return std::nullopt; // letters, a second point or minus
    case Kind::Capital:
    case Kind::UpperCase:
        return c.toUpper();
    case Kind::LowerCase:
        return c.toLower();
    case Kind::ValidChars:
        return validChars.contains(c) ? std::optional<QChar>(c) : std::nullopt;
    default:
        return c;
    }
}

// Typed text: each character whole or not at all, within the limit. The
// cell's text opens selected, so the first character taken replaces it; when
// none is taken the cell keeps its text (no text: nothing was taken). A
// number kind takes what one key or an input method brings at once whole or
// not at all: a sign it refuses never joins the digits around it.
std::optional<QString> typedText(const Act& a)
{
    const bool atOnce = isNumberKind(a.kind) && (a.route == Route::OneKeyEvent || a.route == Route::InputMethod);
    bool replacing = true;
    QString text;
    for (QString ch : characters(a.text)) {
        // a digit of the locale's script beyond the basic plane is one digit
        if (const QList<uint> code = ch.toUcs4(); isNumberKind(a.kind) && code.size() == 1 && code[0] > 0xFFFF) {
            const QChar digit = digitAsLatin(code[0], FactsOf(a.locale));
            if (!digit.isNull())
                ch = QString(digit);
        }
        if (a.limit > 0 && text.size() + ch.size() > a.limit)
            continue;
        QString passed;
        for (QChar u : ch) {
            const std::optional<QChar> took =
                typedUnit(a.kind, u, replacing ? 0 : int(text.size()), text, FactsOf(a.locale));
            if (!took) {
                passed.clear();
                break;
            }
            passed += *took;
        }
        if (passed.isEmpty() && atOnce && ch[0].unicode() >= 0x20)
            return std::nullopt;
        if (passed.isEmpty())
            continue;
        text += passed;
        replacing = false;
        if (a.kind == Kind::MixedCase)
            text = CapitalizeWords(text);
    }
    return replacing ? std::nullopt : std::optional<QString>(text);
}

QString typedResult(const Act& a) { return typedText(a).value_or(a.before); }

// A pasted number is one as the user reads numbers (ReadModelNumber: so
// "1,234" with its thousands separator is one, "(12)" and "- 12" too),
// without blanks around it or an exponent; a whole number without a decimal
// sign; a positive kind's never negative.
bool isNumberText(const QString& t, bool decimal, bool positive, const LocaleFacts& f)
{
    if (t.trimmed() != t)
        return false;
    const std::optional<ModelNumber> n = ReadModelNumber(t, f);
    return n && !n->exponent && (decimal || !n->decimal) && !(positive && n->negative);
}
// Pasted text: all of it or nothing; a drop lands after the text, the other
// routes replace the selected text. A number kind takes the locale's own
// writing of a number (its separators, a blank of another width between
// thousands, its digits) and holds its digits as "0".."9".
std::optional<QString> pastedText(const Act& a)
{
    if (a.text.isEmpty())
        return std::nullopt;
    QString next = a.route == Route::Drop ? a.before + a.text : a.text;
    const LocaleFacts& f = FactsOf(a.locale);
    const auto isWholeNumber = [&f](const QString& t) { return isNumberText(t, false, false, f); };
    const auto isDecimalNumber = [&f](const QString& t) { return isNumberText(t, true, false, f); };
    // The length limit holds for the text that lands: a number pasted in
    // the digits of another script lands in the program's digits.
    if (isNumberKind(a.kind))
        next = PastedNumberText(next, f);
    if (a.limit > 0 && next.size() > a.limit)
        return std::nullopt;
    switch (a.kind) {
    case Kind::Numeric:
    case Kind::NumericEditBtn:
    case Kind::NumericUnitEditBtn:
    case Kind::SpinEdit:
        return isWholeNumber(next) ? std::optional<QString>(next) : std::nullopt;
    case Kind::PositiveNumeric:
        return isNumberText(next, false, true, f) ? std::optional<QString>(next) : std::nullopt;
    case Kind::Float:
    case Kind::FloatEditBtn:
    case Kind::FloatUnitEditBtn:
    case Kind::FloatSpinEdit:
        return isDecimalNumber(next) ? std::optional<QString>(next) : std::nullopt;
    case Kind::PositiveFloat:
        return isNumberText(next, true, true, f) ? std::optional<QString>(next) : std::nullopt;
    case Kind::MixedCase:
        return CapitalizeWords(next);
    case Kind::LowerCase:
        return next.toLower();
    case Kind::Capital:
    case Kind::UpperCase:
        // Both upper-case kinds upper-case what is pasted as what is typed:
        // a kind's characters are the same by every route.
        return next.toUpper();
    case Kind::ValidChars:
        for (QChar c : next)
            if (!validChars.contains(c))
                return std::nullopt;
        return next;
    default:
        return next;
    }
}

QString pastedResult(const Act& a) { return pastedText(a).value_or(a.before); }

// The number a spin reads in a text: the locale's thousands separators are
// no part of it, its decimal separator is the locale's. None for a text that
// is no number.
std::optional<double> spinNumber(const QString& text, const LocaleFacts& f, bool decimal)
{
    const std::optional<ModelNumber> n = ReadModelNumber(text, f);
    if (!n || n->exponent || (!decimal && n->decimal))
        return std::nullopt;
    return n->value;
}

// A spin cell opens with the number its text reads as (a whole number or a
// decimal number; a text that is none stays as it is, so that no way out
// writes a number into it), takes no length limit
// (the grid's edit length is not the spin's), and leaves the number its text
// reads as, kept inside the range: an integer, or a decimal number with two
// decimals in the program's writing. The same text gives the same number by
// every route (typed, pasted, dropped, by an input method). A text that reads
// as no number is refused: the cell keeps its text and the editor stays open;
// it is never replaced by the range's lower end.
std::optional<QString> spinResult(const Act& a)
{
    const bool decimal = a.kind == Kind::FloatSpinEdit;
    const LocaleFacts& f = FactsOf(a.locale);
    Act opened = a;
    opened.limit = 0;
    const std::optional<double> held = spinNumber(a.before, f, decimal);
    if (!decimal)
        opened.before = held ? QString::number(qlonglong(*held)) : a.before;
    else
        opened.before = held ? a.before.trimmed() : a.before;
    const std::optional<QString> entered = pasted(a.route) ? pastedText(opened) : typedText(opened);
    // An editor nothing was entered into leaves the cell as it was.
    if (!entered)
        return a.before;
    const std::optional<double> v = spinNumber(*entered, f, decimal);
    if (!v)
        return std::nullopt;
    const double kept = std::clamp<double>(*v, spinLow, spinHigh);
    if (!decimal)
        return QString::number(qlonglong(kept));
    // The program writes a number's decimals after the locale's sign where
    // that is "," or ".", after a "," where it is another (an Arabic-script
    // sign), which every reader of numbers reads.
    const QChar written = f.decimal == u',' || f.decimal == u'.' ? f.decimal : QChar(u',');
    return QString::number(kept, 'f', 2).replace(u'.', written);
}

// The line-break routes and the multi-line edit. The multi-line edit is
// entered after the end of its text and keeps the line ends the text has (a
// text without one takes CR LF, the edit's own); the others replace their
// selected text. LineFeedOnEnter makes Enter, and Ctrl+Enter always, break the
// line in the kinds that take a line break.
QString lineResult(const Act& a)
{
    const QStringList parts = a.text.split(u'\n');
    const auto typed = [&a](const QString& part) {
        Act one = a;
        one.text = part;
        return typedText(one).value_or(QString());
    };
    QString lineEnd = QStringLiteral("\r\n");
    for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")}) {
        if (a.before.contains(end)) {
            lineEnd = end;
            break;
        }
    }
    QString out = a.kind == Kind::MultiLine ? a.before : QString();
    for (int i = 0; i < parts.size(); ++i)
        out += (i > 0 ? lineEnd : QString()) + typed(parts[i]);
    return out;
}

// The list's typed search, keys typed without a pause: the item that is the
// typed text, else the first one it begins. A key after which the text begins
// no item is refused, and so is every key after it: the list never moves to
// an item the typed text does not begin. Without a match the cell keeps its
// text.
QString listResult(const Act& a)
{
    const auto find = [](const QString& typed) {
        int first = -1;
        for (int i = 0; i < ListItems().size(); ++i) {
            if (ListItems()[i].compare(typed, Qt::CaseInsensitive) == 0)
                return i;
            if (first < 0 && ListItems()[i].startsWith(typed, Qt::CaseInsensitive))
                first = i;
        }
        return first;
    };
    int index = -1;
    QString typed;
    // A key or an input method's commit bringing several characters is one
    // step of the search.
    const bool atOnce = a.route == Route::OneKeyEvent || a.route == Route::InputMethod;
    const QStringList keys = atOnce ? QStringList{a.text} : characters(a.text);
    for (const QString& key : keys) {
        typed += key;
        const int i = find(typed);
        if (i >= 0)
            index = i;
    }
    return index >= 0 ? ListItems()[index] : a.before;
}

// ---- acts on the grid ----------------------------------------------------------------------

QWidget* focused(QWidget* fallback)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : fallback;
}

int qtKeyOf(const QString& text)
{
    if (text.size() != 1)
        return 0;
    const QChar c = text[0];
    if (c == u' ')
        return Qt::Key_Space;
    // a typed "\b" is the Backspace key
    if (c == u'\b')
        return Qt::Key_Backspace;
    if (c.unicode() > 0x20 && c.unicode() < 0x7F)
        return c.toUpper().unicode();
    return 0;
}

} // namespace

QString Describe(const Act& a)
{
    const QString range = a.low.isNull() && a.high.isNull()
                              ? QString()
                              : QStringLiteral(", range %1 to %2")
                                    .arg(a.low.isNull() ? QStringLiteral("none") : a.low.toString(Qt::ISODate),
                                         a.high.isNull() ? QStringLiteral("none") : a.high.toString(Qt::ISODate));
    return QStringLiteral("{%1, %2, %3, limit %4, \"%5\" <- \"%6\", %7, %8, left by %9%10}")
        .arg(QLatin1String(kindName(a.kind)), QLatin1String(routeName(a.route)), QLatin1String(validatorName(a.validator)))
        .arg(a.limit)
        .arg(escaped(a.before), escaped(a.text), LocaleName(a.locale), QLatin1String(placeName(a.place)),
             QLatin1String(leaveName(a.leave)), range);
}

SeededSource::SeededSource(uint32_t seed, int picks) : state_(seed * 0x9E3779B97F4A7C15ull + 1), left_(picks) {}

int SeededSource::Pick(int n)
{
    --left_;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return n <= 1 ? 0 : int(state_ % uint64_t(n));
}

int BytesSource::Pick(int n)
{
    if (pos_ >= size_ || n <= 1)
        return 0;
    // A byte reaches 256 choices: a pick among more reads as many bytes as
    // it takes to reach them all, the first the lowest.
    uint64_t value = 0, reach = 1;
    for (int shift = 0; reach < uint64_t(n) && pos_ < size_; shift += 8, reach <<= 8)
        value |= uint64_t(data_[pos_++]) << shift;
    return int(value % uint64_t(n));
}

Expected Expect(const Act& a)
{
    // Esc ends every edit as if it had not begun.
    if (a.leave == Leave::Esc)
        return {a.before, false, {}};
    if (IsMomentKind(a.kind))
        return ExpectMoment(a);
    QString gated;
    if (a.route == Route::Untouched) {
        gated = a.before;
    } else if (a.kind == Kind::ComboList) {
        gated = listResult(a);
    } else if (isSpin(a.kind)) {
        const std::optional<QString> number = spinResult(a);
        if (!number)
            return {a.before, true, {}};
        gated = *number;
    } else if (a.kind == Kind::MultiLine || breaksLine(a.route)) {
        gated = lineResult(a);
    } else
        gated = pasted(a.route) ? pastedResult(a) : typedResult(a);
    if (gated == a.before)
        return {a.before, false, {}};
    // A number cell's text that reads as no number of its kind ("1.5" where
    // "." groups thousands) is refused: the cell keeps its text, the edit
    // stays open. (The unit kind's text holds its unit too.)
    const std::optional<ModelNumber> read = ReadModelNumber(gated, FactsOf(a.locale));
    const bool whole = a.kind == Kind::Numeric || a.kind == Kind::PositiveNumeric || a.kind == Kind::NumericEditBtn;
    const bool decimal = a.kind == Kind::Float || a.kind == Kind::PositiveFloat || a.kind == Kind::FloatEditBtn;
    if ((whole || decimal) && !gated.trimmed().isEmpty() && (!read || (whole && read->decimal)))
        return {a.before, true, {}};
    switch (a.validator) {
    case Validator::Refuses:
    case Validator::RefusesWithMessage:
        return {a.before, true, {}};
    case Validator::Replaces:
        return {QStringLiteral("R") + gated, false, {}};
    default:
        return {gated, false, {}};
    }
}

struct Driver::Private {
    testsupport::SteadyTyping steadyTyping;
    std::unique_ptr<QWidget> window;
    TExStringGrid* grid = nullptr;
    std::unique_ptr<platform::ScopedFormatSettings> locale;
    TExGridUndoRedo undo;
    std::unique_ptr<EndingPlayer> endings;
    Act act;
    QString routeFault;
    // what the act's cell held when the act was checked (before its Undo)
    QString lastHeld;
    // the date picker has a range an act set
    bool rangeSet = false;
    // The act's cell as the edit began: Tab may open the next cell's editor.
    int actCol = 0, actRow = 0;
    bool editingActCell() const { return grid->EditMode() && grid->Col() == actCol && grid->Row() == actRow; }

    void key(int key, Qt::KeyboardModifiers mods, const QString& text)
    {
        QWindow* w = window->windowHandle();
        qt_handleKeyEvent(w, QEvent::KeyPress, key, mods, text, false, 1);
        QApplication::processEvents();
        qt_handleKeyEvent(w, QEvent::KeyRelease, key, mods, text, false, 1);
        QApplication::processEvents();
    }
    void typeCharacters(const QString& text, bool firstOpens)
    {
        bool first = firstOpens;
        for (const QString& ch : characters(text)) {
            (void)first;
            key(qtKeyOf(ch), ch.size() == 1 && ch[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier, ch);
            first = false;
        }
    }
    // Empty when the editor's menu offered Paste and it was chosen.
    QString contextMenuPaste()
    {
        QWidget* target = focused(grid);
        // A right click reaches a scrolling body through its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
            target = area->viewport();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(target, &menuEvent);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return QStringLiteral("no context menu opened on %1").arg(QLatin1String(target->metaObject()->className()));
        QString names;
        bool pasted = false;
        for (QAction* action : menu->actions()) {
            names += action->text() + QLatin1Char(' ');
            if (platform::StandardMenuClipboardEntry(*action) == 2 && action->isEnabled()) {
                action->trigger();
                pasted = true;
            }
        }
        menu->close();
        QApplication::processEvents();
        return pasted ? QString() : QStringLiteral("the context menu offered no Paste: ") + names;
    }
    void drop(const QString& text)
    {
        QWidget* target = focused(grid);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
            target = area->viewport();
        // Text is dropped on an editable combo's text part, not on its arrow.
        if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
            target = combo->lineEdit();
        auto* mime = new QMimeData;
        mime->setText(text);
        const QPoint at(target->width() - 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        delete mime;
    }
    void inputMethod(const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focused(grid), &commit);
        QApplication::processEvents();
    }
    void enter(const Act& a)
    {
        routeFault.clear();
        if (pasted(a.route))
            QApplication::clipboard()->setText(a.text);
        if (a.route != Route::StartKey) {
            key(Qt::Key_F2, Qt::NoModifier, QString());
            if (!grid->EditMode())
                routeFault = QStringLiteral("F2 opened no editor");
        }
        // The multi-line edit is written on after its text.
        if (a.kind == Kind::MultiLine)
            key(Qt::Key_End, Qt::NoModifier, QString());
        switch (a.route) {
        case Route::Typing:
        case Route::StartKey:
            typeCharacters(a.text, a.route == Route::StartKey);
            break;
        case Route::SelectAllTyping:
            key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
            typeCharacters(a.text, false);
            break;
        case Route::OneKeyEvent:
            key(qtKeyOf(a.text), Qt::NoModifier, a.text);
            break;
        case Route::InputMethod:
            inputMethod(a.text);
            break;
        case Route::CtrlV:
            key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            break;
        case Route::ShiftInsert:
            key(Qt::Key_Insert, Qt::ShiftModifier, QString());
            break;
        case Route::ContextMenu:
            if (routeFault.isEmpty())
                routeFault = contextMenuPaste();
            break;
        case Route::Drop:
            drop(a.text);
            break;
        case Route::StepUp:
            key(Qt::Key_Up, Qt::NoModifier, QString());
            break;
        case Route::StepDown:
            key(Qt::Key_Down, Qt::NoModifier, QString());
            break;
        case Route::StepDownUp:
            key(Qt::Key_Down, Qt::NoModifier, QString());
            key(Qt::Key_Up, Qt::NoModifier, QString());
            break;
        case Route::WheelUp:
        case Route::WheelDown: {
            QWidget* over = focused(grid);
            const testsupport::WheelShape& notch =
                testsupport::WheelShapeNamed(a.route == Route::WheelUp ? QStringLiteral("wheel notch away") : QStringLiteral("wheel notch towards"));
            testsupport::SendWheel(over, QPoint(over->width() / 2, over->height() / 2), notch);
            break;
        }
        case Route::LineFeedOnEnter:
        case Route::CtrlEnter: {
            const QStringList parts = a.text.split(u'\n');
            for (int i = 0; i < parts.size(); ++i) {
                if (i > 0 && a.route == Route::LineFeedOnEnter)
                    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                else if (i > 0)
                    key(Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\n"));
                typeCharacters(parts[i], false);
            }
            break;
        }
        default:
            break;
        }
    }
    void leave(const Act& a)
    {
        switch (a.leave) {
        case Leave::Enter:
            key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            break;
        case Leave::Down:
            key(Qt::Key_Down, Qt::NoModifier, QString());
            break;
        case Leave::Tab:
            key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            break;
        case Leave::Esc:
            key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            break;
        default: {
            const TRect r = grid->CellRect(grid->Col(), 2);
            testsupport::ClickAsPerson(grid->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        }
        }
    }
    // The act's cell: a plain cell, or the base of a range of two columns
    // reached on its covered cell.
    void place(const Act& a)
    {
        TExStringGrid& g = *grid;
        if (g.IsMergedCell(1, 1))
            g.SplitCells(1, 1);
        if (g.IsHiddenColumn(1))
            g.UnHideColumn(1);
        g.SetCells(2, 1, QString());
        g.SetCells(1, 2, QString());
        g.SetCells(1, 1, a.before);
        g.MoveToCell(1, 1);
        if (a.place == Place::Plain)
            return;
        g.MergeCells(1, 1, 2, 1);
        if (a.place == Place::HiddenBase) {
            g.HideColumn(1);
            g.MoveToCell(g.RealToDisplayCol(2), 1);
        } else {
            g.SetCol(2);
        }
    }
    QString check(const Act& a, const Expected& e)
    {
        TExStringGrid& g = *grid;
        const QString held = g.GridCells(1, 1);
        lastHeld = held;
        if (e.mayKeep && held == a.before && !editingActCell())
            return QString();
        if (!e.moments.isEmpty()) {
            const std::optional<QDateTime> read = ReadMoment(a.kind, held, a.locale, true);
            if (!read || !e.moments.contains(*read)) {
                QStringList allowed;
                for (const QDateTime& m : e.moments)
                    allowed << m.toString(Qt::ISODate);
                return QStringLiteral("the cell holds \"%1\" (%2); the model allows %3")
                    .arg(escaped(held), read ? read->toString(Qt::ISODate) : QStringLiteral("no date or time in full"),
                         allowed.join(QStringLiteral(", ")));
            }
        } else if (held != e.stored) {
            return QStringLiteral("the cell holds \"%1\", the model says \"%2\"").arg(escaped(held), escaped(e.stored));
        }
        if (e.refused != editingActCell())
            return e.refused ? QStringLiteral("a refused value closed the editor")
                             : QStringLiteral("the editor stayed open after the edit was left");
        // Undo gives the cell back the text it had before the edit.
        if (!g.EditMode() && held != a.before) {
            undo.Undo();
            if (g.GridCells(1, 1) != a.before)
                return QStringLiteral("Undo left \"%1\"").arg(escaped(g.GridCells(1, 1)));
        }
        return IsMomentKind(a.kind) ? QString() : numberFault(held);
    }

    // A text the user reads as a number is read as that number by every
    // reader of the grid: its cells' numbers (Floats) and a filter's
    // comparisons. One text, one number.
    QString numberFault(const QString& held)
    {
        const std::optional<ModelNumber> n = ReadModelNumber(held, FactsOf(act.locale));
        if (!n)
            return QString();
        TExStringGrid& g = *grid;
        const QString kept = g.Cells(3, 3);
        g.SetCells(3, 3, held);
        std::optional<double> read;
        // a whole number is the grid's integer too
        const bool whole = !n->decimal && !n->exponent && std::abs(n->value) < 2e9;
        std::optional<double> readWhole;
        try {
            read = g.Floats(3, 3);
            if (whole)
                readWhole = g.Ints(3, 3);
        } catch (const std::exception&) {
        }
        g.SetCells(3, 3, kept);
        const QString meant = QString::number(n->value, 'g', 17);
        if (read != n->value || (whole && readWhole != n->value))
            return QStringLiteral("the grid reads \"%1\" as %2 (integer %3), the user as %4")
                .arg(escaped(held), read ? QString::number(*read, 'g', 17) : QStringLiteral("no number"),
                     readWhole ? QString::number(*readWhole, 'g', 17) : QStringLiteral("none"), meant);
        const QString w = FloatToStr(n->value);
        if (!EvaluateFilterCondition(QStringLiteral(">=") + w + QStringLiteral("&<=") + w, held, false))
            return QStringLiteral("a filter does not read \"%1\" as %2").arg(escaped(held), meant);
        return QString();
    }
};

Driver::Driver() : p(std::make_unique<Private>())
{
    p->window = std::make_unique<QWidget>();
    p->window->resize(500, 300);
    p->grid = new TExStringGrid(p->window.get());
    p->grid->setGeometry(0, 0, 480, 200);
    p->grid->SetColCount(4);
    p->grid->SetRowCount(4);
    p->grid->SetColWidths(1, 200);
    p->grid->SetOptions(p->grid->Options() | goEditing);
    p->grid->SetValidChars(validChars);
    p->grid->SetUndoRedo(&p->undo);
    p->grid->OnGetEditorProp = [this](TObject*, int, int, TObject* editor) {
        if (auto* spin = dynamic_cast<TEsgSpinEdit*>(editor)) {
            spin->SetMinValue(spinLow);
            spin->SetMaxValue(spinHigh);
            spin->SetMinFloatValue(spinLow);
            spin->SetMaxFloatValue(spinHigh);
            // A date spin has a range of this century and the last; the
            // time spin shares the range, which a date range would clamp.
            TDateTime low = 0, high = 0;
            if (p->act.kind == Kind::DateSpinEdit) {
                platform::TryEncodeDate(1990, 1, 1, low);
                platform::TryEncodeDate(2099, 12, 31, high);
            }
            spin->SetMinDateValue(low);
            spin->SetMaxDateValue(high);
        }
    };
    p->grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& e) {
        e = editorOf(p->act.kind);
        if (p->act.kind == Kind::ComboList || p->act.kind == Kind::ComboEdit)
            p->grid->EditCombo()->Items().Assign(ListItems());
    };
    p->endings = std::make_unique<EndingPlayer>(*p->grid, *p->window, p->undo);
    p->window->show();
    QApplication::setActiveWindow(p->window.get());
    QApplication::processEvents();
}

Driver::~Driver()
{
    p->endings.reset();
    p->grid->SetUndoRedo(nullptr);
}

QString Driver::HeldText() const { return p->lastHeld; }

QString Driver::PlayEnding(const EndingAct& act)
{
    // no limit, range or locale of an earlier act's
    p->locale.reset();
    if (std::exchange(p->rangeSet, false)) {
        p->grid->DateTimePicker()->SetMinDate(0);
        p->grid->DateTimePicker()->SetMaxDate(0);
    }
    p->grid->SetMaxEditLength(0);
    return p->endings->Play(act);
}

QString Driver::Play(const Act& a)
{
    TExStringGrid& g = *p->grid;
    p->act = a;
    p->locale.reset();
    // A child run as a user's copy reads its locale as the program does;
    // elsewhere the act's locale is set through the program's settings.
    if (!testsupport::IsLocaleChild())
        p->locale = std::make_unique<platform::ScopedFormatSettings>(
            platform::FormatSettingsFromLocale(LocaleOf(a.locale)));
    g.SetMaxEditLength(a.limit);
    // Tab moves between cells only where the grid takes it.
    g.SetOptions(a.leave == Leave::Tab ? g.Options() | goTabs : g.Options() & ~TGridOptions(goTabs));
    g.Navigation()->SetLineFeedOnEnter(a.route == Route::LineFeedOnEnter);
    g.SetWordWrap(breaksLine(a.route) && a.kind != Kind::MultiLine);
    g.SetMultilinecells(a.kind == Kind::MultiLine);
    g.OnCellValidate = nullptr;
    if (a.validator != Validator::None) {
        g.OnCellValidate = [v = a.validator, w = p->window.get()](TObject*, int, int, QString& value, bool& valid) {
            if (v == Validator::RefusesWithMessage) {
                // A real window takes the focus while the user reads it.
                QDialog box(w);
                QTimer::singleShot(0, &box, &QDialog::reject);
                box.exec();
            }
            valid = v == Validator::Accepts || v == Validator::Replaces;
            if (v == Validator::Replaces)
                value = QStringLiteral("R") + value;
        };
    }
    // The window the message of a validation left is the user's again, as
    // the window manager makes it.
    if (QApplication::activeWindow() != p->window.get())
        QApplication::setActiveWindow(p->window.get());
    // the date picker's range, set by code before the user acts
    const bool ranged = !a.low.isNull() || !a.high.isNull();
    if (ranged || p->rangeSet) {
        g.DateTimePicker()->SetMinDate(a.low.isNull() ? 0 : double(QDate(1899, 12, 30).daysTo(a.low)));
        g.DateTimePicker()->SetMaxDate(a.high.isNull() ? 0 : double(QDate(1899, 12, 30).daysTo(a.high)));
        p->rangeSet = ranged;
    }
    p->place(a);
    p->undo.Reset();
    g.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    p->actCol = g.Col();
    p->actRow = g.Row();
    p->enter(a);
    p->leave(a);
    const Expected e = Expect(a);
    QString fault = p->routeFault;
    if (fault.isEmpty())
        fault = p->check(a, e);
    if (g.EditMode()) {
        const bool actCell = p->editingActCell();
        p->key(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        if (fault.isEmpty() && actCell && g.GridCells(1, 1) != a.before)
            fault = QStringLiteral("Esc after a refusal left \"%1\"").arg(escaped(g.GridCells(1, 1)));
        if (g.EditMode()) {
            g.HideInplaceEdit();
            if (fault.isEmpty())
                fault = QStringLiteral("Esc did not close the editor");
        }
    }
    g.OnCellValidate = nullptr;
    return fault;
}

namespace {

bool takesLineBreak(Kind k)
{
    return k == Kind::Normal || k == Kind::Capital || k == Kind::UpperCase || k == Kind::LowerCase;
}

bool isInplaceText(Kind k)
{
    return k <= Kind::ValidChars;
}

// A number as a user copies it from another program (which: 0 to 8): as
// the locale writes it (its digits, decimal sign, thousands separator and
// exponent), or as another locale or program does (a comma or a point for
// the decimal, an apostrophe between thousands, the minus sign U+2212, the
// direction mark an Arabic locale writes before a sign).
QString LocaleWriting(Locale locale, int which)
{
    static const double numbers[] = {1234.5, 12, 1234567, -0.5, 1.5e-7};
    // lakh groups, which only hi_IN and its kin write
    static const QString foreign[] = {QStringLiteral("1,5"), QStringLiteral("1'234.5"), QStringLiteral("\u22125"),
                                      QStringLiteral("\u061C-5"), QStringLiteral("1,00,000"), QStringLiteral("1.00.000")};
    // whole numbers with the locale's own group separator, grouping digits
    // or not ("1.5" in de_DE)
    const QString group = LocaleOf(locale).groupSeparator();
    const QString grouped[] = {QStringLiteral("1") + group + QStringLiteral("5"), QStringLiteral("12") + group + QStringLiteral("345")};
    if (which >= int(std::size(numbers) + std::size(foreign)))
        return grouped[(which - int(std::size(numbers) + std::size(foreign))) % int(std::size(grouped))];
    if (which >= int(std::size(numbers)))
        return foreign[which - int(std::size(numbers))];
    return LocaleOf(locale).toString(numbers[which], 'g', 12);
}

void drawMoment(Act& a, ByteSource& s)
{
    const QStringList befores = MomentBefores(a.kind, a.locale);
    a.before = befores[s.Pick(int(befores.size()))];
    // a spin also takes the moment pasted as the locale writes it, a picker
    // as other programs write it too (by Ctrl+V or Shift+Insert); the whole
    // value selected with Ctrl+A is typed over as the opened editor is
    static const Route routes[] = {Route::Untouched,  Route::StepUp,  Route::Typing,   Route::CtrlV,
                                   Route::ShiftInsert, Route::SelectAllTyping, Route::StepDownUp, Route::StepDown,
                                   Route::WheelUp, Route::WheelDown};
    a.route = routes[s.Pick(int(std::size(routes)))];
    if (a.route == Route::ShiftInsert && IsSpinMomentKind(a.kind))
        a.route = Route::CtrlV;
    const bool datePicker = a.kind == Kind::DateEdit || a.kind == Kind::DateEditUpDown;
    // the wheel turns a date picker's field
    if ((a.route == Route::WheelUp || a.route == Route::WheelDown) && !datePicker)
        a.route = a.route == Route::WheelUp ? Route::StepUp : Route::StepDown;
    // a date picker's steps within a range code set before the edit, around
    // the cell's date, ending on it, or wholly before or after it
    const bool steps = a.route == Route::StepUp || a.route == Route::StepDown || a.route == Route::WheelUp ||
                       a.route == Route::WheelDown || a.route == Route::Untouched;
    const std::optional<QDateTime> start = ReadMoment(a.kind, a.before, a.locale, false);
    if (datePicker && steps && start && s.Pick(2)) {
        static const int offsets[] = {-400, -32, -2, -1, 0, 1, 2, 32, 400};
        const int low = s.Pick(int(std::size(offsets)) - 1);
        const int high = low + 1 + s.Pick(int(std::size(offsets)) - 1 - low);
        // one end of it only, or both
        const int ends = s.Pick(3);
        if (ends != 2)
            a.low = start->date().addDays(offsets[low]);
        if (ends != 1)
            a.high = start->date().addDays(offsets[high]);
    }
    const bool typing = a.route == Route::Typing || a.route == Route::SelectAllTyping;
    if (pasted(a.route) && !IsSpinMomentKind(a.kind)) {
        a.text = PastedPickerMoment(a.kind, a.locale, s);
        if (TypedMomentOf(a) && TypedMomentOf(a) == ReadMoment(a.kind, a.before, a.locale, false))
            a.route = Route::StepUp;
    } else if (typing || a.route == Route::CtrlV) {
        const int which = s.Pick(6);
        const bool spin = IsSpinMomentKind(a.kind);
        // the fields typed shortest or padded, with or without the separators;
        // in a picker, one field may first be typed wrong and erased; the
        // date of a date and time may be typed alone
        const int style = spin ? 0 : s.Pick(8);
        const int slipAt = spin ? -1 : s.Pick(8) - 2;
        a.text = spin ? TypedMoment(a.kind, a.locale, which)
                      : TypedPickerKeys(a.kind, a.locale, which, style & 1, style & 2, slipAt, style & 4);
        // a user's copy types the locale's own digits as well
        if (testsupport::IsLocaleChild() && s.Pick(2))
            a.text = InLocaleDigits(a.text, a.locale);
        // a paste brings the locale's writing as other programs give it: a
        // designator's blank as a plain space where the locale writes
        // U+00A0, marks of direction before the date separators as ar_EG
        // writes them
        if (a.route == Route::CtrlV) {
            const int form = s.Pick(3);
            if (form == 1)
                std::replace_if(a.text.begin(), a.text.end(), [](QChar c) { return c.category() == QChar::Separator_Space; }, QChar(u' '));
            else if (form == 2)
                a.text.replace(FactsOf(a.locale).dateSeparator, QString(QChar(0x200F)) + FactsOf(a.locale).dateSeparator);
        }
        if (a.text.isEmpty() || TypedMomentOf(a) == ReadMoment(a.kind, a.before, a.locale, false))
            a.route = Route::StepUp;
    }
    if (a.route != Route::Typing && !pasted(a.route) && a.route != Route::SelectAllTyping)
        a.text.clear();
    a.validator = Validator(s.Pick(int(Validator::Replaces)));
    static const Leave leaves[] = {Leave::Enter, Leave::Click, Leave::Tab, Leave::Esc};
    a.leave = leaves[s.Pick(4)];
}

// Two runs of letters with the line broken between them.
QString brokenLine(ByteSource& s)
{
    static const QStringList runs = {"AB", "x y", "C", "abc"};
    return runs[s.Pick(int(runs.size()))] + QLatin1Char('\n') + runs[s.Pick(int(runs.size()))];
}

void drawMultiLine(Act& a, ByteSource& s)
{
    static const QStringList befores = {"a\nb", "a\rb", "a\r\nb", "ab", ""};
    a.before = befores[s.Pick(int(befores.size()))];
    static const Route routes[] = {Route::Typing, Route::InputMethod, Route::Untouched, Route::LineFeedOnEnter,
                                   Route::CtrlEnter};
    a.route = routes[s.Pick(5)];
    a.limit = 0;
    a.text = breaksLine(a.route) ? brokenLine(s) : a.route == Route::Untouched ? QString() : QStringLiteral("X");
    a.leave = a.route == Route::LineFeedOnEnter || s.Pick(2) ? Leave::Click : Leave::Enter;
}

} // namespace

namespace {

// The shared table of texts a person writes for a number, in the locale's
// signs.
const std::vector<testsupport::NumberText>& numberTextsOf(Locale l)
{
    static std::map<int, std::vector<testsupport::NumberText>> made;
    auto it = made.find(int(l));
    if (it == made.end())
        it = made.emplace(int(l), testsupport::NumberTexts(FactsOf(l).decimal, FactsOf(l).thousands)).first;
    return it->second;
}

QString numberTextOf(Locale l, ByteSource& s)
{
    const std::vector<testsupport::NumberText>& texts = numberTextsOf(l);
    return texts[size_t(s.Pick(int(texts.size())))].text;
}

} // namespace

Act Driver::DrawAct(ByteSource& s) const
{
    Act a;
    a.kind = Kind(s.Pick(int(Kind::Count)));
    a.locale = testsupport::IsLocaleChild() ? UserLocale() : Locale(s.Pick(LocaleCount()));
    a.place = Place(s.Pick(int(Place::Count)));
    // The date and time editor belongs to the drop-down family: where that
    // is not built in, its acts are the date edit's.
    if (a.kind == Kind::DateTimeEdit && !GridDropDownEditorRegistered(edDateTimeEdit))
        a.kind = Kind::DateEdit;
    if (IsMomentKind(a.kind)) {
        drawMoment(a, s);
        return a;
    }
    a.validator = Validator(s.Pick(int(Validator::Count)));
    if (a.kind == Kind::MultiLine) {
        drawMultiLine(a, s);
        return a;
    }
    // A list takes typed text only: no paste reaches it.
    if (a.kind == Kind::ComboList) {
        a.route = Route(s.Pick(int(Route::InputMethod) + 1));
    } else {
        const int r = s.Pick(int(Route::Untouched) + 1 + (takesLineBreak(a.kind) ? 2 : 0));
        a.route = r <= int(Route::Untouched) ? Route(r) : Route(int(Route::LineFeedOnEnter) + r - int(Route::Untouched) - 1);
    }
    static const int limits[] = {0, 0, 3, 5, 15};
    a.limit = limits[s.Pick(5)];
    // Down steps a spin and a list: those are left by Enter or a click.
    const bool down = isInplaceText(a.kind) && !breaksLine(a.route);
    a.leave = Leave(s.Pick(down ? 3 : 2));
    if (a.leave == Leave::Down && !down)
        a.leave = Leave::Click;
    if (a.leave == Leave::Enter && a.route == Route::LineFeedOnEnter)
        a.leave = Leave::Click;
    if (a.kind == Kind::ComboList || a.kind == Kind::ComboEdit)
        a.leave = Leave::Enter;
    if (a.kind == Kind::ComboList) {
        a.before = ListItems()[s.Pick(int(ListItems().size()))];
        const QString item = ListItems()[s.Pick(int(ListItems().size()))];
        // an item's text, its start, a text naming no item, its letter again
        const int cut = s.Pick(4);
        a.text = cut == 0   ? item
                 : cut == 1 ? item.left(1 + s.Pick(int(item.size())))
                 : cut == 2 ? QStringLiteral("zq ") + item
                            : QString(2 + s.Pick(3), item[0]);
        return a;
    }
    static const QStringList befores = {"", "12", "ab", "-1"};
    a.before = befores[s.Pick(int(befores.size()))];
    // a number kind opens over a number as a person wrote it, or over none
    if (isNumberKind(a.kind) && s.Pick(3) == 0)
        a.before = numberTextOf(a.locale, s);
    if (breaksLine(a.route)) {
        a.limit = 0;
        a.text = brokenLine(s);
        return a;
    }
    if (a.route == Route::Untouched)
        return a;
    const int pieces = 1 + s.Pick(3);
    for (int i = 0; i < pieces; ++i) {
        const int piece = s.Pick(int(Pieces().size()) + 2);
        a.text += piece < Pieces().size()    ? Pieces()[piece]
                  : piece == Pieces().size() ? LocaleWriting(a.locale, s.Pick(13))
                                             : numberTextOf(a.locale, s);
    }
    if (testsupport::IsLocaleChild() && s.Pick(3) == 0)
        a.text = InLocaleDigits(a.text, a.locale);
    return a;
}

QString Driver::PlayActs(ByteSource& source)
{
    QStringList played;
    while (!source.Empty()) {
        if (source.Pick(4) == 0) {
            const EndingAct ending = DrawEnding(source);
            played << DescribeEnding(ending);
            const QString fault = PlayEnding(ending);
            if (!fault.isEmpty())
                return QStringLiteral("act %1: %2\nacts so far:\n  ").arg(played.size()).arg(fault) +
                       played.join(QStringLiteral("\n  "));
            continue;
        }
        const Act a = DrawAct(source);
        played << Describe(a);
        const QString fault = Play(a);
        if (!fault.isEmpty())
            return QStringLiteral("act %1 %2: %3\nacts so far:\n  ")
                       .arg(played.size())
                       .arg(played.last(), fault) +
                   played.join(QStringLiteral("\n  "));
    }
    return QString();
}

} // namespace cellinput
