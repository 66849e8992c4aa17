#include "tests/grid/model/files/GridFiles.h"

#include "tests/grid/model/files/FileNodes.h"
#include "tests/grid/model/files/HtmlTable.h"
#include "tests/grid/model/StateActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace gridmodel {

namespace {

// The larger grid a file is loaded into, and the texts it held before.
constexpr int largerCols = 12;
constexpr int largerRows = 30;
// Tables up to this many rows are read by the toolkit's document too.
constexpr int documentRows = 100;
QString largerText(int c, int r) { return QStringLiteral("z%1.%2").arg(c).arg(r); }

// The shaped grid: texts s<column>.<row> by real place, a range merged over
// two columns and rows, a node contracted over three rows, a row and a
// column hidden by the user.
constexpr int shapedCols = 6;
constexpr int shapedRows = 60;
constexpr int shapedHiddenRow = 1;
constexpr int shapedHiddenCol = 4;
QString shapedText(int c, int r) { return QStringLiteral("s%1.%2").arg(c).arg(r); }
// The real row of the shaped grid that a row stands on once a load has
// opened its node and dropped the row the user hid.
int shapedRealRow(int r) { return r < shapedHiddenRow ? r : r + 1; }
QString shapedBefore(int c, int r)
{
    return c < shapedCols && shapedRealRow(r) < shapedRows ? shapedText(c, shapedRealRow(r)) : QString();
}

// The footed grids: records y<column>.<row> over footer rows f<column>.<k>.
constexpr int footedCols = 4;
constexpr int footedRecords = 5;
QString footedText(int c, int r) { return QStringLiteral("y%1.%2").arg(c).arg(r); }
QString footerText(int c, int k) { return QStringLiteral("f%1.%2").arg(c).arg(k); }
int footersOf(FileTarget t)
{
    switch (t) {
    case FileTarget::FootedOne:
    case FileTarget::FootedHidden: return 1;
    case FileTarget::FootedTwo:
    case FileTarget::FootedFiltered: return 2;
    default: return 0;
    }
}
// What a cell of the footed grid holds where the file writes nothing: the
// records' texts, also where every record was hidden (a load lays the file
// over them as over shown ones, so hiding them first loses no text); the
// footer rows are held aside while the file comes in.
QString footedBefore(int c, int r)
{
    return c < footedCols && r < footedRecords ? footedText(c, r) : QString();
}

const char* formatName(FileFormat f)
{
    switch (f) {
    case FileFormat::Csv: return "Csv";
    case FileFormat::CsvAlwaysQuotes: return "CsvAlwaysQuotes";
    case FileFormat::CsvJava: return "CsvJava";
    case FileFormat::CsvSemicolonUtf8: return "CsvSemicolonUtf8";
    case FileFormat::CsvBareEmpties: return "CsvBareEmpties";
    case FileFormat::TextFile: return "TextFile";
    case FileFormat::TextFileUnicode: return "TextFileUnicode";
    case FileFormat::TextStream: return "TextStream";
    case FileFormat::Xml: return "Xml";
    case FileFormat::XmlWithEmpties: return "XmlWithEmpties";
    case FileFormat::BinFile: return "BinFile";
    case FileFormat::BinStream: return "BinStream";
    case FileFormat::Workbook: return "Workbook";
    case FileFormat::ClipboardText: return "ClipboardText";
    case FileFormat::ClipboardCells: return "ClipboardCells";
    case FileFormat::Html: return "Html";
    }
    return "?";
}

const char* targetName(FileTarget t)
{
    switch (t) {
    case FileTarget::NewGrid: return "NewGrid";
    case FileTarget::Smaller: return "Smaller";
    case FileTarget::Larger: return "Larger";
    case FileTarget::Shaped: return "Shaped";
    case FileTarget::FootedOne: return "FootedOne";
    case FileTarget::FootedTwo: return "FootedTwo";
    case FileTarget::FootedHidden: return "FootedHidden";
    case FileTarget::FootedFiltered: return "FootedFiltered";
    case FileTarget::Itself: return "Itself";
    }
    return "?";
}

bool isCsv(FileFormat f) { return f <= FileFormat::CsvBareEmpties; }
bool isXml(FileFormat f) { return f == FileFormat::Xml || f == FileFormat::XmlWithEmpties; }
bool isBin(FileFormat f) { return f == FileFormat::BinFile || f == FileFormat::BinStream; }
bool isClipboard(FileFormat f) { return f == FileFormat::ClipboardText || f == FileFormat::ClipboardCells; }

// The formats whose range SaveHiddenCells widens by the hidden columns; the
// text stream, the workbook, the clipboard and HTML write the shown ones.
bool honoursSaveHidden(FileFormat f)
{
    return isCsv(f) || f == FileFormat::TextFile || f == FileFormat::TextFileUnicode || isXml(f) || isBin(f);
}

// The formats that write an empty cell too; the others leave it out, and
// their loaders leave the target's cell as it was (the grid text file and
// stream and the XML document list only the cells that hold a text).
bool writesEmptyCells(FileFormat f)
{
    return isCsv(f) || isBin(f) || f == FileFormat::Workbook || isClipboard(f) || f == FileFormat::XmlWithEmpties ||
           f == FileFormat::Html;
}

// A range the file holds over two neighbouring saved cells of a record lands
// on the cells they land on, and a merged range spans every real column
// between its first and its last: a hidden column that lies between them
// where the file lands lies under the range, as under a range the user
// merged across it. It shows the range's text and keeps its own under the
// range, which splitting the range shows again. The range's text, or none
// when no range of the file spans the two cells.
std::optional<QString> rangeAcross(FileFormat f, const Model& model, int record, int leftField, int rightField)
{
    if (!isBin(f) && f != FileFormat::ClipboardCells)
        return std::nullopt;
    const Merge* merge = model.mergeOf(record, leftField);
    if (!merge || merge != model.mergeOf(record, rightField))
        return std::nullopt;
    return model.shownText(record, leftField);
}

// Whether a paste into the grid itself leaves a hidden cell's range as it
// was: a paste of text writes into the cells and keeps their ranges; one in
// the cell format splits the ranges its cells land on, and a range wholly in
// hidden columns lies beside the pasted cells.
bool pasteKeepsRange(FileFormat f, const Model& model, int record, int field)
{
    if (f == FileFormat::ClipboardText)
        return true;
    const Merge* merge = model.mergeOf(record, field);
    return f == FileFormat::ClipboardCells && merge &&
           std::ranges::all_of(merge->fields, [&](int id) { return model.fields[size_t(model.fieldPos(id))].hidden; });
}

// The formats that size the grid to the file exactly; CSV, the workbook,
// the clipboard and XML size it to what they found, never below.
bool sizesExactly(FileFormat f) { return isBin(f) || f == FileFormat::TextFile || f == FileFormat::TextFileUnicode || f == FileFormat::TextStream; }

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString path(const char* name) { return folder().path() + u'/' + QLatin1String(name); }

void applySettings(TExStringGrid& grid, const FileStep& step)
{
    grid.SetSaveHiddenCells(step.saveHidden);
    grid.SetSaveFixedCells(step.saveFixed == SaveFixed::Cells);
    grid.SetSaveFixedRows(step.saveFixed == SaveFixed::Rows);
    grid.SetSaveFixedCols(step.saveFixed == SaveFixed::Cols);
    TNavigation* nav = grid.Navigation();
    nav->SetAllowClipboardAlways(true);
    nav->SetAllowClipboardRowGrow(true);
    nav->SetAllowClipboardColGrow(true);
    nav->SetAllowFmtClipboard(step.format == FileFormat::ClipboardCells);
    grid.SetAlwaysQuotes(false);
    grid.SetJavaCSV(false);
    // The delimiter is named: guessed from the first lines, it may be a
    // character the texts hold (a "#" of a one-column file), as the
    // delimited reader's rule allows.
    grid.SetDelimiter(u',');
    grid.SetQuoteEmptyCells(true);
    switch (step.format) {
    case FileFormat::CsvAlwaysQuotes: grid.SetAlwaysQuotes(true); break;
    case FileFormat::CsvJava: grid.SetJavaCSV(true); break;
    case FileFormat::CsvSemicolonUtf8: grid.SetDelimiter(u';'); break;
    case FileFormat::CsvBareEmpties: grid.SetQuoteEmptyCells(false); break;
    default: break;
    }
}

std::unique_ptr<TExStringGrid> makeTarget(FileTarget target)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    if (target == FileTarget::Smaller) {
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetColCount(1);
        grid->SetRowCount(1);
    } else if (target == FileTarget::Shaped) {
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetColCount(shapedCols);
        grid->SetRowCount(shapedRows);
        for (int r = 0; r < shapedRows; ++r)
            for (int c = 0; c < shapedCols; ++c)
                grid->SetCells(c, r, shapedText(c, r));
        grid->MergeCells(2, 7, 2, 2);
        grid->AddNode(3, 3);
        grid->ContractNode(3);
        grid->HideRow(shapedHiddenRow);
        grid->HideColumn(shapedHiddenCol);
    } else if (const int footers = footersOf(target)) {
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetColCount(footedCols);
        grid->SetRowCount(footedRecords + footers);
        for (int c = 0; c < footedCols; ++c) {
            for (int r = 0; r < footedRecords; ++r)
                grid->SetCells(c, r, footedText(c, r));
            for (int k = 0; k < footers; ++k)
                grid->SetCells(c, footedRecords + k, footerText(c, k));
        }
        grid->SetFixedFooters(footers);
        // the application's check refuses a column and a cell is marked
        // ReadOnly: a load is no user's write, and fills them as the others
        grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = CanEdit && ACol != 1; };
        grid->SetReadOnly(2, 1, true);
        if (target == FileTarget::FootedHidden) {
            grid->HideRows(0, footedRecords - 1);
        } else if (target == FileTarget::FootedFiltered) {
            grid->Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("none"));
            grid->SetFilterActive(true);
        }
    } else if (target == FileTarget::Larger) {
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetColCount(largerCols);
        grid->SetRowCount(largerRows);
        for (int r = 0; r < largerRows; ++r)
            for (int c = 0; c < largerCols; ++c)
                grid->SetCells(c, r, largerText(c, r));
    }
    return grid;
}

