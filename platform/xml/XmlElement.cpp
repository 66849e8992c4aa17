/*
 * Reads and edits a single element of a pugixml tree through a handle that holds just the raw node
 * pointer. Methods wrap that pointer in a pugi::xml_node again; around a null pointer pugixml
 * gives empty names, no attributes and no children, so the readers need no null test, while the
 * writers test IsNull first. Names and comment texts pass the validity checks before they are
 * added, because pugixml stores what it is given without judging it. Texts go in through toUtf8
 * and come out through StringFromUtf8. New handles to nodes go through the private constructor,
 * which turns non-elements into null.
 */
#include "platform/xml/XmlElement.h"

#include "platform/core/text/TextEncoding.h"
#include "platform/xml/XmlTextNode.h"
#include "platform/xml/XmlWellFormed.h"

#include <pugixml.hpp>

namespace platform {

namespace {

bool isNameStartChar(QChar c)
{
    if (c.unicode() < 0x80)
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':';
    // Qt classifies single UTF-16 units, so the halves of a character beyond U+FFFF are let
    // through here one by one; IsValidXmlName checks separately that they are paired.
    return c.isLetter() || c.isSurrogate();
}

bool isNameChar(QChar c)
{
    if (isNameStartChar(c))
        return true;
    if (c.unicode() < 0x80)
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    return c.isLetterOrNumber() || c.isMark() || c.unicode() == 0xB7;
}

bool isElementNamed(const pugi::xml_node& node, const QByteArray& name)
{
    // A byte comparison of UTF-8, so the match is exact in letter case and includes the prefix.
    return node.type() == pugi::node_element && name == node.name();
}

// The node itself when it is an element, else the next element after it.
pugi::xml_node elementFrom(pugi::xml_node node)
{
    // The test of the node itself ends the loop: past the last sibling the node is null, and the
    // sibling of a null node is null again.
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

} // namespace

bool SameXmlLocalName(const QString& written, const QString& known)
{
    // Without a colon lastIndexOf gives -1 and mid(0) keeps the whole name; in "lw:Enable" the
    // colon is at 2 and mid(3) leaves "Enable". Only `written` loses its prefix, `known` is
    // compared whole.
    const QStringView local = QStringView(written).mid(written.lastIndexOf(u':') + 1);
    return local.compare(known, Qt::CaseInsensitive) == 0;
}

bool NearXmlName(const QString& written, const QString& known)
{
    return written != known && SameXmlLocalName(written, known);
}

bool IsValidXmlName(const QString& name)
{
    // The empty test must come first, since front() needs a character to return.
    if (name.isEmpty() || !isNameStartChar(name.front()) || xmlcheck::UnpairedSurrogateAt(name) >= 0)
        return false;
    for (QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

bool IsValidXmlComment(const QString& text)
{
    // The "--" test alone would miss a single "-" at the end, which would run into the closing
    // "-->".
    return !text.contains(QLatin1String("--")) && !text.endsWith(u'-');
}

// Only elements get a handle: any other node (a comment, a declaration, a
// processing instruction) reads as missing.
XmlElement::XmlElement(pugi::xml_node_struct* node)
    : node_(pugi::xml_node(node).type() == pugi::node_element ? node : nullptr)
{
}

QString XmlElement::Name() const
{
    return StringFromUtf8(pugi::xml_node(node_).name());
}

QString XmlElement::Text() const
{
    // The pieces are joined as bytes and decoded once at the end.
    QByteArray text;
    for (const pugi::xml_node& child : pugi::xml_node(node_).children())
        if (isTextNode(child))
            text += child.value();
    return StringFromUtf8(text);
}

void XmlElement::SetText(const QString& text)
{
    if (IsNull())
        return;
    pugi::xml_node node(node_);
    node.remove_children();
    if (!text.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

void XmlElement::SetOwnText(const QString& text)
{
    // Returning early on equal text keeps the nodes as they are; going on would turn a CDATA
    // section into plain text.
    if (IsNull() || Text() == text)
        return;
    pugi::xml_node node(node_);
    pugi::xml_node first;
    for (pugi::xml_node child = node.first_child(); child;) {
        // The next sibling is fetched before the child may be removed, because removal destroys
        // the node and its links.
        const pugi::xml_node next = child.next_sibling();
        if (isTextNode(child)) {
            // The first text stays for now to mark the place. Setting "x" on a<!--c-->b removes
            // "b", puts "x" before "a" and then removes "a", which leaves x<!--c-->.
            if (first)
                node.remove_child(child);
            else
                first = child;
        }
        child = next;
    }
    if (text.isEmpty()) {
        if (first)
            node.remove_child(first);
        return;
    }
    // A fresh node is needed because the first text may be CDATA and pugixml cannot change a
    // node's type. With no text before, the new one goes in front of all children.
    pugi::xml_node written = first ? node.insert_child_before(pugi::node_pcdata, first)
                                   : node.prepend_child(pugi::node_pcdata);
    written.set_value(text.toUtf8().constData());
    if (first)
        node.remove_child(first);
}

bool XmlElement::HasElementChildren() const
{
    return pugi::xml_node(node_).find_child([](const pugi::xml_node& child) {
        return child.type() == pugi::node_element;
    });
}

QString XmlElement::ChildText(const QString& name, const QString& def) const
{
    const XmlElement child = Child(name);
    if (child.IsNull() || child.HasElementChildren())
        return def;
    return child.Text();
}

bool XmlElement::HasAttribute(const QString& name) const
{
    return pugi::xml_node(node_).attribute(name.toUtf8().constData());
}

QString XmlElement::Attribute(const QString& name, const QString& def) const
{
    const pugi::xml_attribute attribute = pugi::xml_node(node_).attribute(name.toUtf8().constData());
    // The attribute's truth value says whether it exists, so one written as a="" gives the empty
    // text and not `def`.
    return attribute ? StringFromUtf8(attribute.value()) : def;
}

bool XmlElement::SetAttribute(const QString& name, const QString& value)
{
    if (IsNull() || !IsValidXmlName(name))
        return false;
    pugi::xml_node node(node_);
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute)
        attribute = node.append_attribute(key.constData());
    // Also false when pugixml runs out of memory, including when the append above gave a null
    // attribute.
    return attribute.set_value(value.toUtf8().constData());
}

QStringList XmlElement::AttributeNames() const
{
    QStringList names;
    for (const pugi::xml_attribute& attribute : pugi::xml_node(node_).attributes())
        names.append(StringFromUtf8(attribute.name()));
    return names;
}

XmlElement XmlElement::Child(const QString& name) const
{
    const QByteArray key = name.toUtf8();
    for (const pugi::xml_node& child : pugi::xml_node(node_).children())
        if (isElementNamed(child, key))
            return XmlElement(child.internal_object());
    return XmlElement();
}

XmlElement XmlElement::ChildOrNew(const QString& name)
{
    const XmlElement child = Child(name);
    // An invalid name is refused by AppendChild, so the result can still be null.
    return child.IsNull() ? AppendChild(name) : child;
}

QList<XmlElement> XmlElement::Children() const
{
    QList<XmlElement> children;
    for (const pugi::xml_node& child : pugi::xml_node(node_).children())
        if (child.type() == pugi::node_element)
            children.append(XmlElement(child.internal_object()));
    return children;
}

QList<XmlElement> XmlElement::Children(const QString& name) const
{
    const QByteArray key = name.toUtf8();
    QList<XmlElement> children;
    for (const pugi::xml_node& child : pugi::xml_node(node_).children())
        if (isElementNamed(child, key))
            children.append(XmlElement(child.internal_object()));
    return children;
}

const char* XmlElement::NameUtf8() const
{
    return pugi::xml_node(node_).name();
}

const char* XmlElement::AttributeUtf8(const char* name) const
{
    const pugi::xml_attribute attribute = pugi::xml_node(node_).attribute(name);
    return attribute ? attribute.value() : nullptr;
}

XmlElement XmlElement::FirstChildElement() const
{
    // elementFrom steps over comments and texts first; handed straight to the constructor, a
    // leading comment would become a null handle and end the caller's walk early.
    return XmlElement(elementFrom(pugi::xml_node(node_).first_child()).internal_object());
}

XmlElement XmlElement::NextSiblingElement() const
{
    return XmlElement(elementFrom(pugi::xml_node(node_).next_sibling()).internal_object());
}

XmlElement XmlElement::AppendChild(const QString& name)
{
    if (IsNull() || !IsValidXmlName(name))
        return XmlElement();
    return XmlElement(pugi::xml_node(node_).append_child(name.toUtf8().constData()).internal_object());
}

XmlElement XmlElement::AppendCopy(const XmlElement& element)
{
    if (IsNull() || element.IsNull())
        return XmlElement();
    // The copy is a separate subtree: later changes to the source do not reach it, and the handle
    // returned is to the copy.
    return XmlElement(pugi::xml_node(node_).append_copy(pugi::xml_node(element.node_)).internal_object());
}

bool XmlElement::AppendComment(const QString& text)
{
    if (IsNull() || !IsValidXmlComment(text))
        return false;
    return pugi::xml_node(node_).append_child(pugi::node_comment).set_value(text.toUtf8().constData());
}

namespace {

bool ChildOf(pugi::xml_node parent, pugi::xml_node child)
{
    // Compares the direct parent, so a deeper descendant does not count as a child.
    return child && child.parent() == parent;
}

} // namespace

bool XmlElement::MoveChildBefore(const XmlElement& child, const XmlElement& before)
{
    pugi::xml_node parent(node_);
    const pugi::xml_node moved(child.node_);
    // Everything is checked before the tree is touched, so a refused move leaves the order as it
    // was.
    if (IsNull() || !ChildOf(parent, moved) || (!before.IsNull() && !ChildOf(parent, pugi::xml_node(before.node_))))
        return false;
    if (before.IsNull())
        return bool(parent.append_move(moved));
    // pugixml refuses to move a node next to itself, yet the child already stands right, so that
    // case counts as success. A move relinks the same node, and handles to it stay valid.
    return child == before || bool(parent.insert_move_before(moved, pugi::xml_node(before.node_)));
}

bool XmlElement::MoveChildAfter(const XmlElement& child, const XmlElement& after)
{
    pugi::xml_node parent(node_);
    const pugi::xml_node moved(child.node_);
    if (IsNull() || !ChildOf(parent, moved) || (!after.IsNull() && !ChildOf(parent, pugi::xml_node(after.node_))))
        return false;
    if (after.IsNull())
        return bool(parent.prepend_move(moved));
    // With children a, b, c, moving c after a gives a, c, b; with a null `after` the line above
    // gives c, a, b.
    return child == after || bool(parent.insert_move_after(moved, pugi::xml_node(after.node_)));
}

bool XmlElement::RemoveAttribute(const QString& name)
{
    return !IsNull() && pugi::xml_node(node_).remove_attribute(name.toUtf8().constData());
}

bool XmlElement::RemoveChild(const XmlElement& child)
{
    pugi::xml_node parent(node_);
    // The node is destroyed, so `child` and other handles to it or to elements under it must not
    // be used afterwards.
    return !IsNull() && ChildOf(parent, pugi::xml_node(child.node_)) && parent.remove_child(pugi::xml_node(child.node_));
}

} // namespace platform
