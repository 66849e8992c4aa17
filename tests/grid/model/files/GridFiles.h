#pragma once

// The files step of the grid model: the grid is saved in one of its formats
// and loaded into another grid (a new one, a smaller one, a larger one) or
// into itself, and the records that come back must be the model's: the shown
// records in their order, with the texts of the saved fields (the shown ones,
// or all with SaveHiddenCells), a merge's text wherever the merge is shown.
// The driver plays the model's acts and takes a files step after each.

#include "tests/grid/model/ByteSource.h"
#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/GridModel.h"

#include <QtCore/QString>

#include <functional>
#include <limits>
#include <vector>

namespace gridmodel {

// The grid's one header row; the records follow it.
inline constexpr int headerRows = 1;

enum class FileFormat {
    Csv,              // defaults
    CsvAlwaysQuotes,  // every field quoted
    CsvJava,          // ^ for an empty field, ~ for a line break
    CsvSemicolonUtf8, // ";" as delimiter, UTF-8 with its mark
    CsvBareEmpties,   // QuoteEmptyCells off
    TextFile,         // SaveToFile / LoadFromFile, ANSI
    TextFileUnicode,  // the same in UTF-16
    TextStream,       // SaveToStream / LoadFromStream
    Xml,              // SaveToXML without empty cells / LoadFromXML
    XmlWithEmpties,   // ExportEmptyCells
    BinFile,          // SaveToBinFile / LoadFromBinFile
    BinStream,        // SaveToBinStream / LoadFromBinStream
    Workbook,         // SaveToXLS / LoadFromXLS (.xlsx)
    ClipboardText,    // CopyToClipBoard / PasteFromClipboard as text
    ClipboardCells,   // the same with the cell format (AllowFmtClipboard)
    Html,             // SaveToHTMLString read back by a parser
};
inline constexpr int FileFormatCount = int(FileFormat::Html) + 1;

// Shaped: a grid holding a merged range, a contracted node, a row and a
// column the user hid; a whole-grid load replaces its records as a load into
// a new grid does, its hidden column keeping its texts on the rows it keeps.
// FootedOne, FootedTwo: a grid of records over one or two fixed footer rows;
// a whole-grid load fills the records, and the footer rows keep their texts
// and stay last. FootedHidden, FootedFiltered: the same over one and two
// footer rows with every record hidden, by hand and by a filter that matches
// none: the load lays the file over the hidden records as over shown ones
// (what the file leaves empty keeps its text where it would with the
// records shown), and the footer rows keep their texts and stay last.
enum class FileTarget { NewGrid, Smaller, Larger, Shaped, FootedOne, FootedTwo, FootedHidden, FootedFiltered, Itself };
inline constexpr int FileTargetCount = int(FileTarget::Itself) + 1;

// A node over `span` shown rows from the shown record `at` (its own row
// included), as AddNode counts them: rows hidden before lie in its block
// without counting.
struct NodeSpec {
    int at = 0;
    int span = 0;
};

// The node acts, and the acts on rows that meet contracted nodes: a row
// hidden by hand, every row shown again, the filter switched on (hiding one
// record) and off, the top filter level or every level removed, a search
// typed into the identity column (NarrowDown), a row moved (MoveRow), two
// rows swapped (SwapRows), rows put in (InsertRows), Ctrl+Up and Ctrl+Down
// typed on the current row, which move it, and several rows moved together
// (MoveRows).
enum class NodeActKind {
    Contract,
    Expand,
    ContractAll,
    ExpandAll,
    HideRow,
    UnHideRowsAll,
    FilterOn,
    FilterOff,
    RemoveLastFilter,
    RemoveAllFilters,
    Search,
    MoveRow,
    SwapRows,
    InsertRows,
    CtrlUp,
    CtrlDown,
    MoveRows,
};
inline constexpr int NodeActKindCount = int(NodeActKind::MoveRows) + 1;

struct NodeAct {
    NodeActKind kind = NodeActKind::Contract;
    int node = 0; // an index into the step's nodes (Contract, Expand)
    // HideRow, FilterOn, MoveRow, SwapRows, the keys: a row among those shown
    // then (taken modulo their count); InsertRows: the place among them;
    // MoveRows: the first row moved, among those that leave `count` rows
    // from it; Search: the text typed (FileNodes.cpp)
    int at = 0;
    // MoveRow: where the row goes, SwapRows: the other row, both among the
    // rows shown (modulo their count); InsertRows: one row more than this
    // modulo 2; MoveRows: the place among the rows shown, their count
    // included (modulo one more than their count)
    int to = 0;
    int count = 0; // MoveRows: the rows counted, 2 or 3
    // the act plays with no handler of the grid's row moves, which the grid
    // need not tell: the moves take another way through the rows
    bool unheard = false;
};

// The save options of a load into the grid itself: its fixed cells saved
// (the default), none of them, the fixed rows (and footers) alone, the fixed
// columns (and right columns) alone. A cell an option leaves out keeps its
// place and its text: the header row comes back as it was.
enum class SaveFixed { Cells, None, Rows, Cols };

// A file spoilt between its save and a load into the grid itself: cut at a
// point, one byte changed, or a header asking for more cells than a grid
// takes. The user expects the load taken whole or refused with the grid,
// its hidden and filtered records and its undo history as they were.
enum class Damage { None, Cut, ChangedByte, HeaderPastLimits };

struct FileStep {
    FileFormat format = FileFormat::Csv;
    FileTarget target = FileTarget::NewGrid;
    bool saveHidden = false; // SaveHiddenCells on both grids
    // Nodes added before the save, outer ones first, and the acts played on
    // them, each checked against the model; the sequence ends after a step
    // with nodes.
    std::vector<NodeSpec> nodes{};
    std::vector<NodeAct> nodeActs{};
    SaveFixed saveFixed = SaveFixed::Cells; // drawn for a load into the grid itself
    Damage damage = Damage::None;
    int damageAt = 0;    // where, in thousandths of the file
    int damageValue = 0; // the changed byte's new value

