// Delimited files as LoadFromCSV reads them, with the delimiter guessed or
// set, Java encoding, OEM conversion and a row limit taken from the first
// byte; the rest of the input is the file. Each is loaded and saved once
// without handlers and once with handlers that change nothing, which take the
// line-by-line and cell-by-cell paths: the cells and files must be the same.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"

#include <QtCore/QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray input = fuzz::Bytes(data, size);
    const quint8 switches = input.isEmpty() ? 0 : quint8(input[0]);
    const QString path = fuzz::PutFile(QStringLiteral("table.csv"), input.mid(1));
    // The same load twice: lines read ahead, and with a load handler line by
    // line; both must give the same cells, and both saves the same file.
    TExStringGrid grid;
    TExStringGrid watched;
    watched.OnLoadCell = [](TObject*, int, int, QString&) {};
    int failed = 0;
    for (TExStringGrid* g : {&grid, &watched}) {
        g->SetJavaCSV(switches & 1);
        g->SetOemConvert(switches & 2);
        g->SetLoadFirstRow(!(switches & 4));
        if (switches & 8)
            g->SetDelimiter(u';');
        if (switches & 16)
            g->OnFileProgress = [](TObject*, int) {};
        try {
            if (switches & 32)
                g->InsertFromCSV(path, switches >> 6);
            else
                g->LoadFromCSV(path, switches >> 6);
        } catch (const Exception&) {
            ++failed;
        }
        if (g->ColCount() > 16384 || g->RowCount() > 1048576)
            std::abort();
    }
    if (failed == 1)
        std::abort();
    if (grid.ColCount() != watched.ColCount() || grid.RowCount() != watched.RowCount())
        std::abort();
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            if (grid.GridCells(c, r) != watched.GridCells(c, r))
                std::abort();
    watched.OnSaveCell = [](TObject*, int, int, QString&) {};
    auto readBack = [](const QString& file) {
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    };
    // Each grid saves over the file it loaded only while nobody else changed
    // it, so the second save goes to a file of its own.
    grid.SaveToCSV(path, switches & 1);
    const QString other = fuzz::PutFile(QStringLiteral("watched.csv"), QByteArray());
    watched.SaveToCSV(other, switches & 1);
    if (readBack(other) != readBack(path))
        std::abort();
    return 0;
}
