// The M-Bus network editor on a network file from anywhere (the user imports
// one): every node and variable is selected, shown on its page and written
// back through the modify buttons, and the network is saved; whatever the
// file holds, the tree must stay the mirror of the node list.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/window/ModalSeams.h"

#include <QApplication>

#include <cstdlib>

namespace {

void CheckMirror(TFMeter_Bus& editor)
{
    QTreeWidgetItem* root = editor.NODE_ORIG();
    if (!root || root->childCount() != int(editor.Nodi_List().size()))
        std::abort();
    for (int k = 0; k < root->childCount(); ++k)
        if (root->child(k)->childCount() != int(editor.Nodi_List()[size_t(k)]->Var_List.size()))
            std::abort();
}

void WorkOut(TFMeter_Bus& editor)
{
    CheckMirror(editor);
    QTreeWidgetItem* root = editor.NODE_ORIG();
    for (int k = 0; k < root->childCount(); ++k) {
        editor.TW->SetSelected(root->child(k));
        editor.btn_Add_Node->Click();
        CheckMirror(editor);
        for (int j = 0; j < root->child(k)->childCount(); ++j) {
            editor.TW->SetSelected(root->child(k)->child(j));
            editor.btn_Add_Var->Click();
            CheckMirror(editor);
        }
    }
    editor.Btn_OK->Click();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static TFMeter_Bus* editor = [] {
        Load_Default_Texts();
        // The checks' error boxes and the load's error answer themselves.
        platform::SetModalFailureHook([](const QString&) {});
        FNewIDNode = platform::CreateForm<TFNewIDNode>();
        return FMeter_Bus = platform::CreateForm<TFMeter_Bus>();
    }();
    Path_Project = fuzz::ScratchFolder();
    File_M_Bus = fuzz::PutFile(QStringLiteral("M_Bus.xml"), fuzz::Bytes(data, size));
    platform::ModalSeams seams;
    seams.HandleModal(*editor, [] { WorkOut(*editor); });
    if (editor->ShowModal() == mrOk && !editor->Nodi_List().empty())
        std::abort(); // a saved network leaves the editor empty
    return 0;
}
