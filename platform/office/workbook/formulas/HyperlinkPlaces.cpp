#include "platform/office/workbook/formulas/HyperlinkPlaces.h"

#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/Workbook.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QUrl>

#include <cmath>

namespace platform::office {

namespace {

// Cells and names that lead to other cells and names no further than this;
// a longer chain (or a cycle) is not worked out, nor a place that takes
// more cells and names than maxSteps (each cell joining others many times).
constexpr int maxDepth = 16;
constexpr int maxSteps = 4096;
// Parentheses and calls nest at most this deep in one formula: a file's
// formula nested deeper is not worked out (each level is a call of the reader).
constexpr int maxNesting = 64;

LinkPlace unknown(const QString& Known = QString()) { return {Known, false}; }

bool isNameChar(QChar C)
{
    return C.unicode() >= 0x80 || C.isLetterOrNumber() || C == u'_' || C == u'.' || C == u'$' || C == u'\\' || C == u'?';
}

bool asciiDigit(QChar C) { return C >= u'0' && C <= u'9'; }

qsizetype afterBlanks(QStringView Text, qsizetype From)
{
    while (From < Text.size() && Text[From].isSpace())
        ++From;
    return From;
}

// The text in Quote marks at From (doubled marks taking one), I after its
// closing mark; false where it has none.
bool quoted(QStringView Text, qsizetype& I, QChar Quote, QString& Out)
{
    Out.clear();
    for (qsizetype i = I + 1; i < Text.size(); ++i) {
        if (Text[i] != Quote) {
            Out += Text[i];
        } else if (i + 1 < Text.size() && Text[i + 1] == Quote) {
            Out += Quote;
            ++i;
        } else {
            I = i + 1;
            return true;
        }
    }
    return false;
}

// A number as "&" joins it to a text: whole numbers in digits, others in
// up to 15 significant digits.
QString numberText(double V)
{
    if (std::isfinite(V) && V == std::floor(V) && std::fabs(V) < 1e15)
        return QString::number(qint64(V));
    return QString::number(V, 'g', 15).toUpper();
}

// The value of a cell as "&" joins it to a text; an error is not known.
LinkPlace valueText(const OleVariant& V)
{
    switch (V.Type()) {
    case OleType::Empty: return {QString(), true};
    case OleType::Text: return {V.ToText(), true};
    case OleType::Boolean: return {V.ToBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), true};
    case OleType::Number:
    case OleType::Date:
    case OleType::Duration: return {numberText(V.ToNumber()), true};
    default: return unknown();
    }
}

// Works out texts of formulas as far as they are made of texts, numbers,
// cells, defined names, "&" and CONCATENATE.
class PlaceWorker {
public:
    explicit PlaceWorker(const Workbook& Book) : book_(Book) {}

    // The value of the expression from I to the "," or ")" that ends it at
    // its level, or to the text's end; I stops there. A formula on the
    // worksheet Sheet (-1: a name of the workbook).
    LinkPlace expression(QStringView Text, qsizetype& I, int Sheet, int Depth) const
    {
        if (nesting_ >= maxNesting)
            return unknown();
        ++nesting_;
        const auto leave = qScopeGuard([this] { --nesting_; });
        QString joined;
        for (;;) {
            I = afterBlanks(Text, I);
            const LinkPlace part = operand(Text, I, Sheet, Depth);
            I = afterBlanks(Text, I);
            const QChar next = I < Text.size() ? Text[I] : QChar(u')');
            if (!part.Known)
                return unknown(joined + part.Text);
            if (next == u'&') {
                joined += part.Text;
                ++I;
                continue;
            }
            if (next == u',' || next == u')')
                return {joined + part.Text, true};
            // the operand is part of a sum or product, joined as a whole:
            // the text so far is known; a comparison gives no text at all
            return unknown(QStringLiteral("+-*/^%").contains(next) ? joined : QString());
        }
    }

