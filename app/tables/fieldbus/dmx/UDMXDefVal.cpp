/*
 * Sets up the table of DMX default values, one row per channel, on the shared table editor. The
 * number of rows is not fixed: it is taken from the general parameter file when the tables are
 * prepared, with 512 used when that file gives no usable count. `Num_Channels` carries the count
 * from there to the data check, so the tables must be prepared before the check runs.
 */
#include "app/tables/fieldbus/dmx/UDMXDefVal.h"

#include "app/shell/UComon.h"
#include "app/shell/config/UParGenValues.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/dmx/UDMXDefValChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/files/Files.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

TFDMXDefVal* FDMXDefVal = nullptr;

namespace {

constexpr int Default_Channels = 512;
constexpr int Most_Channels = 65536;
constexpr int Text_Channels_Refused = 4013;

TableFile MakeDMXFile()
{
    TableFile file{QStringLiteral("DMX_Default_Values"), QStringLiteral("1.000"),
        {{QString(), QStringLiteral("ACG_DMX_Def_Val"), 0, 4006, No_Key_Column,
          {{"Default_Value", 4007, 4009, 100, edNormal, clWhite, {}, {}, 0, QStringLiteral("0")},
           {"Mnemonic", 4008, 4010, 250, edNormal, clWhite, {}}}}}};
    file.rowElement = QStringLiteral("Row");
    return file;
}

// Caption, title, OK and Cancel, their hints, no delete question, row error.
constexpr TableTexts DMXTexts{4000, 4001, 4002, 4004, 0, 4011};

TableFrameOptions DMXOptions()
{
    TableFrameOptions o;
    // The extra row is the header; this size for 512 channels holds until `PrepareTables` sets the
    // real one.
    o.rowCount = Default_Channels + 1;
    o.numberWidth = 100;
    o.enableColumn = false;
    o.rowButtons = false;
    return o;
}

} // namespace

int DMX_Channel_Count(bool& refused)
{
    // `refused` is set only for a count that was read and is out of range. A file that is absent
    // or does not read gives 512 with no warning.
    refused = false;
    if (!FileExists(File_ParGen))
        return Default_Channels;
    TParGen_Values parameters;
    QString channels;
    if (!Read_ParGen_Values(parameters))
        return Default_Channels;
    parameters.Stored_Text(QStringLiteral("DMX_Num_Channels"), channels);
    const int count = Typed_Hex_Int(channels, Default_Channels);
    // 1 and 65536 are accepted; 0 or 65537 gives 512 channels and sets `refused`, which makes the
    // caller show the warning.
    if (Outside(count, 1, Most_Channels)) {
        refused = true;
        return Default_Channels;
    }
    return count;
}

const TableFile& DMXDefVal_File()
{
    static const TableFile file = MakeDMXFile();
    return file;
}

TFDMXDefVal::TFDMXDefVal(QWidget* parent) : TableEditorFrame(parent, DMXDefVal_File(), DMXTexts, 475, DMXOptions())
{
    setObjectName(QStringLiteral("FDMXDefVal"));
}

TFDMXDefVal::~TFDMXDefVal() = default;

QString TFDMXDefVal::FilePath() const
{
    return File_DMX_Default_Values;
}

void TFDMXDefVal::PrepareTables()
{
    bool refused = false;
    Num_Channels = DMX_Channel_Count(refused);
    if (refused)
        MessageDlg(Lang_Texts[Text_Channels_Refused], mtWarning, mbOK, 0);
    ACG_DMX_Def_Val()->SetRowCount(Num_Channels + 1);
}

bool TFDMXDefVal::Controllo_dati()
{
    QStringList values;
    // Grid rows start at 1 below the header, so channel row r lands at index r - 1 of `values`.
    // Rows left empty are passed on too.
    for (int r = 1; r <= Num_Channels; ++r)
        values << ACG_DMX_Def_Val()->AllCells(1, r);
    // The result counts rows from 1, with 0 meaning that no value is bad, so it can go straight to
    // `RowFault`.
    const int row = DMX_First_Bad_Value(values);
    if (row)
        RowFault(row, Lang_Texts[4012]);
    return row == 0;
}
