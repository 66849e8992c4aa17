/*
 * Edits the table of variables that the gateway's OPC UA server offers, on top of
 * TableEditorFrame, which is given the file layout, texts and options. Choosing a type sets the
 * row's length, decides whether the length can be edited and fills an empty read/write cell. While
 * a Type edit runs, the row's former state is kept in the pickedRow_ group of fields, so that
 * going back to the old type restores it. Loaded and pasted rows get their locks from their type,
 * with their own lengths kept. Controllo_dati checks the positions of the enabled rows.
 */
#include "app/tables/network/opcua/UOPC_UA_Server_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "grid/engine/ExGrid.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

#include <initializer_list>

TFOPC_UA_Server_Access* FOPC_UA_Server_Access = nullptr;

namespace {

constexpr TColor OPC_Server_Type_Colour = 0xFEFAE0;
constexpr TColor OPC_Server_Position_Colour = 0xA8FFA8;
constexpr TColor OPC_Server_Name_Colour = 0xF4D6FC;

// These numbers follow the field order in MakeOPCServerFile, counted from 1 because column 0 is
// not a field: Enable is 1, Type 2, Position 3, Length 4, Name 5, ReadWrite 6. Moving a field
// there means changing them here.
constexpr int OPC_Server_Type_Column = 2;
constexpr int OPC_Server_Position_Column = 3;
constexpr int OPC_Server_Length_Column = 4;
constexpr int ReadWrite_Column = 6;
// A count, so the valid positions run from 0 to 1999.
constexpr int OPC_Server_Positions = 2000;
constexpr int Text_Position_Fault = 5827;

TableFile MakeOPCServerFile()
{
    TableSection rows{QStringLiteral("OPC_UA_Server_Variables"), QStringLiteral("ESG"), 0, 5814, OPC_Server_Type_Column,
        {{"Enable", 5815, 0, 50, edDataCheckBox, Enable_Colour, QStringLiteral("Y")},
         {"Type", 5816, 0, 120, edNormal, OPC_Server_Type_Colour, {}},
         {"Position", 5817, 0, 100, edNormal, OPC_Server_Position_Colour, {}},
         {"Length", 5818, 0, 100, edNormal, OPC_Server_Position_Colour, {}},
         {"Name", 5819, 0, 280, edNormal, OPC_Server_Name_Colour, {}},
         {"ReadWrite", 5829, 0, 100, edNormal, OPC_Server_Name_Colour, {}},
         {"Mnemonic", 5820, 0, 280, edNormal, clWhite, {}}},
        true};
    return {QStringLiteral("OPC_UA_Server"), QStringLiteral("1.000"), {rows}};
}

// Caption, title, buttons, button hints, delete question; the row fault is
// a text of its own.
constexpr TableTexts OPCServerTexts{5800, 5801, 5802, 5808, 5828, 0};

TableFrameOptions OPCServerOptions()
{
    TableFrameOptions o;
    // Row 0 is the header, which leaves 250 rows for variables.
    o.rowCount = 251;
    o.cellHandlers = false;
    o.formattedDeleteQuestion = true;
    return o;
}

// Each "%d" of a text in turn takes the next number.
QString FormatNumbers(QString text, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        // Numbers left over once the text has no more "%d" are dropped; a "%d" left without a
        // number stays in the text.
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(number));
    }
    return text;
}

} // namespace

const TableFile& OPC_UA_Server_File()
{
    // Built at the first call and shared from then on, so the returned reference stays valid.
    static const TableFile file = MakeOPCServerFile();
    return file;
}

// Looks a type up by its exact text, upper and lower case included. Only the lengths of "10",
// those of String and ByteString, are editable. An unknown or empty type gives an empty length,
// which VarSetLength takes as a sign to leave the cell alone.
OPC_UA_Type_Length OPC_UA_Server_Type_Length(const QString& type)
{
    static const struct {
        const char* type;
        const char* length;
    } lengths[] = {{"Boolean", "1"}, {"Signed Byte", "1"}, {"Byte", "1"},   {"Int16", "2"},  {"UInt16", "2"},
                   {"Int32", "4"},   {"UInt32", "4"},      {"Float", "4"},  {"Int64", "8"},  {"UInt64", "8"},
                   {"Double", "8"},  {"String", "10"},     {"ByteString", "10"}};
    for (const auto& entry : lengths) {
        if (type == QLatin1String(entry.type))
            return {QString::fromLatin1(entry.length), QLatin1String(entry.length) == QLatin1String("10")};
    }
    return {};
}

