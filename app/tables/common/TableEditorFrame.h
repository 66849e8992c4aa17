#pragma once

// The window every table editor stands in: title, the six buttons, one or two
// column grids on a page control, and the file the editor loads on show and
// rewrites on OK.
//
// An editor describes its file once (TableFile: root, version, sections and
// columns with attribute, header, hint, look, default, items and length); the
// frame builds the grids from it, loads by it and saves by it, and
// Read_Table_File lets the exports read any table file the same way. A column
// without attribute is neither loaded nor saved. A file of one table keeps its
// rows under the root (a section without name), and its grid fills the window
// without a page control. The rows of a grid end at the
// first empty key cell; OK runs the editor's checks, asks before rows below that
// or an unreadable file would be lost, and keeps the window open when the save
// fails. OK writes what the window shows into the file as it stands: the
// attributes no column shows, comments and other elements stay where they
// stood, and each grid row goes into the file row it was loaded from, also
// after rows were deleted or inserted above it. A file another program
// wrote since the load is merged as it now stands (its rows found by what
// they are wherever they stand, those the user left as that program has
// them, only the cells the user changed written), or, when it no longer
// reads, replaced only when the user agrees.
// Editors hook in after loading (TablesLoaded) and after a row button
// moved rows (RowsChanged); TableFrameOptions leaves parts out or sizes them.
// Per row, RowLoaded mends a loaded row and SavedText gives what OK writes.
//
// The grids are built at the window's first showing, or at the first access
// to one before it (Grid, StringGrid and what reads cells through them); the
// window, its bands, buttons and pages are built with it.
//
// A section may instead be a plain string grid set up in code from the same
// columns (plainGrid): headers in row 0, per-cell colours, real cell check
// boxes for the check-box columns. Its boxes read and write "Y"/"N" (loaded
// by the one rule of the boxes, Check_Box_Ticked), and its row buttons are the _Check
// operations, which move boxes and read-only flags with the rows.

#include "app/tables/common/TableCheckBox.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/ui/paint/Colors.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/window/Form.h"
#include "grid/foundation/objects/ExObj.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TExColumnGrid;
class TExStringGrid;
class TExPageControl;
class TExTabSheet;
class TGridColumnItem;
class TLabel;
class TLbButton;
class TPanel;
struct TableFault;
namespace platform {
class XmlDocument;
class XmlElement;
}

// One data column: how it looks and which attribute of a "row" holds it.
struct TableColumn {
    QString attribute; // empty: a column the file does not hold
    int header = 0; // text index
    int hint = 0;   // text index; 0: no hint
    int width = 0;
    TEditorType editor = edNormal;
    TColor color = clWhite;
    QString missing; // loaded when the attribute is missing
    QStringList items{}; // combo items fixed at design time
    int editLength = 0; // longest text typed in the cell; 0: no limit
    QString reset{}; // what a row reset at show holds in this column
};

// A section whose rows have no key: every row is checked and written.
constexpr int No_Key_Column = -1;

// One grid and its section of the file.
struct TableSection {
    QString name; // empty: the rows stand directly under the root
    QString gridName;
    int tab = 0;          // text index of the tab caption
    int numberHeader = 0; // text index of column 0's header
    int keyColumn = 2;
    QList<TableColumn> columns; // data columns from column 1
    bool plainGrid = false; // a TExStringGrid with real cell check boxes
};

// What an editor's file holds, in one place: loading and saving both read it.
struct TableFile {
    QString root;
    QString version;
    QList<TableSection> sections;
    QString rowElement = QStringLiteral("row"); // the element OK writes per row
};

// Text indexes of the window's own texts, in the order of their block.
struct TableTexts {
    int caption = 0;
    int description = 0;
    int firstButton = 0;     // OK, Cancel, Delete, Insert, Copy, Paste
    int firstButtonHint = 0; // their hints in the same order; 0: no hints
    int deleteQuestion = 0;
    int rowError = 0;
};

