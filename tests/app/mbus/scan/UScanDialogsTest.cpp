// The three dialogs of the scan window: the wireless key, the start register
// and the start addresses, each shown modally, typed into and confirmed as a
// person does, with their error boxes.

#include "app/mbus/scan/UInsertKeyWireless.h"
#include "app/mbus/scan/UModbusStartAdd_SD.h"
#include "app/mbus/scan/UScanModbusStart.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using mbustest::T;

// Drives three modal dialogs through simulated typing and clicks, and compares the result, the
// error boxes and the values left behind with tables of cases. Each test creates one dialog and
// reuses it for all its cases, so every pass first resets the fields and then hands the dialog to
// Confirm. Confirm registers its handler before the dialog is shown, because the typing and
// clicking have to happen while ShowModal is running. SetUp loads the default texts and creates
// the seams before a test body creates its dialog.
class ScanDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        seams = std::make_unique<platform::ModalSeams>();
    }
    // Shows the dialog, runs `fill`, clicks OK (answering any error box) and
    // cancels when it stays open; gives the result and the boxes shown.
    TModalResult Confirm(TForm& dialog, TLbButton* ok, TLbButton* cancel, const std::function<void()>& fill,
                         QStringList& messages)
    {
        // The message list grows from case to case, so only the entries from this index on belong
        // to the present call.
        const int before = int(seams->Messages().size());
        seams->HandleModal(dialog, [&] {
            fill();
            // Queued before OK is clicked, since an error box would open during that click and
            // need its answer at once.
            seams->AnswerMessage(mrOk);
            testsupport::Click(ok);
            if (dialog.IsModalShowing())
                testsupport::Click(cancel);
        });
        const TModalResult result = dialog.ShowModal();
        // Copied before the seams may be replaced below, as the list belongs to them.
        messages = seams->Messages().mid(before);
        // An answer that no box took is not left for the next case.
        if (seams->Pending() > 0) {
            // Destroys the old seams first; assigning the new object directly would construct it
            // while the old one still existed.
            seams.reset();
            seams = std::make_unique<platform::ModalSeams>();
        }
        return result;
    }
    // Held by pointer so that Confirm can replace it between two cases.
    std::unique_ptr<platform::ModalSeams> seams;
};

