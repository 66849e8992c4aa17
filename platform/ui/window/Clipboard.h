#pragma once

// The system clipboard by format name, over the toolkit's clipboard. Names map
// to the toolkit's types: Unicode text is "text/plain", "Rich Text Format" is
// "text/rtf", a "text/..." or "application/..." type stands for itself, and
// any other registered name is carried under the toolkit's wrapper for
// registered Windows formats (application/x-qt-windows-mime;value="Name"), so
// that the same block reaches other programs under its usual name.
//
// A TClipboardWriter collects formats and puts them on the clipboard in one
// step: the clipboard is emptied and holds exactly what the writer collected.
// Without a GUI application there is no clipboard: every call throws
// "Cannot open clipboard: ..." (Exception).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QMimeData;

namespace platform {

inline const QString CF_RichText = QStringLiteral("Rich Text Format");
inline const QString CF_HTML = QStringLiteral("HTML Format");

// The toolkit's type of a format name.
QString ClipboardMimeType(const QString& FormatName);

class TClipboardWriter {
public:
    TClipboardWriter();
    ~TClipboardWriter();
    TClipboardWriter(const TClipboardWriter&) = delete;
    TClipboardWriter& operator=(const TClipboardWriter&) = delete;

    void SetText(const QString& Text);
    void SetBytes(const QString& FormatName, const QByteArray& Bytes);
    // Empties the clipboard and places what was collected.
    void Commit();

private:
    std::unique_ptr<QMimeData> m_data;
};

bool ClipboardHasText();
QString ClipboardText();
bool ClipboardHasFormat(const QString& FormatName);
// The block of a format; empty when the clipboard has none.
QByteArray ClipboardBytes(const QString& FormatName);
// Empties the clipboard.
void ClearClipboard();

} // namespace platform
