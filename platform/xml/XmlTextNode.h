#pragma once

// What counts as text among the parsed nodes of a document.

#include <pugixml.hpp>

namespace platform {

// A text node: character data or a CDATA section.
inline bool isTextNode(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

} // namespace platform