    QString describe() const;
};

// Whether a step may load this format into this target: the clipboard
// pastes a block where the current cell is, which is no whole-grid load, so
// it is not pasted over the shaped grid.
bool takesTarget(FileFormat format, FileTarget target);

FileStep drawFileStep(ByteSource& source);
// Whether the model spoils files of this format (Damage).
bool spoilable(FileFormat format);
// One to three nodes (a second inside the first or after its block) and up
// to `MostActs` acts on them and on the rows around them; with `DwellOn`,
// every other act is one of those kinds.
void drawNodes(ByteSource& source, FileStep& step, int MostActs = 6, const std::vector<NodeActKind>& DwellOn = {});
// Whether a step in this format into this target may carry nodes: HTML
// writes what is shown; the whole-grid copy carries every record, but its
// paste into the grid itself is no whole load. A whole-grid load into the
// grid itself opens its nodes first, so every other format may load there.
bool carriesNodes(FileFormat format, FileTarget target);

// Builds the step's nodes and plays its node acts, then saves the grid as
// the step says, loads the file into the step's target and compares what
// came back with the model. A load into the grid itself leaves the grid as
// the file made it, and a step with nodes leaves the nodes; the caller ends
// the sequence then.
// Empty when every record came back.
QString checkFileStep(const FileStep& step, ModelGrid& grid, const Model& model);

struct FilesResult {
    QString failure; // empty when every step held
    // An act the record model's own checks refused ends the sequence; it is
    // the act driver's to report, so it is kept here apart from the steps.
    QString actFailure;
    std::vector<Act> acts;
    std::vector<FileStep> steps;
    QString describe() const;
};

// Plays the model's acts chosen by the source, each followed by a files
// step, until the source runs dry, a step fails, a load into the grid itself
// ends the sequence, or MaxSteps steps were played. The grid starts with Rows
// records.
FilesResult playFiles(ByteSource& source, int Rows = 6, int MaxSteps = std::numeric_limits<int>::max());

// A fixed sequence on the grid the seed sets up: steps[i] follows acts[i]
// (no step where steps runs out), the steps beyond the acts come at the end.
// Prepare marks the grid set up before the first act (read-only cells or
// fields, as the seeded sequences draw them).
FilesResult playFileList(uint32_t seed, const std::vector<Act>& acts, const std::vector<FileStep>& steps,
                         const std::function<void(ModelGrid&, Model&)>& Prepare = {});

} // namespace gridmodel
