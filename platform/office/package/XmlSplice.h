#pragma once

// Edits of an office XML part made on its own bytes, so that everything an
// edit does not touch stays as the file had it: pugixml locates the elements
// (the offsets it reports into the unconverted buffer it parsed), and the
// edits replace or insert bytes at those places. Parts that are not UTF-8
// cannot be edited this way and raise EOleError.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <pugixml.hpp>

#include <vector>

namespace platform::office {

class ZipReader;

// A part's bytes and the document parsed from them.
struct XmlPart {
    QByteArray Text;
    pugi::xml_document Doc;
};
// Reads and parses Part; a damaged part raises EOleError naming Path and Part.
void ReadXmlPart(const ZipReader& Zip, const QString& Path, const QString& Part, XmlPart& Out);
// Parses a part's bytes the same way.
void LoadXmlPart(const QByteArray& Text, const QString& Path, const QString& Part, XmlPart& Out);

// Where an element stands in its part's bytes. A self-closing element has
// its content span empty at the "/>" of its tag.
struct XmlSpan {
    qsizetype Begin = 0;        // its "<"
    qsizetype ContentBegin = 0; // after the start tag
    qsizetype ContentEnd = 0;   // at the end tag
    qsizetype End = 0;          // after the element
    bool SelfClosing = false;
};

class XmlSplices {
public:
    XmlSplices(const XmlPart& Part, const QString& Path, const QString& PartName);

    XmlSpan SpanOf(const pugi::xml_node& Element) const;
    void Insert(qsizetype At, const QByteArray& Bytes) { Replace(At, At, Bytes); }
    void Replace(qsizetype Begin, qsizetype End, const QByteArray& Bytes);
    // Adds Content as the element's last content (opening a self-closing element).
    void Append(const pugi::xml_node& Element, const QByteArray& Content);
    // Sets an attribute of the element's start tag, replacing its value when
    // it is there (Name as written, prefix included) and adding it otherwise.
    void SetAttribute(const pugi::xml_node& Element, const char* Name, const QByteArray& Value);
    // The part's bytes with the edits made; edits must not overlap.
    QByteArray Result() const;

private:
    [[noreturn]] void fail(const QString& Reason) const;
    qsizetype tagEnd(qsizetype From) const;
    qsizetype skipPast(qsizetype From, const char* Terminator) const;

    struct Edit {
        qsizetype Begin, End;
        QByteArray Bytes;
    };
    const QByteArray& text_;
    QString path_;
    QString part_;
    std::vector<Edit> edits_;
};

// "w:" for "w:body", "" for an element without prefix.
QByteArray PrefixOf(const pugi::xml_node& Element);
// Gives every element of the subtree the prefix (names made without one).
void SetPrefix(pugi::xml_node Node, const QByteArray& Prefix);
// The element as XML text without declaration or indentation.
QByteArray ElementText(const pugi::xml_node& Element);
// Text escaped for an attribute value in double quotes.
QByteArray AttributeEscaped(const QString& Value);

} // namespace platform::office
