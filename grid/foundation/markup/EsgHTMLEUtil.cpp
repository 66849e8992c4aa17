/*
 * Plain string helpers around cell markup, each free of shared state. The search helpers
 * upper-case both sides and turn Qt's 0-based index into a 1-based position, so a failed search
 * (-1) comes out as 0, which ReplaceFirst tests before editing.
 */
#include "grid/foundation/markup/EsgHTMLEUtil.h"

#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/paint/DrawText.h"

#include <QtCore/QLocale>

QString StripMarkupTags(const QString& Text)
{
    QString text = Text;
    // Line tags have to be turned into line ends before the loop, which would otherwise delete
    // them like other tags: "a<BR>b<I>c" gives "a", a line end, then "bc".
    text.replace(QLatin1StringView("<BR>"), QLatin1StringView("\r\n"), Qt::CaseInsensitive);
    text.replace(QLatin1StringView("<HR>"), QLatin1StringView("\r\n"), Qt::CaseInsensitive);
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
        if (close < 0) {
            out += QStringView(text).sliced(i);
            break;
        }
        out += QStringView(text).sliced(i, open - i);
        i = close + 1;
    }
    return out;
}

int PosIgnoreCase(const QString& Needle, const QString& Text)
{
    if (Needle.isEmpty())
        return 0;
    return int(UpperCase(Text).indexOf(UpperCase(Needle))) + 1;
}

int FindPos(const QString& Needle, const QString& Text, int& Position)
{
    return FindSubstring(Needle, Text, Position);
}

int FindPosUpper(const QString& Needle, const QString& Text, int& Position)
{
    // Only Text is upper-cased here, so a Needle holding lower-case letters a to z finds nothing.
    Position = PosInUpperCase(Needle, Text);
    return Position;
}

bool ReplaceFirst(const QString& Old, const QString& New, QString& Text)
{
    const int at = PosIgnoreCase(Old, Text);
    if (at == 0)
        return false;
    // Back to a 0-based index: a match at position 1 replaces from index 0.
    Text.replace(at - 1, Old.size(), New);
    return true;
}

bool MarkupMiddleEastLocale()
{
    return QLocale::system().textDirection() == Qt::RightToLeft;
}

unsigned BiDiTextFlags(unsigned Flags, int BiDiMode, bool MiddleEastLocale)
{
    if (!MiddleEastLocale)
        return Flags;
    // With mode 1, DT_RIGHT is cleared and the reading flag added; DT_CENTER keeps its alignment
    // and only gains the reading flag.
    if (BiDiMode == 1) {
        if (Flags & DT_RIGHT)
            Flags &= ~DT_RIGHT;
        else if (!(Flags & DT_CENTER))
            Flags |= DT_RIGHT;
    }
    if (BiDiMode != 0)
        Flags |= MarkupRtlReadingFlag;
    return Flags;
}

bool MarkupIsWinXP()
{
    return true;
}
