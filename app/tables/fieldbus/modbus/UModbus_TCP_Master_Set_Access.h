#pragma once

#include "app/tables/fieldbus/modbus/ModbusMasterEditor.h"

// The Modbus TCP master tables: as the RTU tables, with each slave also named
// by its IP address and TCP port; stored in "ModbusTCPM_SetAccess.xml" and
// shown by the main window's Modbus step. "Index_Topic" is written as the
// Topic's index in the publish-topic list, "-1" while the list is empty. In
// the read table Enter keeps the grid's own behaviour.
class TFModbus_TCP_Master_Set_Access : public TModbusMasterEditor {
public:
    explicit TFModbus_TCP_Master_Set_Access(QWidget* parent = nullptr);
    ~TFModbus_TCP_Master_Set_Access() override;

    // The frame's texts, and Copy Row and Paste Row keep their own captions.
    void Set_Lang();
    // True when the text is no IPv4 address.
    bool Check_IP_Address(const QString& text) const;
    // The first entry of List_Publish_Topic equal to the text; -1 when none is.
    int Get_Index_From_Topic(const QString& text) const;

protected:
    void FormCreate(TObject* Sender) override;
    void TablesBuilt() override;
    void RowLoaded(int grid, int row, const platform::XmlElement& element) override;
    QString SavedText(int grid, int row, int column) const override;
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& Modbus_TCP_Master_File();

extern TFModbus_TCP_Master_Set_Access* FModbus_TCP_Master_Set_Access;
