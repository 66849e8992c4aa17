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

#include <vector>

namespace gridmodel {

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

enum class FileTarget { NewGrid, Smaller, Larger, Itself };
inline constexpr int FileTargetCount = int(FileTarget::Itself) + 1;

struct FileStep {
    FileFormat format = FileFormat::Csv;
    FileTarget target = FileTarget::NewGrid;
    bool saveHidden = false; // SaveHiddenCells on both grids
    // A node over nodeSpan shown records from shown record nodeAt, contracted
    // before the save (nodeSpan 0: none); the sequence ends after the step.
    int nodeAt = 0;
    int nodeSpan = 0;

    QString describe() const;
};

FileStep drawFileStep(ByteSource& source);

// Saves the grid as the step says, loads the file into the step's target
// and compares what came back with the model. A load into the grid itself
// leaves the grid as the file made it, and a step with a node leaves the
// node; the caller ends the sequence then.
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
// step, until the source runs dry, a step fails, or a load into the grid
// itself ends the sequence.
FilesResult playFiles(ByteSource& source);

// A fixed sequence on the grid the seed sets up: steps[i] follows acts[i]
// (no step where steps runs out), the steps beyond the acts come at the end.
FilesResult playFileList(uint32_t seed, const std::vector<Act>& acts, const std::vector<FileStep>& steps);

} // namespace gridmodel
