/*
 * Offers a length-keeping upper-case conversion and a list search that prefers exact matches.
 */
#include "grid/foundation/util/ExUtilCase.h"

namespace platform {

QString UpperCaseSameLength(const QString& s)
{
    QString result(s);
    for (QChar& c : result)
        c = c.toUpper();
    return result;
}

int ItemEqualToText(int Count, const std::function<QString(int)>& ItemAt, const QString& Text)
{
    int blind = -1;
    for (int i = 0; i < Count; ++i) {
        const QString item = ItemAt(i);
        if (item == Text)
            return i;
        // The search goes on after this match, since a later item may be exact: "ab" in "AB", "ab"
        // gives 1.
        if (blind < 0 && item.compare(Text, Qt::CaseInsensitive) == 0)
            blind = i;
    }
    return blind;
}

} // namespace platform
