// The keyboard in Set Communication: every Tab stop is a control that shows
// its focus, on the first showing and after a Cancel alike.

#include "tests/app/communication/UParGenTestFixture.h"

#include "tests/support/KeyStrokes.h"

#include <QtWidgets/QApplication>

#include <set>

namespace {

TEST_F(ParGenForm, NoTabStopIsTheInvisiblePanelGroup)
{
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "after Cancel");
        std::set<QWidget*> stops;
        Open([&] {
            QApplication::setActiveWindow(form.get());
            for (int tab = 0; tab < 80; ++tab) {
                testsupport::TypeKey(*form, Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_NE(focus, static_cast<QWidget*>(form->CPG)) << "after " << tab + 1 << " Tabs";
                EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
                stops.insert(focus);
            }
        });
        EXPECT_GT(stops.size(), 10u);
    }
}

// Escape from an address byte or a key edit closes the window as Cancel.
TEST_F(ParGenForm, EscapeFromAnEditClosesAsCancel)
{
    for (TEdit* edit : {form->E_SNMP_Agent_IP1, form->E_LoRa_Application_Key}) {
        bool closedByEscape = false;
        const TModalResult result = Show([&] {
            QApplication::setActiveWindow(form.get());
            edit->SetFocus();
            testsupport::TypeKey(*form, Qt::Key_Escape);
            closedByEscape = form->ModalResult() == mrCancel;
            if (!closedByEscape)
                form->Btn_Cancel->Click();
        });
        EXPECT_TRUE(closedByEscape) << edit->Name().toStdString();
        EXPECT_EQ(result, mrCancel);
        EXPECT_FALSE(QFile::exists(File_ParGen));
    }
}

} // namespace
