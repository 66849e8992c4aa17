// The check tree: nodes made whole by the handlers, records freed with their
// nodes, tri-state check boxes ticked with the mouse, the checked event only
// for the user's changes, and several nodes selected at once.

#include "platform/ui/controls/tree/CheckTreeView.h"

#include "tests/platform/ui/controls/tree/TreeClicks.h"

#include <gtest/gtest.h>

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace {

// Number of records now living, raised and lowered by the record's constructor and destructor. The
// tests in this program share it and nothing resets it, so the exact counts below need each
// fixture's tree to free its records when it is destroyed.
int Alive = 0;

class CountedRecord : public TTreeNodeRecord {
public:
    CountedRecord() { ++Alive; }
    ~CountedRecord() override { --Alive; }
    QString caption;
    int made = 0; // the order the init handler saw it in
};

class CheckTreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        tree.SetImages({QIcon(pixmap), QIcon(pixmap), QIcon(pixmap)});
        // Called while a node is being added. The cast holds because Build gives each of its nodes
        // a CountedRecord; a node added with another record type would break it.
        tree.OnInitNode = [this](TCheckTreeView*, QTreeWidgetItem* node, TTreeNodeRecord& data, TTreeNodeInit& init) {
            auto& rec = static_cast<CountedRecord&>(data);
            rec.made = ++inits;
            const int level = TCheckTreeView::Level(node);
            // A top node has no parent to ask for its index, so its position is taken as 0.
            const int position = node->parent() ? node->parent()->indexOfChild(node) : 0;
            rec.caption = QStringLiteral("L%1 P%2").arg(level).arg(position);
            // Levels 0 and 1 get a box and start ticked; the detail nodes at level 2 get none.
            init.CheckBox = level < 2;
            init.State = Qt::Checked;
        };
        tree.OnGetText = [](TCheckTreeView*, QTreeWidgetItem*, const TTreeNodeRecord& data) {
            return static_cast<const CountedRecord&>(data).caption;
        };
        // The level serves as the image index, so the three levels of Build need the three images
        // set above.
        tree.OnGetImageIndex = [this](TCheckTreeView*, QTreeWidgetItem* node) {
            ++imageAsks;
            return TCheckTreeView::Level(node);
        };
        tree.OnChecked = [this](TCheckTreeView*, QTreeWidgetItem* node) { checked << node->text(0); };
        tree.resize(300, 400);
        tree.show();
    }
    // A top node with two children, each with one detail node without a box.
    void Build()
    {
        // Records are numbered in the order of adding: top 1, first child 2, its detail 3, second
        // child 4, its detail 5.
        top = tree.AddNode(nullptr, std::make_unique<CountedRecord>());
        for (int i = 0; i < 2; ++i) {
            children[i] = tree.AddNode(top, std::make_unique<CountedRecord>());
            tree.AddNode(children[i], std::make_unique<CountedRecord>());
        }
        // The clicks aim at the nodes' visible rectangles, which nodes under a collapsed parent do
        // not have.
        tree.expandAll();
    }

    TCheckTreeView tree;
    int inits = 0;
    int imageAsks = 0;
    QStringList checked;
    QTreeWidgetItem* top = nullptr;
    QTreeWidgetItem* children[2] = {};
};

TEST_F(CheckTreeViewTest, NodesAreMadeWholeAndFreeTheirRecords)
{
    Build();
    EXPECT_EQ(Alive, 5);
    EXPECT_EQ(inits, 5);
    EXPECT_EQ(imageAsks, 5);
    EXPECT_EQ(top->text(0), "L0 P0");
    EXPECT_EQ(children[1]->text(0), "L1 P1");
    EXPECT_EQ(children[1]->child(0)->text(0), "L2 P0");
    EXPECT_FALSE(children[1]->child(0)->icon(0).isNull());
    EXPECT_TRUE(TCheckTreeView::HasCheckBox(children[0]));
    EXPECT_FALSE(TCheckTreeView::HasCheckBox(children[0]->child(0)));
    EXPECT_EQ(static_cast<CountedRecord*>(TCheckTreeView::NodeData(children[1]))->made, 4);
    // An item that was not added through the tree has no record, and asking for it yields null.
    QTreeWidgetItem plain;
    EXPECT_EQ(TCheckTreeView::NodeData(&plain), nullptr);
    tree.update();
    QApplication::processEvents();
    EXPECT_EQ(inits, 5) << "showing asks nothing again";
    // Frees the child's own record and that of its detail node: 5 - 2 = 3. The pointer in
    // children[1] dangles from here on.
    delete children[1];
    EXPECT_EQ(Alive, 3);
    tree.Clear();
    EXPECT_EQ(Alive, 0);
}

TEST_F(CheckTreeViewTest, TickingWithTheMouseFollowsTheTreeAndReportsTheUsersChanges)
{
    Build();
    // Everything starts ticked, so this click unticks one of two children and leaves the top node
    // in between.
    treetest::ClickCheckBox(tree, children[0]);
    EXPECT_EQ(TCheckTreeView::CheckState(children[0]), Qt::Unchecked);
    EXPECT_EQ(TCheckTreeView::CheckState(top), Qt::PartiallyChecked);
    EXPECT_EQ(checked, QStringList{"L1 P0"}) << "a partly checked parent is not reported";
    checked.clear();
    treetest::ClickCheckBox(tree, children[1]);
    EXPECT_EQ(TCheckTreeView::CheckState(top), Qt::Unchecked);
    // The child and its parent are both reported here; contains leaves the order of the two open.
    EXPECT_TRUE(checked.contains("L1 P1"));
    EXPECT_TRUE(checked.contains("L0 P0")) << "the parent whose last child went is reported";
    checked.clear();
    // A click on the unticked top node ticks both children too, which makes three reports.
    treetest::ClickCheckBox(tree, top);
    EXPECT_EQ(TCheckTreeView::CheckState(top), Qt::Checked);
    EXPECT_EQ(TCheckTreeView::CheckState(children[0]), Qt::Checked);
    EXPECT_EQ(TCheckTreeView::CheckState(children[1]), Qt::Checked);
    EXPECT_EQ(checked.size(), 3) << checked.join(QStringLiteral(", ")).toStdString();
    checked.clear();
    // The parent still follows a state set by code; what is left out is the event.
    tree.SetCheckState(children[0], Qt::Unchecked);
    EXPECT_EQ(TCheckTreeView::CheckState(top), Qt::PartiallyChecked);
    EXPECT_TRUE(checked.isEmpty()) << "code sets states quietly";
}

TEST_F(CheckTreeViewTest, SeveralNodesAreSelectedWithControl)
{
    Build();
    treetest::ClickNode(tree, children[0]);
    treetest::ClickNode(tree, children[1], Qt::ControlModifier);
    EXPECT_EQ(tree.SelectedNodes(), (QList<QTreeWidgetItem*>{children[0], children[1]}));
    // Without Control, a click replaces the selection of two by the clicked node.
    treetest::ClickNode(tree, top);
    EXPECT_EQ(tree.SelectedNodes(), QList<QTreeWidgetItem*>{top});
}

} // namespace
