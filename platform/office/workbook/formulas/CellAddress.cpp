/*
 * Converts between column letters and numbers, and between reference texts and row and column
 * pairs. ParseRangeRef splits at the colon and leaves each corner to ParseCellRef, which gets its
 * column from ExcelColumnIndex; CellRefText goes back through ExcelColumnName. The parsers change
 * their output arguments only when they succeed.
 */
#include "platform/office/workbook/formulas/CellAddress.h"

#include <algorithm>

namespace platform::office {

namespace {
constexpr int maxColumn = 1 << 24;
constexpr int maxRow = 1 << 24;
} // namespace

QString ExcelColumnName(int Column)
{
    QString name;
    // There is no zero digit, hence n - 1: 28 gives B, then 27 / 26 = 1 gives A, so "AB".
    for (int n = Column; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

int ExcelColumnIndex(const QString& Name)
{
    if (Name.isEmpty())
        return -1;
    int value = 0;
    for (const QChar ch : Name) {
        const QChar c = ch.toUpper();
        if (c < u'A' || c > u'Z')
            return -1;
        value = value * 26 + (c.unicode() - u'A' + 1);
        // Tested after each letter, so a long name cannot overflow the int.
        if (value > maxColumn)
            return -1;
    }
    return value;
}

bool ParseCellRef(const QString& Text, CellRef& Ref)
{
    QString t = Text.trimmed();
    t.remove(u'$');
    qsizetype i = 0;
    while (i < t.size() && t[i].isLetter())
        ++i;
    const int col = ExcelColumnIndex(t.left(i));
    const QString digits = t.mid(i);
    // Nine digits at most keep the number within an int.
    if (col < 1 || digits.isEmpty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const int row = digits.toInt();
    if (row < 1 || row > maxRow)
        return false;
    Ref = {row, col};
    return true;
}

bool ParseRangeRef(const QString& Text, CellRef& First, CellRef& Last)
{
    const qsizetype colon = Text.indexOf(u':');
    if (colon < 0) {
        if (!ParseCellRef(Text, First))
            return false;
        Last = First;
        return true;
    }
    CellRef a, b;
    if (!ParseCellRef(Text.left(colon), a) || !ParseCellRef(Text.mid(colon + 1), b))
        return false;
    // Orders rows and columns separately: "C1:A3" gives A1 and C3.
    First = {std::min(a.Row, b.Row), std::min(a.Col, b.Col)};
    Last = {std::max(a.Row, b.Row), std::max(a.Col, b.Col)};
    return true;
}

QString CellRefText(const CellRef& Ref, bool Absolute)
{
    const QString dollar = Absolute ? QStringLiteral("$") : QString();
    return dollar + ExcelColumnName(Ref.Col) + dollar + QString::number(Ref.Row);
}

} // namespace platform::office
