/*
 * Writes a list of records back into the XML elements under one parent, reusing elements where it
 * can. Rejoin_By_Key comes first, then Place_Record for each record in order, with the element it
 * returned last as `previous`. Remove_Untaken must come last, since it drops each read element
 * that is not yet in `taken`.
 */
#include "app/shell/FileElement.h"

#include <QHash>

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
    // With A, B, C read and only A and C kept, the search after A stops at B, so C is moved up
    // behind A.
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

void Rejoin_By_Key(const QList<XmlElement>& read, const QList<TFile_Element*>& records, const QStringList& keys,
                   const std::function<QString(const XmlElement&)>& keyOf)
{
    QList<XmlElement> held;
    QList<int> without;
    for (int i = 0; i < records.size(); ++i) {
        const XmlElement& e = records[i]->Element;
        // When two records hold the same element, the first keeps it and the later one is matched
        // by key.
        if (!e.IsNull() && read.contains(e) && !held.contains(e))
            held << e;
        else
            without << i;
    }
    if (without.isEmpty())
        return;
    QHash<QString, QList<XmlElement>> free; // by key, in the file's order
    for (const XmlElement& e : read)
        if (!held.contains(e))
            free[keyOf(e)] << e;
    for (const int i : without) {
        // `keys` runs parallel to `records`. A record left without a match gets a new element in
        // Place_Record.
        const auto found = free.find(keys.value(i));
        if (found != free.end() && !found->isEmpty())
            records[i]->Element = found->takeFirst();
    }
}
