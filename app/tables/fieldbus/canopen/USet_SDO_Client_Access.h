#pragma once

#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"

// The CANopen SDO client tables: the requests the gateway sends to other
// devices, reading objects into its data array (`sga`, "SDO Read") or
// writing them from it (`sgb`, "SDO Write"), 256 each; stored in
// "SDO_Client_CANopen.xml". OK checks every row above the first empty ID
// Device (USet_SDO_Client_AccessChecks.h).
class TFSet_SDO_Client_Access : public TCANopenTableEditor {
public:
    explicit TFSet_SDO_Client_Access(QWidget* parent = nullptr);

    bool Controllo_dati() override;

protected:
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& SDO_Client_CANopen_File();

extern TFSet_SDO_Client_Access* FSet_SDO_Client_Access;
