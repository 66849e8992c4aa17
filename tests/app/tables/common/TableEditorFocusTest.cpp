// The table editors that open with the keys in their table: the grid of the
// page shown has the keyboard focus when the window opens, at its first
// showing and at a later one that the user ended from OK, so that arrows and
// typing go to the table and Enter never writes the file unasked.

#include "tests/app/tables/common/AllTableEditors.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"

namespace {

class TableEditorFocus : public AllTableEditors {
protected:
    // The widget with the keys while `editor` is shown, on page `page`
    // when it has pages.
    QWidget* FocusOnOpening(TableEditorFrame* editor, int page)
    {
        if (editor->PageControl)
            editor->PageControl->SetActivePageIndex(page);
        QWidget* focus = nullptr;
        seams->HandleModal(*editor, [&] {
            QApplication::setActiveWindow(editor);
            focus = QApplication::focusWidget();
            // The user's last act of this showing was on OK.
            editor->Btn_OK->setFocus();
            editor->Btn_Cancel->Click();
        });
        editor->ShowModal();
        return focus;
    }
};

TEST_F(TableEditorFocus, TheGridOfThePageShownHasTheKeys)
{
    const struct {
        const char* window;
        int page;   // left active before the showing
        int shown;  // the page the window opens on
    } cases[] = {
        {"FLoRa_Set_Access", 0, 0},
        {"FLoRa_Set_Access", 1, 0}, // opens on the uplink page whatever was shown last
        {"FSNMP_Trap_Access", 0, 0},
        {"FSNMP_Trap_Access", 1, 1}, // opens on the page last used
        {"FSNMPManagerAccess", 0, 0},
        {"FTransmitCAN", 0, 0},
        {"FReceiveCAN", 0, 0},
    };
    const QList<TableEditorFrame*> editors = Editors();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ", page " + std::to_string(c.page));
        const auto found = std::find_if(editors.begin(), editors.end(),
                                        [&](TableEditorFrame* e) { return e->objectName() == c.window; });
        ASSERT_NE(found, editors.end());
        TableEditorFrame* editor = *found;
        for (const char* showing : {"first", "again"}) {
            QWidget* focus = FocusOnOpening(editor, c.page);
            EXPECT_EQ(focus, editor->StringGrid(c.shown))
                << showing << " showing: " << (focus ? focus->metaObject()->className() : "nothing");
        }
    }
}

} // namespace
