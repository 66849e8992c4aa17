#pragma once

// Reading and writing the XML parts of office packages with pugixml:
// elements found by local name (whatever their prefix), relationship targets
// resolved, and the escape office files use for control characters
// ("_x000B_").

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <pugixml.hpp>

#include <map>

namespace platform::office {

class ZipReader;

// Parses a part; a damaged part raises EOleError naming the file and part.
pugi::xml_document ParsePart(const ZipReader& Zip, const QString& Path, const QString& Part);
QByteArray PartText(const pugi::xml_document& Doc);

bool IsElement(const pugi::xml_node& Node, const char* LocalName);
pugi::xml_node ChildOf(const pugi::xml_node& Node, const char* LocalName);
// The attribute by local name ("r:id" is found as "id" of any prefix).
pugi::xml_attribute AttributeOf(const pugi::xml_node& Node, const char* LocalName);
QString TextOf(const pugi::xml_node& Node);
QString AttrText(const pugi::xml_node& Node, const char* LocalName);

// Relationship id -> part path, for the relationships of Part.
std::map<QString, QString> ReadRelationships(const ZipReader& Zip, const QString& Path, const QString& Part);
// The main part the package's relationships name, else Default.
QString MainPart(const ZipReader& Zip, const QString& Path, const QString& Default);

QString DecodeOfficeEscapes(const QString& Text);
QString EncodeOfficeEscapes(const QString& Text);

} // namespace platform::office
