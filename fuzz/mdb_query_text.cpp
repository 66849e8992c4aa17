// The text of a database query as the program checks it before a reader is
// started: refused with a reason, or handed on with nothing of it lost (only
// decimals added to whole numbers of a condition and past 32 bits, digits of
// other scripts written as "0".."9", and the words for a Yes/No value
// written as the numbers the database stores).

#include "fuzz/FuzzSupport.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/office/database/MdbQueryText.h"

#include <QtCore/QStringList>

using namespace platform::office;

namespace {

bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The query without the Yes/No words, which the check may replace.
QString withoutYesNoWords(const QString& sql)
{
    QString kept;
    for (qsizetype at = 0; at < sql.size();) {
        if (!isWordPart(sql[at])) {
            kept += sql[at++];
            continue;
        }
        const qsizetype start = at;
        while (at < sql.size() && isWordPart(sql[at]))
            ++at;
        const QString word = sql.mid(start, at - start);
        const QString upper = word.toUpper();
        static const QStringList yesNo{QStringLiteral("TRUE"), QStringLiteral("YES"), QStringLiteral("ON"),
                                       QStringLiteral("FALSE"), QStringLiteral("NO"), QStringLiteral("OFF")};
        if (!yesNo.contains(upper))
            kept += word;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QString run = platform::LatinDigits(MdbQueryToRun(sql));
        const QString kept = platform::LatinDigits(withoutYesNoWords(sql));
        qsizetype at = 0;
        for (const QChar c : run)
            if (at < kept.size() && kept[at] == c)
                ++at;
        if (at != kept.size())
            __builtin_trap();
    } catch (const MdbQueryRefused& refused) {
        if (refused.reason.isEmpty())
            __builtin_trap();
    }
    return 0;
}
