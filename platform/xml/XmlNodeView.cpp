#include "platform/xml/XmlNodeView.h"

#include "platform/xml/XmlTextNode.h"
#include "platform/xml/XmlWellFormed.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>

namespace platform {

namespace {

pugi::xml_node nodeOf(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// Walks without recursion, so that a deeply nested document cannot exhaust
// the stack.
void appendText(const pugi::xml_node& root, QString& out)
{
    if (isTextNode(root)) {
        out += QString::fromUtf8(root.value());
        return;
    }
    pugi::xml_node node = root.first_child();
    while (node && node != root) {
        if (isTextNode(node))
            out += QString::fromUtf8(node.value());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node != root)
            node = node.next_sibling();
    }
}

} // namespace

bool XmlNodeView::IsText() const { return node_ && isTextNode(nodeOf(node_)); }

QString XmlNodeView::NodeName() const
{
    if (!node_)
        return QString();
    return IsText() ? QStringLiteral("#text") : QString::fromUtf8(nodeOf(node_).name());
}

QString XmlNodeView::Text() const
{
    QString text;
    if (node_)
        appendText(nodeOf(node_), text);
    return text;
}

QList<XmlNodeView> XmlNodeView::ChildNodes() const
{
    QList<XmlNodeView> children;
    if (!node_)
        return children;
    for (const pugi::xml_node& child : nodeOf(node_).children())
        if (child.type() == pugi::node_element || isTextNode(child))
            children.append(XmlNodeView(child.internal_object()));
    return children;
}

QList<QPair<QString, QString>> XmlNodeView::Attributes() const
{
    QList<QPair<QString, QString>> list;
    if (!node_)
        return list;
    for (const pugi::xml_attribute& a : nodeOf(node_).attributes())
        list.append({QString::fromUtf8(a.name()), QString::fromUtf8(a.value())});
    return list;
}

struct XmlReadDocument::Private {
    pugi::xml_document doc;
    int errorCode = 0;
    int errorLine = 0;
    QString errorReason;
};

XmlReadDocument::XmlReadDocument() : d(std::make_unique<Private>()) {}

XmlReadDocument::~XmlReadDocument() = default;

bool XmlReadDocument::Load(const QByteArray& Bytes)
{
    d->doc.reset();
    d->errorCode = 0;
    d->errorLine = 0;
    d->errorReason.clear();
    // In UTF-8 by the rule every XML reading here follows, so that the parser
    // never reads a declaration otherwise; lines of a fault are counted there.
    // Bytes that are not in the document's encoding, or an encoding not read
    // here, refuse the document: read as UTF-8 they would become U+FFFD.
    QByteArray text = Bytes;
    if (const xmlcheck::Fault fault = xmlcheck::ToUtf8(text); fault.failed()) {
        d->errorCode = EncodingError;
        const qsizetype offset = std::clamp<qsizetype>(fault.offset, 0, Bytes.size());
        d->errorLine = int(Bytes.left(offset).count('\n')) + 1;
        d->errorReason = fault.what;
        return false;
    }
    pugi::xml_parse_result result;
    try {
        // entities resolved (those the document type declares too), CDATA kept, comments and processing
        // instructions dropped; a text of blanks alone is kept where it is
        // an element's only content (a field of one blank, TAB or LF), and
        // dropped between elements
        result = d->doc.load_buffer(text.constData(), size_t(text.size()),
                                    (pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype)
                                        & ~pugi::parse_escapes,
                                    pugi::encoding_utf8);
        if (result)
            xmlcheck::ResolveLeniently(d->doc);
    } catch (const std::bad_alloc&) {
        result.status = pugi::status_out_of_memory;
        result.offset = 0;
    }
    if (result && !d->doc.document_element())
        result.status = pugi::status_no_document_element;
    if (result.status == pugi::status_ok)
        return true;
    d->errorCode = int(result.status);
    const qsizetype offset = std::min<qsizetype>(qsizetype(result.offset), text.size());
    d->errorLine = int(text.left(offset).count('\n')) + 1;
    d->doc.reset();
    return false;
}

int XmlReadDocument::ErrorCode() const { return d->errorCode; }

QString XmlReadDocument::ErrorReason() const { return d->errorReason; }

int XmlReadDocument::ErrorLine() const { return d->errorLine; }

XmlNodeView XmlReadDocument::DocumentElement() const
{
    return XmlNodeView(d->doc.document_element().internal_object());
}

} // namespace platform
