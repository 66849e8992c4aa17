/*
 * Fills a QTextDocument from a cell's text, which may be markup, RTF or plain text.
 * LoadCellRichText classifies the text and picks the path. Markup goes to MarkupDocumentReader,
 * which walks it once: tags push to or cut back a stack of open elements, and each text run is
 * inserted with the format that formatOf builds from the whole stack.
 */
#include "grid/foundation/markup/ExUtilRichText.h"

#include "grid/foundation/markup/EsgHTMLESyntax.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/ui/controls/richtext/Rtf.h"
#include "platform/ui/paint/Colors.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// ---- markup and documents -----------------------------------------------------------------

// One formatting element of the markup, in the order the writer nests them.
enum class Element { B, I, U, S, Font, Sub, Sup };

// The fields after kind are filled for Font only. An empty face, 0 points or no colour means the
// tag does not set that property, so an enclosing FONT still decides it.
struct OpenElement {
    Element kind = Element::B;
    QString face;
    int points = 0;
    bool hasColor = false;
    TColor color = clBlack;
};

OpenElement element(Element kind)
{
    OpenElement e;
    e.kind = kind;
    return e;
}

QTextCharFormat formatOf(const std::vector<OpenElement>& open)
{
    QTextCharFormat format;
    // Goes from the outermost element to the innermost, so an inner setting overrides an outer
    // one. A FONT with only a colour inside a FONT of 8 points gives 8 points in that colour.
    for (const OpenElement& e : open) {
        switch (e.kind) {
        case Element::B: format.setFontWeight(QFont::Bold); break;
        case Element::I: format.setFontItalic(true); break;
        case Element::U: format.setFontUnderline(true); break;
        case Element::S: format.setFontStrikeOut(true); break;
        case Element::Sub: format.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
        case Element::Sup: format.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
        case Element::Font:
            if (!e.face.isEmpty())
                format.setFontFamilies(QStringList{e.face});
            if (e.points > 0)
                format.setFontPointSize(e.points);
            if (e.hasColor)
                format.setForeground(ToQColor(e.color));
            break;
        }
    }
    return format;
}

// Expects the tag text without its closing ">".
OpenElement fontElement(const QString& tagText)
{
    OpenElement e;
    e.kind = Element::Font;
    const QString attributes = MarkupAttributeText(tagText, MarkupTag::FONT);
    // the face keeps the case it was written in
    FindMarkupAttribute(attributes, QStringLiteral("FACE"), e.face);
    const MarkupFontAttributes parsed = ParseFontTag(tagText);
    e.points = parsed.SizePoints.value_or(0);
    e.hasColor = parsed.Color.has_value();
    e.color = parsed.Color.value_or(clBlack);
    return e;
}

// Returns false and leaves kind alone for tags that carry no character format.
bool elementOf(MarkupTag tag, Element& kind)
{
    switch (tag) {
    case MarkupTag::B: kind = Element::B; return true;
    case MarkupTag::I: kind = Element::I; return true;
    case MarkupTag::U: kind = Element::U; return true;
    case MarkupTag::S: kind = Element::S; return true;
    case MarkupTag::FONT: kind = Element::Font; return true;
    case MarkupTag::SUB: kind = Element::Sub; return true;
    case MarkupTag::SUP: kind = Element::Sup; return true;
    default: return false;
    }
}

// A closing tag ends the latest open element of its kind and what was opened
// inside it; "</SU..." ends subscript and superscript alike.
void closeElement(std::vector<OpenElement>& open, Element kind)
{
    for (auto i = open.size(); i-- > 0;) {
        const bool match = open[i].kind == kind ||
                           (kind == Element::Sub && open[i].kind == Element::Sup);
        if (match) {
            open.resize(i);
            return;
        }
    }
}

QString decodeEntities(QString run)
{
    // "&amp;" has to come last: "&amp;lt;" then becomes "&lt;" and stays so, whereas decoding it
    // first would let the "&lt;" pass turn it into "<". Names match in any case here, and other
    // entities stay as written.
    static const std::pair<const char*, char16_t> entities[] = {
        {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&nbsp;", 0xA0}, {"&amp;", u'&'}};
    for (const auto& [name, c] : entities)
        run.replace(QLatin1String(name), QString(QChar(c)), Qt::CaseInsensitive);
    return run;
}

// Meant for a single read(): the cursor and the open elements keep their state, so a second call
// would add the text again after the first.
class MarkupDocumentReader {
public:
    MarkupDocumentReader(QTextDocument* document, const QString& markup)
        : cursor_(document), text_(LineEndsToBreakTags(markup, true))
    {
    }

    void read()
    {
        qsizetype pos = 0;
        while (pos < text_.size()) {
            if (text_[pos] != u'<') {
                qsizetype next = text_.indexOf(u'<', pos);
                if (next < 0)
                    next = text_.size();
                // Entities are decoded only after the run has been cut at "<", so a decoded "<" is
                // shown and not read as a tag.
                cursor_.insertText(decodeEntities(text_.mid(pos, next - pos)), formatOf(open_));
                pos = next;
                continue;
            }
            const int end = MarkupTagEnd(text_, int(pos));
            // A tag without an end stops the reading; the text from its "<" on is not inserted,
            // while what came before stays in the document.
            if (end < 0)
                return;
            tag(text_.mid(pos, end - pos + 1));
            // end is the index of the tag's last character: for "<B>x" it is 2, the tag text has 3
            // characters and reading goes on at 3.
            pos = end + 1;
        }
    }

private:
    void tag(const QString& tagWithEnd)
    {
        const MarkupTagKind kind = RecognizeMarkupTag(tagWithEnd);
        if (kind.Tag == MarkupTag::BR && !kind.Closing) {
            // The new block gets the current character format and open_ is left alone, so bold
            // begun on one line carries on in the next.
            cursor_.insertBlock(QTextBlockFormat(), formatOf(open_));
            return;
        }
        Element tagElement = Element::B;
        // Other tags are skipped, but the text between them is still inserted.
        if (!elementOf(kind.Tag, tagElement))
            return;
        if (kind.Closing) {
            closeElement(open_, tagElement);
        } else if (tagElement == Element::Font) {
            // Cuts off the ">" that fontElement does not expect.
            open_.push_back(fontElement(tagWithEnd.chopped(1)));
        } else {
            open_.push_back(element(tagElement));
        }
    }

    QTextCursor cursor_;
    const QString text_;
    // Outermost element first; formatOf and closeElement both rely on that order. What is never
    // closed applies to the end of the text.
    std::vector<OpenElement> open_;
};

}  // namespace

void MarkupToDocument(QTextDocument* Document, const QString& Markup)
{
    if (!Document)
        return;
    // Replaces the former content, so an empty markup leaves an empty document.
    Document->clear();
    MarkupDocumentReader(Document, Markup).read();
}

void LoadCellRichText(QTextDocument* Document, const QString& CellText)
{
    if (!Document)
        return;
    const int kind = ClassifyCellText(CellText, true);
    if (kind == ctMarkup) {
        MarkupToDocument(Document, CellText);
    } else if (kind == ctRichText) {
        platform::ReadRtf(Document, CellText);
    } else {
        // "\r\n" is listed first so that the pair makes one line end and not two: "a\r\nb\rc"
        // becomes three lines. Being static, the expression is built once.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
        QString plain = CellText;
        Document->setPlainText(plain.replace(lineBreak, QStringLiteral("\n")));
    }
    // Filling the document can mark it as modified; resetting the flag last lets it report only
    // changes made after loading.
    Document->setModified(false);
}
