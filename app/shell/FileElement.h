#pragma once

// The element of a file a record was read from, so that OK writes the
// record back into it and keeps what the window does not show there
// (attributes of other tools, elements under it, comments). A copy of a
// record is a new record and comes from no element; a record given the
// values of another keeps its own.

#include "platform/xml/XmlElement.h"

#include <QList>
#include <QString>

#include <functional>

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

// A record that holds no element of `read` (typed anew, pasted, taken from
// a browse) takes one that no record holds and that is what the record is:
// of the same key (`keyOf` the element equals the record's key). Equal keys
// are paired one to one in the order of the records and of the file. So a
// record the user removed and entered again, or moved by removing and
// pasting it, keeps what the window does not show; a copy of a record kept
// is a new record. Called before the records are placed.
void Rejoin_By_Key(const QList<platform::XmlElement>& read, const QList<TFile_Element*>& records,
                   const QStringList& keys, const std::function<QString(const platform::XmlElement&)>& keyOf);

// The elements of removed records leave; comments and text stay.
void Remove_Untaken(platform::XmlElement parent, const QList<platform::XmlElement>& read,
                    const QList<platform::XmlElement>& taken);
