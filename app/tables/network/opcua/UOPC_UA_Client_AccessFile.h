#pragma once

// "OPC_UA_Client.xml": the servers with their read and write variables,
// nested, without a version comment, flags written "1" and "0". The root is
// found by its name among the top-level nodes, so a comment before it does
// not disturb the reading.
//
// A file that cannot be read whole (not XML, another root, a missing element
// or an attribute that has no default) stops the reading where the fault is:
// the servers read completely before it are kept and the fault is named, so
// that the editor can show them and ask before the file is replaced.

#include "app/tables/network/opcua/UOPC_UA_Client_AccessModel.h"

#include <QString>

namespace platform {
class FileReadBack;
class XmlDocument;
}

// Reads the file into `servers`, which is emptied first. No file: no server,
// true. False, with the fault, when the file cannot be read whole. Given a
// document, the file is kept in it and each record remembers its element.
bool Read_OPC_UA_Client_File(const QString& path, OPC_UA_Servers& servers, QString& fault,
                             platform::XmlDocument* document = nullptr);
// The same from a loaded document.
bool Read_OPC_UA_Client(const platform::XmlDocument& doc, OPC_UA_Servers& servers, QString& fault);

// The document of the servers as the file holds it.
void Build_OPC_UA_Client(platform::XmlDocument& doc, const OPC_UA_Servers& servers);
// Replaces the file whole; false, with the reason, when it cannot be saved.
bool Write_OPC_UA_Client_File(const QString& path, const OPC_UA_Servers& servers, QString& error);
// The servers written back into the document the file was read into, each
// record into the element it was read from: attributes, elements and
// comments the editor does not show stay, and an unchanged file is written
// byte for byte. Saved into the file the editor read, refused when it
// changed since it was read or accepted (FileReadBack::Write).
bool Write_OPC_UA_Client_File(platform::FileReadBack& file, platform::XmlDocument& document,
                              OPC_UA_Servers& servers, QString& error);
