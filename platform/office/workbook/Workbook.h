#pragma once

// A workbook as the Excel server holds it: worksheets of cell values, the
// active sheet and its active cell, and the date system. Read from .xlsx
// (libzip and pugixml) and .xls (BIFF5 and BIFF8 records in a compound file
// read through libgsf); written as .xlsx. A workbook read from .xlsx is
// saved by editing its package: only the cells written since it was read
// and the sheets added to it change.

#include "platform/core/files/FileReplacement.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/workbook/records/RuleRanges.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace platform::office {

// Where a sheet's cells are formatted as text ("@"): by their own style,
// else by their row's, else by their column's. A text written there stays a
// text.
struct TextFormats {
    // the cells the sheet holds, each with a style of its own (the first
    // where it names none): whether it formats them as text
    std::map<std::pair<int, int>, bool> Styled;
    std::set<int> TextRows;
    std::set<int> TextColumns;

    bool IsText(int Row, int Col) const
    {
        const auto it = Styled.find({Row, Col});
        if (it != Styled.end())
            return it->second;
        return TextRows.count(Row) || TextColumns.count(Col);
    }
    // Whether a fresh cell in the column (no style of its own, in a row of
    // none) formats as text: by its column's style.
    bool FreshIsText(int Col) const { return TextColumns.count(Col) > 0; }
};

// A formula the sheet holds in a cell, as that cell's own text (a cell that
// uses a shared formula has the text moved to it). Cells of an array formula
// or a data table change only with their whole range: they never stay in
// place for another record.
struct SheetFormula {
    QString Text;
    bool WholeRange = false;
};

// A table (list object) of a sheet: its header rows, its records and its
// totals rows stand in FirstRow..LastRow. Its part gives each column's
// settings (name, totals function or label, calculated formula, formats)
// by its place in the table.
struct SheetTable {
    QString Name;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    int HeaderRows = 1;
    int TotalsRows = 0;
    // the table's part in the package
    QString Part;
    // after its columns moved among themselves: for each place, the place
    // in the part whose column (and settings) it now holds; empty while
    // they stand as the part has them
    std::vector<int> ColumnOrder;
    // each column's name, by its place in the part
    std::vector<QString> ColumnNames;
    // the text of each column's heading cell, by its place in the part (as
    // read, or as last saved; none without a header row): a reference to a
    // column may name it so (LibreOffice finds a table's columns by their
    // headings), and a heading that a column act only moves leaves the
    // column's name as it is
    std::vector<QString> ColumnHeadings;
};

// The serial a cell stored for the date or duration it was read as: the
// value goes back as this serial while it is unchanged.
struct StoredSerial {
    double Serial = 0;
    double Value = 0;
    OleType Type = OleType::Empty;
};

// A place of the sheet that stays with the cells of its columns, as they
// stand: the range of a conditional format or a data validation, the column
// an autofilter filters or sorts by. Cells that move out of it or into it
// would be formatted, checked or filtered by what was meant for others.
struct SheetColumnArea {
    // "the conditional format on B2:B5", "the autofilter on A1:G5"
    QString Place;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
};

// A formula of a conditional format or a data validation of the sheet
// (read from .xlsx), as at the first cell of the range it applies to: its
// relative references are that cell's.
struct SheetRuleFormula {
    // "the conditional format on A2:B4", "the data validation on D1"
    QString Place;
    int Row = 0;
    int Col = 0;
    QString Text;
    // the range it applies to as the sheet gives it ("B3 D5:E6"): at each
    // of its cells, its relative references move by as much as the cell
    // lies from the first
    QString Range;
    // the list a list validation offers: read as a whole, in any order
    bool ListSource = false;
};

// A text a cell holds in runs of their own fonts (rich text): its shared
// string's index, or its inline string as XML without prefixes.
struct RichCell {
    QString Text;
    int Shared = -1;
    QByteArray Inline;
};

// A hyperlink of a sheet to a place: the cell it is on (the first of its
// range) and where it goes as the sheet names it: a place of the workbook
// with its "#" ("#Preise!B2", "#'Liste 2'!A1:B4", a defined name), or a
// place in a file ("f4.xlsx#Preise!B2"), the workbook's own or another's.
struct SheetLink {
    int Row = 0, Col = 0;
    QString Target;
};

