#pragma once

// The variables a browse found, as records of the browse library. The texts
// of a record the library gives belong to the library, which is released
// when the browse ends; so each record taken in points at its own copies
// (an empty text where the library gave none), readable for as long as the
// list holds it.

#include "platform/core/runtime/OpcUaSearchAbi.h"

#include <QString>

#include <memory>
#include <vector>

class TOPC_UA_Browse_List {
public:
    void Clear();
    // Copies the record and the texts it points at.
    void Append(const opcua_structure& record);
    int Count() const { return int(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    const opcua_structure& operator[](int index) const { return records_[size_t(index)]; }

private:
    const char* copy(const char* text);

    std::vector<opcua_structure> records_;
    std::vector<std::unique_ptr<char[]>> texts_;
};

// A text of a record: UTF-8 up to its zero, empty for none.
QString Browse_Text(const char* text);
