#pragma once

#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"

// The CANopen SDO server tables: the objects of the manufacturer range that
// the gateway offers, read by a master from its data array (`sga`, "SDO in
// Read") or written by a master into it (`sgb`, "SDO in Write"), 500 each;
// stored in "SDO_Server_CANopen.xml" and turned into the manufacturer
// objects of the EDS. OK checks every row above the first empty Index, then
// that no Index and SubIndex is used twice (USet_SDO_Server_AccessChecks.h).
class TFSet_SDO_Server_Access : public TCANopenTableEditor {
public:
    explicit TFSet_SDO_Server_Access(QWidget* parent = nullptr);

    bool Controllo_dati() override;

protected:
    QString FilePath() const override;

private:
    bool pairsUsedOnce() const;
};

// The file as the editor reads and writes it.
const TableFile& SDO_Server_CANopen_File();

extern TFSet_SDO_Server_Access* FSet_SDO_Server_Access;
