// XML documents as LoadFromXML reads them: the first byte picks LevelToRow,
// LoadFieldDescr, the save switches and the fixed rows; the rest is the file.
// A document that loads is written back and read again.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray input = fuzz::Bytes(data, size);
    const quint8 switches = input.isEmpty() ? 0 : quint8(input[0]);
    const QString path = fuzz::PutFile(QStringLiteral("doc.xml"), input.mid(1));
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows((switches >> 4) & 3);
    grid.SetSaveFixedCells(switches & 4);
    grid.SetSaveFixedRows(switches & 8);
    grid.SetQuoteEmptyCells(!(switches & 64));
    try {
        grid.LoadFromXML(path, switches & 1, switches & 2);
    } catch (const Exception&) {
        return 0;
    }
    if (grid.ColCount() > 16384 || grid.RowCount() > 1048576)
        std::abort();
    if (switches & 128)
        grid.SetXMLEncoding(QStringLiteral("UTF-8"));
    grid.SaveToXML(path, QStringLiteral("list"), QStringLiteral("row"), nullptr, true);
    TExStringGrid back;
    back.LoadFromXML(path);
    return 0;
}
