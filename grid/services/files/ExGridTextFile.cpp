// The grid text file and the grid text stream: a header with the counts, a
// width line per column and a line per non-empty cell, its line breaks
// encoded so that a cell stays one line. The file holds absolute positions and
// reads its numbers leniently; the stream holds positions relative to the save
// range, reads strictly, and stops at the first line that is no grid data so
// that whatever follows it in the stream stays for the caller. Cells through
// AssignCells travel in the stream. Loads process no window events: nothing
// may change or free the grid in the middle of one.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/StringList.h"

#include <QtCore/QBuffer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Widths from a file are kept to what a column can sensibly be.
constexpr int MaxColumnWidth = 32767;

// The text before the first Sep, which leaves Rest together with the Sep;
// without a Sep the part is empty and Rest stays whole.
QString TakePart(QString& Rest, QChar Sep)
{
    const qsizetype at = Rest.indexOf(Sep);
    if (at < 0)
        return {};
    const QString part = Rest.left(at);
    Rest.remove(0, at + 1);
    return part;
}

// The header of both text formats: the columns and rows saved, and how many
// of those rows, the last ones, are footer rows (written only when some
// are, so that a reader that knows two counts reads the same grid).
QString CountsLine(int Cols, int Rows, int FooterRows)
{
    QString line = QStringLiteral("%1,%2").arg(Cols).arg(Rows);
    if (FooterRows > 0)
        line += QStringLiteral(",%1").arg(FooterRows);
    return line;
}

void WriteStreamLine(QIODevice& Stream, const QString& Line)
{
    QByteArray bytes = gridfiles::Utf16Bytes(Line);
    bytes.append("\r\0\n\0", 4);
    Stream.write(bytes);
}

// UTF-16 units up to a CR; the unit after the CR is dropped.
QString ReadStreamLine(QIODevice& Stream)
{
    QString line;
    char unit[2];
    while (Stream.read(unit, 2) == 2) {
        const char16_t ch = char16_t(quint8(unit[0]) | quint8(unit[1]) << 8);
        if (ch == u'\r') {
            Stream.read(unit, 2);
            break;
        }
        line.append(QChar(ch));
    }
    return line;
}

} // namespace

// ---- the grid text file ---------------------------------------------------------------

void TExStringGrid::SaveToFile(const QString& FileName, bool Unicode)
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    const int hidden = gridfiles::HiddenWidening(*this);
    const int lastCol = SaveEndCol() + hidden;
    TStringList lines;
    lines.Add(CountsLine(SaveColCount() + hidden, SaveRowCount(), gridfiles::HeldFooterRows::SavedFooterRows(*this)));
    for (int c = SaveStartCol(); c <= lastCol; ++c)
        lines.Add(QStringLiteral("cw %1,%2").arg(c).arg(AllColWidths(gridfiles::SavedRealCol(*this, c))));
    gridfiles::Progress progress(*this);
    ExportNotification(esExportStart, SaveStartRow());
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(esExportNextRow, r);
        for (int c = SaveStartCol(); c <= lastCol; ++c) {
            const QString text = gridfiles::SaveText(*this, c, r);
            if (!text.isEmpty())
                lines.Add(QStringLiteral("%1,%2,").arg(c).arg(r) + EncodeBreaksForFile(text));
        }
        progress.Report(r - SaveStartRow(), SaveRowCount() - 1);
    }
    ExportNotification(esExportDone, -1);
    gridfiles::WriteTextFile(*this, FileName, lines.Text(), Unicode ? TEncoding::Unicode : gridfiles::AnsiOrUtf8(lines.Text()));
}

