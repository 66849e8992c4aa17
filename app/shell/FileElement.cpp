#include "app/shell/FileElement.h"

using platform::XmlElement;

XmlElement Place_Record(XmlElement parent, TFile_Element& from, const QString& name, const QList<XmlElement>& read,
                        QList<XmlElement>& taken, const XmlElement& previous)
{
    XmlElement e = from.Element;
    if (e.IsNull() || !read.contains(e) || taken.contains(e))
        e = parent.AppendChild(name);
    // A record already standing next after `previous` (other elements and
    // comments between them) stays where it is, so that an unchanged file
    // is written as it was read.
    XmlElement next = previous.IsNull() ? parent.FirstChildElement() : previous.NextSiblingElement();
    while (!next.IsNull() && !(next == e) && !read.contains(next) && !taken.contains(next))
        next = next.NextSiblingElement();
    if (!(next == e)) {
        if (!previous.IsNull())
            parent.MoveChildAfter(e, previous);
        else
            parent.MoveChildBefore(e, parent.FirstChildElement());
    }
    from.Element = e;
    taken << e;
    return e;
}

void Remove_Untaken(XmlElement parent, const QList<XmlElement>& read, const QList<XmlElement>& taken)
{
    for (const XmlElement& e : read)
        if (!taken.contains(e))
            parent.RemoveChild(e);
}