// The length is judged before the characters: 31 valid digits give text 2304, while 32 characters
// with a g or two blanks among them give 2303.
TEST_F(ScanDialogs, KeyIsTypedUpperCaseAndChecked)
{
    std::unique_ptr<TFInsertKeyWireless> d(platform::CreateForm<TFInsertKeyWireless>());
    EXPECT_EQ(d->ClientWidth(), 481);
    EXPECT_EQ(d->ClientHeight(), 47);
    const QString good = QStringLiteral("00112233445566778899aabbccddeeff");
    const struct {
        const char* name;
        QString typed;
        QStringList messages;
        TModalResult result;
    } cases[] = {
        {"32 hex characters", good, {}, mrOk},
        {"31 characters", good.left(31), {T(2304)}, mrCancel},
        {"a G among 32", good.left(31) + u'g', {T(2303)}, mrCancel},
        {"33 typed keep 32", good + u'1', {}, mrOk},
        {"blanks count as characters", good.left(30) + QStringLiteral("  "), {T(2303)}, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->E_Key->SetText(QString());
        QStringList messages;
        const TModalResult result = Confirm(*d, d->Btn_OK, d->Btn_Cancel, [&] {
            d->E_Key->setFocus();
            testsupport::TypeText(*d, c.typed);
        }, messages);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(result, c.result);
        // Holds for refused keys too: the typed text stays in the field, in upper case and cut to
        // 32 characters.
        EXPECT_EQ(d->E_Key->Text(), c.typed.left(32).toUpper());
    }
    // An empty key passes the check, though a short one such as "ab" does not.
    EXPECT_TRUE(TFInsertKeyWireless::Check_Data(QString()));
    EXPECT_FALSE(TFInsertKeyWireless::Check_Data(QStringLiteral("ab")));
    platform::SaveScreenshot(*d, QStringLiteral("scan_key_dialog"));
}

TEST_F(ScanDialogs, StartRegisterIsOneTo65535)
{
    std::unique_ptr<TFScanModbusStart> d(platform::CreateForm<TFScanModbusStart>());
    EXPECT_EQ(d->ClientWidth(), 331);
    EXPECT_EQ(d->ClientHeight(), 162);
    EXPECT_EQ(d->Caption(), "Start Modbus Register");
    const struct {
        const char* typed;
        bool passes;
    } cases[] = {{"0", false}, {"abc", false}, {"65536", false}, {"", false}, {"65535", true}, {"1", true},
                 {"x10", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A value outside 1 to 65535, so a refused entry that still wrote to the field would show.
        d->StartModAdd = -5;
        d->E_StartModAdd->SetText(QString());
        QStringList messages;
        const TModalResult result = Confirm(*d, d->Btn_OK, d->Btn_Cancel, [&] {
            d->E_StartModAdd->setFocus();
            testsupport::TypeText(*d, QLatin1String(c.typed));
        }, messages);
        EXPECT_EQ(result, c.passes ? mrOk : mrCancel);
        EXPECT_EQ(messages, c.passes ? QStringList() : QStringList{T(2206)});
        // The expected number comes from Typed_Hex_Int, so "x10" is checked against that
        // function's reading and not a fixed value.
        EXPECT_EQ(d->StartModAdd, c.passes ? Typed_Hex_Int(QLatin1String(c.typed)) : -5);
    }
    platform::SaveScreenshot(*d, QStringLiteral("scan_start_register_dialog"));
}

// Checking stops at the first bad row: with row 1 empty and 60000 in row 2, only row 1 is
// reported. A cell of blanks gets the range text, not the one for an empty cell.
TEST_F(ScanDialogs, StartAddressesAreCheckedRowByRow)
{
    std::unique_ptr<TFModbusStartAdd_SD> d(platform::CreateForm<TFModbusStartAdd_SD>());
    EXPECT_EQ(d->ClientWidth(), 511);
    EXPECT_EQ(d->ClientHeight(), 336);
    EXPECT_EQ(d->L_SW_Code->Caption(), SW_Code);
    EXPECT_EQ(d->sga->Cells(0, 0), "M-Bus ID");
    EXPECT_EQ(d->sga->Cells(1, 0), "Modbus Start Address");
    const QString range = T(2410);
    const struct {
        const char* name;
        QStringList cells;
        QStringList messages;
    } cases[] = {
        {"all 1", {"1", "1", "1"}, {}},
        {"59999 and hex", {"59999", "$10", "1"}, {}},
        {"60000 in row 2", {"1", "60000", "1"}, {T(2408) + "2" + range}},
        {"empty row 1", {"", "60000", "1"}, {T(2408) + "1" + T(2409)}},
        {"blanks", {"1", "1", "  "}, {T(2408) + "3" + range}},
        {"zero", {"0", "1", "1"}, {T(2408) + "1" + range}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One row more than the addresses, for the headings in row 0; address r therefore goes to
        // row r + 1, the number the error text names.
        d->sga->SetRowCount(int(c.cells.size()) + 1);
        for (int r = 0; r < c.cells.size(); ++r) {
            d->sga->SetCells(0, r + 1, QString::number(r + 1) + QStringLiteral(" - 1234567") + QString::number(r));
            d->sga->SetCells(1, r + 1, c.cells[r]);
        }
        QStringList messages;
        // Nothing to type here, as the cells were filled before the dialog is shown.
        const TModalResult result = Confirm(*d, d->Btn_OK, d->Btn_Cancel, [] {}, messages);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(result, c.messages.isEmpty() ? mrOk : mrCancel);
    }
    platform::SaveScreenshot(*d, QStringLiteral("scan_start_address_dialog"));
}

} // namespace
