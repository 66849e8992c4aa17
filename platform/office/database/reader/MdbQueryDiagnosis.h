#pragma once

// Why libmdbsql ran no query: its own message ("Got no result for '…'
// command") says nothing of what is wrong, so the reader looks at the query
// itself and at the database's tables and names what stops it.

#include <string>

extern "C" {
#include <mdbtools.h>
}

namespace platform::office {

// The reason the query Sql cannot be run on the database Mdb, naming the
// table, column or part of the condition that stops it; empty when none
// of the reasons the reader knows applies.
std::string MdbUnrunQueryReason(MdbHandle* Mdb, const std::string& Sql);

} // namespace platform::office