void save(const FileStep& step, TExStringGrid& grid, QByteArray& stream)
{
    switch (step.format) {
    case FileFormat::Csv:
    case FileFormat::CsvAlwaysQuotes:
    case FileFormat::CsvJava:
    case FileFormat::CsvBareEmpties: grid.SaveToCSV(path("grid.csv"), false); break;
    case FileFormat::CsvSemicolonUtf8: grid.SaveToCSV(path("grid.csv"), true); break;
    case FileFormat::TextFile: grid.SaveToFile(path("grid.txt"), false); break;
    case FileFormat::TextFileUnicode: grid.SaveToFile(path("grid.txt"), true); break;
    case FileFormat::TextStream: {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        grid.SaveToStream(buffer);
        break;
    }
    case FileFormat::Xml: grid.SaveToXML(path("grid.xml"), QStringLiteral("list"), QStringLiteral("row"), nullptr, false); break;
    case FileFormat::XmlWithEmpties:
        grid.SaveToXML(path("grid.xml"), QStringLiteral("list"), QStringLiteral("row"), nullptr, true);
        break;
    case FileFormat::BinFile: grid.SaveToBinFile(path("grid.bin")); break;
    case FileFormat::BinStream: {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::WriteOnly);
        grid.SaveToBinStream(buffer);
        break;
    }
    case FileFormat::Workbook: grid.SaveToXLS(path("grid.xlsx"), true); break;
    case FileFormat::ClipboardText:
    case FileFormat::ClipboardCells: grid.CopyToClipBoard(); break;
    case FileFormat::Html: {
        THTMLSettings* settings = grid.HTMLSettings();
        settings->SetConvertSpecialChars(true);
        settings->SetNonBreakingText(true);
        stream = grid.SaveToHTMLString(folder().path() + u'/').toUtf8();
        break;
    }
    }
}

