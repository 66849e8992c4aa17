#pragma once

// The configuration road driven through the main window's own buttons: Set
// Communication, the two table editors, SNMP MIB and Update Device, with the
// message boxes each gives answered and recorded.

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/communication/UParGen.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "tests/app/communication/RefusedConfigurations.h"
#include "tests/app/shell/ShellWindowsFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MouseClicks.h"

#include <QFile>

#include <functional>
#include <utility>

namespace roadtest {

class ConfigurationRoad : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_Communication_Windows();
        Create_Network_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        ShellWindows::TearDown();
    }

    QStringList NewMessages()
    {
        const QStringList all = seams->Messages();
        const QStringList fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }

    // Opens a window from its step and presses its OK; the window stays open
    // after a refusal and is then cancelled. The message boxes its showing
    // gives (`atShow`) are answered with OK; OK's own (`atOk`) with OK, the
    // last of them (a question) with `last`.
    QStringList OkIn(TLbButton* step, TForm& window, TLbButton* ok, int atOk, TModalResult last = mrOk, int atShow = 0)
    {
        seams->HandleModal(window, [&] {
            for (int i = 0; i < atOk; ++i)
                seams->AnswerMessage(i + 1 == atOk ? last : mrOk);
            testsupport::Click(ok);
            if (window.IsModalShowing())
                window.SetModalResult(mrCancel);
        });
        for (int i = 0; i < atShow; ++i)
            seams->AnswerMessage(mrOk);
        main->Btn_Click(step);
        return NewMessages();
    }

    // Update Device: a refusal shows one box; a build opens the update form,
    // which is cancelled.
    QStringList UpdateDevice(bool builds)
    {
        QFile::remove(Path_Project + "/bin/bank1.bin");
        QFile::remove(Path_Project + "/bin/bank2.bin");
        if (builds)
            seams->HandleModal(*FBoot, [] { FBoot->SetModalResult(mrCancel); });
        else
            seams->AnswerMessage(mrOk);
        main->Btn_Click(main->Btn_CreateBin);
        return NewMessages();
    }

    QByteArray Bank(int n) const { return testsupport::ReadFileBytes(Path_Project + QStringLiteral("/bin/bank%1.bin").arg(n)); }

    QStringList ExportMib()
    {
        const QString mib = Path_Project + "/gateway.mib";
        QFile::remove(mib);
        seams->ChooseFile(mib);
        seams->AnswerMessage(mrOk);
        main->Btn_Click(main->Btn_SNMP_MIB);
        return NewMessages();
    }

    // Opens Set Communication from its step, runs `edit` on the shown window,
    // presses OK (its boxes answered with OK) and cancels a window left open.
    QStringList EditAndOk(const std::function<void()>& edit, int atOk = 0)
    {
        seams->HandleModal(*FParGen, [&] {
            edit();
            for (int i = 0; i < atOk; ++i)
                seams->AnswerMessage(mrOk);
            testsupport::Click(FParGen->Btn_OK);
            if (FParGen->IsModalShowing())
                FParGen->SetModalResult(mrCancel);
        });
        main->Btn_Click(main->Btn_Prm_Gen);
        return NewMessages();
    }

    // The banks Update Device builds from the parameter file `parGen`.
    std::pair<QByteArray, QByteArray> BanksOf(const QByteArray& parGen)
    {
        testsupport::WriteFileBytes(File_ParGen, parGen);
        EXPECT_TRUE(UpdateDevice(true).isEmpty());
        return {Bank(1), Bank(2)};
    }

    void ExpectBanks(const std::pair<QByteArray, QByteArray>& expected)
    {
        EXPECT_TRUE(UpdateDevice(true).isEmpty());
        EXPECT_EQ(Bank(1).toHex(), expected.first.toHex());
        EXPECT_EQ(Bank(2).toHex(), expected.second.toHex());
    }

    qsizetype seen = 0;
};

} // namespace roadtest
