#pragma once

// Queries on Access databases (.mdb, read only). Each query runs in the
// database reader program ("configurator-mdb-reader" beside the running
// executable), with a time limit, and its answer is read as untrusted input:
// a reader that crashes, is ended by its limits or answers what cannot be
// read gives the error "the database is damaged or not an Access database",
// never rows. A result is read whole. Dates are taken from the stored value,
// not from libmdb's text, so dates before 1900 and in year 9999 survive.

#include "platform/office/OleAutomation.h"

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

// The reader program and its time limit in milliseconds; tests put stand-ins
// in place. An empty program is the one beside the running executable.
void SetMdbReaderProgram(const QString& Program, int TimeLimitMs);
void ResetMdbReaderProgram();

} // namespace platform::office