void load(const FileStep& step, TExStringGrid& grid, QByteArray& stream)
{
    switch (step.format) {
    case FileFormat::Csv:
    case FileFormat::CsvAlwaysQuotes:
    case FileFormat::CsvJava:
    case FileFormat::CsvSemicolonUtf8:
    case FileFormat::CsvBareEmpties: grid.LoadFromCSV(path("grid.csv"), 0); break;
    case FileFormat::TextFile:
    case FileFormat::TextFileUnicode: grid.LoadFromFile(path("grid.txt")); break;
    case FileFormat::TextStream: {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::ReadOnly);
        grid.LoadFromStream(buffer);
        break;
    }
    case FileFormat::Xml:
    case FileFormat::XmlWithEmpties: grid.LoadFromXML(path("grid.xml"), false, false); break;
    case FileFormat::BinFile: grid.LoadFromBinFile(path("grid.bin")); break;
    case FileFormat::BinStream: {
        QBuffer buffer(&stream);
        buffer.open(QIODevice::ReadOnly);
        grid.LoadFromBinStream(buffer);
        break;
    }
    case FileFormat::Workbook: grid.LoadFromXLS(path("grid.xlsx")); break;
    case FileFormat::ClipboardText:
    case FileFormat::ClipboardCells: grid.PasteFromClipboard(); break;
    case FileFormat::Html: break;
    }
}

// The text a format gives back for a saved text.
QString throughFormat(FileFormat f, QString text)
{
    if (f == FileFormat::Workbook)
        text.remove(u'\r');
    // a cell that is blank after trimming is written as a blank entity
    if (f == FileFormat::Html && text.trimmed().isEmpty())
        text.clear();
    return text;
}

// The first of the saved fields that lie in the merge: where a format that
// writes a merge once (XML) writes it when its base field is not saved.
bool isMergeAnchor(const Model& model, const Merge& merge, int record, int field, const std::vector<int>& saved)
{
    if (model.baseOf(record, field).first != record)
        return false;
    for (int pos : saved) {
        const int id = model.fields[size_t(pos)].id;
        if (merge.fields.count(id))
            return id == field;
    }
    return false;
}

struct Cell {
    QString text;
    bool written = true;
};

// What the file holds for a record's field (non-itself targets).
Cell fileCell(const FileStep& step, const Model& model, int record, int field, const std::vector<int>& saved)
{
    const Merge* merge = model.mergeOf(record, field);
    Cell cell;
    if (!merge || (step.format == FileFormat::Workbook && model.baseOf(record, field) != std::make_pair(record, field))) {
        // a workbook writes a covered cell with its own text: in the user's
        // sheet that cell keeps its value, never the merge's
        cell.text = model.record(record).text(field);
    } else if (model.baseOf(record, field) == std::make_pair(record, field) ||
               !isXml(step.format) || isMergeAnchor(model, *merge, record, field, saved)) {
        // every format but XML writes a covered cell with its merge's text;
        // XML writes a merge once, by its base or the first saved field
        cell.text = model.shownText(record, field);
    } else {
        cell.written = false;
    }
    cell.text = throughFormat(step.format, cell.text);
    if (cell.text.isEmpty() && !writesEmptyCells(step.format))
        cell.written = false;
    return cell;
}

QString show(const QStringList& row) { return u'[' + row.join(u'|') + u']'; }

// The real columns of the grid after a load of its own file. XML sizes the
// grid to the last column it wrote a field of, so trailing columns without a
// text go, but never so far that a hidden column the file left out would lie
// beyond the grid: those keep their places. The other formats keep them all.
int realColumnsAfterItself(const FileStep& step, const Model& model, bool wide, int lastWritten)
{
    const int fields = int(model.fields.size());
    if (!isXml(step.format))
        return fields;
    const int hidden = int(std::count_if(model.fields.begin(), model.fields.end(), [](const Field& f) { return f.hidden; }));
    int keep = 1;
    for (int pos = fields - 1; pos >= 0; --pos)
        if (model.fields[size_t(pos)].hidden) {
            keep = pos + 1 - hidden;
            break;
        }
    const int found = wide ? lastWritten + 1 - hidden : lastWritten + 1;
    return std::max({found, keep, 1}) + hidden;
}

} // namespace

QString FileStep::describe() const
{
    QString text = QStringLiteral("{FileFormat::%1, FileTarget::%2, %3")
                       .arg(QLatin1String(formatName(format)), QLatin1String(targetName(target)),
                            saveHidden ? QStringLiteral("true") : QStringLiteral("false"));
    if (!nodes.empty() || saveFixed != SaveFixed::Cells) {
        QStringList specs;
        for (const NodeSpec& node : nodes)
            specs << QStringLiteral("{%1, %2}").arg(node.at).arg(node.span);
        QStringList acts;
        for (const NodeAct& act : nodeActs)
            acts << gridmodel::describe(act);
        text += QStringLiteral(", {%1}, {%2}").arg(specs.join(QStringLiteral(", ")), acts.join(QStringLiteral(", ")));
    }
    if (saveFixed != SaveFixed::Cells || damage != Damage::None) {
        static const char* const names[] = {"Cells", "None", "Rows", "Cols"};
        text += QStringLiteral(", SaveFixed::%1").arg(QLatin1String(names[int(saveFixed)]));
    }
    if (damage != Damage::None) {
        static const char* const damages[] = {"None", "Cut", "ChangedByte", "HeaderPastLimits"};
        text += QStringLiteral(", Damage::%1, %2, %3").arg(QLatin1String(damages[int(damage)])).arg(damageAt).arg(damageValue);
    }
    return text + u'}';
}

