#pragma once

// The scan window with its three dialogs in a configuration folder of the
// test's own; the window is shown (not modally, so that the test can wait for
// the worker between clicks) and driven with clicks and keys, every box
// answered through the test seams. The worker pauses 1 ms between steps.

#include "app/mbus/scan/UInsertKeyWireless.h"
#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UModbusStartAdd_SD.h"
#include "app/mbus/scan/UScanDecode.h"
#include "app/mbus/scan/UScanModbusStart.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/core/runtime/Events.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Timer.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/EventWait.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/TempExeFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <mutex>

namespace mbustest {

class ScanWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + QStringLiteral("/PROJECTS/Plant");
        QDir().mkpath(Path_Project);
        File_ParGen = Path_Project + QStringLiteral("/ParGen.xml");
        File_M_Bus = Path_Project + QStringLiteral("/M_Bus.xml");
        ClearLists();
        seams = std::make_unique<platform::ModalSeams>();
        FInsertKeyWireless = platform::CreateForm<TFInsertKeyWireless>();
        FModbusStartAdd_SD = platform::CreateForm<TFModbusStartAdd_SD>();
        FScanDecode = platform::CreateForm<TFScanDecode>();
        FScanModbusStart = platform::CreateForm<TFScanModbusStart>();
        W().TR_ScanDecode->SetPausesForTesting({1, 1, 0, 0});
        W().XML_Code_Dev = -1;
        W().FileName_MBus = File_M_Bus;
        W().Form_Type = 0;
    }
    void TearDown() override
    {
        if (W().isVisible())
            W().Close();
        delete FScanModbusStart;
        delete FScanDecode;
        delete FModbusStartAdd_SD;
        delete FInsertKeyWireless;
        ClearLists();
        seams.reset();
    }
    static void ClearLists()
    {
        {
            std::lock_guard lock(List_Slave_MBus.Lock());
            List_Slave_MBus.Clear();
        }
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }

    static TFScanDecode& W() { return *FScanDecode; }
    static TMBusScanDecode& Worker() { return *FScanDecode->TR_ScanDecode; }

    void ShowWindow()
    {
        W().Show();
        QApplication::processEvents();
    }
    void SetAddress(const QString& address)
    {
        const QStringList parts = address.split(u'.');
        TEdit* edits[] = {W().E_IP1, W().E_IP2, W().E_IP3, W().E_IP4};
        for (int i = 0; i < 4; ++i)
            edits[i]->SetText(parts.value(i));
    }
    // The next timer tick, once the worker has left its scan.
    void TickAfterScan()
    {
        ASSERT_TRUE(testsupport::WaitFor([] { return !Worker().FInScan; }, 60000));
        QApplication::processEvents();
        W().T_InScanTimer(nullptr);
    }
    // Which of the six buttons show, in order.
    static QStringList Buttons()
    {
        QStringList out;
        for (TLbButton* b : {W().Btn_StartScan, W().Btn_StopScan, W().Btn_AbortScan, W().Btn_NewScan,
                             W().Btn_SaveConf, W().Btn_SaveConfManual})
            if (b->isVisibleTo(&W()))
                out << b->Caption();
        return out;
    }
    // The messages shown since the last call.
    QStringList NewMessages()
    {
        const QStringList all = seams->Messages();
        const QStringList fresh = all.mid(seen_);
        seen_ = int(all.size());
        return fresh;
    }

    std::unique_ptr<platform::ModalSeams> seams;

private:
    int seen_ = 0;
};

} // namespace mbustest
