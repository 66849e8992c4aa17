/*
 * Sets up the RTU tables on the shared Modbus editor with offset 0, and keeps a topic index for
 * each read row beside the grid. PrepareTables sizes that list, RowLoaded fills it from the file,
 * ComboChange follows the user's choice and SavedText reads it back. The index is needed because
 * the grid cell holds only the topic's text, which cannot tell two equal topics apart.
 */
#include "app/tables/fieldbus/modbus/USetAccess.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/modbus/USetAccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/xml/XmlElement.h"

TFSetAccess* FSetAccess = nullptr;

namespace {

// Entry order fixes the real columns, counted from 1: Slave_ID is 2, Position 8, Bit 9 and
// Index_Topic 12, just as modbus_columns has them. Moving an entry without changing those
// constants would make the checks read the wrong cells.
TableSection RTUReadSection()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    return {QStringLiteral("Modbus_Read"), QStringLiteral("ACG_Modbus_Read"), 3014, 3016, 2,
        {{"Enable", 3017, 3043, 50, edDataCheckBox, clWhite, Y},
         {"Slave_ID", 3018, 3044, 60, edNormal, clWhite, {}},
         {"Type", 3019, 3045, 115, edComboList, clWhite, {}, Modbus_Read_Types()},
         {"Address", 3020, 3046, 60, edNormal, clWhite, {}},
         {"NPoint", 3021, 3047, 64, edNormal, clWhite, {}},
         {"PollTime", 3022, 3048, 64, edNormal, clWhite, {}},
         {"MaxError", 3023, 3049, 64, edNormal, clWhite, {}},
         {"Position", 3024, 3050, 61, edComboList, clWhite, {}},
         {"Bit", 3025, 3051, 64, edComboList, clWhite, {}, Number_Items(8)},
         {"Swap", 3026, 3052, 40, edDataCheckBox, clWhite, N},
         {"SwapWord", 3090, 3092, 80, edDataCheckBox, clWhite, N},
         {"Index_Topic", 3042, 3053, 120, edComboList, clWhite, {}},
         {"Mnemonic", 3027, 3054, 120, edNormal, clWhite, {}}}};
}

// OnChange and OnCMD push MaxError, Position and Bit to columns 9, 10 and 11, hence the separate
// Write_ constants.
TableSection RTUWriteSection()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    return {QStringLiteral("Modbus_Write"), QStringLiteral("ACG_Modbus_Write"), 3015, 3028, 2,
        {{"Enable", 3029, 3055, 50, edDataCheckBox, clWhite, Y},
         {"Slave_ID", 3030, 3056, 60, edNormal, clWhite, {}},
         {"Type", 3031, 3057, 115, edComboList, clWhite, {}, Modbus_Write_Types()},
         {"Address", 3032, 3058, 60, edNormal, clWhite, {}},
         {"NPoint", 3033, 3059, 64, edNormal, clWhite, {}},
         {"PollTime", 3034, 3060, 64, edNormal, clWhite, {}},
         {"OnChange", 3035, 3061, 68, edDataCheckBox, clWhite, {}},
         {"OnCMD", 3036, 3062, 56, edDataCheckBox, clWhite, N},
         {"MaxError", 3037, 3063, 64, edNormal, clWhite, {}},
         {"Position", 3038, 3064, 64, edComboList, clWhite, {}},
         {"Bit", 3039, 3065, 64, edComboList, clWhite, {}, Number_Items(8)},
         {"Swap", 3040, 3066, 40, edDataCheckBox, clWhite, N},
         {"SwapWord", 3091, 3093, 80, edDataCheckBox, clWhite, N},
         {"Mnemonic", 3041, 3067, 113, edNormal, clWhite, {}}}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts RTUTexts{3000, 3001, 3002, 3008, 3088, 3068};

} // namespace

const TableFile& SetAccess_File()
{
    // One table description serves every caller; it is built at the first call and lives until the
    // program ends.
    static const TableFile file{QStringLiteral("EtherNetIP_to_Modbus"), QStringLiteral("1.001"),
                                {RTUReadSection(), RTUWriteSection()}};
    return file;
}

TFSetAccess::TFSetAccess(QWidget* parent)
    : TModbusMasterEditor(parent, SetAccess_File(), RTUTexts, 1040, 0, SetAccess_Row_Fault)
{
    setObjectName(QStringLiteral("FSetAccess"));
}

void TFSetAccess::TablesBuilt()
{
    TModbusMasterEditor::TablesBuilt();
    // Only the read grid needs the handler, since the write table has no Topic. The lambda holds a
    // bare pointer to this editor, so the grid must not raise the event after the editor is gone.
    ACG_Modbus_Read()->OnComboChange = [this](TObject* s, int c, int r, int i, const QString& t) {
        ComboChange(s, c, r, i, t);
    };
}

TFSetAccess::~TFSetAccess() = default;

QString TFSetAccess::FilePath() const
{
    return File_ModbusM_SetAccess;
}

int TFSetAccess::Get_Index_From_Topic(const QString& text, int stored) const
{
    // The stored index counts only while the list still holds the same text there. With the topics
    // "a", "b", "a" and a stored 2, the text "a" gives 2, where a plain search would give 0. An
    // index out of range or grown stale falls through to that search.
    if (stored >= 0 && stored < List_Publish_Topic.size() && List_Publish_Topic[stored] == text)
        return stored;
    return int(List_Publish_Topic.indexOf(text));
}

void TFSetAccess::ComboChange(TObject*, int ACol, int ARow, int AItemIndex, const QString&)
{
    // Grid row 1 belongs to entry 0. The range test drops events from row 0 and from rows past the
    // list.
    if (ACol == TopicColumn() && ARow >= 1 && ARow <= ComboItem_Topic.size())
        ComboItem_Topic[ARow - 1] = AItemIndex;
}

void TFSetAccess::PrepareTables()
{
    TModbusMasterEditor::PrepareTables();
    // One entry for each grid row but row 0, all set back to -1. RowLoaded and SavedText index
    // this list without a range test, so it must be sized before either runs.
    ComboItem_Topic = QList<int>(ACG_Modbus_Read()->RowCount() - 1, -1);
}

void TFSetAccess::RowLoaded(int grid, int row, const platform::XmlElement& element)
{
    if (grid != 0)
        return;
    const int index = Typed_Hex_Int(element.Attribute(QStringLiteral("Index_Topic")));
    // The index is kept as read even when the list has no such entry and the cell therefore stays
    // empty.
    ComboItem_Topic[row - 1] = index;
    ACG_Modbus_Read()->SetAllCells(TopicColumn(), row, Get_Topic_From_Index(index));
}

QString TFSetAccess::SavedText(int grid, int row, int column) const
{
    if (grid != 0 || column != TopicColumn())
        return TModbusMasterEditor::SavedText(grid, row, column);
    // PrepareTables hides the Topic column, so unless it is shown again later the attribute is
    // saved as empty text, and the remembered index is not written.
    if (ACG_Modbus_Read()->IsHiddenColumn(column))
        return QString();
    return QString::number(Get_Index_From_Topic(ACG_Modbus_Read()->AllCells(column, row), ComboItem_Topic[row - 1]));
}
