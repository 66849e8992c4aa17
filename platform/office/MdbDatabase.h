#pragma once

// Queries on Access databases (.mdb, read only) through mdbtools' libmdb and
// libmdbsql. A result is read whole. Dates are taken from the stored value,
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
// database, or a query libmdbsql refuses.
void CheckMdbDatabase(const QString& Path);
MdbResult RunMdbQuery(const QString& Path, const QString& Sql);

// Whether libmdb can walk a property block of a catalog object (a "KKD" or
// "MR2" block of name and value records) to its end without stepping in
// place or past the block.
bool MdbPropertiesAreSound(QByteArrayView Block);

} // namespace platform::office
