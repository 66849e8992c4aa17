/*
 * Writes the line and label counts of a grid copy as comma-separated numbers and reads them back
 * to cut a pasted text down to its records. ClipboardRecordText fetches the text, has
 * ClipboardCopiedRows check the counts against it, and passes both to CopiedRecordLines. When that
 * check fails, the text comes back whole.
 */
#include "grid/services/clipboard/ExGridCopiedRows.h"

#include "grid/foundation/util/ExUtilClipboard.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QList>

#include <algorithm>
#include <iterator>

const QString CopiedRowsClipboardFormat = QStringLiteral("TExStringGrid Rows");

QByteArray CopiedRowsBytes(const TCopiedRows& Rows)
{
    // The reader takes these numbers by position, so their order must match ClipboardCopiedRows.
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(Rows.titles)
        .arg(Rows.footers)
        .arg(Rows.lines)
        .arg(Rows.textLength)
        .arg(Rows.labels)
        .arg(Rows.rightLabels)
        .toLatin1();
}

std::optional<TCopiedRows> ClipboardCopiedRows()
{
    if (!platform::ClipboardHasFormat(CopiedRowsClipboardFormat) || !platform::ClipboardHasText())
        return std::nullopt;
    const QList<QByteArray> parts = platform::ClipboardBytes(CopiedRowsClipboardFormat).split(',');
    // Four numbers come without label counts, which then stay 0.
    if (parts.size() != 4 && parts.size() != 6)
        return std::nullopt;
    // Preset to true so that label counts left unread do not fail the check below.
    bool ok[6] = {true, true, true, true, true, true};
    TCopiedRows rows;
    rows.titles = parts[0].toInt(&ok[0]);
    rows.footers = parts[1].toInt(&ok[1]);
    rows.lines = parts[2].toInt(&ok[2]);
    rows.textLength = parts[3].toLongLong(&ok[3]);
    if (parts.size() == 6) {
        rows.labels = parts[4].toInt(&ok[4]);
        rows.rightLabels = parts[5].toInt(&ok[5]);
    }
    const bool sound = std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && rows.titles >= 0
                       && rows.footers >= 0 && rows.titles + rows.footers <= rows.lines && rows.labels >= 0
                       && rows.rightLabels >= 0;
    if (!sound || rows.textLength != platform::ClipboardText().size())
        return std::nullopt;
    return rows;
}

namespace {

// Each line of Lines without its label fields, quoted as the copy quoted it.
QString WithoutLabelFields(const QString& Lines, const TCopiedRows& Rows)
{
    QList<QStringList> block = SplitClipboardText(Lines);
    const bool lastLineEnds = Lines.endsWith(QLatin1String("\r\n"));
    // The break ending the text can leave one empty field as a last line; kept, it would give a
    // second break at the end.
    if (lastLineEnds && !block.isEmpty() && block.last().size() == 1 && block.last()[0].isEmpty())
        block.removeLast();
    QStringList lines;
    for (const QStringList& fields : block) {
        QStringList kept;
        // With 1 label left and 1 right, a line of 5 fields keeps fields 1 to 3; a line of 2 or
        // fewer becomes empty.
        const int values = Rows.values(int(fields.size()));
        for (int k = 0; k < values; ++k)
            kept << QuoteClipboardField(fields[Rows.labels + k]);
        lines << kept.join(u'\t');
    }
    return lines.join(QLatin1String("\r\n")) + (lastLineEnds ? QLatin1String("\r\n") : QLatin1String());
}

} // namespace

QString CopiedRecordLines(const QString& Text, const TCopiedRows& Rows)
{
    // With 1 title, 1 footer and 5 lines, this asks for 3 lines from index 1.
    const QString lines = ClipboardTextLines(Text, Rows.titles, Rows.records());
    return Rows.labels + Rows.rightLabels > 0 ? WithoutLabelFields(lines, Rows) : lines;
}

QString ClipboardRecordText()
{
    const QString text = platform::ClipboardText();
    const std::optional<TCopiedRows> copied = ClipboardCopiedRows();
    return copied ? CopiedRecordLines(text, *copied) : text;
}