// A shape, picture or chart drawn over a worksheet's cells, tied to the
// cell of its top left corner: a spreadsheet's sort moves it with its row.
struct SheetShape {
    // "the shape \"Pfeil Muttern\"", "a shape"
    QString What;
    int Row = 0, Col = 0;
    // the last row it reaches down to
    int LastRow = 0;
};

// What a sheet's row element says of the record standing in the row (read
// from .xlsx): its height, its style, its thick borders and phonetic marks,
// as the attributes are written ("ht", "customHeight", "s", "customFormat",
// "thickTop", "thickBot", "ph", "x14ac:dyDescent"). A record that moves takes
// them along, as a spreadsheet's sort moves a row whole; the row's place in
// an outline and its hidden flag stay with the row (see OutlineLevels,
// HiddenRows).
struct RowLook {
    std::vector<std::pair<QByteArray, QByteArray>> Attributes;
    bool operator==(const RowLook&) const = default;
};

// Rows and columns of records an export back reordered (sorted, inserted or
// removed in the grid): a sort state over them no longer holds.
struct ReorderedRecords {
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
};

struct WorkSheet {
    QString Name;
    // (row, column), both 1-based.
    std::map<std::pair<int, int>, OleVariant> Cells;
    // The cells that hold a formula, cached result or not (read from .xlsx).
    std::map<std::pair<int, int>, SheetFormula> Formulas;
    int ActiveRow = 1;
    int ActiveCol = 1;
    // The sheet's part in the package it was read from; empty for a sheet
    // added since.
    QString Part;
    TextFormats Formats;
    // The cells written since the workbook was read or saved; one that
    // still holds a formula is written with it and its new result.
    std::set<std::pair<int, int>> Written;
    // The written cells whose value moved with its record or its column
    // (not typed): they keep the number format they brought, whatever the
    // value, as a spreadsheet keeps a moved cell's format.
    std::set<std::pair<int, int>> Moved;
    // Formula cells not written whose stored result a write made doubtful:
    // saved with their formula and without a result.
    std::set<std::pair<int, int>> Stale;
    // The sheet's merged ranges (read from .xlsx), as (first row, first
    // column) and (last row, last column): a value written into a covered
    // cell would be hidden.
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> Merged;
    // The cell style of each cell that names one (read from .xlsx); a record
    // that moves takes its cells' styles (number formats too) along.
    std::map<std::pair<int, int>, int> Styles;
    // The cells that carry a hyperlink or a comment ("a hyperlink", "a
    // comment"): these cannot follow a record that moves, so such a move is
    // refused.
    std::map<std::pair<int, int>, QString> Notes;
    // The shapes, pictures and charts drawn over its cells, each at the
    // cell it is anchored to (read from .xlsx).
    std::vector<SheetShape> Shapes;
    // Its hyperlinks to places of the workbook: a record that leaves the
    // cells one points at would part from it.
    std::vector<SheetLink> Links;
    // The rows the sheet hides (by a filter or by hand): a record sorted
    // into one or out of one would vanish from the user's view or show in
    // another's place.
    std::set<int> HiddenRows;
    // The outline level of each grouped row (read from .xlsx): a group
    // keeps its rows, so records move only among its own.
    std::map<int, int> OutlineLevels;
    // The looks of the rows that have one (read from .xlsx, then as moved
    // records took them along), and the rows whose look changed since the
    // workbook was read or saved.
    std::map<int, RowLook> RowLooks;
    std::set<int> RowsRestyled;
    // The records an export back reordered since the workbook was read or
    // saved.
    std::vector<ReorderedRecords> Reordered;
    // The sheet is protected: a locked cell is not written.
    bool Protected = false;
    // The sheet's tables (read from .xlsx).
    std::vector<SheetTable> Tables;
    // The serials of its date and duration cells, as read (from .xlsx); a
    // moved record takes them along.
    std::map<std::pair<int, int>, StoredSerial> Serials;
    // The cells holding rich text, as read (from .xlsx); a moved record takes
    // its runs along.
    std::map<std::pair<int, int>, RichCell> RichTexts;
    // The formulas of its conditional formats and data validations: they
    // read cells by address as a cell's formula does.
    std::vector<SheetRuleFormula> RuleFormulas;
    // Its ranges bound to their columns' cells (read from .xlsx): a column
    // of cells never leaves one nor enters one.
    std::vector<SheetColumnArea> ColumnAreas;
    // Its conditional formats and data validations (read from .xlsx), and
    // the ranges of those whose records an export moved, by the range as
    // read: they follow their records.
    std::vector<SheetRule> Rules;
    std::map<QString, RuleRangeMove> MovedRules;
};