    // The whole text of a formula (its "=" left out or not).
    LinkPlace formula(QStringView Text, int Sheet, int Depth) const
    {
        if (Depth > maxDepth || ++steps_ > maxSteps)
            return unknown();
        qsizetype i = afterBlanks(Text, 0);
        if (i < Text.size() && Text[i] == u'=')
            ++i;
        const LinkPlace value = expression(Text, i, Sheet, Depth);
        if (value.Known && afterBlanks(Text, i) != Text.size())
            return unknown();
        return value;
    }

private:
    LinkPlace operand(QStringView Text, qsizetype& I, int Sheet, int Depth) const
    {
        if (I >= Text.size())
            return unknown();
        const QChar c = Text[I];
        QString text;
        if (c == u'"')
            return quoted(Text, I, u'"', text) ? LinkPlace{text, true} : unknown();
        if (asciiDigit(c) || (c == u'.' && I + 1 < Text.size() && asciiDigit(Text[I + 1])))
            return number(Text, I);
        if (c == u'(') {
            ++I;
            const LinkPlace inner = expression(Text, I, Sheet, Depth);
            if (!inner.Known || I >= Text.size() || Text[I] != u')')
                return unknown(inner.Text);
            ++I;
            return inner;
        }
        if (c == u'\'') {
            if (!quoted(Text, I, u'\'', text) || I >= Text.size() || Text[I] != u'!')
                return unknown();
            ++I;
            return cellOfSheet(Text, I, WorksheetNamed(book_, text), Depth);
        }
        if (!isNameChar(c))
            return unknown();
        const qsizetype start = I;
        while (I < Text.size() && isNameChar(Text[I]))
            ++I;
        const QString word = Text.mid(start, I - start).toString();
        if (I < Text.size() && Text[I] == u'!') {
            ++I;
            return cellOfSheet(Text, I, WorksheetNamed(book_, word), Depth);
        }
        if (const qsizetype open = afterBlanks(Text, I); open < Text.size() && Text[open] == u'(') {
            I = open + 1;
            return call(word, Text, I, Sheet, Depth);
        }
        return namedValue(word, Text, I, Sheet, Depth);
    }

    static LinkPlace number(QStringView Text, qsizetype& I)
    {
        const qsizetype start = I;
        while (I < Text.size() && (asciiDigit(Text[I]) || Text[I] == u'.'))
            ++I;
        if (I + 1 < Text.size() && (Text[I] == u'e' || Text[I] == u'E')) {
            qsizetype e = I + 1;
            if (Text[e] == u'+' || Text[e] == u'-')
                ++e;
            if (e < Text.size() && asciiDigit(Text[e])) {
                I = e;
                while (I < Text.size() && asciiDigit(Text[I]))
                    ++I;
            }
        }
        bool ok = false;
        const double v = Text.mid(start, I - start).toDouble(&ok);
        return ok ? LinkPlace{numberText(v), true} : unknown();
    }

    // A call: CONCATENATE (CONCAT) joins its arguments; any other function
    // gives what cannot be worked out before the export.
    LinkPlace call(const QString& Name, QStringView Text, qsizetype& I, int Sheet, int Depth) const
    {
        QString name = Name.toUpper();
        if (name.startsWith(QLatin1String("_XLFN.")))
            name.remove(0, 6);
        if (name != u"CONCATENATE" && name != u"CONCAT")
            return unknown();
        QString joined;
        for (;;) {
            const LinkPlace part = expression(Text, I, Sheet, Depth);
            if (!part.Known || I >= Text.size())
                return unknown(joined + part.Text);
            joined += part.Text;
            if (Text[I++] == u')')
                return {joined, true};
        }
    }