bool carriesNodes(FileFormat format, FileTarget target)
{
    return format != FileFormat::Html && !(isClipboard(format) && target == FileTarget::Itself);
}

bool takesTarget(FileFormat format, FileTarget target)
{
    return (target != FileTarget::Shaped && footersOf(target) == 0) || !isClipboard(format);
}

FileStep drawFileStep(ByteSource& source)
{
    FileStep step;
    step.format = FileFormat(source.pick(FileFormatCount));
    // a load into the grid itself or nodes end the sequence: rarer
    step.target = source.chance(10) ? FileTarget::Itself : FileTarget(source.pick(FileTargetCount - 1));
    if (!takesTarget(step.format, step.target))
        step.target = FileTarget::NewGrid;
    step.saveHidden = honoursSaveHidden(step.format) && source.chance(40);
    // the workbook's used range starts at its first text and the HTML
    // table is never loaded: a load of the save range alone is the others'
    if (step.target == FileTarget::Itself && step.format != FileFormat::Workbook && step.format != FileFormat::Html &&
        source.chance(50))
        step.saveFixed = SaveFixed(source.between(1, 3));
    if (carriesNodes(step.format, step.target) && source.chance(10))
        drawNodes(source, step);
    if (spoilable(step.format) && source.chance(15)) {
        step.target = FileTarget::Itself;
        step.saveFixed = SaveFixed::Cells;
        step.nodes.clear();
        step.nodeActs.clear();
        step.damage = Damage(source.between(1, 3));
        step.damageAt = source.pick(1000);
        step.damageValue = source.pick(256);
    }
    return step;
}

void drawNodes(ByteSource& source, FileStep& step, int MostActs, const std::vector<NodeActKind>& DwellOn)
{
    const NodeSpec outer{source.pick(4), source.between(2, 5)};
    step.nodes.push_back(outer);
    // a node inside the first one, or one after its block
    if (source.chance(50)) {
        const int at = outer.at + source.between(1, outer.span - 1);
        step.nodes.push_back({at, source.between(1, outer.at + outer.span - at)});
    } else if (source.chance(50)) {
        step.nodes.push_back({outer.at + outer.span + source.pick(2), source.between(1, 3)});
    }
    for (int i = source.between(1, MostActs); i > 0; --i) {
        const NodeActKind kind = !DwellOn.empty() && i % 2 == 0 ? DwellOn[size_t(source.pick(int(DwellOn.size())))]
                                                                : NodeActKind(source.pick(NodeActKindCount));
        const int node = source.pick(int(step.nodes.size()));
        const int at = source.pick(64);
        const int to = source.pick(64);
        const int count = kind == NodeActKind::MoveRows ? source.between(2, 3) : 0;
        step.nodeActs.push_back({kind, node, at, to, count, source.chance(25)});
    }
}

namespace {

using Table = std::vector<std::vector<Cell>>;

// The file as the loader reads it back: the header row and the shown
// records over the saved fields, with the rules of each format.
Table fileTable(const FileStep& step, const Model& model, const QStringList& header, const std::vector<int>& saved)
{
    const std::vector<int> shownRecords = model.shownRecords();
    Table table;
    for (size_t r = 0; r < size_t(headerRows) + shownRecords.size(); ++r) {
        std::vector<Cell> row;
        for (size_t k = 0; k < saved.size(); ++k) {
            Cell cell;
            if (r < size_t(headerRows)) {
                cell.text = throughFormat(step.format, header[qsizetype(k)]);
                cell.written = (!cell.text.isEmpty() || writesEmptyCells(step.format)) &&
                               (step.saveFixed == SaveFixed::Cells || step.saveFixed == SaveFixed::Rows);
            } else {
                const int record = model.records[size_t(shownRecords[r - size_t(headerRows)])].id;
                cell = fileCell(step, model, record, model.fields[size_t(saved[k])].id, saved);
            }
            row.push_back(cell);
        }
        // A record of no field empties its first cell (XML), and the
        // delimited reader stores the rest of a line only when it holds a
        // text: a bare empty last field leaves its cell as it was.
        if (isXml(step.format) && std::none_of(row.begin(), row.end(), [](const Cell& c) { return c.written; }))
            row[0] = {QString(), true};
        if (step.format == FileFormat::CsvBareEmpties && row.back().text.isEmpty())
            row.back().written = false;
        table.push_back(row);
    }
    if (step.format == FileFormat::Workbook) {
        // The workbook's used range runs from its first to its last cell
        // that holds a text, and the load puts its top-left cell at the
        // grid's origin: leading empty rows and columns are not in the file.
        int top = int(table.size()), bottom = -1, left = int(saved.size()), right = -1;
        for (int r = 0; r < int(table.size()); ++r)
            for (int k = 0; k < int(saved.size()); ++k)
                if (!table[size_t(r)][size_t(k)].text.isEmpty()) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                    left = std::min(left, k);
                    right = std::max(right, k);
                }
        Table used;
        // a sheet without a text uses its first cell, and a grid keeps a row and a column
        if (bottom < 0)
            used.push_back({Cell{QString(), true}});
        for (int r = top; r <= bottom; ++r)
            used.emplace_back(table[size_t(r)].begin() + left, table[size_t(r)].begin() + right + 1);
        table = used;
    }
    return table;
}

// A colour and a check box the user put on two records' cells: a load into
// the grid itself writes texts, so each stays on its record's row, nodes
// contracted or not.
struct CellMark {
    int col = 0;
    int row = 0; // the record's row once every node is open
    bool checkBox = false;
};

bool hasMark(TExStringGrid& grid, const CellMark& mark, int row)
{
    return mark.checkBox ? grid.HasCheckBox(mark.col, row) : grid.Colors(mark.col, row) == clRed;
}