QString OPC_UA_Server_Row_Fault(const QStringList& cells, bool enabled, int row)
{
    // A row that is disabled or has no type is not checked, whatever its position says.
    if (Trim(cells.value(OPC_Server_Type_Column)).isEmpty() || !enabled)
        return {};
    // With 2000 typed in row 5 the fault text receives 5 and 1999.
    const int position = Typed_Int(cells.value(OPC_Server_Position_Column));
    if (!Outside(position, 0, OPC_Server_Positions - 1))
        return {};
    // names the last valid position, not the first refused one
    return FormatNumbers(Lang_Texts[Text_Position_Fault], {row, OPC_Server_Positions - 1});
}

TFOPC_UA_Server_Access::TFOPC_UA_Server_Access(QWidget* parent)
    : TableEditorFrame(parent, OPC_UA_Server_File(), OPCServerTexts, 1200, OPCServerOptions())
{
    setObjectName(QStringLiteral("FOPC_UA_Server_Access"));
    // Each text must match an entry in OPC_UA_Server_Type_Length exactly, or choosing it would set
    // neither length nor lock.
    VarType = {"Boolean", "Signed Byte", "Byte", "Int16", "UInt16", "Int32", "UInt32",
               "Int64", "UInt64", "Float", "Double", "String", "ByteString"};
    // The second entry is the default that VarSetLength puts into an empty cell, so the order
    // matters.
    RWType = {"Read Only", "Read/Write"};
}

void TFOPC_UA_Server_Access::TablesBuilt()
{
    ESG()->OnGetEditorType = [this](TObject* s, int c, int r, TEditorType& e) { ESGGetEditorType(s, c, r, e); };
    ESG()->OnComboChange = [this](TObject* s, int c, int r, int i, const QString& t) { ESGComboChange(s, c, r, i, t); };
    ESG()->OnEditingDone = [this](TObject* s) { ESGEditingDone(s); };
}

TFOPC_UA_Server_Access::~TFOPC_UA_Server_Access()
{
    if (FOPC_UA_Server_Access == this)
        FOPC_UA_Server_Access = nullptr;
}

QString TFOPC_UA_Server_Access::FilePath() const
{
    return File_OPC_UA_Server;
}

void TFOPC_UA_Server_Access::ESGGetEditorType(TObject*, int ACol, int, TEditorType& AEditor)
{
    if (ACol != OPC_Server_Type_Column && ACol != ReadWrite_Column)
        return;
    // Both columns use the grid's one combo list, so it is emptied before the items of this column
    // go in.
    ESG()->ClearComboString();
    for (const QString& item : ACol == OPC_Server_Type_Column ? VarType : RWType)
        ESG()->AddComboString(item);
    AEditor = edComboList;
}

// A type chosen in the Type list sets its Length and lock at once, so that
// the keys typed after it (into the Length cell of a String row) find the
// row as the type makes it. The type the row had before puts its row back.
void TFOPC_UA_Server_Access::ESGComboChange(TObject*, int ACol, int ARow, int, const QString& ASelection)
{
    if (ACol != OPC_Server_Type_Column || ARow < 1)
        return;
    // The row is kept only at the first choice of an edit. Going from Int16 to String and on to
    // Int32 still has the Int16 row to return to.
    if (pickedRow_ != ARow)
        keepRowBeforeChoice(ARow);
    if (ASelection == pickedFrom_)
        putRowBack();
    else
        VarSetLength(ASelection, ARow);
}

// Has to run before VarSetLength, which overwrites the length, its lock and possibly the
// read/write cell.
void TFOPC_UA_Server_Access::keepRowBeforeChoice(int row)
{
    pickedRow_ = row;
    pickedFrom_ = ESG()->AllCells(OPC_Server_Type_Column, row);
    lengthBefore_ = ESG()->AllCells(OPC_Server_Length_Column, row);
    lockedBefore_ = ESG()->CellProperties(OPC_Server_Length_Column, row)->ReadOnly();
    readWriteBefore_ = ESG()->AllCells(ReadWrite_Column, row);
}

