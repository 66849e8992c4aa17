#pragma once

// Queries on Access databases (.mdb, read only). Each query runs in the
// database reader program ("configurator-mdb-reader" beside the running
// executable), with a time limit, and its answer is read as untrusted input:
// a reader that crashes, is ended by its limits or answers what cannot be
// read gives the error "the database is damaged or not an Access database",
// never rows. A result is read whole. Dates are taken from the stored value,
// not from libmdb's text, so dates before 1900 and in year 9999 survive.

#include "platform/office/OleAutomation.h"
#include "platform/office/database/MdbAnswerFormat.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QStringList>

#include <vector>

namespace platform::office {

struct MdbField {
    OleVariant Value; // empty for NULL
    int ActualSize = 0;
};

struct MdbResult {
    QStringList Names;
    std::vector<std::vector<MdbField>> Rows;
};

// What holding a read answer costs the program, in bytes, by what it keeps:
// each row a vector (twice its size, as the rows' vector grows by doubling,
// plus the heap's header of its block), each field an MdbField, each text
// (field or column name) a string's header and heap header and two bytes per
// byte of UTF-8 at most. Tests measure the reading against it.
inline constexpr qint64 MdbHeapHeader = 16;
inline constexpr qint64 MdbStringHeader = 16 + MdbHeapHeader + 16; // header, heap header, terminator rounded up
constexpr qint64 MdbAnswerCost(qint64 Rows, qint64 Fields, qint64 Texts, qint64 TextBytes)
{
    return Rows * (2 * qint64(sizeof(std::vector<MdbField>)) + MdbHeapHeader) + Fields * qint64(sizeof(MdbField)) +
           Texts * MdbStringHeader + 2 * TextBytes;
}

// The caps of an answer: past them the query fails as too large. Fields are
// rows × columns, a row without columns counting as one field; text is the
// UTF-8 bytes of the fields and column names. The answer's own bytes are
// capped too (a reader that writes more is ended), and the buffer they
// arrive in may hold twice as many.
inline constexpr qint64 MaxAnswerFields = qint64(2) << 20;
inline constexpr qint64 MaxAnswerText = qint64(128) << 20;
inline constexpr qint64 MaxAnswerBytes = qint64(160) << 20;
// An answer at the caps adds at most this to the program while it is read.
inline constexpr qint64 MaxAnswerMemory = qint64(1) << 30;
static_assert(MdbAnswerCost(MaxAnswerFields, MaxAnswerFields, MaxAnswerFields + mdbanswer::MaxColumns, MaxAnswerText) + 2 * MaxAnswerBytes <=
              MaxAnswerMemory);

// Raises EOleError naming the file and the reason for a file that is no
// database, or a query libmdbsql refuses. The check reads only the file's
// first bytes and its size (no reader is started); the query checks them too.
void CheckMdbDatabase(const QString& Path);
MdbResult RunMdbQuery(const QString& Path, const QString& Sql);

// The result in a reader program's answer (MdbAnswerFormat.h) to the query
// Sql; raises EOleError naming the file for an answer that reports a
// failure, or that is cut short, malformed or followed by anything.
MdbResult ReadMdbAnswer(QByteArrayView Answer, const QString& Path, const QString& Sql);
// The reason given for a database the reader could not read to its end.
QString MdbDamagedReason();
// The reason given for an answer past its caps.
QString MdbTooLargeReason();

// The reader program and its time limit in milliseconds; tests put stand-ins
// in place. An empty program is the one beside the running executable.
void SetMdbReaderProgram(const QString& Program, int TimeLimitMs);
void ResetMdbReaderProgram();

} // namespace platform::office
