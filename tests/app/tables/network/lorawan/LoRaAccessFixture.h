#pragma once

#include <QMap>

// The LoRaWAN access editor in a project folder of the test's own, shown
// modally through the test seams.

#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "tests/app/tables/common/TableEditorFixture.h"

class LoRaAccess : public TableEditorTest<TFLoRa_Set_Access> {
protected:
    void SetUp() override
    {
        StartProject();
        File_LoRaWAN_SetAccess = Path_Project + "/LoRaWAN_SetAccess.xml";
        CreateEditor();
    }

    // The payload size is the one Set Communication shows for a band and data
    // rate: the band and rate that give `payload` are written with it.
    static void WriteParGen(const QString& payload, const QString& fport)
    {
        static const QMap<QString, QString> rates = {
            {"11", "US915</LoRa_RF_Band><LoRa_DataRate>0 - LoRa: SF10/125kHz 980 [bit/s]"}, {"51", "EU868</LoRa_RF_Band><LoRa_DataRate>0 - LoRa: SF12/125kHz 250 [bit/s]"},
            {"59", "AS923</LoRa_RF_Band><LoRa_DataRate>0 - LoRa: SF12/125kHz 250 [bit/s]"}, {"222", "EU868</LoRa_RF_Band><LoRa_DataRate>5 - LoRa: SF7/125kHz 5470 [bit/s]"},
            {"230", "AS923</LoRa_RF_Band><LoRa_DataRate>5 - LoRa: SF7/125kHz 5470 [bit/s]"}, {"242", "US915</LoRa_RF_Band><LoRa_DataRate>3 - LoRa: SF7/125kHz 5470 [bit/s]"}};
        const QString band = rates.contains(payload)
            ? "<LoRa_RF_Band>" + rates.value(payload) + "</LoRa_DataRate>"
            : QString();
        Write(File_ParGen, "<Par_Gen>" + band + "<LoRa_Payload_Size>" + payload + "</LoRa_Payload_Size><LoRa_FPort>"
                               + fport + "</LoRa_FPort></Par_Gen><!-- SW_VERSION = 1.000 -->");
    }

    TExColumnGrid* Up() const { return editor->ACG_LoRa_Uplink(); }
    TExColumnGrid* Down() const { return editor->ACG_LoRa_Downlink(); }
};