// The read/write cell goes back too, because VarSetLength may have filled it when it was empty.
void TFOPC_UA_Server_Access::putRowBack()
{
    ESG()->SetAllCells(OPC_Server_Length_Column, pickedRow_, lengthBefore_);
    ESG()->CellProperties(OPC_Server_Length_Column, pickedRow_)->SetReadOnly(lockedBefore_);
    ESG()->SetAllCells(ReadWrite_Column, pickedRow_, readWriteBefore_);
}

// The Type edit ended (every way, Esc included, before the next key): on the
// type the row had, the row is as before the edit.
void TFOPC_UA_Server_Access::ESGEditingDone(TObject*)
{
    // A negative pickedRow_ means that no type was chosen in this edit, so there is nothing to
    // restore.
    if (pickedRow_ < 0)
        return;
    if (ESG()->AllCells(OPC_Server_Type_Column, pickedRow_) == pickedFrom_)
        putRowBack();
    // Ends the edit, so that the next choice, even in the same row, keeps the row afresh.
    pickedRow_ = -1;
}

// Int32 sets the length to 4 and locks it; String sets 10 and leaves it open. An unknown type
// changes neither length nor lock. A read/write cell that is already filled keeps its value.
void TFOPC_UA_Server_Access::VarSetLength(const QString& Tipo, int ARow)
{
    const OPC_UA_Type_Length length = OPC_UA_Server_Type_Length(Tipo);
    if (!length.length.isEmpty()) {
        ESG()->SetAllCells(OPC_Server_Length_Column, ARow, length.length);
        ESG()->CellProperties(OPC_Server_Length_Column, ARow)->SetReadOnly(!length.editable);
    }
    if (ESG()->AllCells(ReadWrite_Column, ARow).isEmpty())
        ESG()->SetAllCells(ReadWrite_Column, ARow, RWType.value(1));
}

// Applies the lock of the row's type without losing the length. VarSetLength writes the type's
// default, so the length is read before and put back after: a String row with 40 goes to 10 and
// back to 40, and stays editable.
void TFOPC_UA_Server_Access::relock(int row)
{
    const QString length = ESG()->AllCells(OPC_Server_Length_Column, row);
    VarSetLength(ESG()->AllCells(OPC_Server_Type_Column, row), row);
    ESG()->SetAllCells(OPC_Server_Length_Column, row, length);
}

void TFOPC_UA_Server_Access::TablesLoaded()
{
    // No Type edit of an earlier showing goes on.
    pickedRow_ = -1;
    // The limit keeps a file with more rows than the grid from reaching past the last row.
    const int rows = qMin(LoadedRows(0), ESG()->RowCount() - 1);
    for (int r = 1; r <= rows; ++r) {
        // the file's R/W, empty when missing, stands over the default
        const QString readWrite = ESG()->AllCells(ReadWrite_Column, r);
        relock(r);
        // An empty value goes back as well, undoing the Read/Write that relock has just filled in.
        ESG()->SetAllCells(ReadWrite_Column, r, readWrite);
    }
}

// Unlike loading, a paste does not put the read/write cell back, so an empty one becomes
// Read/Write.
void TFOPC_UA_Server_Access::RowPasted(int, int row)
{
    relock(row);
}

// Stops at the first faulty row, so the user sees one message at a time; true means that no row
// had a fault.
bool TFOPC_UA_Server_Access::Controllo_dati()
{
    for (int r = 1; r < ESG()->RowCount(); ++r) {
        bool enabled = false;
        ESG()->GetCheckBoxState(1, r, enabled);
        QStringList cells;
        // Collected from column 0 on, so that the column constants serve as indexes into the list.
        for (int c = 0; c < ESG()->ColCount(); ++c)
            cells << ESG()->AllCells(c, r);
        const QString fault = OPC_UA_Server_Row_Fault(cells, enabled, r);
        if (!fault.isEmpty()) {
            MessageDlg(fault, mtError, mbOK, 0);
            return false;
        }
    }
    return true;
}
