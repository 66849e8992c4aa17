/*
 * Sets up the DeviceNet network table as one grid on the shared table editor. The functions here
 * supply what the editor needs: the file layout with its four columns, the text numbers, the
 * options and the path. The editor's data check passes the used rows to the row rule and reports
 * the first fault found.
 */
#include "app/tables/fieldbus/devicenet/UDNet.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/devicenet/UDNetChecks.h"

TFDNet* FDNet = nullptr;

namespace {

TableFile MakeDNetFile()
{
    return {QStringLiteral("DNET_Net"), QStringLiteral("1.000"),
            {{QString(), QStringLiteral("ESG"), 0, 3814, 1,
              {{"ID", 3815, 3819, 100, edNormal, clWhite, {}},
               {"NB_IN", 3816, 3820, 100, edNormal, clWhite, {}},
               {"NB_OUT", 3817, 3821, 100, edNormal, clWhite, {}},
               {"Mnemonic", 3818, 3822, 375, edNormal, clWhite, {}}}}}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts DNetTexts{3800, 3801, 3802, 3808, 3827, 3823};

TableFrameOptions DNetOptions()
{
    TableFrameOptions o;
    // 65 rows are the header row and 64 slaves, one for each node ID from 0 to 63.
    o.rowCount = 65;
    o.numberWidth = 45;
    o.enableColumn = false;
    o.trimmedKey = false;
    return o;
}

} // namespace

const TableFile& DNet_File()
{
    static const TableFile file = MakeDNetFile();
    return file;
}

TFDNet::TFDNet(QWidget* parent) : TableEditorFrame(parent, DNet_File(), DNetTexts, 745, DNetOptions())
{
    setObjectName(QStringLiteral("FDNet"));
}

TFDNet::~TFDNet() = default;

QString TFDNet::FilePath() const
{
    return File_DNETM_Net;
}

bool TFDNet::Controllo_dati()
{
    TFieldFault fault;
    // The result is the number of the faulty row, or 0 when no row has a fault, so `fault.text` is
    // read only when `row` is not 0.
    const int row = First_Row_Fault(ESG(), UsedRows(0), DNet_Row_Fault, fault, TFieldRows::All);
    if (row)
        RowFault(row, Lang_Texts[fault.text]);
    return row == 0;
}
