/*
 * Reads and writes the system clipboard by format name. Each call fetches the clipboard through
 * one helper, which throws without a GUI application, and custom format names pass through one
 * mapping, so a block is found under the name it was written with. A writer gathers its formats in
 * a data object of its own, and nothing reaches the clipboard before Commit.
 */
#include "platform/ui/window/Clipboard.h"

#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace platform {

namespace {

QClipboard& systemClipboard()
{
    // The cast gives null for a missing application object and for a console one, so the toolkit
    // is asked for its clipboard only when it has one.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (!clipboard)
        throw Exception(QStringLiteral("Cannot open clipboard: no window system"));
    return *clipboard;
}

} // namespace

QString ClipboardMimeType(const QString& FormatName)
{
    if (FormatName == CF_RichText)
        return QStringLiteral("text/rtf");
    if (FormatName.startsWith(QLatin1String("text/")) || FormatName.startsWith(QLatin1String("application/")))
        return FormatName;
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(FormatName);
}

TClipboardWriter::TClipboardWriter() : m_data(std::make_unique<QMimeData>()) {}

TClipboardWriter::~TClipboardWriter() = default;

void TClipboardWriter::SetText(const QString& Text) { m_data->setText(Text); }

void TClipboardWriter::SetBytes(const QString& FormatName, const QByteArray& Bytes)
{
    m_data->setData(ClipboardMimeType(FormatName), Bytes);
}

void TClipboardWriter::Commit()
{
    // Fetched before the release below: if this throws, the writer still owns what it collected.
    QClipboard& clipboard = systemClipboard();
    // the clipboard owns what it is given; the writer starts afresh
    clipboard.setMimeData(m_data.release());
    // The setters use m_data without a null check, so it must be refilled.
    m_data = std::make_unique<QMimeData>();
}

bool ClipboardHasText()
{
    const QMimeData* data = systemClipboard().mimeData();
    return data && data->hasText();
}

QString ClipboardText()
{
    const QMimeData* data = systemClipboard().mimeData();
    return data ? data->text() : QString();
}

bool ClipboardHasFormat(const QString& FormatName)
{
    const QMimeData* data = systemClipboard().mimeData();
    return data && data->hasFormat(ClipboardMimeType(FormatName));
}

QByteArray ClipboardBytes(const QString& FormatName)
{
    const QMimeData* data = systemClipboard().mimeData();
    return data ? data->data(ClipboardMimeType(FormatName)) : QByteArray();
}

void ClearClipboard() { systemClipboard().clear(); }

} // namespace platform
