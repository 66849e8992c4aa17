#pragma once

// The M-Bus network file "M_Bus.xml": root "M-Bus_Network", a comment
// "SW_VERSION = 1.002" after it, one "Nodo" per node holding one
// "Variabile" per variable, every value an attribute.
//
// Reading is lenient as the scan tool's files need: every child of the root
// is a node and every child of a node a variable, whatever its name; an
// attribute that is missing or not of its form takes its default. Only the
// required ones ("Descrizione"; "Desc", "Type", "Fun_Field", "Dim") stop the
// load, keeping what was read before the item at fault.

#include "app/mbus/network/UMeter_BusModel.h"

namespace platform {
class FileReadBack;
class XmlDocument;
}

// Fills `nodes` (emptied first) from the file. A missing file is an empty
// network. False with the reason in `error` when a required attribute is
// missing or not a whole number (the nodes and variables read before it
// stay), or when the file is not XML (no nodes). Given `document`, the file
// stays loaded there and each record knows the element it was read from,
// for Save_MBus_Network_Into.
bool Load_MBus_Network(const QString& fileName, TNodo_List& nodes, QString& error,
                       platform::XmlDocument* document = nullptr);

// Writes the whole network, replacing the file; false with the reason when
// the file cannot be written.
bool Save_MBus_Network(const QString& fileName, const TNodo_List& nodes, QString* error = nullptr);

// Writes the network into the document it was loaded from and saves that
// into `file`: each record into the element it was read from (its
// attributes set, the ones the editor does not know kept), new records as
// new elements, the elements of removed records taken out; comments and
// what stands under a variable stay. An empty document (no file, or one
// that did not read) gets the root and the version comment first. The
// records then know their elements, so that a save that failed can be
// tried again. False with the reason when the file cannot be written or
// changed since it was read (FileReadBack::Write).
bool Save_MBus_Network_Into(platform::XmlDocument& document, platform::FileReadBack& file, TNodo_List& nodes,
                            QString* error = nullptr);

// An attribute's text as the file writes it: a whole number in decimal, a
// flag as "1" or "0".
QString MBus_Number_Text(qint64 v);
QString MBus_Flag_Text(bool v);
