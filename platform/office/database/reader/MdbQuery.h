#pragma once

// The database work of the reader program: opens an Access database through
// mdbtools' libmdb and libmdbsql, runs one query, and encodes the result as
// the answer of MdbAnswerFormat.h. Only the reader program runs this code:
// libmdb was not written for damaged files, so the program's own process
// never calls it.

#include <functional>
#include <string>
#include <string_view>

namespace platform::office {

// Opens the database at Path and runs the query Sql on it; returns the whole
// answer. DamageReported tells whether libmdb has
// reported damaged pages or rows so far; such a database gives no rows.
std::string ReadMdbDatabase(const char* Path, const char* Sql, const std::function<bool()>& DamageReported);

// Whether libmdb can walk a property block of a catalog object (a "KKD" or
// "MR2" block of name and value records) to its end without stepping in
// place or past the block.
bool MdbPropertiesAreSound(std::string_view Block);

// Whether one line libmdb printed reports a damaged file: an invalid page,
// row or data location, a page it cannot read or seek to, or a length that
// does not fit.
bool MdbMessageTellsDamage(std::string_view Line);

} // namespace platform::office
