#pragma once

// Grids to write and reading back what the grid's file formats wrote.

#include "grid/engine/ExGrid.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <vector>

namespace filestest {

// A file of the test's folder.
inline QString Path(const char* name) { return testsupport::TestFolder() + "/" + name; }

// A grid without fixed cells holding the rows given.
inline void FillRows(TExStringGrid& grid, const std::vector<std::vector<QString>>& rows)
{
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(int(rows[0].size()));
    grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            grid.SetCells(c, r, rows[size_t(r)][size_t(c)]);
}

// The file as Latin-1 text (ANSI files of ASCII texts).
inline QString FileText(const QString& path) { return QString::fromLatin1(testsupport::ReadFileBytes(path)); }

// UTF-16 little-endian units of an ASCII text.
inline QByteArray Utf16(const char* text)
{
    QByteArray bytes;
    for (const char* c = text; *c; ++c) {
        bytes.append(*c);
        bytes.append('\0');
    }
    return bytes;
}

} // namespace filestest
