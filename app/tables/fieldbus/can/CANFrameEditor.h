#pragma once

// What the CAN receive and transmit editors share beyond the table frame:
// one table with its rows under the root, no row selection by a click in
// column 0, eight Byte columns offering "None" and the positions of the data
// area (MAX_Byte, set at every showing), and the check of the table.

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/FieldbusRowCheck.h"

class TCANFrameEditor : public TableEditorFrame {
public:
    bool Controllo_dati() override;

    int MAX_Byte = 0;

protected:
    using Rule = TFieldFault (*)(const QStringList& cells, int maxByte);
    // `dataBytes`: the data area's size; `byteColumn`: the real column of Byte1.
    TCANFrameEditor(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth,
                    int dataBytes, int byteColumn, Rule rule);

    void TablesBuilt() override;
    void PrepareTables() override;
    void TablesLoaded() override;

private:
    int dataBytes_;
    int byteColumn_;
    Rule rule_;
};

// A Byte column: "Byte1" .. "Byte8" by `k`.
TableColumn CAN_Byte_Column(int k, int header, int hint);