    // A word that is no call: TRUE, FALSE, a cell of the formula's sheet or
    // a defined name.
    LinkPlace namedValue(const QString& Word, QStringView Text, qsizetype& I, int Sheet, int Depth) const
    {
        if (Word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || Word.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return {Word.toUpper(), true};
        CellRef ref;
        if (ParseCellRef(Word, ref))
            return afterBlanks(Text, I) < Text.size() && Text[afterBlanks(Text, I)] == u':' ? unknown() : cell(Sheet, ref, Depth);
        if (const QString* text = DefinedNameTextOf(book_, Sheet, Word))
            return formula(*text, Sheet, Depth + 1);
        return unknown();
    }

    // The cell named from I on the worksheet Sheet (after its "!"); a range
    // gives no text.
    LinkPlace cellOfSheet(QStringView Text, qsizetype& I, int Sheet, int Depth) const
    {
        const qsizetype start = I;
        while (I < Text.size() && isNameChar(Text[I]))
            ++I;
        CellRef ref;
        if (Sheet < 0 || !ParseCellRef(Text.mid(start, I - start).toString(), ref) || (I < Text.size() && Text[I] == u':'))
            return unknown();
        return cell(Sheet, ref, Depth);
    }

    // What a cell gives: its value, the stored result of its formula, else
    // that formula worked out.
    LinkPlace cell(int Sheet, CellRef Ref, int Depth) const
    {
        if (Sheet < 0 || Sheet >= int(book_.Sheets.size()) || Depth > maxDepth || ++steps_ > maxSteps)
            return unknown();
        const WorkSheet& sheet = book_.Sheets[size_t(Sheet)];
        const auto value = sheet.Cells.find({Ref.Row, Ref.Col});
        if (value != sheet.Cells.end() && !value->second.IsEmpty())
            return valueText(value->second);
        const auto held = sheet.Formulas.find({Ref.Row, Ref.Col});
        if (held == sheet.Formulas.end())
            return {QString(), true};
        return formula(held->second.Text, Sheet, Depth + 1);
    }

    const Workbook& book_;
    mutable int steps_ = 0;
    mutable int nesting_ = 0;
};

// Where a function name of Formula starts at I: no part of a name or a
// reference before it.
bool startsName(const QString& Formula, qsizetype I)
{
    if (I == 0)
        return true;
    const QChar before = Formula[I - 1];
    return !before.isLetterOrNumber() && before != u'_' && before != u'.' && before != u'!' && before != u'$';
}

// A sheet's name in LibreOffice's notation at the start of Text ("Preise",
// "$Preise", "'Liste 2'") before a ".": the index of the worksheet in
// Sheet and the rest after the "." in Rest; false where it names no
// worksheet.
bool libreOfficeSheet(const Workbook& Book, QStringView Text, int& Sheet, QStringView& Rest)
{
    qsizetype i = Text.startsWith(u'$') ? 1 : 0;
    if (i < Text.size() && Text[i] == u'\'') {
        QString name;
        if (!quoted(Text, i, u'\'', name) || i >= Text.size() || Text[i] != u'.')
            return false;
        Sheet = WorksheetNamed(Book, name);
        Rest = Text.mid(i + 1);
        return Sheet >= 0;
    }
    // a sheet's name may hold a "." itself
    for (qsizetype dot = Text.indexOf(u'.', i); dot > i; dot = Text.indexOf(u'.', dot + 1))
        if (Sheet = WorksheetNamed(Book, Text.mid(i, dot - i).toString()); Sheet >= 0) {
            Rest = Text.mid(dot + 1);
            return true;
        }
    return false;
}

QString quotedSheetName(const QString& Name) { return u'\'' + QString(Name).replace(u'\'', QLatin1String("''")) + u'\''; }

// File names compare as the platform compares them.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity fileNameCase = Qt::CaseSensitive;
#endif

// The local path a link's file part names: a file URL's, else the text (a
// path relative to Folder, or absolute), its %-escapes as written or
// decoded.
QStringList linkedPaths(const QString& File, const QString& Folder)
{
    if (File.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(File);
        return url.isLocalFile() ? QStringList{QDir::cleanPath(url.toLocalFile())} : QStringList{};
    }
    QStringList paths{QDir::cleanPath(QDir(Folder).absoluteFilePath(File))};
    if (const QString decoded = QUrl::fromPercentEncoding(File.toUtf8()); decoded != File)
        paths << QDir::cleanPath(QDir(Folder).absoluteFilePath(decoded));
    return paths;
}

bool isOwnFile(const Workbook& Book, const QString& File)
{
    if (Book.Package.isEmpty() || File.trimmed().isEmpty())
        return false;
    const QFileInfo own(Book.Package);
    const QString ownPath = QDir::cleanPath(own.absoluteFilePath());
    for (const QString& path : linkedPaths(File.trimmed(), own.absolutePath())) {
        if (path.compare(ownPath, fileNameCase) == 0)
            return true;
        // the same file reached through a link of the file system
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == own.canonicalFilePath())
            return true;
    }
    return false;
}

} // namespace

