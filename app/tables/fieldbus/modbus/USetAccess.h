#pragma once

#include "app/tables/fieldbus/modbus/ModbusMasterEditor.h"

#include <QList>

// The Modbus RTU master tables: what the gateway, as master on a serial
// line, reads from its slaves into its input data area (read table) and
// writes to them from its output data area (write table); stored in
// "ModbusM_SetAccess.xml". No step of the main window shows it. Each read
// row remembers the Topic item last chosen (ComboItem_Topic), and its
// "Index_Topic" is written empty while the Topic column is hidden.
class TFSetAccess : public TModbusMasterEditor {
public:
    explicit TFSetAccess(QWidget* parent = nullptr);
    ~TFSetAccess() override;

    // The stored index when the list holds `text` there, else the first
    // entry equal to it; -1 when none is.
    int Get_Index_From_Topic(const QString& text, int stored) const;
    void ComboChange(TObject* Sender, int ACol, int ARow, int AItemIndex, const QString& ASelection);

    // One entry per data row of the read table: the Topic item chosen, -1 for none.
    QList<int> ComboItem_Topic;

protected:
    void TablesBuilt() override;
    void PrepareTables() override;
    void RowLoaded(int grid, int row, const platform::XmlElement& element) override;
    QString SavedText(int grid, int row, int column) const override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& SetAccess_File();

extern TFSetAccess* FSetAccess;
