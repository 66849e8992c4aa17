#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The DMX default values: one value (0..255) and one description per channel
// of the gateway's DMX side, the channel count read from "ParGen.xml" at
// every showing; stored in "DMX_Default_Values.xml" as one "Row" per channel.
// Every channel is checked and written; there are no row buttons. A file of
// more rows than channels loads its first rows and warns that the rest go.
class TFDMXDefVal : public TableEditorFrame {
public:
    explicit TFDMXDefVal(QWidget* parent = nullptr);
    ~TFDMXDefVal() override;

    bool Controllo_dati() override;
    TExColumnGrid* ACG_DMX_Def_Val() const { return Grid(0); }

    int Num_Channels = 512;

protected:
    void PrepareTables() override;
    QString FilePath() const override;
};

// The channel count of the open configuration: "DMX_Num_Channels" of
// "ParGen.xml" as a typed whole number, 512 when the file, the element or the
// number is not there. A count outside 1..65536 (only a hand-edited file
// holds one) also gives 512, with `refused` set.
int DMX_Channel_Count(bool& refused);

// The file as the editor reads and writes it.
const TableFile& DMXDefVal_File();

extern TFDMXDefVal* FDMXDefVal;
