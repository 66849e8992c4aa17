#pragma once

// The answer the database reader program writes on its standard output, one
// query's result or the reason it has none. All numbers are little-endian.
//
//   answer  := "MDBA" version:u8 status:u8 (rows | detail)
//   detail  := length:u32 UTF-8 text     (why the query was refused, or the field too long)
//   rows    := columns:u32 column* record* 'E' records:u32
//   column  := kind:u8 length:u32 UTF-8 name
//   record  := 'R' field*                (one field per column)
//   field   := MdbFieldEmpty | MdbFieldText length:u32 UTF-8 text
//            | MdbFieldDate length:u32 UTF-8 text stored:8 bytes (the stored double)
//
// Nothing follows the answer. The program's process reads it as untrusted
// input: the reader program parses files that may be damaged or hostile.

#include <cstdint>

namespace platform::office::mdbanswer {

inline constexpr char Magic[4] = {'M', 'D', 'B', 'A'};
inline constexpr std::uint8_t Version = 1;

enum class Status : std::uint8_t {
    Rows = 0,
    NoDatabase = 1,     // libmdb does not open the file
    CatalogDamaged = 2, // a catalog property block libmdb cannot walk
    QueryFailed = 3,    // libmdbsql refused the query; the detail says why
    Damaged = 4,        // libmdb reported damaged pages or rows while reading
    FieldTooLong = 5,   // a field is longer than the reader takes; the detail names it
    FieldUndecodable = 6, // a field's text does not decode; the detail names it
};

// How the program turns a field's text into a value.
enum class ColumnKind : std::uint8_t { Text = 0, Boolean = 1, Number = 2, DateTime = 3 };

inline constexpr std::uint8_t FieldEmpty = 0;
inline constexpr std::uint8_t FieldText = 1;
inline constexpr std::uint8_t FieldDate = 2;
inline constexpr char RecordTag = 'R';
inline constexpr char EndTag = 'E';

// Bounds the program holds an answer to.
inline constexpr std::uint32_t MaxColumns = 4096;
inline constexpr std::uint32_t MaxDetail = 4096;

} // namespace platform::office::mdbanswer