// Marks the first and the last shown record in the first shown column after
// the node column, where no merge lies; a check box only on a cell that holds
// a text. `model` has every node open, `contracted` hides the rows of the
// contracted ones, where a record's row is not reached.
std::vector<CellMark> placeMarks(TExStringGrid& grid, const Model& model, const Model& contracted)
{
    const std::vector<int> fields = model.shownFields();
    const std::vector<int> shown = model.shownRecords();
    if (fields.size() < 2 || shown.size() < 2)
        return {};
    const int pos = fields[1];
    const std::vector<int> places = contracted.shownPlaces();
    std::vector<CellMark> marks;
    for (const size_t i : {size_t(0), shown.size() - 1}) {
        const int record = model.records[size_t(shown[i])].id;
        const int field = model.fields[size_t(pos)].id;
        const CellMark mark{pos, headerRows + int(i), i != 0};
        const int place = places[size_t(shown[i])];
        // an empty check box cell is saved as its check-true text
        if (place < 0 || model.mergeOf(record, field) || (mark.checkBox && model.record(record).text(field).isEmpty()))
            continue;
        if (mark.checkBox)
            grid.AddCheckBox(mark.col, headerRows + place, true, false);
        else
            grid.SetColors(mark.col, headerRows + place, clRed);
        marks.push_back(mark);
    }
    return marks;
}

QStringList checkMarks(TExStringGrid& grid, const std::vector<CellMark>& marks)
{
    QStringList failures;
    for (const CellMark& mark : marks) {
        if (mark.col >= grid.TotalColCount())
            continue;
        for (int r = headerRows; r < grid.RowCount(); ++r)
            if (hasMark(grid, mark, r) != (r == mark.row))
                failures << QStringLiteral("%1 at column %2 row %3: %4")
                                .arg(mark.checkBox ? QStringLiteral("check box") : QStringLiteral("colour"))
                                .arg(mark.col)
                                .arg(r)
                                .arg(r == mark.row ? QStringLiteral("lost") : QStringLiteral("moved here"));
    }
    return failures;
}

} // namespace

