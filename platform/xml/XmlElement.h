#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pugi {
struct xml_node_struct;
}

namespace platform {

// A handle to one element of an XmlDocument. It is cheap to copy and stays
// valid as long as its document lives and is not emptied. A null handle
// stands for an element that is not there: every read on it gives the
// caller's default and every write does nothing, so a reader can walk a
// path without checking each step.
class XmlElement {
public:
    XmlElement() = default;

    bool IsNull() const { return node_ == nullptr; }
    QString Name() const;

    // The element's own text: its text and CDATA children joined, without
    // the text of nested elements.
    QString Text() const;
    // Replaces everything inside the element with the text; an empty text
    // leaves the element empty.
    void SetText(const QString& text);
    // Replaces the element's own text and nothing else: comments,
    // processing instructions and elements inside stay where they stand;
    // the new text stands where the first text stood. A text equal to the
    // one there changes nothing (a CDATA section stays one).
    void SetOwnText(const QString& text);
    bool HasElementChildren() const;

    // The text of the first child element of that name; `def` when there is
    // none or when it holds elements instead of text. A child that is
    // present but empty gives the empty text, not `def`.
    QString ChildText(const QString& name, const QString& def = QString()) const;

    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name, const QString& def = QString()) const;
    // Changes the value in place or appends the attribute after the others;
    // false (and nothing changed) when the name is not a valid XML name.
    bool SetAttribute(const QString& name, const QString& value);
    QStringList AttributeNames() const;
    bool RemoveAttribute(const QString& name);

    XmlElement Child(const QString& name) const;
    // The first child element of that name, appended after the others when
    // there is none (a writer that keeps the elements it does not write).
    XmlElement ChildOrNew(const QString& name);
    QList<XmlElement> Children() const;
    QList<XmlElement> Children(const QString& name) const;

    // For readers that walk a large document once: the name and an
    // attribute's value as the UTF-8 text the document holds (the name of a
    // null handle is empty; a missing attribute gives null), valid while the
    // document lives unchanged; and the elements in turn without a list.
    const char* NameUtf8() const;
    const char* AttributeUtf8(const char* name) const;
    XmlElement FirstChildElement() const;
    XmlElement NextSiblingElement() const;

    // Appends a child element after the existing children; a null handle
    // when the name is not a valid XML name.
    XmlElement AppendChild(const QString& name);
    // Appends a copy of an element of any document, with its attributes and
    // everything under it, after the existing children.
    XmlElement AppendCopy(const XmlElement& element);
    // Appends a comment node; false when the text cannot stand in a comment
    // ("--" inside or "-" at the end).
    bool AppendComment(const QString& text);
    // Moves a child of this element (a new one or one already placed) to
    // stand just before `before` or just after `after`, siblings of it under
    // this element; a null sibling moves it to the end (before) or the front
    // (after). Nothing else under the element moves: comments and other
    // elements keep their places. False when either is not a child here.
    bool MoveChildBefore(const XmlElement& child, const XmlElement& before);
    bool MoveChildAfter(const XmlElement& child, const XmlElement& after);
    // Takes a child element out with everything under it.
    bool RemoveChild(const XmlElement& child);

    friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

private:
    friend class XmlDocument;
    explicit XmlElement(pugi::xml_node_struct* node);

    pugi::xml_node_struct* node_ = nullptr;
};

// True for the names an element or attribute may carry.
bool IsValidXmlName(const QString& name);
// Whether a name written in a file stands for `known` the way a person or
// another program may write it: the same name after a namespace prefix, in
// any letter case ("lw:Enable", "enable" for "Enable"), the name itself too.
bool SameXmlLocalName(const QString& written, const QString& known);
// The same, but not the exact name: a name the file nearly spells. The
// readers of the program's own files read names exactly and refuse these,
// since whether one is meant cannot be told.
bool NearXmlName(const QString& written, const QString& known);
// True for texts a comment may hold.
bool IsValidXmlComment(const QString& text);

} // namespace platform
