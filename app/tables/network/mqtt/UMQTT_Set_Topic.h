#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The MQTT topics: the values of the gateway's data array it publishes to a
// broker and the ones it takes from subscribed topics, on two pages. The
// grids hold the columns of several layouts; the working mode shows some and
// hides the others at each showing, and a rule runs only on a shown column
// (UMQTT_Set_TopicChecks.h). There is no Enable column: column 1, the topic,
// is the key. A double click on a Template cell edits it in the template
// dialog. OnCMD, Channel, Swap and Swap Word are not stored; "MQTT_Set_Topic.xml".
class TFMQTT_Set_Topic : public TableEditorFrame {
public:
    explicit TFMQTT_Set_Topic(QWidget* parent = nullptr);
    ~TFMQTT_Set_Topic() override;

    bool Controllo_dati() override;
    void ACG_MQTT_DblClickCell(TObject* Sender, int ARow, int ACol);
    void Show_Form_Topic(TExColumnGrid* Grid, int ARow, int ACol);

    TExColumnGrid* ACG_Pub() const { return Grid(0); }
    TExColumnGrid* ACG_Sub() const { return Grid(1); }

    int Byte_IN = 1500;
    int Byte_OUT = 1500;
    int Working_Mode = 1;

protected:
    void TablesBuilt() override;
    void PrepareTables() override;
    void TablesLoaded() override;
    QString FilePath() const override;
};

// The real columns of each grid that working mode 1 hides.
QList<int> MQTT_Hidden_Columns(int grid);
constexpr int MQTT_Pub_Template_Column = 9;
constexpr int MQTT_Sub_Template_Column = 11;

// The file as the editor reads and writes it.
const TableFile& MQTT_Set_Topic_File();

extern TFMQTT_Set_Topic* FMQTT_Set_Topic;
