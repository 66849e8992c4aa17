#include "grid/foundation/util/ExUtilCharRefs.h"

#include <algorithm>

bool IsSevenBit(char32_t Code) { return Code < 128; }

QString CharacterReferences(const QString& Text, bool (*Keep)(char32_t Code))
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t code = Text[i].unicode();
        const bool pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        if (pair)
            code = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
        if (Keep(code)) {
            out += Text[i];
            if (pair)
                out += Text[i + 1];
        } else {
            out += QStringLiteral("&#%1;").arg(quint32(code));
        }
        if (pair)
            ++i;
    }
    return out;
}

namespace {

bool XmlCannotHold(char16_t Code)
{
    return (Code < 0x20 && Code != u'\t' && Code != u'\n' && Code != u'\r') || Code == 0xFFFE || Code == 0xFFFF;
}

// The code an "_xHHHH_" form at At gives, or -1 where none begins.
int XmlEscapeAt(const QString& Text, qsizetype At)
{
    if (At + 7 > Text.size() || Text[At] != u'_' || Text[At + 1] != u'x' || Text[At + 6] != u'_')
        return -1;
    bool ok = false;
    const int code = QStringView(Text).mid(At + 2, 4).toInt(&ok, 16);
    const bool digits = std::all_of(Text.cbegin() + At + 2, Text.cbegin() + At + 6, [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
    return ok && digits ? code : -1;
}

// A half of a surrogate pair that stands alone: no encoding holds it.
bool LoneSurrogateAt(const QString& Text, qsizetype At)
{
    const QChar c = Text[At];
    if (c.isHighSurrogate())
        return At + 1 >= Text.size() || !Text[At + 1].isLowSurrogate();
    return c.isLowSurrogate() && (At == 0 || !Text[At - 1].isHighSurrogate());
}

// The codes XmlEscapes writes in the "_xHHHH_" form, which alone are read
// back from it: another program's text of that form for a character XML
// holds ("PUMP_x0031_") is its own text.
bool WrittenInEscapeForm(int Code)
{
    return Code == u'_' || XmlCannotHold(char16_t(Code)) || QChar::isSurrogate(char32_t(Code));
}

QString XmlEscapeOf(char16_t Code)
{
    return QStringLiteral("_x") + QString::number(int(Code), 16).rightJustified(4, u'0').toUpper() + u'_';
}

} // namespace

QString XmlEscapes(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (XmlCannotHold(c) || LoneSurrogateAt(Text, i) || XmlEscapeAt(Text, i) >= 0)
            out += XmlEscapeOf(c);
        else
            out += Text[i];
    }
    return out;
}

QString DecodeXmlEscapes(const QString& Text)
{
    if (!Text.contains(QLatin1String("_x")))
        return Text;
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int code = XmlEscapeAt(Text, i);
        if (code >= 0 && WrittenInEscapeForm(code)) {
            out += QChar(char16_t(code));
            i += 6;
        } else {
            out += Text[i];
        }
    }
    return out;
}