// What an editor leaves out of the frame or sizes otherwise.
struct TableFrameOptions {
    bool rowClipboard = true; // the Copy Row and Paste Row buttons
    bool cellHandlers = true; // row selection by click, Enter to the next cell, header double click
    int rowCount = 257;       // header row included
    int numberWidth = 40;     // column 0
    bool enableColumn = true; // column 1 is the Enable box: "Y" in reset and inserted rows
    QString cellFont = QStringLiteral("Verdana"); // the data cells'; headers are Tahoma bold
    int rowHeight = 22;       // every row, the header row included
    // Plain-grid sections and their window:
    bool multiLineCells = false; // cell texts keep and show their line breaks
    bool formattedDeleteQuestion = false; // the row number replaces "%d" of the question
    bool rowButtons = true; // Delete Row and Insert Row (and the clipboard's two)
    bool trimmedKey = true; // false: a key cell holding a blank counts as filled
};

// A cell's text as the tables read it: a check-box column's "Y" or "N" by
// the one rule of the boxes (TableCheckBox.h).
QString Table_Cell_Text(const TableColumn& column, const QString& text);

// The elements of a section (or of the root of a file without sections)
// that are the table's rows; any other element among them is no row, and OK
// keeps it where it stands.
QList<platform::XmlElement> Table_Rows(const TableFile& file, const platform::XmlElement& parent);

// The rows of each section of a table file in section order: one list of
// cells per "row" element, data columns from column 1 (a column without
// attribute empty, a missing attribute its column's default, a check box
// "Y" or "N").
using TableRows = QList<QList<QStringList>>;
// A missing file gives no rows; false, with the reason, when the file is
// there but cannot be read whole: not well-formed, not in its encoding, or
// with another root element. A named section that is missing holds no rows,
// as the exports read it; the editors, whose OK rewrites the file, require
// every section (Sections::Required).
enum class Sections { MayBeMissing, Required };
bool Read_Table_File(const TableFile& file, const QString& path, TableRows& rows, QString& error);
// The same walk handing each row to `visit` with its element while the
// document is open: section, row index from 0, cells as Read_Table_File gives them.
using TableRowVisitor =
    std::function<void(int section, int index, const QStringList& cells, const platform::XmlElement& row)>;
bool Visit_Table_File(const TableFile& file, const QString& path, const TableRowVisitor& visit, QString& error,
                      Sections sections = Sections::MayBeMissing);
// Whether a readable file is refused whole for how its rows stand: a section
// written twice, rows holding elements (pasted inside a row or a section,
// wrapped in another element), rows under the root of a file of sections or
// in a section named in another letter case, a row element written in
// another letter case among the rows. No editor's OK replaces such a
// file: it would drop the rows nobody can place.
bool Table_File_Refused_Whole(const TableFile& file, const QString& path);
// The reason given for a table file without one of its sections, also by the
// bank image builder: the file's name and the section's.
QString Table_Section_Missing(const QString& path, const QString& section);
// The reason a file could not be read, naming the file once: as it stands
// when it names the file already, else after the file's name.
QString File_Fault(const QString& path, const QString& reason);