std::vector<LinkPlace> HyperlinkPlaces(const Workbook& Book, int Sheet, const QString& Formula, bool Whole)
{
    std::vector<LinkPlace> places;
    const PlaceWorker worker(Book);
    if (const qsizetype first = afterBlanks(Formula, 0); Whole && first < Formula.size() && Formula[first] == u'"') {
        qsizetype end = first;
        QString text;
        if (quoted(Formula, end, u'"', text) && afterBlanks(Formula, end) == Formula.size())
            places.push_back({text, true});
    }
    static const QString call = QStringLiteral("HYPERLINK");
    for (qsizetype i = 0; i < Formula.size(); ++i) {
        const QChar c = Formula[i];
        if (c == u'"' || c == u'\'') {
            // a text, or a quoted sheet name
            const qsizetype close = Formula.indexOf(c, i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (!startsName(Formula, i) || QStringView(Formula).mid(i, call.size()).compare(call, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype at = afterBlanks(Formula, i + call.size());
        if (at >= Formula.size() || Formula[at] != u'(')
            continue;
        ++at;
        places.push_back(worker.expression(Formula, at, Sheet, 0));
    }
    return places;
}

QString WorkbookPlaceText(const Workbook& Book, const QString& Place)
{
    // a range names its sheet again before its last cell ("Preise.B2:Preise.C4")
    const qsizetype colon = Place.indexOf(u':');
    const QStringView first = QStringView(Place).left(colon < 0 ? Place.size() : colon);
    int sheet = -1;
    QStringView cells;
    if (Place.contains(u'!') || !libreOfficeSheet(Book, first, sheet, cells))
        return Place;
    QString text = quotedSheetName(Book.Sheets[size_t(sheet)].Name) + u'!' + cells.toString();
    if (colon < 0)
        return text;
    QStringView last = QStringView(Place).mid(colon + 1);
    int again = -1;
    if (QStringView rest; libreOfficeSheet(Book, last, again, rest)) {
        if (again != sheet)
            return Place;
        last = rest;
    }
    return text + u':' + last.toString();
}

QString OwnWorkbookLink(const Workbook& Book, const QString& Link)
{
    if (Link.startsWith(u'#'))
        return Link;
    if (Link.startsWith(u'[')) {
        const qsizetype close = Link.indexOf(u']');
        if (close > 1 && isOwnFile(Book, Link.mid(1, close - 1)) && close + 1 < Link.size())
            return u'#' + Link.mid(close + 1);
        return Link;
    }
    const qsizetype hash = Link.indexOf(u'#');
    if (hash > 0 && hash + 1 < Link.size() && isOwnFile(Book, Link.left(hash)))
        return Link.mid(hash);
    return Link;
}

bool MayBeOwnWorkbookLink(const Workbook& Book, const QString& KnownPart)
{
    if (Book.Package.isEmpty())
        return false;
    if (OwnWorkbookLink(Book, KnownPart).startsWith(u'#'))
        return true;
    // a file part cut short: the start of the file's name, or of a path or
    // URL that may still lead to it
    const QStringView part = QStringView(KnownPart).mid(KnownPart.startsWith(u'[') ? 1 : 0);
    if (part.contains(u'#') || part.contains(u']'))
        return false;
    const QFileInfo own(Book.Package);
    for (const QString& form : {own.fileName(), QDir::cleanPath(own.absoluteFilePath()), QStringLiteral("file://"),
                                QStringLiteral("./"), QStringLiteral("../")})
        if (form.startsWith(part, fileNameCase) || part.startsWith(form, fileNameCase))
            return true;
    return false;
}

int LinkPlaceSheet(const Workbook& Book, const QString& KnownPart)
{
    const QStringView place = QStringView(KnownPart).mid(KnownPart.startsWith(u'#') ? 1 : 0);
    const qsizetype bang = place.indexOf(u'!');
    int sheet = -1;
    if (QStringView rest; bang < 0 && libreOfficeSheet(Book, place, sheet, rest))
        return sheet;
    if (bang < 0)
        return -1;
    qsizetype i = 0;
    QString name;
    if (place.startsWith(u'\''))
        return quoted(place, i, u'\'', name) && i == bang ? WorksheetNamed(Book, name) : -1;
    return WorksheetNamed(Book, place.left(bang).toString().remove(u'$'));
}

} // namespace platform::office
