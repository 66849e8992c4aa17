#pragma once

#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"

// The CANopen PDO tables: the receive PDOs whose bytes the gateway takes from
// the bus into its data array (`sga`) and the transmit PDOs it fills from
// the array and sends (`sgb`), 30 each, with COB-ID, length and the array
// position of every byte; stored in "PDO_CANopen.xml" and read again by the
// EDS export. OK checks every row above the first empty COB-ID
// (USet_PDO_AccessChecks.h).
class TFSet_PDO_Access : public TCANopenTableEditor {
public:
    explicit TFSet_PDO_Access(QWidget* parent = nullptr);

    bool Controllo_dati() override;

protected:
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& PDO_CANopen_File();

extern TFSet_PDO_Access* FSet_PDO_Access;