// What every table window shares beyond this frame: the window's colour,
// font and client size, the title band, and a data column's look.
void Setup_Table_Window(TForm* form, int clientWidth, int clientHeight);
void Build_Title_Band(QWidget* form, TPanel*& P_Title, TLabel*& L_SW_Code, TLabel*& L_SW_Desc);
void Setup_Grid_Column(TGridColumnItem* item, const TableColumn& column);
// The colour of the Enable column in the tables that colour their columns.
inline constexpr TColor Enable_Colour = 0xB0D8FF;
// The fonts of a table grid, for the grid and every column it has: data cells
// in cellFont, the header row, the fixed column and the active cell in Tahoma
// bold, all 8 points.
void Setup_Grid_Fonts(TExColumnGrid* grid, const QString& cellFont = QStringLiteral("Verdana"));
// The texts "0" .. count - 1, as position and bit lists hold them.
QStringList Number_Items(int count);
// Replaces the combo items of a grid column.
void Set_Column_Items(TExColumnGrid* grid, int column, const QStringList& items);
// Whether a number lies outside the range low..high of a table rule.
inline bool Outside(qint64 value, qint64 low, qint64 high) { return value < low || value > high; }
// Whether a text is a whole number from low to high.
bool WholeIn(const QString& text, int low, int high);
// Whether a row's cell (by real column) is empty after trimming.
bool Cell_Blank(const QStringList& cells, int column);
// The whole number a grid cell holds, -1 when it holds none.
int Cell_Number(TExColumnGrid* grid, int col, int row);
// A whole number typed into a cell, as the table checks and the images read
// it: the one reader of a number a person wrote (blanks at both ends, the
// locale's group signs, digits of any script, the minus set), a fraction
// refused; "$", "x" and "0x" are no hexadecimal prefix here. Anything else
// gives `def`.
int Typed_Int(const QString& text, int def = -1);
// The same reader: whether the text is such a number within int, and its value.
bool Typed_Whole(const QString& text, int& value);
// The same reader for the 64-bit values (addresses and storage numbers that
// reach 0xFFFFFFFF).
qint64 Typed_Int64(const QString& text, qint64 def = -1);
// The same reader where a value must be there: a text that is no such number
// raises EConvertError naming the text.
int Typed_Int_Strict(const QString& text);
// The readers of the fields that may be typed in hexadecimal (the fieldbus
// tables, where COB-IDs, PGNs and object indexes are written so, the M-Bus
// tools, the hexadecimal groups of an EDS entry): "$", "x", "X", "0x" or "0X"
// (after a sign) make the rest a hexadecimal number ("x1F6" is 502); any
// other text is read as by Typed_Int.
int Typed_Hex_Int(const QString& text, int def = -1);
qint64 Typed_Hex_Int64(const QString& text, qint64 def = -1);
int Typed_Hex_Int_Strict(const QString& text);
// Whether a text is a whole number written in groups of three digits apart
// ("1,000", "1.800", "1 000", "1'000", with a sign and digits of any script):
// that the reader does not take as the locale groups ("1.000" in en_US): what
// is wrong with it is not its range. One it takes ("1,000" in en_US) is its
// number, its range checked.
bool Grouped_Number(const QString& text);
// What a table says of a text that is no whole number, naming the text.
QString Not_A_Whole_Number(const QString& text);
// Whether a multiplication factor cell passes: "None" in any case, or a
// decimal number with "," or "." as its sign, read with `separator`.
bool Valid_Factor(const QString& text, QChar separator);

class TableEditorFrame : public TForm {
public:
    TableEditorFrame(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth,
                     const TableFrameOptions& options = {});
    ~TableEditorFrame() override;

