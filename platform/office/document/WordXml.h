#pragma once

// What the .docx reader, writer and editor share: blocks read from and
// written as WordprocessingML elements (written with the prefix "w:").

#include "platform/office/document/WordDocument.h"

#include <pugixml.hpp>

namespace platform::office {

inline constexpr const char* WordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

WordParagraph ReadWordParagraph(const pugi::xml_node& P);
// Path names the file in errors.
WordTable ReadWordTable(const pugi::xml_node& Tbl, const QString& Path);
void WriteWordParagraph(pugi::xml_node Parent, const WordParagraph& Para, int& BookmarkId);
void WriteWordBlock(pugi::xml_node Parent, const WordBlock& Block, int& BookmarkId);

} // namespace platform::office
