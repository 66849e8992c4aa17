#pragma once

// What the office tests share: a workbook made by a python script, its
// sheet loaded into a grid (from LibreOffice's copy where asked), an act,
// the export back, then what openpyxl reads, or the refusal with the file
// compared byte for byte.

#include "grid/engine/ExGrid.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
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

// What the workbook scripts start from: `book("Preise")` gives a workbook
// and its first sheet so named, `put_rows(ws, top, rows, left=1)` writes
// rows down from row top, each from column left on. The sheets the tests
// share: `PRICES`, Art and Preis (Schrauben 0.5, Muttern 0.25, Scheiben
// 0.1); `STOCK`, Art, Menge and Preis (Schrauben 30, Muttern 10, Scheiben
// 20); `CODED`, the same with a Code of text (00123, 007, A-17).
inline const char* const BookHelpers = R"py(
import sys, openpyxl
def book(title):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = title
    return wb, ws
def put_rows(ws, top, rows, left=1):
    for i, row in enumerate(rows):
        for j, v in enumerate(row):
            ws.cell(top + i, left + j, v)
PRICES = (("Art", "Preis"), ("Schrauben", 0.5), ("Muttern", 0.25), ("Scheiben", 0.1))
STOCK = (("Art", "Menge", "Preis"), ("Schrauben", 30, 0.5), ("Muttern", 10, 0.25), ("Scheiben", 20, 0.1))
CODED = (("Art", "Menge", "Preis", "Code"), ("Schrauben", 30, 0.5, "00123"), ("Muttern", 10, 0.25, "007"), ("Scheiben", 20, 0.1, "A-17"))
)py";

// A workbook script: the shared helpers, then Body.
inline QString BookScript(const char* Body) { return QString::fromUtf8(BookHelpers) + QString::fromUtf8(Body); }

// A workbook in the test's folder named Name, made by Script (its path the
// first argument, Arguments after it).
inline QString MadeBook(const QString& Script, const QString& Name, const QStringList& Arguments = {})
{
    const QString path = testsupport::TestFolder() + u'/' + Name;
    testsupport::RunPython(Script, QStringList{path} + Arguments);
    return path;
}

// The workbook at Path replaced by LibreOffice's copy of it (the formulas'
// stored results computed, the parts written in LibreOffice's way).
inline void MadeOverByLibreOffice(const QString& Path)
{
    const QString saved = testsupport::ConvertWithLibreOffice(Path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    QFile::remove(Path);
    ASSERT_TRUE(QFile::copy(saved, Path));
}

// The package at Path written again as another program writes it, every
// part as it was but Part, in which From is replaced by To. Part must hold
// From, so that a test never goes on with a file its edit missed.
inline void ReplaceInPart(const QString& Path, const char* Part, const char* From, const char* To)
{
    testsupport::RunPython(QStringLiteral(R"py(
import sys, zipfile
name, part = sys.argv[1], sys.argv[2]
old_text, new_text = sys.argv[3].encode(), sys.argv[4].encode()
old = zipfile.ZipFile(name)
parts = [(i, old.read(i.filename)) for i in old.infolist()]
old.close()
assert any(i.filename == part and old_text in data for i, data in parts), "nothing to replace in " + part
with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as new:
    for info, data in parts:
        if info.filename == part:
            data = data.replace(old_text, new_text)
        new.writestr(info, data)
)py"),
                           {Path, QString::fromUtf8(Part), QString::fromUtf8(From), QString::fromUtf8(To)});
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

// The export back into the loaded sheet, its refusal's text (empty when it
// saved). With Expected, the refusal must name it and leave the file byte
// for byte.
inline QString ExportBack(TExStringGrid& Grid, const QString& Path, const QString& Sheet, const char* Expected)
{
    const QByteArray before = testsupport::ReadFileBytes(Path);
    const QString refusal = RefusalOf([&] { Grid.SaveToXLSSheet(Path, Sheet); });
    if (Expected) {
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(Expected))) << refusal.toStdString();
        EXPECT_TRUE(testsupport::ReadFileBytes(Path) == before) << "the refused export changed the file";
    }
    return refusal;
}

// The export back into the loaded sheet: with Expected, refused naming it
// and telling to save to a new file, the file byte for byte; without,
// saved.
inline void ExpectExportBack(TExStringGrid& Grid, const QString& Path, const QString& Sheet, const char* Expected)
{
    const QString refusal = ExportBack(Grid, Path, Sheet, Expected);
    if (!Expected)
        EXPECT_EQ(refusal, QString());
    else
        EXPECT_TRUE(refusal.contains(QStringLiteral("save to a new file instead"))) << refusal.toStdString();
}

// Sheet of Path loaded, Act played and the grid exported back: the grid
// when it saved; none when it was refused, as Expected or against the
// case (then the test fails).
inline std::unique_ptr<TExStringGrid> ActedAndExportedBack(const QString& Path, const QString& Sheet,
                                                           const std::function<void(TExStringGrid&)>& Act,
                                                           const char* Expected)
{
    auto grid = LoadedSheet(Path, Sheet);
    Act(*grid);
    const QString refusal = ExportBack(*grid, Path, Sheet, Expected);
    if (Expected)
        return nullptr;
    EXPECT_EQ(refusal, QString());
    return refusal.isEmpty() ? std::move(grid) : nullptr;
}

// The same, the refusal expected given as a text: empty, saved.
inline void ExpectExportBack(TExStringGrid& Grid, const QString& Path, const QString& Sheet, const QString& Expected)
{
    const QByteArray expected = Expected.toUtf8();
    ExpectExportBack(Grid, Path, Sheet, Expected.isEmpty() ? nullptr : expected.constData());
}

} // namespace office_test
