#pragma once

// What the office tests share: a workbook made by a python script, its
// sheet loaded into a grid, an act, the export back, then what openpyxl
// reads, or the refusal with the file compared byte for byte.

#include "grid/engine/ExGrid.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace office_test {

// Every cell of every sheet that holds something: address, kind, value.
inline const char* const EveryCell = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print(ws.title, [(c.coordinate, c.data_type, c.value) for row in ws.iter_rows() for c in row if c.value is not None])
)py";

// A workbook in the test's folder named Name, made by Script (its path the
// first argument, Arguments after it).
inline QString MadeBook(const char* Script, const QString& Name, const QStringList& Arguments = {})
{
    const QString path = testsupport::TestFolder() + u'/' + Name;
    testsupport::RunPython(Script, QStringList{path} + Arguments);
    return path;
}

inline QString EveryCellOf(const QString& Path) { return testsupport::RunPython(EveryCell, {Path}); }

// A grid with the sheet loaded, saving its fixed cells or not.
inline std::unique_ptr<TExStringGrid> LoadedSheet(const QString& Path, const QString& Sheet, bool SaveFixedCells = true)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(SaveFixedCells);
    grid->LoadFromXLSSheet(Path, Sheet);
    return grid;
}

// What Act is refused with; empty when it went through.
inline QString RefusalOf(const std::function<void()>& Act)
{
    try {
        Act();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// The export back into the loaded sheet: with Expected, refused naming it
// and telling to save to a new file, the file byte for byte; without,
// saved.
inline void ExpectExportBack(TExStringGrid& Grid, const QString& Path, const QString& Sheet, const char* Expected)
{
    const QByteArray before = testsupport::ReadFileBytes(Path);
    const QString refusal = RefusalOf([&] { Grid.SaveToXLSSheet(Path, Sheet); });
    if (!Expected) {
        EXPECT_EQ(refusal, QString());
        return;
    }
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(Expected))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("save to a new file instead"))) << refusal.toStdString();
    EXPECT_TRUE(testsupport::ReadFileBytes(Path) == before) << "the refused export changed the file";
}

} // namespace office_test
