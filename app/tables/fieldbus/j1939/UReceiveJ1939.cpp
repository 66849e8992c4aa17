/*
 * Describes the receive table to the shared frame editor and ties its check to the current size of
 * the data area. The column list fixes both the file's attributes and the cell numbers
 * ReceiveJ1939_Fault reads, so a column added or moved here needs the same change in that
 * function's enum.
 */
#include "app/tables/fieldbus/j1939/UReceiveJ1939.h"

#include "app/shell/UComon.h"
#include "app/tables/fieldbus/j1939/UReceiveJ1939Checks.h"

TFReceiveJ1939* FReceiveJ1939 = nullptr;

namespace {

TableFile MakeReceiveJ1939File()
{
    const QString N = QStringLiteral("N");
    return Frame_Table_File(QStringLiteral("Receive_J1939"), 4314, 2,
        {{"DP", 4315, 4325, 65, edComboList, clWhite, {}, {"0", "1"}},
         {"PGN", 4316, 4326, 85, edNormal, clWhite, {}},
         {"SA", 4317, 4327, 95, edNormal, clWhite, {}},
         {"TP", 4318, 4328, 113, edDataCheckBox, clWhite, N},
         {"TP_Start", 4319, 4329, 65, edNormal, clWhite, {}},
         {"TP_NByte", 4320, 4330, 55, edNormal, clWhite, {}},
         {"Delete", 4321, 4331, 75, edDataCheckBox, clWhite, N},
         {"OnRequest", 4322, 4332, 75, edDataCheckBox, clWhite, N},
         {"OnReq_Time", 4323, 4333, 65, edNormal, clWhite, QStringLiteral("1000")},
         {"Mnemonic", 4324, 4334, 120, edNormal, clWhite, {}}});
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts ReceiveJ1939Texts{4300, 4301, 4302, 4308, 4347, 4335};

} // namespace

const TableFile& ReceiveJ1939_File()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid.
    static const TableFile file = MakeReceiveJ1939File();
    return file;
}

TFReceiveJ1939::TFReceiveJ1939(QWidget* parent)
    : TFrameTableEditor(parent, ReceiveJ1939_File(), ReceiveJ1939Texts, 876, 512)
{
    setObjectName(QStringLiteral("FReceiveJ1939"));
}

TFReceiveJ1939::~TFReceiveJ1939() = default;

QString TFReceiveJ1939::FilePath() const
{
    return File_J1939_Rec_Frames;
}

void TFReceiveJ1939::PrepareTables()
{
    // Sets the size again, replacing any value assigned before this call.
    NUM_BYTE_IN = 1440;
}

bool TFReceiveJ1939::Controllo_dati()
{
    return Show_Frame_Fault(ReceiveJ1939_Fault(WrittenRows(), NUM_BYTE_IN));
}
