/*
 * Describes the NMEA 2000 transmit table and runs it on the shared frame table editor.
 * Controllo_dati passes the written rows and the size of the output data area to
 * TransmitNMEA_Fault, and Show_Frame_Fault turns the result into the return value.
 */
#include "app/tables/fieldbus/nmea2000/UTransmitNMEA.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/nmea2000/UTransmitNMEAChecks.h"

TFTransmitNMEA* FTransmitNMEA = nullptr;

namespace {

TableFile MakeTransmitNMEAFile()
{
    const QString N = QStringLiteral("N");
    // TransmitNMEA_Fault counts the cells in this order from 1: Priority 1, PGN 2, TP_NByte 5,
    // On_Timer 8 and SendTimer 9, so its enum must follow any change here. The root name is part
    // of the stored file's form and has to stay as it is for existing files.
    return Frame_Table_File(QStringLiteral("Receive_NMEA_2000"), 4714, 1,
        {{"Priority", 4715, 4725, 50, edNormal, clWhite, {}},
         {"PGN", 4716, 4726, 75, edNormal, clWhite, {}},
         {"SA", 4717, 4727, 95, edNormal, clWhite, {}},
         {"FP", 4718, 4728, 75, edDataCheckBox, clWhite, N},
         {"TP_NByte", 4719, 4729, 60, edNormal, clWhite, {}},
         {"On_Request", 4720, 4730, 55, edDataCheckBox, clWhite, N},
         {"On_Data_Change", 4721, 4731, 80, edDataCheckBox, clWhite, N},
         {"On_Timer", 4722, 4732, 64, edDataCheckBox, clWhite, N},
         {"SendTimer", 4723, 4733, 75, edNormal, clWhite, {}},
         {"Mnemonic", 4724, 4734, 116, edNormal, clWhite, {}}});
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts TransmitNMEATexts{4700, 4701, 4702, 4708, 4742, 4735};

} // namespace

const TableFile& TransmitNMEA_File()
{
    static const TableFile file = MakeTransmitNMEAFile();
    return file;
}

TFTransmitNMEA::TFTransmitNMEA(QWidget* parent)
    : TFrameTableEditor(parent, TransmitNMEA_File(), TransmitNMEATexts, 810, 62)
{
    setObjectName(QStringLiteral("FTransmitNMEA"));
}

TFTransmitNMEA::~TFTransmitNMEA() = default;

QString TFTransmitNMEA::FilePath() const
{
    return File_NMEA_Send_Frames;
}

void TFTransmitNMEA::PrepareTables()
{
    // Sets the limit back to 512 at each preparation; the check then uses whatever value the
    // member holds.
    NUM_BYTE_OUT = 512;
}

bool TFTransmitNMEA::Controllo_dati()
{
    return Show_Frame_Fault(TransmitNMEA_Fault(WrittenRows(), NUM_BYTE_OUT));
}