void TExStringGrid::LoadFromFile(const QString& FileName)
{
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::WholeCells);
    TStringList lines;
    lines.LoadFromFile(FileName);
    const int a = p->saveFixedCells || p->saveFixedCols ? 0 : FixedCols();
    const int b = SaveStartRow();
    int footerRows = 0;
    const auto headerSize = [&](int& cols, int& rows) {
        const QString& header = lines[0];
        const qsizetype comma = header.indexOf(u',');
        cols = a + ReadLeadingInt(comma < 0 ? QString() : header.left(comma)) + gridfiles::ColsRightOfSaveRange(*this);
        const QString counts = comma < 0 ? header : header.mid(comma + 1);
        const int saved = ReadLeadingInt(counts);
        rows = b + saved + gridfiles::RowsKeptBelowLoad(*this);
        if (const qsizetype second = counts.indexOf(u','); second >= 0)
            footerRows = std::clamp(ReadLeadingInt(counts.mid(second + 1)), 0, std::max(saved, 0));
        gridfiles::CheckLoadCells(cols, rows);
    };
    const bool sized = lines.Count() > 0 && !lines[0].isEmpty();
    int cols = 0, rows = 0;
    // a header past the limits is refused before the grid changes
    if (sized)
        headerSize(cols, rows);
    prepareWholeLoad();
    // the footer rows stay last, with their texts
    gridfiles::HeldFooterRows footer(*this, gridfiles::WholeLoadFooters(*this));
    footer.FileFooterRows(footerRows);
    if (sized) {
        headerSize(cols, rows);
        gridfiles::SetLoadedColCount(*this, cols - gridfiles::HiddenWidening(*this));
        setRowCountInPlace(std::max(1, rows));
    }
    // the file's columns are those of the save range: the shown ones, or
    // every one with SaveHiddenCells
    const auto inFile = [this](int Col) { return Col >= 0 && Col < ColCount() + gridfiles::HiddenWidening(*this); };
    gridfiles::Progress progress(*this);
    for (int i = 1; i < lines.Count(); ++i) {
        QString line = lines[i];
        if (line.startsWith(QLatin1String("cw"))) {
            QString rest = line.mid(3);
            const int index = ReadLeadingInt(TakePart(rest, u','));
            const int width = ReadLeadingInt(rest.left(255));
            if (inFile(index))
                SetAllColWidths(gridfiles::SavedRealCol(*this, index), std::clamp(width, 0, MaxColumnWidth));
            continue;
        }
        const int col = ReadLeadingInt(TakePart(line, u','));
        const int row = ReadLeadingInt(TakePart(line, u','));
        if (inFile(col) && row >= 0 && row < RowCount())
            SetCellLoadText(gridfiles::SavedRealCol(*this, col), row, DecodeBreaksFromFile(line, Multilinecells()));
        progress.Report(row, RowCount() - 1);
    }
    footer.Restore();
    FireCellsChanged(TRect{0, 0, ColCount(), RowCount()});
    AfterBulkCellChange();
}

// ---- the grid text stream --------------------------------------------------------------

void TExStringGrid::SaveToStream(QIODevice& Stream)
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    WriteStreamLine(Stream, CountsLine(SaveColCount(), SaveRowCount(), gridfiles::HeldFooterRows::SavedFooterRows(*this)));
    for (int c = 0; c < ColCount(); ++c)
        WriteStreamLine(Stream, QStringLiteral("cw %1,%2").arg(c).arg(ColWidths(c)));
    ExportNotification(esExportStart, SaveStartRow());
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(esExportNextRow, r);
        for (int c = SaveStartCol(); c <= SaveEndCol(); ++c) {
            QString text;
            GetCellSaveText(DisplayToRealCol(c), r, text);
            if (!text.isEmpty())
                WriteStreamLine(Stream, QStringLiteral("%1,%2,").arg(c - SaveStartCol()).arg(r - SaveStartRow()) +
                                            EncodeBreaksForFile(text));
        }
    }
    ExportNotification(esExportDone, -1);
}

