/*
 * Points the program's global project path at a temporary folder, writes a minimal parameter file
 * there, then creates the network and fieldbus windows, so that derived tests can walk through
 * them with Editors(). The order in SetUp matters: Path_Project is set before Set_Files, and the
 * parameter file is closed before the windows are created. TearDown destroys the windows in
 * reverse order of creation, while the modal seams still exist.
 */
#pragma once

// Every table editor window of the program, created in a project folder of
// the test's own, as the program creates them at its start.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WindowRegistry.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

class AllTableEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetModalFailureHook([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project + "/bin");
        Set_Files();
        // what the LoRaWAN and BACnet editors read of the parameters
        QFile parameters(File_ParGen);
        // On failure the seams and windows are not created; GoogleTest skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(parameters.open(QIODevice::WriteOnly));
        parameters.write("<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                         "<BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>");
        parameters.close();
        seams = std::make_unique<platform::ModalSeams>();
        Create_Network_Table_Windows();
        Create_Fieldbus_Table_Windows();
    }

    void TearDown() override
    {
        Destroy_Fieldbus_Table_Windows();
        Destroy_Network_Table_Windows();
        Clear_Window_Registry();
        seams.reset();
        platform::SetModalFailureHook(nullptr);
    }

    static QList<TableEditorFrame*> Editors()
    {
        // Callers do not own these pointers, as TearDown destroys the windows. Other top-level
        // widgets fail the cast and are skipped.
        QList<TableEditorFrame*> editors;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* editor = dynamic_cast<TableEditorFrame*>(widget))
                editors << editor;
        return editors;
    }

    std::unique_ptr<platform::ModalSeams> seams;
};
