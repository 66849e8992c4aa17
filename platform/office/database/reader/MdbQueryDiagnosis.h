#pragma once

// Why libmdbsql ran no query: its own message ("Got no result for '…'
// command") says nothing of what is wrong, so the reader looks at the query
// itself and at the database's tables and names what stops it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::office {

// The names of the columns of a table of the database; none when the
// database has no table of that name.
using MdbColumnsOf = std::function<std::optional<std::vector<std::string>>(const std::string& Table)>;

// The reason the query Sql cannot be run on the database whose tables
// ColumnsOf gives, naming the table, column or part of the condition that
// stops it; empty when none of the reasons the reader knows applies.
std::string MdbUnrunQueryReason(const std::string& Sql, const MdbColumnsOf& ColumnsOf);

} // namespace platform::office