namespace {

// Set by a spoilt load the grid took: the grid then holds what the file
// made of it, and the sequence ends.
bool spoiltLoadTaken = false;

QString fileOf(FileFormat f)
{
    switch (f) {
    case FileFormat::TextFile:
    case FileFormat::TextFileUnicode: return path("grid.txt");
    case FileFormat::Xml:
    case FileFormat::XmlWithEmpties: return path("grid.xml");
    case FileFormat::BinFile: return path("grid.bin");
    case FileFormat::Workbook: return path("grid.xlsx");
    default: return isCsv(f) ? path("grid.csv") : QString();
    }
}

QByteArray spoil(const FileStep& step, QByteArray bytes)
{
    const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(qint64(bytes.size()) * step.damageAt / 1000);
    switch (step.damage) {
    case Damage::Cut: bytes.truncate(at); break;
    case Damage::ChangedByte:
        if (at < bytes.size())
            bytes[at] = char(step.damageValue);
        break;
    case Damage::HeaderPastLimits: {
        if (isCsv(step.format)) {
            // a line one field past the grid's last column, after the line
            // the point falls in
            const qsizetype end = bytes.indexOf('\n', at);
            const QByteArray wide = QByteArray("w,").repeated(16384 + step.damageValue) + "w\r\n";
            bytes.insert(end < 0 ? bytes.size() : end + 1, wide);
            break;
        }
        if (isXml(step.format)) {
            // the last record names a field past the grid's last column
            const qsizetype list = bytes.lastIndexOf("</");
            const qsizetype record = list > 0 ? bytes.lastIndexOf("</", list - 1) : -1;
            const QByteArray name = "FIELD" + QByteArray::number(16384 + step.damageValue);
            bytes.insert(record < 0 ? 0 : record, "<" + name + ">x</" + name + ">");
            break;
        }
        // the counts of the text formats' first line
        const bool wide = step.format == FileFormat::TextStream || step.format == FileFormat::TextFileUnicode;
        const QString header = QStringLiteral("%1,99999").arg(16384 + step.damageValue);
        QByteArray encoded = wide ? QByteArray(reinterpret_cast<const char*>(header.utf16()), header.size() * 2)
                                  : header.toLatin1();
        const qsizetype mark = step.format == FileFormat::TextFileUnicode ? 2 : 0;
        const qsizetype end = bytes.indexOf(wide ? QByteArray("\r\0", 2) : QByteArray("\r"), mark);
        if (end >= 0)
            bytes.replace(mark, end - mark, encoded);
        else
            bytes.truncate(at);
        break;
    }
    case Damage::None: break;
    }
    return bytes;
}

// The grid saved, the file spoilt and loaded into the grid itself: either
// the load is taken (the sequence ends) or it is refused, and then the
// grid shows what the model holds, hidden and filtered records included,
// with the undo history the acts left.
QString checkSpoiltLoad(const FileStep& step, ModelGrid& mg, const Model& model)
{
    TExStringGrid& grid = *mg.grid;
    applySettings(grid, step);
    QByteArray stream;
    save(step, grid, stream);
    const QString file = fileOf(step.format);
    QByteArray saved;
    if (file.isEmpty()) {
        stream = spoil(step, stream);
    } else {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("the saved file is missing");
        saved = f.readAll();
        const QByteArray bytes = spoil(step, saved);
        f.close();
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("the saved file cannot be spoilt");
        f.write(bytes);
    }
    const int level = mg.undo->Level();
    const int items = mg.undo->Items().Count();
    // the spoilt file goes with the step: the other program puts back the
    // file as the grid saved it, since a later save over a file the grid
    // saved or loaded is refused while another program's change stands
    const auto restoreSaved = qScopeGuard([&file, &saved] {
        QFile f(file);
        if (!file.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(saved);
    });
    try {
        load(step, grid, stream);
    } catch (const Exception&) {
        const QString failure = checkGrid(grid, model);
        if (!failure.isEmpty())
            return QStringLiteral("a refused load changed the grid:\n") + failure;
        if (mg.undo->Level() != level || mg.undo->Items().Count() != items)
            return QStringLiteral("a refused load changed the undo history");
        return {};
    }
    spoiltLoadTaken = true;
    return {};
}

} // namespace

bool spoilable(FileFormat format)
{
    return isBin(format) || format == FileFormat::TextFile || format == FileFormat::TextFileUnicode ||
           format == FileFormat::TextStream || isXml(format) || isCsv(format) || format == FileFormat::Workbook;
}

QString checkFileStep(const FileStep& step, ModelGrid& mg, const Model& given)
{
    if (step.damage != Damage::None)
        return checkSpoiltLoad(step, mg, given);
    TExStringGrid& grid = *mg.grid;
    // The grid as the user sees it with the nodes played; the acts on rows
    // among them hide and show records, so the save writes the records the
    // user left shown with every node open.
    // The node acts move records and put new ones in: they play on a copy.
    NodeModel nodes;
    std::optional<Model> withNodes;
    if (nodesFit(step, given)) {
        withNodes = given;
        const QString broken = playNodes(step, grid, *withNodes, nodes);
        if (!broken.isEmpty())
            return QStringLiteral("playing the nodes:\n") + broken;
    }
    const Model& nodeRecords = withNodes ? *withNodes : given;
    const Model contracted = nodes.view(nodeRecords);
    std::optional<Model> played;
    if (nodes.started)
        played = nodes.opened(nodeRecords);
    const Model& model = played ? *played : nodeRecords;
    const bool wide = step.saveHidden && honoursSaveHidden(step.format);
    const std::vector<int> saved = wide ? [&] {
        std::vector<int> all(model.fields.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        return all;
    }() : model.shownFields();
    // the header row is no record: what it holds is compared as it was
    QStringList header;
    for (int pos : saved)
        header << grid.Cells(pos, 0);
    Table table = fileTable(step, model, header, saved);
    // A copy of the whole grid names its title line, which is no record: a
    // grid without a title row takes the copy's records alone, from its
    // first row (one with a title row keeps its title's texts).
    const bool titleCopied =
        isClipboard(step.format) && (step.saveFixed == SaveFixed::Cells || step.saveFixed == SaveFixed::Rows);
    if (titleCopied && (step.target == FileTarget::Smaller || step.target == FileTarget::Larger))
        table.erase(table.begin());
    const int rows = int(table.size());
    const int cols = table.empty() ? 0 : int(table[0].size());
    // What the grid itself holds where a cell of the file lands: a load
    // opens the nodes, so the file's records land on the records the save
    // wrote. The load splits every
    // merged range first, so a cell the file leaves out shows its record's
    // own text, no longer its merge's.
    const std::vector<int> shownRecords = model.shownRecords();
    const auto landingItself = [&](int k) { return wide ? k : grid.DisplayToRealCol(k); };
    std::vector<QStringList> itselfBefore;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        const size_t shown = size_t(r - headerRows);
        for (int k = 0; k < cols; ++k) {
            const int pos = landingItself(k);
            const bool record = r >= headerRows && shown < shownRecords.size();
            const int id = record ? model.records[size_t(shownRecords[shown])].id : -1;
            // a paste is the user's act: a cell the user may not write
            // keeps what it shows, the highlighting's markup included
            if (record && step.target == FileTarget::Itself && isClipboard(step.format) &&
                !model.mayWrite(id, model.fields[size_t(pos)].id)) {
                table[size_t(r)][size_t(k)].written = false;
                row << grid.Cells(pos, r);
            } else if (record)
                row << model.records[size_t(shownRecords[shown])].text(model.fields[size_t(pos)].id);
            else
                row << (r < grid.RowCount() ? grid.Cells(pos, r) : QString());
        }
        itselfBefore.push_back(row);
    }
    const bool loadsItself = step.target == FileTarget::Itself && carriesNodes(step.format, step.target);
    const std::vector<CellMark> marks = loadsItself ? placeMarks(grid, model, contracted) : std::vector<CellMark>{};

    applySettings(grid, step);
    std::unique_ptr<TExStringGrid> other;
    TExStringGrid* target = &grid;
    if (step.target != FileTarget::Itself && step.format != FileFormat::Html) {
        other = makeTarget(step.target);
        applySettings(*other, step);
        target = other.get();
    }
    // where a column of the file lands, and what the target held there
    const bool itself = target == &grid;
    const auto landing = [&](int k) { return wide ? k : target->DisplayToRealCol(k); };
    std::vector<QStringList> before = itselfBefore;
    for (int r = 0; r < rows && !itself; ++r)
        for (int k = 0; k < cols; ++k) {
            QString& text = before[size_t(r)][k];
            if (step.target == FileTarget::Shaped)
                text = shapedBefore(landing(k), r);
            else if (footersOf(step.target))
                text = footedBefore(landing(k), r);
            else
                text = step.target == FileTarget::Larger && k < largerCols && r < largerRows ? largerText(k, r) : QString();
        }

    QByteArray stream;
    try {
        save(step, grid, stream);
    } catch (const std::exception& e) {
        return QStringLiteral("the save threw: %1").arg(QString::fromUtf8(e.what()));
    }
    if (!itself || step.format == FileFormat::Html) {
        const QString changed = checkGrid(grid, contracted);
        if (!changed.isEmpty())
            return QStringLiteral("the save changed the grid:\n") + changed;
    }
    try {
        load(step, *target, stream);
    } catch (const std::exception& e) {
        return QStringLiteral("the load threw: %1").arg(QString::fromUtf8(e.what()));
    }

    QStringList failures;
    // The workbook's used range starts at its first text and the load puts
    // it at the grid's origin, sizing the grid to it: a sheet whose first
    // row or column is empty comes back moved up or left. Into the grid
    // itself that moves the records over other columns; the rule is the
    // workbook load's own, so only the placement of its cells is compared.
    const bool movedBook = step.format == FileFormat::Workbook &&
                           (table.size() != size_t(headerRows) + shownRecords.size() || cols != int(saved.size()));
    if (movedBook && itself)
        return QString();
    // A node's mark is the cell of real column 0: a save that leaves that
    // column out as a hidden one leaves the nodes out, and the records come
    // back open.
    const bool nodeColumnSaved = std::ranges::find(saved, 0) != saved.end();
    if (!nodes.nodes.empty() && isBin(step.format)) {
        // a contracted node comes back contracted, and opening all shows its rows
        for (size_t n = 0; n < nodes.nodes.size() && nodeColumnSaved; ++n) {
            if (!nodes.nodes[n].contracted || !nodes.headShown(model, n))
                continue;
            const int head = model.recordPos(nodes.nodes[n].head);
            const int at = headerRows + int(std::ranges::find(shownRecords, head) - shownRecords.begin());
            const int row = target->RealToDisplayRow(at);
            if (!target->IsNode(row) || !target->GetNodeState(row))
                failures << QStringLiteral("no contracted node at row %1").arg(at);
        }
        target->ExpandAll();
    }
    const auto compare = [&](const QStringList& want, const QStringList& got, int r) {
        if (want != got)
            failures << QStringLiteral("row %1: want %2 got %3").arg(r).arg(show(want), show(got));
    };
    const auto wanted = [&](int r) {
        QStringList want;
        for (int k = 0; k < cols; ++k) {
            const Cell& cell = table[size_t(r)][size_t(k)];
            want << (cell.written ? cell.text : before[size_t(r)][k]);
        }
        return want;
    };

    if (step.format == FileFormat::Html) {
        const std::vector<QStringList> parsed = htmlTableByTags(stream);
        // the toolkit's reader is the reference: on a table it reads in a
        // moment, the walk of the tags must read what it reads
        if (rows <= documentRows) {
            const std::vector<QStringList> reference = htmlTableByDocument(stream);
            for (size_t r = 0; r < std::max(reference.size(), parsed.size()); ++r)
                if (r >= reference.size() || r >= parsed.size() || reference[r] != parsed[r])
                    return QStringLiteral("the walk of the tags reads table row %1 as %2, the toolkit %3")
                        .arg(r)
                        .arg(r < parsed.size() ? show(parsed[r]) : QStringLiteral("none"),
                             r < reference.size() ? show(reference[r]) : QStringLiteral("none"));
        }
        if (int(parsed.size()) != rows)
            failures << QStringLiteral("%1 table rows for %2").arg(parsed.size()).arg(rows);
        for (int r = 0; r < std::min(rows, int(parsed.size())); ++r)
            compare(wanted(r), parsed[size_t(r)], r);
        return failures.join(u'\n');
    }

    const bool exact = sizesExactly(step.format) || step.format == FileFormat::Workbook;
    // the footer rows stay below the file's rows, keeping their texts
    const int footers = footersOf(step.target);
    if (target->RowCount() < rows + footers || (exact && target->RowCount() != rows + footers))
        failures << QStringLiteral("%1 rows for %2").arg(target->RowCount()).arg(rows + footers);
    if (target->FixedFooters() != footers)
        failures << QStringLiteral("%1 footer rows for %2").arg(target->FixedFooters()).arg(footers);
    for (int k = 0; k < footers && target->RowCount() >= footers; ++k) {
        QStringList want, got;
        for (int c = 0; c < std::min(footedCols, target->TotalColCount()); ++c) {
            want << footerText(c, k);
            got << target->AllGridCells(c, target->RowCount() - footers + k);
        }
        if (want != got)
            failures << QStringLiteral("footer row %1: want %2 got %3").arg(k).arg(show(want), show(got));
    }
    // a hidden column the file leaves out keeps its place: the grid keeps
    // the shown columns before it
    int keep = 1;
    for (int c = target->TotalColCount() - 1; c >= 0; --c)
        if (target->IsHiddenColumn(c)) {
            keep = c + 1 - target->NumHiddenColumns();
            break;
        }
    const int shownCols = std::max(wide ? cols - target->NumHiddenColumns() : cols, keep);
    // a format that leaves empty cells out sizes the grid to its last written column
    int lastWritten = -1;
    for (const auto& row : table)
        for (int k = 0; k < cols; ++k)
            if (row[size_t(k)].written)
                lastWritten = std::max(lastWritten, k);
    const int needed = exact ? shownCols : (wide && target->NumHiddenColumns() > 0 ? 1 : lastWritten + 1);
    if (target->ColCount() < needed || (exact && target->ColCount() != shownCols))
        failures << QStringLiteral("%1 columns for %2").arg(target->ColCount()).arg(needed);
    for (int r = 0; r < std::min(rows, target->RowCount()); ++r) {
        QStringList got;
        for (int k = 0; k < cols; ++k)
            got << target->Cells(landing(k), r);
        compare(wanted(r), got, r);
    }
    if (step.target == FileTarget::Shaped) {
        // the row and node are gone, and the hidden column the file leaves
        // out keeps its texts on the rows that stay
        const bool fileNodes = isBin(step.format) && !nodes.nodes.empty();
        if (target->NumHiddenRows() != 0 || (target->HasNodeRows() && !fileNodes))
            failures << QStringLiteral("%1 hidden rows, nodes %2").arg(target->NumHiddenRows()).arg(target->HasNodeRows());
        // the file's columns on either side of the hidden one
        int left = -1;
        while (left + 1 < cols && landing(left + 1) < shapedHiddenCol)
            ++left;
        const bool between = left >= 0 && left + 1 < cols;
        for (int r = 0; r < std::min(rows, target->RowCount()) && !wide; ++r) {
            const int record = r >= headerRows ? model.records[size_t(shownRecords[size_t(r - headerRows)])].id : -1;
            const std::optional<QString> range =
                between && record >= 0 ? rangeAcross(step.format, model, record, model.fields[size_t(saved[size_t(left)])].id,
                                                      model.fields[size_t(saved[size_t(left + 1)])].id)
                                       : std::nullopt;
            const QString own = shapedBefore(shapedHiddenCol, r);
            const QString want = range.value_or(own);
            const QString got = target->Cells(shapedHiddenCol, r);
            const QString kept = target->AllGridCells(shapedHiddenCol, r);
            if (got != want || kept != own)
                failures << QStringLiteral("hidden column row %1: want %2 over %3 got %4 over %5").arg(r).arg(want, own, got, kept);
        }
    }
    if (itself)
        failures << checkMarks(*target, marks);
    if (itself) {
        // the columns the file does not hold keep their texts and their
        // marks, and the highlighting in them until it is switched off
        if (model.highlighted)
            target->UnHilightInGrid(false);
        if (target->TotalColCount() != realColumnsAfterItself(step, model, wide, lastWritten))
            failures << QStringLiteral("%1 real columns for %2")
                            .arg(target->TotalColCount())
                            .arg(realColumnsAfterItself(step, model, wide, lastWritten));
        for (size_t pos = 0; pos < model.fields.size(); ++pos) {
            const Field& field = model.fields[pos];
            if (target->IsHiddenColumn(int(pos)) != field.hidden)
                failures << QStringLiteral("column %1 hidden %2").arg(pos).arg(target->IsHiddenColumn(int(pos)));
            if (!field.hidden || wide)
                continue;
            // the shown fields on either side of the hidden one
            const auto right = std::ranges::upper_bound(saved, int(pos));
            const int leftField = right == saved.begin() ? -1 : model.fields[size_t(*(right - 1))].id;
            const int rightField = right == saved.end() ? -1 : model.fields[size_t(*right)].id;
            for (size_t i = 0; i < shownRecords.size() && int(i) + headerRows < target->RowCount(); ++i) {
                const int record = model.records[shownRecords[i]].id;
                // a file's load split the merges: the record's own text,
                // unless a range of the file spans the hidden field again; a
                // range a paste keeps shows its text
                const auto [baseRecord, baseField] = pasteKeepsRange(step.format, model, record, field.id)
                                                         ? model.baseOf(record, field.id)
                                                         : std::pair{record, field.id};
                const QString own = model.record(baseRecord).text(baseField);
                const std::optional<QString> range =
                    leftField >= 0 && rightField >= 0 ? rangeAcross(step.format, model, record, leftField, rightField) : std::nullopt;
                const QString want = range.value_or(own);
                const QString got = target->Cells(int(pos), int(i) + headerRows);
                if (want != got)
                    failures << QStringLiteral("hidden column %1 row %2: want %3 got %4").arg(pos).arg(i + 1).arg(want, got);
            }
        }
    }
    return failures.join(u'\n');
}

QString FilesResult::describe() const
{
    QStringList lines;
    for (size_t i = 0; i < acts.size(); ++i)
        lines << acts[i].describe() + (i < steps.size() ? QStringLiteral("  then ") + steps[i].describe() : QString());
    for (size_t i = acts.size(); i < steps.size(); ++i)
        lines << steps[i].describe();
    return QStringLiteral("acts and steps:\n  %1\nfailure:\n%2").arg(lines.join(QStringLiteral("\n  ")), failure);
}

namespace {

// One act then (when given) one step; false when the sequence ends.
bool playOne(const Act* act, const FileStep* step, ModelGrid& mg, Model& model, FilesResult& result)
{
    if (act) {
        result.acts.push_back(*act);
        QString failure = applyAct(*act, mg, model);
        if (failure.isEmpty())
            failure = checkGrid(*mg.grid, model);
        if (!failure.isEmpty()) {
            result.actFailure = failure;
            return false;
        }
    }
    if (!step)
        return true;
    result.steps.push_back(*step);
    spoiltLoadTaken = false;
    result.failure = checkFileStep(*step, mg, model);
    // a refused load leaves the grid as the model holds it: the acts go on
    const bool refused = step->damage != Damage::None && !spoiltLoadTaken;
    return result.failure.isEmpty() && (step->target != FileTarget::Itself || refused) && step->nodes.empty();
}

} // namespace

// The files step knows records, fields, merges and nodes; the states a grid
// keeps across acts (a grouping with its header rows, an open editor) are
// the record model's, so the acts before a save leave none. Highlighting is
// a view the file never holds: a save while it is on gives back the records.
namespace {
bool filesStepTakes(ActKind kind)
{
    return !isStateAct(kind) || kind == ActKind::HighlightOn || kind == ActKind::HighlightOff;
}

Act drawFilesAct(ByteSource& source, const Model& model)
{
    Act act = drawAct(source, model);
    while (!filesStepTakes(act.kind) && !source.empty())
        act = drawAct(source, model);
    return act;
}
} // namespace

FilesResult playFiles(ByteSource& source, int Rows, int MaxSteps)
{
    ModelGrid mg;
    Model model;
    setUp(mg, model, source, Rows);
    drawReadOnlyMarks(source, mg, model);
    FilesResult result;
    while (!source.empty() && int(result.steps.size()) < MaxSteps) {
        const Act act = drawFilesAct(source, model);
        if (source.empty())
            break;
        const FileStep step = drawFileStep(source);
        if (!playOne(&act, &step, mg, model, result))
            break;
    }
    return result;
}

FilesResult playFileList(uint32_t seed, const std::vector<Act>& acts, const std::vector<FileStep>& steps,
                         const std::function<void(ModelGrid&, Model&)>& Prepare)
{
    ModelGrid mg;
    Model model;
    SeededSource source(seed, 1000);
    setUp(mg, model, source);
    if (Prepare)
        Prepare(mg, model);
    FilesResult result;
    for (size_t i = 0; i < std::max(acts.size(), steps.size()); ++i) {
        const Act* act = i < acts.size() ? &acts[i] : nullptr;
        const FileStep* step = i < steps.size() ? &steps[i] : nullptr;
        if (!playOne(act, step, mg, model, result))
            break;
    }
    return result;
}

} // namespace gridmodel