// A name the workbook defines for cells (Bestand = Liste!$B$2:$B$9), as
// its formulas use it; Sheet is the worksheet it belongs to, -1 for one
// the whole workbook knows.
struct DefinedName {
    QString Name;
    QString Text;
    int Sheet = -1;
};

// A chart of the workbook (read from .xlsx), by the addresses of the cells
// it shows: its series' (values, categories, ...), whose points pair by
// their place in each address, and the one cell each of its series' names
// and titles shows.
struct SheetChart {
    // "the chart \"Diagramm 1\" on the sheet \"Bericht\""
    QString What;
    // the addresses as the chart names them ("Preise!$B$2:$B$4")
    QStringList Series;
    QStringList Texts;
    // the chart's part, whose cached points the export drops where it
    // wrote their cells (empty for the readers that keep no copy)
    QString Part;
};

// The cells a pivot cache summarizes (read from .xlsx): a range of a
// worksheet, its headings in its first row, each naming a field of the
// cache. Its pivot tables find their fields by these names when they are
// refreshed, and read the range's rows as its records.
struct PivotSource {
    // "the pivot table \"Umsatz\" on the sheet \"Bericht\""
    QString What;
    // the cache definition's part
    QString Part;
    int Sheet = -1;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    // the cache's fields by their place in the range
    std::vector<QString> Fields;
    // a field of its own is computed by a formula, which names fields
    bool Formulas = false;
};

struct Workbook {
    std::vector<WorkSheet> Sheets;
    int ActiveSheet = 0;
    // Read from an .xls file: it cannot be saved in place.
    bool ReadOnlyFormat = false;
    // Dates count from 1904-01-01: kept, with the stored serials, when the
    // workbook is written back.
    bool Date1904 = false;
    // The .xlsx file the workbook was read from (or last saved as).
    QString Package;
    // What that file was when it was read or saved: a save over it checks
    // that no other program wrote it since.
    FileStamp Loaded;
    // The names of the workbook's sheets that are no worksheets (chart,
    // dialog and macro sheets): the server does not serve them, but no
    // worksheet may take one of their names.
    QStringList OtherSheets;
    // The cell styles that unlock their cells on a protected sheet.
    std::set<int> UnlockedStyles;
    // The names defined for cells (read from .xlsx).
    std::vector<DefinedName> Names;
    // The print areas and print titles of its sheets (read from .xlsx), each
    // named as the user knows it ("the print area of the sheet \"Daten\"");
    // a formula cannot name them, but a record moved under one prints where
    // another stood.
    std::vector<DefinedName> PrintRanges;
    // The charts of its sheets and chart sheets (read from .xlsx).
    std::vector<SheetChart> Charts;
    // The sources of its pivot caches (read from .xlsx).
    std::vector<PivotSource> Pivots;
};

// The text of the name a formula on the worksheet Sheet uses: the sheet's
// own name of that spelling first, else the workbook's; none when neither.
const QString* DefinedNameTextOf(const Workbook& Book, int Sheet, QStringView Name);
// The index of the worksheet of that name (as formulas name sheets:
// without regard to case); -1 for none.
int WorksheetNamed(const Workbook& Book, const QString& Name);

// Reads by content (zip or compound file); a file that is neither, or is
// damaged, raises EOleError naming the file and the reason.
Workbook ReadWorkbook(const QString& Path);
Workbook ReadXlsx(const QString& Path);
Workbook ReadXls(const QString& Path);
// The workbook stream of an .xls file (BIFF5 or BIFF8 records); Path names
// the file in errors.
Workbook ReadBiffWorkbook(const QByteArray& Stream, const QString& Path);
// With Expected, the file must still be the one of that stamp.
void WriteXlsx(const Workbook& Book, const QString& Path, const FileStamp* Expected = nullptr);
// Whether the file at Path is a workbook WriteXlsx wrote with one sheet:
// replacing it whole loses nothing the user made elsewhere.
bool IsOwnSingleSheetWorkbook(const QString& Path);
// Saves a workbook read from .xlsx as Path by editing the package it was
// read from: the written cells of its sheets and the added sheets change,
// and the workbook is marked for a full calculation on load; every other
// part and element keeps its bytes. Book then refers to Path.
void EditXlsx(Workbook& Book, const QString& Path);

} // namespace platform::office