    void Set_Lang();
    void ClickCell(TObject* Sender, int ARow, int ACol);
    void DblClickCell(TObject* Sender, int ARow, int ACol);
    void KeyPress(TObject* Sender, QChar& Key);
    void GridHint(TObject* Sender, int ARow, int ACol, QString& hint);
    void Btn_DelRowClick(TObject* Sender);
    // What Delete Row does once the user agreed: the rows below Num_Row move
    // up by one and the last row is emptied.
    void Delete_Row(int Num_Row, TExColumnGrid* SGA);
    void Btn_InsRowClick(TObject* Sender);
    void Btn_CopyRowClick(TObject* Sender);
    void Btn_PasteRowClick(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    virtual bool Controllo_dati() = 0;

    TExColumnGrid* Grid(int index) const; // none for a plain-grid section
    TExColumnGrid* ActiveGrid() const;
    TExStringGrid* StringGrid(int index) const; // every section's grid
    TExStringGrid* ActiveStringGrid() const;
    // A row's data cells as the file holds them, from column 1: a plain grid's
    // boxes as "Y"/"N", a column without attribute empty.
    QStringList RowCells(int grid, int row) const;
    // The rows of a grid that the file holds: 1 up to the first empty key.
    int UsedRows(int grid) const;
    // The texts OK writes for a row, one per data column (empty for a column
    // without attribute), as Read_Table_File reads them back.
    QStringList SavedRow(int grid, int row) const;
    // The rows OK writes, section by section, as a table's rules read them
    // (RowCells of rows 1 .. UsedRows).
    TableRows RowsToSave() const;
    // What the editor's file holds: sections, their grids and columns.
    const TableFile& Description() const;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLbButton* Btn_DelRow = nullptr; // none without row buttons
    TLbButton* Btn_InsRow = nullptr;
    TLbButton* Btn_CopyRow = nullptr; // none without the row clipboard
    TLbButton* Btn_PasteRow = nullptr;
    TExPageControl* PageControl = nullptr; // none in a one-table window
    QList<TExTabSheet*> Sheets;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    // Reads what the tables need before the rows are reset.
    virtual void PrepareTables() {}
    virtual QString RowNumberText(int row) const { return QString::number(row); }
    // Runs after the file is loaded at each showing.
    virtual void TablesLoaded() {}
    // The grid of the page shown takes the keyboard focus when it can, so
    // that the keys typed once the window opens go to the table, not to OK.
    void FocusShownGrid();
    // Runs once the grids are built (see above), after their texts are set:
    // an editor's own set-up of its grids (handlers, hidden columns, colours).
    virtual void TablesBuilt() {}
    // Puts the current language's texts on the grids: column headers and
    // their hints. Set_Lang runs it once the grids exist, and so does their
    // build; an editor whose grids take more texts adds them here.
    virtual void SetGridTexts();
    // Runs after a row button moved or replaced rows of the grid.
    virtual void RowsChanged(int grid) { (void)grid; }
    // Runs after Paste Row put a copied row into a plain grid's row.
    virtual void RowPasted(int grid, int row) { (void)grid, (void)row; }
    // The row elements of a section at the last load, also those beyond the grid.
    int LoadedRows(int grid) const;
    // The column whose empty cell ends a grid's rows; the section's by default.
    virtual int KeyColumn(int grid) const;
    // The full path of the table file.
    virtual QString FilePath() const = 0;
    // Runs after the cells of a loaded row are set, with the row's element:
    // for values that depend on other cells or on whether an attribute is there.
    virtual void RowLoaded(int grid, int row, const platform::XmlElement& element)
    {
        (void)grid, (void)row, (void)element;
    }
    // Attributes of an older form of a row that RowLoaded turns into columns:
    // OK writes the newer form, so it does not keep them as a row's own.
    virtual QStringList FormerAttributes(int grid) const
    {
        (void)grid;
        return {};
    }
    // The text OK writes for a real data column of a row; the cell by default.
    virtual QString SavedText(int grid, int row, int column) const;
    // Shows a check fault: row-error text, grid row, the fault's own text.
    void RowFault(int row, const QString& fault) const;
    // Shows a fault of the table's rules (TableFileCheck.h) in an error box;
    // true when there is none.
    bool Passes(const TableFault& fault) const;
    // True for the editors that open on their first page at every showing;
    // otherwise the page last used stays active from one showing to the next.
    bool FirstPageOnShow = false;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void buildWindow(int clientWidth, const TableFrameOptions& options);
    void buildTables();
    void buildGrid(int index, const TableFrameOptions& options);
    TExStringGrid* buildPlainGrid(int index, QWidget* parent, const TableFrameOptions& options);
    void setPlainHeaders(int index);
    void resetPlainRows(int index);
    int activeIndex() const;
    void resetRows();
    void storeOpenEdits();
    void loadFile();
    void loadRow(int index, int row, const QStringList& cells);
    // The first grid holding a row in use below its first empty key, -1 for none.
    int gridWithRowsBelowInUse() const;
    // What OK finds the file to be: as the load read it, written since by
    // another program and still read whole, or no longer read.
    platform::FileReadBack::State fileNow() const;
    bool confirmSave(platform::FileReadBack::State now);
    bool writeFile(platform::FileReadBack::State now, QString& error) const;
    platform::XmlElement storedOrNewRoot(platform::XmlDocument& doc, bool replaced, QString& error) const;
    void writeRows(int grid, platform::XmlElement& section, bool changed) const;
    // Rows of a grid moved down from `row` (a row inserted) or up (deleted):
    // each keeps the file row it was loaded from.
    void rowsShifted(int grid, int row, bool inserted);
};
