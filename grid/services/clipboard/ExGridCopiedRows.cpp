#include "grid/services/clipboard/ExGridCopiedRows.h"

#include "grid/foundation/util/ExUtilClipboard.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QList>

const QString CopiedRowsClipboardFormat = QStringLiteral("TExStringGrid Rows");

QByteArray CopiedRowsBytes(const TCopiedRows& Rows)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(Rows.titles)
        .arg(Rows.footers)
        .arg(Rows.lines)
        .arg(Rows.textLength)
        .toLatin1();
}

std::optional<TCopiedRows> ClipboardCopiedRows()
{
    if (!platform::ClipboardHasFormat(CopiedRowsClipboardFormat) || !platform::ClipboardHasText())
        return std::nullopt;
    const QList<QByteArray> parts = platform::ClipboardBytes(CopiedRowsClipboardFormat).split(',');
    if (parts.size() != 4)
        return std::nullopt;
    bool ok[4] = {};
    TCopiedRows rows;
    rows.titles = parts[0].toInt(&ok[0]);
    rows.footers = parts[1].toInt(&ok[1]);
    rows.lines = parts[2].toInt(&ok[2]);
    rows.textLength = parts[3].toLongLong(&ok[3]);
    const bool sound = ok[0] && ok[1] && ok[2] && ok[3] && rows.titles >= 0 && rows.footers >= 0
                       && rows.titles + rows.footers <= rows.lines;
    if (!sound || rows.textLength != platform::ClipboardText().size())
        return std::nullopt;
    return rows;
}

QString CopiedRecordLines(const QString& Text, const TCopiedRows& Rows)
{
    return ClipboardTextLines(Text, Rows.titles, Rows.records());
}

QString ClipboardRecordText()
{
    const QString text = platform::ClipboardText();
    const std::optional<TCopiedRows> copied = ClipboardCopiedRows();
    return copied ? CopiedRecordLines(text, *copied) : text;
}
