#pragma once

// What the Modbus RTU and TCP master editors share beyond the table frame:
// the read and the write table on two pages, opened on the read page at
// every showing; the data areas their Position columns address; the Topic
// column of the read table, hidden at every showing, with the publish-topic
// list nothing in the program fills; and the check of both tables.

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/FieldbusRowCheck.h"

class TModbusMasterEditor : public TableEditorFrame {
public:
    TExColumnGrid* ACG_Modbus_Read() const { return Grid(0); }
    TExColumnGrid* ACG_Modbus_Write() const { return Grid(1); }

    bool Controllo_dati() override;
    // Entry `index` of List_Publish_Topic; empty for an index outside it.
    QString Get_Topic_From_Index(int index) const;
    // The real column of the read table's Topic.
    int TopicColumn() const;

    QStringList List_Publish_Topic;
    int NByte_IN = 1500;
    int NByte_OUT = 1500;

protected:
    // A table's rule: cells by real column, whether it is the write table,
    // the size of the data area, whether the Topic column shows.
    using Rule = TFieldFault (*)(const QStringList& cells, bool write, int nbyte, bool topicShown);
    // `offset`: how far right of an RTU row's the columns from Slave ID on stand.
    TModbusMasterEditor(QWidget* parent, const TableFile& file, const TableTexts& texts, int clientWidth,
                        int offset, Rule rule);

    void PrepareTables() override;

private:
    int offset_;
    Rule rule_;
};


// The Type items of the read and of the write table.
QStringList Modbus_Read_Types();
QStringList Modbus_Write_Types();
