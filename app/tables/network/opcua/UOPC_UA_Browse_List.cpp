/*
 * Fills the list with records that own their texts.
 */
#include "app/tables/network/opcua/UOPC_UA_Browse_List.h"

#include <cstring>

void TOPC_UA_Browse_List::Clear()
{
    records_.clear();
    texts_.clear();
}

const char* TOPC_UA_Browse_List::copy(const char* text)
{
    const size_t size = text ? std::strlen(text) : 0;
    auto own = std::make_unique<char[]>(size + 1);
    if (size)
        std::memcpy(own.get(), text, size);
    own[size] = '\0';
    texts_.push_back(std::move(own));
    return texts_.back().get();
}

void TOPC_UA_Browse_List::Append(const opcua_structure& record)
{
    opcua_structure own = record;
    // The plain copy still points at the source's texts, so all three pointers are replaced before
    // storing. Growth of texts_ moves only the owning pointers, not the characters, so earlier
    // records stay valid.
    own.stringname = copy(record.stringname);
    own.byteString = copy(record.byteString);
    own.displayName = copy(record.displayName);
    records_.push_back(own);
}

QString Browse_Text(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}
