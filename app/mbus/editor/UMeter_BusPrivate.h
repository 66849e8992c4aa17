#pragma once

// The state of the M-Bus network editor that its member files share.

#include "app/mbus/editor/UMeter_Bus.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/xml/XmlDocument.h"

#include <memory>

class QTreeWidgetItem;

struct TFMeter_Bus::Data {
    TNodo_List Nodi_List;
    QTreeWidgetItem* NODE_ORIG = nullptr;
    QTreeWidgetItem* NODE_ID = nullptr;     // the selected node, or the node of the selected variable
    QTreeWidgetItem* SELECT_NODE = nullptr; // the selected entry
    int IND_NODO = -1;
    int IND_VAR = -1;
    // Kept from one showing to the next, as the user expects of a clipboard.
    std::unique_ptr<TVariabile> Copy_Var;
    std::unique_ptr<TNodo> Copy_Node;
    bool Is_Change = false;
    // The file as the showing read it: OK writes the network back into it,
    // and asks before it writes over a file that did not read or that
    // another program changed since.
    platform::XmlDocument document;
    platform::FileReadBack file;
    // The buttons' mode is kept beside their captions: a language file may
    // give the add and modify captions one wording.
    bool nodeModify = false;
    bool varModify = false;
    // While the window changes the tree itself, the tree's change events wait;
    // the window works the selection out once the tree is whole again.
    int treeUpdates = 0;
};

// Holds the tree's change events back while the window rebuilds or prunes it.
class TreeUpdate {
public:
    explicit TreeUpdate(TFMeter_Bus::Data& data) : data_(data) { ++data_.treeUpdates; }
    ~TreeUpdate() { --data_.treeUpdates; }
    TreeUpdate(const TreeUpdate&) = delete;
    TreeUpdate& operator=(const TreeUpdate&) = delete;

private:
    TFMeter_Bus::Data& data_;
};

// Items of the variable page's type-of-data and dimension lists that change
// what the page offers.
inline constexpr int Tod_Time_Point = Type_Of_Data_Time_Point;
inline constexpr int Tod_VIF_ASCII = 21;
inline constexpr int Dim_Variable_Length = 7;

// Whole numbers typed into the pages: a check reads with the default -1 so
// that an empty or wrong text fails its range; a box no check covers is
// stored with the default 0.
int Box_Int(const TEdit* box, int def = -1);
qint64 Box_Int64(const TEdit* box, qint64 def = -1);
