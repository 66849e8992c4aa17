/*
 * Describes the TCP tables as data, a read and a write section, and hands them to the shared
 * Modbus editor with offset 2 and the TCP row rule. On loading, RowLoaded turns the stored
 * Index_Topic into the topic's text; on saving, SavedText turns the text back into an index. Both
 * go through List_Publish_Topic, so the number in the file has a meaning only against that list
 * and its order.
 */
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_AccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/xml/XmlElement.h"

TFModbus_TCP_Master_Set_Access* FModbus_TCP_Master_Set_Access = nullptr;

namespace {

// The order of the entries fixes the real columns, counted from 1: Enable is 1, IP_Address 2, Port
// 3 and Slave_ID 4, which is modbus_columns::Slave_ID plus the offset 2. An entry put in or moved
// here must be matched in those constants and in the row checks. Position has no items here
// because PrepareTables fills them in.
TableSection TCPReadSection()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    return {QStringLiteral("Modbus_Read"), QStringLiteral("ACG_Modbus_Read"), 3106, 3108, 2,
        {{"Enable", 3109, 3169, 50, edDataCheckBox, clWhite, Y},
         {"IP_Address", 3110, 3170, 101, edNormal, clWhite, {}},
         {"Port", 3111, 3171, 45, edNormal, clWhite, {}},
         {"Slave_ID", 3112, 3172, 55, edNormal, clWhite, {}},
         {"Type", 3113, 3173, 100, edComboList, clWhite, {}, Modbus_Read_Types()},
         {"Address", 3114, 3174, 55, edNormal, clWhite, {}},
         {"NPoint", 3115, 3175, 45, edNormal, clWhite, {}},
         {"PollTime", 3116, 3176, 60, edNormal, clWhite, {}},
         {"MaxError", 3117, 3177, 64, edNormal, clWhite, {}},
         {"Position", 3118, 3178, 60, edComboList, clWhite, {}},
         {"Bit", 3119, 3179, 60, edComboList, clWhite, {}, Number_Items(8)},
         {"Swap", 3120, 3180, 40, edDataCheckBox, clWhite, N},
         {"SwapWord", 3200, 3202, 80, edDataCheckBox, clWhite, N},
         {"Index_Topic", 3162, 3181, 120, edComboList, clWhite, {}},
         {"Mnemonic", 3121, 3182, 140, edNormal, clWhite, {}}}};
}

// OnChange and OnCMD stand before MaxError, so MaxError is column 11, Position 12 and Bit 13: the
// Write_ constants 9, 10 and 11 plus the offset 2. The write table has no Index_Topic.
TableSection TCPWriteSection()
{
    const QString Y = QStringLiteral("Y");
    const QString N = QStringLiteral("N");
    return {QStringLiteral("Modbus_Write"), QStringLiteral("ACG_Modbus_Write"), 3107, 3122, 2,
        {{"Enable", 3123, 3183, 50, edDataCheckBox, clWhite, Y},
         {"IP_Address", 3124, 3184, 101, edNormal, clWhite, {}},
         {"Port", 3125, 3185, 45, edNormal, clWhite, {}},
         {"Slave_ID", 3126, 3186, 55, edNormal, clWhite, {}},
         {"Type", 3127, 3187, 100, edComboList, clWhite, {}, Modbus_Write_Types()},
         {"Address", 3128, 3188, 55, edNormal, clWhite, {}},
         {"NPoint", 3129, 3189, 45, edNormal, clWhite, {}},
         {"PollTime", 3130, 3190, 60, edNormal, clWhite, {}},
         {"OnChange", 3131, 3191, 66, edDataCheckBox, clWhite, {}},
         {"OnCMD", 3132, 3192, 56, edDataCheckBox, clWhite, N},
         {"MaxError", 3133, 3193, 62, edNormal, clWhite, {}},
         {"Position", 3134, 3194, 55, edComboList, clWhite, {}},
         {"Bit", 3135, 3195, 55, edComboList, clWhite, {}, Number_Items(8)},
         {"Swap", 3136, 3196, 40, edDataCheckBox, clWhite, N},
         {"SwapWord", 3201, 3203, 80, edDataCheckBox, clWhite, N},
         {"Mnemonic", 3137, 3197, 150, edNormal, clWhite, {}}}};
}

// Caption, title, buttons, button hints, delete question, row error. The
// texts after Insert Row are the tab captions: Copy and Paste keep theirs.
constexpr TableTexts TCPTexts{3100, 3101, 3102, 3163, 3161, 3138};

} // namespace

const TableFile& Modbus_TCP_Master_File()
{
    // Built at the first call and kept until the program ends, so the reference handed to the
    // editor stays valid.
    static const TableFile file{QStringLiteral("PROFINET_Master_to_Modbus_TCP_Master"), QStringLiteral("1.005"),
                                {TCPReadSection(), TCPWriteSection()}};
    return file;
}

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(QWidget* parent)
    : TModbusMasterEditor(parent, Modbus_TCP_Master_File(), TCPTexts, 1150, 2, Modbus_TCP_Row_Fault)
{
    setObjectName(QStringLiteral("FModbus_TCP_Master_Set_Access"));
}

void TFModbus_TCP_Master_Set_Access::TablesBuilt()
{
    TModbusMasterEditor::TablesBuilt();
    // Cleared after the base call, so that a key handler set there does not remain on the read
    // grid. The write grid is left as the base built it.
    ACG_Modbus_Read()->OnKeyPress = nullptr;
}

TFModbus_TCP_Master_Set_Access::~TFModbus_TCP_Master_Set_Access() = default;

void TFModbus_TCP_Master_Set_Access::FormCreate(TObject* Sender)
{
    TModbusMasterEditor::FormCreate(Sender);
    Set_Lang();
}

void TFModbus_TCP_Master_Set_Access::Set_Lang()
{
    TModbusMasterEditor::Set_Lang();
    // These captions must follow the base call, which sets the frame's texts and would otherwise
    // have the last word.
    Btn_CopyRow->SetCaption(QStringLiteral("Copy Row"));
    Btn_PasteRow->SetCaption(QStringLiteral("Paste Row"));
}

QString TFModbus_TCP_Master_Set_Access::FilePath() const
{
    return File_ModbusTCPM_SetAccess;
}

bool TFModbus_TCP_Master_Set_Access::Check_IP_Address(const QString& text) const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::Check_IP_Address(text);
}

int TFModbus_TCP_Master_Set_Access::Get_Index_From_Topic(const QString& text) const
{
    return int(List_Publish_Topic.indexOf(text));
}

void TFModbus_TCP_Master_Set_Access::RowLoaded(int grid, int row, const platform::XmlElement& element)
{
    // The write table has no Topic to restore. An index outside the list gives an empty cell, not
    // a failure.
    if (grid == 0)
        ACG_Modbus_Read()->SetAllCells(
            TopicColumn(), row, Get_Topic_From_Index(Typed_Hex_Int(element.Attribute(QStringLiteral("Index_Topic")))));
}

QString TFModbus_TCP_Master_Set_Access::SavedText(int grid, int row, int column) const
{
    if (grid != 0 || column != TopicColumn())
        return TModbusMasterEditor::SavedText(grid, row, column);
    // With the topics "a" and "b", a cell "b" is saved as "1" and loads as "b" again. A text not
    // in the list is saved as "-1", and of two equal topics the first one's index is written.
    return QString::number(Get_Index_From_Topic(ACG_Modbus_Read()->AllCells(column, row)));
}
