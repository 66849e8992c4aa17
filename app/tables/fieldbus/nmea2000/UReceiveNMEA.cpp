/*
 * Describes the NMEA 2000 receive table and runs it on the shared frame table editor.
 * Controllo_dati gives the written rows and the size of the input data area to ReceiveNMEA_Fault
 * and lets Show_Frame_Fault report the result and supply the return value.
 */
#include "app/tables/fieldbus/nmea2000/UReceiveNMEA.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/nmea2000/UReceiveNMEAChecks.h"

TFReceiveNMEA* FReceiveNMEA = nullptr;

namespace {

TableFile MakeReceiveNMEAFile()
{
    const QString N = QStringLiteral("N");
    // ReceiveNMEA_Fault finds its cells by this order, counted from 1: PGN is 1, TP 3, FP 4,
    // TP_Start 5 and TP_NByte 6. Its enum must change along with the list.
    return Frame_Table_File(QStringLiteral("Receive_NMEA_2000"), 4614, 1,
        {{"PGN", 4615, 4623, 80, edNormal, clWhite, {}},
         {"SA", 4616, 4624, 95, edNormal, clWhite, {}},
         {"TP", 4617, 4625, 113, edDataCheckBox, clWhite, N},
         {"FP", 4618, 4626, 73, edDataCheckBox, clWhite, N},
         {"TP_Start", 4619, 4627, 65, edNormal, clWhite, {}},
         {"TP_NByte", 4620, 4628, 50, edNormal, clWhite, {}},
         {"Delete", 4621, 4629, 74, edDataCheckBox, clWhite, N},
         {"Mnemonic", 4622, 4630, 195, edNormal, clWhite, {}}});
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts ReceiveNMEATexts{4600, 4601, 4602, 4608, 4643, 4631};

} // namespace

const TableFile& ReceiveNMEA_File()
{
    static const TableFile file = MakeReceiveNMEAFile();
    return file;
}

TFReceiveNMEA::TFReceiveNMEA(QWidget* parent)
    : TFrameTableEditor(parent, ReceiveNMEA_File(), ReceiveNMEATexts, 810, 62)
{
    setObjectName(QStringLiteral("FReceiveNMEA"));
}

TFReceiveNMEA::~TFReceiveNMEA() = default;

QString TFReceiveNMEA::FilePath() const
{
    return File_NMEA_Rec_Frames;
}

void TFReceiveNMEA::PrepareTables()
{
    // Puts the limit back to 512 at each preparation, so a value set from outside does not outlast
    // it.
    NUM_BYTE_IN = 512;
}

bool TFReceiveNMEA::Controllo_dati()
{
    return Show_Frame_Fault(ReceiveNMEA_Fault(WrittenRows(), NUM_BYTE_IN));
}
