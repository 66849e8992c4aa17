#pragma once

// The element of a file a record was read from, so that OK writes the
// record back into it and keeps what the window does not show there
// (attributes of other tools, elements under it, comments). A copy of a
// record is a new record and comes from no element; a record given the
// values of another keeps its own.

#include "platform/xml/XmlElement.h"

#include <QList>
#include <QString>

class TFile_Element {
public:
    TFile_Element() = default;
    TFile_Element(const TFile_Element&) {}
    TFile_Element& operator=(const TFile_Element&) { return *this; }
    platform::XmlElement Element;
};

// The element a record goes back into: the one it was read from while that
// is still one of the parent's elements read (`read`) and no record before
// it took it, else a new one named `name` at the end. It then stands right
// after `previous` (first among the elements when there is none).
platform::XmlElement Place_Record(platform::XmlElement parent, TFile_Element& from, const QString& name,
                                  const QList<platform::XmlElement>& read, QList<platform::XmlElement>& taken,
                                  const platform::XmlElement& previous);

// The elements of removed records leave; comments and text stay.
void Remove_Untaken(platform::XmlElement parent, const QList<platform::XmlElement>& read,
                    const QList<platform::XmlElement>& taken);
