#pragma once

// What the database reader understands of a query's text, checked before a
// reader is started: a refused query names what the reader cannot run
// (parentheses, BETWEEN, IN, AS, ORDER BY, GROUP BY, !=, an apostrophe inside a text, a text or
// a number it cannot compare exactly, COUNT with a condition), instead of
// the reader's bare "no result". Whole numbers past 32 bits are handed on
// as decimals, which the reader compares exactly.

#include <QtCore/QString>

namespace platform::office {

struct MdbQueryRefused {
    QString reason;
};

// The text the reader runs for Sql; throws MdbQueryRefused.
QString MdbQueryToRun(const QString& Sql);

// The longest text in quotes the reader compares, in bytes of UTF-8.
inline constexpr int MdbMaxConstantBytes = 254;

} // namespace platform::office
