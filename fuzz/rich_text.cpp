// Rich text of cells: RTF read into a text document and as plain text, the
// document written as RTF again, and markup read into a document. Written RTF
// reads back to the same text and character formats.

#include "fuzz/FuzzSupport.h"

#include "grid/foundation/markup/ExUtilRichText.h"
#include "platform/ui/controls/richtext/Rtf.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <cstdlib>

namespace {

bool sameCharacterFormats(QTextDocument& a, QTextDocument& b)
{
    for (int i = 1; i < a.characterCount(); ++i) {
        QTextCursor ca(&a);
        QTextCursor cb(&b);
        ca.setPosition(i);
        cb.setPosition(i);
        const QTextCharFormat fa = ca.charFormat();
        const QTextCharFormat fb = cb.charFormat();
        if ((fa.fontWeight() >= QFont::Bold) != (fb.fontWeight() >= QFont::Bold) || fa.fontItalic() != fb.fontItalic()
            || fa.fontUnderline() != fb.fontUnderline() || fa.fontStrikeOut() != fb.fontStrikeOut()
            || fa.verticalAlignment() != fb.verticalAlignment() || fa.foreground() != fb.foreground())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    (void)platform::RtfToPlainText(text);

    for (const QString& rtf : {text, QStringLiteral("{\\rtf1 ") + text}) {
        QTextDocument document;
        if (!platform::ReadRtf(&document, rtf))
            continue;
        const QString written = platform::DocumentToRtf(&document);
        QTextDocument again;
        if (!platform::ReadRtf(&again, written) || again.toRawText() != document.toRawText()
            || !sameCharacterFormats(document, again))
            std::abort(); // written RTF must read back to the same text and formats
    }

    QTextDocument document;
    MarkupToDocument(&document, text);
    LoadCellRichText(&document, text);
    return 0;
}
