#pragma once

// A read-only view of a parsed XML document for readers that walk every node
// the way a DOM reader does: an element's children are its elements and its
// texts (a CDATA section is text; text of blanks only is a node only as an
// element's whole content; comments and processing instructions are no
// nodes), attributes keep their written
// order, and the text of a node is all of its descendant text joined, with
// the standard entities resolved once.
//
// The document's encoding follows its byte-order mark or declaration
// (UTF-8, UTF-16, ISO-8859-1), found as XmlDocument finds it. A document that does not parse keeps the
// parser's status number and the line (from 1) where it stopped.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <memory>

namespace pugi {
struct xml_node_struct;
}

namespace platform {

class XmlNodeView {
public:
    XmlNodeView() = default;

    bool IsNull() const { return node_ == nullptr; }
    bool IsText() const;
    // The element name; "#text" for a text node.
    QString NodeName() const;
    QString Text() const;
    QList<XmlNodeView> ChildNodes() const;
    QList<QPair<QString, QString>> Attributes() const;

private:
    friend class XmlReadDocument;
    explicit XmlNodeView(pugi::xml_node_struct* node) : node_(node) {}

    pugi::xml_node_struct* node_ = nullptr;
};

class XmlReadDocument {
public:
    XmlReadDocument();
    ~XmlReadDocument();
    XmlReadDocument(const XmlReadDocument&) = delete;
    XmlReadDocument& operator=(const XmlReadDocument&) = delete;

    // The error code of bytes that are not in the document's encoding (or of
    // an encoding not read here); the parser's own codes are positive.
    static constexpr int EncodingError = -1;

    // False when the bytes do not parse; ErrorCode and ErrorLine say why.
    bool Load(const QByteArray& Bytes);
    // 0 after a successful load.
    int ErrorCode() const;
    int ErrorLine() const;
    // What is wrong with the encoding (EncodingError), else empty.
    QString ErrorReason() const;
    XmlNodeView DocumentElement() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
