#include "grid/foundation/util/ExUtilCharRefs.h"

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
