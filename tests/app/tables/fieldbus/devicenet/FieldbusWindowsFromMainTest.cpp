// The DeviceNet, DMX, J1939 and NMEA 2000 windows as the program reaches
// them: the hidden DeviceNet and DMX steps open their windows by their
// registered names, the frame tables (which no step shows) open by name,
// slaves saved in the network table reach the offset editor, and a language
// change relabels every one of them.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/WindowRegistry.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/fieldbus/devicenet/UDNet.h"
#include "app/tables/fieldbus/devicenet/UDefOffset.h"
#include "app/tables/fieldbus/dmx/UDMXDefVal.h"
#include "app/tables/fieldbus/j1939/UReceiveJ1939.h"
#include "app/tables/fieldbus/j1939/UTransmitJ1939.h"
#include "app/tables/fieldbus/nmea2000/UReceiveNMEA.h"
#include "app/tables/fieldbus/nmea2000/UTransmitNMEA.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

namespace {

// Works the shared fieldbus forms through the main window's step buttons and through Show_Window,
// the way a user reaches them. SetUp starts the shell, creates the table windows and then opens a
// configuration; TearDown undoes this in reverse. Step ties a button to the form it should open
// and runs a piece of work while that form is modal. One test saves slaves in one form and reads
// them in the next, so the two forms meet through the saved project file and not through shared
// memory.
class FieldbusWindowsFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_Fieldbus_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        // The names go before the windows they stand for, so the registry never leads to a form
        // that has been destroyed.
        Clear_Window_Registry();
        Destroy_Fieldbus_Table_Windows();
        ShellWindows::TearDown();
    }
    // Runs `work` while `form` is shown by the step; a window still open is cancelled.
    void Step(TLbButton* button, TForm& form, const std::function<void()>& work)
    {
        // The handler has to be in place before Btn_Click, because the form opens modally inside
        // that call and the work runs before the call returns.
        seams->HandleModal(form, [&] {
            form.activateWindow();
            QApplication::processEvents();
            work();
            // Without this a form that the work left open would keep its modal loop running, and
            // Btn_Click would not return.
            if (form.IsModalShowing())
                form.SetModalResult(mrCancel);
        });
        main->Btn_Click(button);
    }
};

TEST_F(FieldbusWindowsFromMain, TheStepsAndTheRegistryOpenTheWindows)
{
    const struct {
        TLbButton* button;
        TForm* form;
    } steps[] = {
        {main->Btn_DNet_Net, FDNet},
        {main->Btn_DNet_Offset, FDefOffset},
        {main->Btn_DMX_Default, FDMXDefVal},
    };
    for (const auto& step : steps) {
        // Starts false and is set inside the handler, so a button that opens nothing, or another
        // form, fails the check below.
        bool shown = false;
        Step(step.button, *step.form, [&] { shown = step.form->IsModalShowing(); });
        EXPECT_TRUE(shown) << step.form->objectName().toStdString();
    }
    // These four have no step button, so they are opened by object name. The handler closes each
    // one with mrCancel, and Show_Window must hand that same result back.
    for (TForm* form : std::initializer_list<TForm*>{FReceiveJ1939, FTransmitJ1939, FReceiveNMEA, FTransmitNMEA}) {
        bool shown = false;
        seams->HandleModal(*form, [&] {
            shown = true;
            form->SetModalResult(mrCancel);
        });
        EXPECT_EQ(Show_Window(form->objectName()), mrCancel);
        EXPECT_TRUE(shown) << form->objectName().toStdString();
    }
    EXPECT_EQ(seams->Messages(), QStringList());
}

TEST_F(FieldbusWindowsFromMain, SlavesTypedInTheNetworkReachTheOffsetEditor)
{
    TFDNet& network = *FDNet;
    Step(main->Btn_DNet_Net, network, [&] {
        // The arguments are column, then row: this fills ID 10, two input bytes and three output
        // bytes in the first slave row.
        testsupport::TypeInCell(network.ESG(), 1, 1, "10");
        testsupport::TypeInCell(network.ESG(), 2, 1, "2");
        testsupport::TypeInCell(network.ESG(), 3, 1, "3");
        testsupport::Click(network.Btn_OK);
        EXPECT_FALSE(network.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    });
    TFDefOffset& offsets = *FDefOffset;
    Step(main->Btn_DNet_Offset, offsets, [&] {
        EXPECT_EQ(offsets.ACG_DN_Slaves->AllCells(0, 1), "10");
        // Each grid has a header row above its bytes, so 2 input bytes give 3 rows and 3 output
        // bytes give 4.
        EXPECT_EQ(offsets.ACG_ByteIN->RowCount(), 3);
        EXPECT_EQ(offsets.ACG_ByteOUT->RowCount(), 4);
        testsupport::TypeInCell(offsets.ACG_ByteIN, 2, 2, "flow");
        testsupport::Click(offsets.Btn_OK);
        EXPECT_FALSE(offsets.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    });
    QFile file(File_DNETM_DefOff);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text went into column 2 of row 2, so the offset is still None. Row 2 is the last of the
    // two input bytes, which is why the closing ByteIN tag follows directly.
    EXPECT_TRUE(file.readAll().contains("<row Offset=\"None\" Mnemonic=\"flow\"/></ByteIN>"));
}

TEST_F(FieldbusWindowsFromMain, ALanguageChangeRelabelsTheWindows)
{
    const struct {
        int text;
        TForm* form;
    } windows[] = {
        {3800, FDNet}, {3900, FDefOffset}, {4000, FDMXDefVal}, {4300, FReceiveJ1939},
        {4400, FTransmitJ1939}, {4600, FReceiveNMEA}, {4700, FTransmitNMEA},
    };
    // The texts are replaced while the windows already exist, so a caption such as "Caption 3800"
    // can appear only if Change_Language fetches the text again.
    for (const auto& w : windows)
        Lang_Texts.SetStrings(w.text, "Caption " + QString::number(w.text));
    main->Change_Language();
    for (const auto& w : windows)
        EXPECT_EQ(w.form->Caption(), "Caption " + QString::number(w.text));
}

} // namespace
