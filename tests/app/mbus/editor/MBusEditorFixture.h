#pragma once

// The M-Bus network editor and its new identifier dialog in a project folder
// of the test's own, shown modally through the test seams and driven by keys
// and clicks as a person drives them.

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QtGui/QContextMenuEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mbustest {

// One wired node "Meter" (enabled, registers 0) holding "Flow" (position
// data 50, time point at 100), and a wireless node with its key.
inline const char* const Meter_Network =
    R"(<M-Bus_Network>)"
    R"(<Nodo Node_Enable="1" ID_Primary="5" ID_Secondary="77" Descrizione="Meter" Node_ID_Type="0" MBus_Type="1">)"
    R"(<Variabile Enable="1" Desc="Flow" Type="20" Fun_Field="0" Dim="2" PositionData="50" TP_Mod_Regs="1")"
    R"( TP_Mod_Year="100" Position="1"/>)"
    R"(</Nodo>)"
    R"(<Nodo Node_Enable="1" Descrizione="Radio" MBus_Type="0" wMBus_ManID="0x2C2D" wMBus_Add="12345678")"
    R"( wMBus_Ver="1" wMBus_DevType="7" wMBus_En_Key="1" wMBus_Key_1="1" wMBus_Key_2="2" wMBus_Key_3="3")"
    R"( wMBus_Key_4="4" wMBus_Key_5="5" wMBus_Key_6="6" wMBus_Key_7="7" wMBus_Key_8="8" wMBus_Key_9="9")"
    R"( wMBus_Key_10="10" wMBus_Key_11="11" wMBus_Key_12="12" wMBus_Key_13="13" wMBus_Key_14="14")"
    R"( wMBus_Key_15="15" wMBus_Key_16="0xFF" Node_State="900" Ident_Num="901">)"
    R"(<Variabile Enable="1" Desc="Heat" Type="0" Fun_Field="0" Dim="2" PositionData="60" Position="1"/>)"
    R"(</Nodo>)"
    R"(</M-Bus_Network><!--SW_VERSION = 1.002-->)";

class MBusEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + QStringLiteral("/PROJECTS/Plant");
        QDir().mkpath(Path_Project);
        File_M_Bus = Path_Project + QStringLiteral("/M_Bus.xml");
        seams = std::make_unique<platform::ModalSeams>();
        FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
        FNewIDNode = platform::CreateForm<TFNewIDNode>();
    }
    void TearDown() override
    {
        delete FNewIDNode;
        delete FMeter_Bus;
        seams.reset();
    }

    TFMeter_Bus& E() { return *FMeter_Bus; }
    TFNewIDNode& Dialog() { return *FNewIDNode; }

    static void WriteNetwork(const QByteArray& content) { testsupport::WriteFileBytes(File_M_Bus, content); }
    static QByteArray ReadNetwork() { return testsupport::ReadFileBytes(File_M_Bus); }

    // Shows the editor; `work` runs while it is open. A window still open
    // afterwards is cancelled, its changes dropped.
    TModalResult Open(const std::function<void()>& work)
    {
        seams->HandleModal(E(), [this, work] {
            E().activateWindow();
            QApplication::processEvents();
            work();
            if (E().IsModalShowing()) {
                if (E().Is_Change())
                    seams->AnswerMessage(mrYes);
                testsupport::Click(E().Btn_Cancel);
            }
        });
        return E().ShowModal();
    }

    // Replaces the text of an edit as a person does: focus, select all, type.
    static void Type(TEdit* edit, const QString& text)
    {
        edit->setFocus();
        QApplication::processEvents();
        testsupport::TypeKey(*edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            testsupport::TypeKey(*edit, Qt::Key_Delete);
        else
            testsupport::TypeText(*edit, text);
    }
    // Picks an item of a drop-down list with the keyboard.
    static void Choose(TComboBox* list, int index)
    {
        list->setFocus();
        QApplication::processEvents();
        if (list->ItemIndex() == index)
            return;
        testsupport::TypeKey(*list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            testsupport::TypeKey(*list, Qt::Key_Down);
    }
    // A click on the box's square, as a short caption leaves the middle of a
    // wide check box empty.
    static void Tick(TCheckBox* box, bool on)
    {
        if (box->Checked() != on)
            testsupport::Click(box, QPoint(6, box->height() / 2));
    }
    // A click on the page's tab.
    void ShowPage(TExTabSheet* page)
    {
        const TRect tab = E().ExPageControl1->PageTabRect(page->PageIndex());
        testsupport::Click(E().ExPageControl1, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
        ASSERT_EQ(E().ExPageControl1->ActivePage(), page);
    }
    void ClickEntry(QTreeWidgetItem* entry)
    {
        E().TW->scrollToItem(entry);
        testsupport::Click(E().TW->viewport(), E().TW->visualItemRect(entry).center());
    }
    // The root entry's child k, or its variable j.
    QTreeWidgetItem* Entry(int k, int j = -1)
    {
        QTreeWidgetItem* node = E().NODE_ORIG()->child(k);
        return j < 0 || !node ? node : node->child(j);
    }
    QStringList Captions(QTreeWidgetItem* parent)
    {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i)
            texts << parent->child(i)->text(0);
        return texts;
    }
    // A right click on the tree's empty area opens the pop-up menu, which
    // picks the entry with this identifier (1 Copy Variable .. 7 Delete Item);
    // `then` queues the answers for what the pick shows.
    void Menu(int id, const std::function<void()>& then = {})
    {
        seams->PickMenuItem(id);
        if (then)
            then();
        QWidget* view = E().TW->viewport();
        const QPoint at(view->width() / 2, view->height() - 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &request);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        QApplication::processEvents();
    }
    // The next `count` message boxes are answered with OK, as their user does.
    void Ok(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            seams->AnswerMessage(mrOk);
    }
    // The texts of the message boxes shown since the last call.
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