void TExStringGrid::LoadFromStream(QIODevice& Stream)
{
    // The stream is read whole and checked before the grid changes: a count,
    // a width's column or a position that is no number refuses the load with
    // the grid, its hidden rows and its undo history as they were.
    struct StreamCell {
        int col;
        int row;
        QString text;
    };
    bool sized = false;
    int cols = 0, rows = 0, footerRows = 0;
    if (!Stream.atEnd()) {
        QString header = ReadStreamLine(Stream);
        if (!header.isEmpty()) {
            cols = StrToInt(TakePart(header, u',')) + SaveStartCol() + gridfiles::ColsRightOfSaveRange(*this);
            const QString saved = header.contains(u',') ? TakePart(header, u',') : std::exchange(header, QString());
            rows = StrToInt(saved) + SaveStartRow() + gridfiles::RowsKeptBelowLoad(*this);
            if (!header.isEmpty())
                footerRows = std::clamp(StrToInt(header), 0, std::max(StrToInt(saved), 0));
            gridfiles::CheckLoadCells(cols, rows);
            sized = true;
        }
    }
    const int colCount = sized ? gridfiles::LoadedColCount(*this, cols) : ColCount();
    std::vector<std::pair<int, int>> widths;
    std::vector<StreamCell> cells;
    while (!Stream.atEnd()) {
        const qint64 position = Stream.pos();
        QString line = ReadStreamLine(Stream);
        if (line.startsWith(QLatin1String("cw"))) {
            line.remove(0, 3);
            const int index = StrToInt(TakePart(line, u','));
            const int width = StrToInt(line);
            if (index < 0 || index >= colCount)
                throw EExGridError(QStringLiteral("Column index out of bounds (%1)").arg(index));
            widths.emplace_back(index, std::clamp(width, 0, MaxColumnWidth));
            continue;
        }
        const QString colText = TakePart(line, u',');
        const QString rowText = TakePart(line, u',');
        if (colText.isEmpty() || rowText.isEmpty()) {
            Stream.seek(position);
            break;
        }
        // the stream holds shown columns, as its writer saw them
        const int col = StrToInt(colText) + SaveStartCol();
        const int row = StrToInt(rowText) + SaveStartRow();
        cells.push_back({col, row, DecodeBreaksFromFile(line, Multilinecells())});
    }
    prepareWholeLoad();
    gridfiles::HeldFooterRows footer(*this, gridfiles::WholeLoadFooters(*this));
    footer.FileFooterRows(footerRows);
    if (sized) {
        gridfiles::SetLoadedColCount(*this, cols);
        setRowCountInPlace(std::max(1, rows));
    }
    for (const auto& [index, width] : widths)
        if (index < ColCount())
            SetColWidths(index, width);
    for (const StreamCell& cell : cells)
        if (cell.col >= 0 && cell.col < ColCount() && cell.row >= 0 && cell.row < RowCount())
            SetCellLoadText(DisplayToRealCol(cell.col), cell.row, cell.text);
    footer.Restore();
    FireCellsChanged(TRect{0, 0, ColCount(), RowCount()});
    AfterBulkCellChange();
}

void TExStringGrid::AssignCells(const TObject* Source)
{
    auto* source = const_cast<TExStringGrid*>(dynamic_cast<const TExStringGrid*>(Source));
    if (!source)
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    source->SaveToStream(stream);
    stream.seek(0);
    // the cells travel as the source's text stream: a stream this grid
    // refuses is refused with the shapes that do not meet
    try {
        LoadFromStream(stream);
    } catch (const Exception& e) {
        throw EExGridError(QStringLiteral("Cannot assign the cells of a grid of %1 x %2 (saved %3 x %4) to a grid of "
                                          "%5 x %6: %7")
                               .arg(source->ColCount())
                               .arg(source->RowCount())
                               .arg(source->SaveColCount())
                               .arg(source->SaveRowCount())
                               .arg(ColCount())
                               .arg(RowCount())
                               .arg(e.Message()));
    }
}
