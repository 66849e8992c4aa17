// Escape on the real display in every window the main window reaches: it
// closes the window as its Cancel would, wherever the focus stands, except
// in an open cell editor, which takes it to cancel the edit only.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "tests/app/ProgramWindows.h"
#include "tests/app/tables/common/GridTyping.h"

#include <X11/keysym.h>

namespace {

// Where the focus stands when Escape is pressed.
enum class Focus {
    AsShown,     // where the window puts it
    CancelButton, // on the Cancel button, clicked into focus by Tab
    OpenCellEdit, // in a cell editor opened by F2 with a letter typed
};

struct EscapeCase {
    QString window;
    Focus focus;
    int col = 0; // the text column of the cell edit
};

class EscapeOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        testsupport::CreateWindowsAboveShell();
    }
    void TearDown() override
    {
        testsupport::DestroyWindowsAboveShell();
        Destroy_Shell_Windows();
    }

    // Shows the window modally while the person works in it: boxes the window
    // shows as it opens are closed with Escape (a box's own cancel), and a click
    // at the window's left edge gives it the keyboard again, as nothing else
    // does on a display without a window manager.
    TModalResult ShowAndPress(TForm& form, const std::string& name, const std::function<void(testsupport::Person&)>& script)
    {
        person.Start([&](testsupport::Person& p) {
            if (!p.WaitUntil([&] { return form.isVisible(); }, ("shown: " + name).c_str()))
                return;
            // A box may come with the showing or just after it.
            for (int turn = 0; turn < 6; ++turn) {
                testsupport::Person::Pause(150);
                if (p.Look([] { return !ShownMessage().isEmpty(); })) {
                    p.Key(XK_Escape);
                    p.WaitUntil([&] { return ShownMessage().isEmpty(); }, ("box closed: " + name).c_str());
                } else if (p.Look([&] { return form.isActiveWindow(); })) {
                    break;
                } else {
                    // A point on the window within the screen, away from its controls.
                    p.Click([&] { return static_cast<QWidget*>(&form); }, QPoint(4, std::max(4, 4 - form.y())));
                }
            }
            if (p.WaitUntil([&] { return form.isActiveWindow(); }, ("active: " + name).c_str(), 3000))
                script(p);
            p.Unwind();
        });
        const TModalResult result = form.ShowModal();
        person.Finish();
        return result;
    }
};

TLbButton* CancelOf(TForm* form)
{
    for (TLbButton* button : form->findChildren<TLbButton*>()) {
        if (button->Cancel() && button->isVisible())
            return button;
    }
    return nullptr;
}

TEST_F(EscapeOnDisplay, EscapeClosesEveryWindowAsCancelAndAnOpenCellEditTakesItFirst)
{
    std::vector<EscapeCase> cases;
    const QStringList road = {"FNew_Project", "FOpenConf", "FSoftOptions", "FParGen", "FBoot",
                              "FLoRa_Set_Access", "FSNMP_Trap_Access"};
    for (const QString& name : Registered_Windows()) {
        if (name == "FMarquellFirmWare")
            continue; // the main window ends the program by its Close button only
        if (name == "FEtherNEtIP_EDS")
            continue; // opened with a chosen EDS file only; without one its box keeps coming back
        cases.push_back({name, Focus::AsShown});
        if (road.contains(name))
            cases.push_back({name, Focus::CancelButton});
    }
    cases.push_back({"FLoRa_Set_Access", Focus::OpenCellEdit, 2});
    cases.push_back({"FSNMP_Trap_Access", Focus::OpenCellEdit, 11});
    cases.push_back({"FSNMPManagerAccess", Focus::OpenCellEdit, 2});

    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.toStdString() << " focus " << int(c.focus));
        TForm* form = Find_Window(c.window);
        ASSERT_NE(form, nullptr);
        QString cellBefore;
        QString cellAfter;
        bool openAfterEditEscape = false;
        const std::string what = c.window.toStdString() + " focus " + std::to_string(int(c.focus));
        const TModalResult result = ShowAndPress(*form, c.window.toStdString(), [&](testsupport::Person& p) {
            TExColumnGrid* grid = nullptr;
            if (c.focus == Focus::CancelButton) {
                if (!p.Look([&] { return CancelOf(form) != nullptr; }))
                    return; // no Cancel: the AsShown case says what Escape does
                p.Do([&] { static_cast<QWidget*>(CancelOf(form))->setFocus(Qt::TabFocusReason); });
            } else if (c.focus == Focus::OpenCellEdit) {
                p.Do([&] {
                    auto* editor = dynamic_cast<TableEditorFrame*>(form);
                    grid = editor ? editor->Grid(0) : nullptr;
                    if (grid) {
                        grid->SetAllCells(c.col, 1, QStringLiteral("kept"));
                        cellBefore = grid->AllCells(c.col, 1);
                    }
                });
                if (!grid)
                    return;
                p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, c.col, 1)); });
                p.Key(XK_F2);
                p.Type("x");
                p.Key(XK_Escape);
                openAfterEditEscape = p.Look([&] {
                    cellAfter = grid->AllCells(c.col, 1);
                    return form->isVisible();
                });
            }
            p.Do([&] { Snap(QStringLiteral("escape-") + c.window + QString::number(int(c.focus))); });
            p.Key(XK_Escape);
            p.WaitUntil([&] { return !form->isVisible(); }, ("closed by Escape: " + what).c_str(), 3000);
        });
        EXPECT_FALSE(form->isVisible());
        EXPECT_NE(result, mrOk) << "Escape confirmed the window";
        if (c.focus == Focus::OpenCellEdit) {
            EXPECT_TRUE(openAfterEditEscape) << "Escape in the cell editor closed the window";
            EXPECT_EQ(cellAfter, cellBefore) << "Escape in the cell editor kept the typed text";
        }
    }
}

} // namespace
