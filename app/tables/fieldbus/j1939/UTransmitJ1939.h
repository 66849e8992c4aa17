#pragma once

#include "app/tables/fieldbus/j1939/FrameTableEditor.h"

// The J1939 transmit table: the frames the gateway sends, their byte counts
// within the output data area (NUM_BYTE_OUT bytes) and when each is sent;
// stored in "J1939_Send_Frames.xml", rows under the root up to the first
// empty Priority. A row may also come in the older form whose one "T_Type"
// says when it is sent; it is read into the three boxes and never written.
class TFTransmitJ1939 : public TFrameTableEditor {
public:
    explicit TFTransmitJ1939(QWidget* parent = nullptr);
    ~TFTransmitJ1939() override;

    bool Controllo_dati() override;

    int NUM_BYTE_OUT = 512;

protected:
    void PrepareTables() override;
    void RowLoaded(int grid, int row, const platform::XmlElement& element) override;
    QStringList FormerAttributes(int grid) const override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& TransmitJ1939_File();

extern TFTransmitJ1939* FTransmitJ1939;
