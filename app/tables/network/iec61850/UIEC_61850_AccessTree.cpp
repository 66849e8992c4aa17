// The device list, the model tree with its pictures and colours, and what a
// click in the tree selects.

#include "app/tables/network/iec61850/UIEC_61850_Access.h"

#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/controls/TreeView.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// The values serve as picture indices into TreeImages() and as the node kind that NodeColour and
// the click handler test. A value added after Img_DataSet would also need the loop bound in
// TreeImages() moved.
enum TreeImage { Img_Device, Img_LDevice, Img_LN, Img_DO, Img_DA, Img_DataSet };

// The six tree pictures, drawn once: a server box, a folder, a node card,
// a blue data object, a leaf attribute dot and a green data set list.
QList<QIcon> TreeImages()
{
    // The list is built on the first call and shared afterwards. QPixmap needs a running GUI
    // application, so that call must not come from static initialisation.
    static const QList<QIcon> images = [] {
        QList<QIcon> list;
        for (int kind = Img_Device; kind <= Img_DataSet; ++kind) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setPen(QColor(60, 60, 60));
            switch (kind) {
            case Img_Device:
                p.setBrush(QColor(160, 160, 170));
                p.drawRect(2, 1, 11, 13);
                p.drawLine(4, 4, 11, 4);
                p.drawLine(4, 7, 11, 7);
                break;
            case Img_LDevice:
                p.setBrush(QColor(240, 200, 90));
                p.drawRect(1, 4, 14, 10);
                p.drawRect(1, 2, 6, 2);
                break;
            case Img_LN:
                p.setBrush(QColor(250, 250, 250));
                p.drawRect(2, 2, 12, 12);
                p.fillRect(4, 5, 8, 2, QColor(60, 60, 60));
                p.fillRect(4, 9, 6, 2, QColor(60, 60, 60));
                break;
            case Img_DO:
                p.setBrush(QColor(40, 90, 220));
                p.drawEllipse(2, 2, 11, 11);
                break;
            case Img_DA:
                p.setBrush(QColor(120, 190, 120));
                p.drawEllipse(4, 4, 7, 7);
                break;
            default:
                p.setBrush(QColor(0, 128, 0));
                // Three bars, at y = 2, 6 and 10.
                for (int y = 2; y < 14; y += 4)
                    p.drawRect(2, y, 11, 2);
                break;
            }
            list << QIcon(pixmap);
        }
        return list;
    }();
    return images;
}

// The colour a node is drawn in: data objects blue, data sets green.
TColor NodeColour(int image)
{
    // TColor keeps blue in the high byte, so 0xFF0000 is blue here and not red.
    return image == Img_DO ? TColor(0xFF0000) : image == Img_DataSet ? TColor(0x008000) : clBlack;
}

// The node carries `data` as a plain TObject pointer, which TV_IEC_DeviceClick casts back. It does
// not own the object: the device's lists do, so the device must stay alive while the tree shows
// it.
QTreeWidgetItem* AddNode(TTreeView* tree, QTreeWidgetItem* parent, const QString& text, int image, TObject* data)
{
    QTreeWidgetItem* node = tree->AddChild(parent, text, image, data);
    TTreeView::SetNodeColor(node, NodeColour(image));
    return node;
}

void AddAttribute(TTreeView* tree, QTreeWidgetItem* parent, TIEC_DA& da)
{
    // The link goes both ways: the node carries the attribute, and TreeNode is written anew
    // whenever the tree is built.
    da.TreeNode = AddNode(tree, parent, da.fName, Img_DA, &da);
    for (const auto& bda : da.List_DA)
        AddAttribute(tree, da.TreeNode, *bda);
}

void AddDataObject(TTreeView* tree, QTreeWidgetItem* parent, TIEC_DO& dobj)
{
    dobj.TreeNode = AddNode(tree, parent, dobj.fName, Img_DO, &dobj);
    for (const auto& sub : dobj.List_DO)
        AddDataObject(tree, dobj.TreeNode, *sub);
    for (const auto& da : dobj.List_DA)
        AddAttribute(tree, dobj.TreeNode, *da);
}

} // namespace

// Rows are added in the order of List_IEC_Dev, because selectedDevice() uses the row number as an
// index into that list. Sorting or filtering the rows would select the wrong device.
void TFIEC_61850_Access::Show_IEC_Devices()
{
    LB_IEC_Devices->Items().Clear();
    for (const auto& device : List_IEC_Dev)
        LB_IEC_Devices->Items().Add(device->fName);
}

void TFIEC_61850_Access::Show_Tree_IEC_Device(TIEC_Device* device)
{
    TV_IEC_Device->Clear();
    TV_IEC_Device->SetImages(TreeImages());
    device->TreeNode = AddNode(TV_IEC_Device, nullptr, device->fName, Img_Device, device);
    // Device, logical devices and logical nodes are opened, while data objects and structured
    // attributes are not expanded here, which keeps a large model readable.
    device->TreeNode->setExpanded(true);
    for (const auto& ld : device->List_LDevice) {
        ld->TreeNode = AddNode(TV_IEC_Device, device->TreeNode, ld->fName, Img_LDevice, ld.get());
        ld->TreeNode->setExpanded(true);
        for (const auto& ln : ld->List_LN) {
            // The text joins the three name parts without separators: prefix "Q0", class "XCBR"
            // and instance "1" show as "Q0XCBR1".
            ln->TreeNode = AddNode(TV_IEC_Device, ld->TreeNode, ln->fPrefix + ln->flnClass + ln->fInst, Img_LN, ln.get());
            for (const auto& dobj : ln->List_DO)
                AddDataObject(TV_IEC_Device, ln->TreeNode, *dobj);
            for (const auto& ds : ln->List_DataSet)
                ds->TreeNode = AddNode(TV_IEC_Device, ln->TreeNode, ds->fName, Img_DataSet, ds.get());
            ln->TreeNode->setExpanded(true);
        }
    }
}

// Returns null when no row is selected or the row has no device behind it, so callers must test
// the result.
TIEC_Device* TFIEC_61850_Access::selectedDevice() const
{
    const int index = LB_IEC_Devices->ItemIndex();
    return index >= 0 && index < int(List_IEC_Dev.size()) ? List_IEC_Dev[index].get() : nullptr;
}

void TFIEC_61850_Access::LB_IEC_DevicesClick(TObject*)
{
    // Both selections point into a device's model, so they are dropped before another device is
    // shown.
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    if (TIEC_Device* device = selectedDevice())
        Show_Tree_IEC_Device(device);
}

// The tree shows only the listed device, so a node's own object is the one
// the searches would find there.
void TFIEC_61850_Access::TV_IEC_DeviceClick(TObject*)
{
    // Cleared first, so that the early return below and a click on any other kind of node leave
    // nothing selected.
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    QTreeWidgetItem* node = TV_IEC_Device->Selected();
    QTreeWidgetItem* root = node;
    while (root && root->parent())
        root = root->parent();
    // The test for a null node comes first because root is null as well in that case and must not
    // reach Data().
    if (!node || !selectedDevice() || TTreeView::Data(root) != selectedDevice())
        return;
    TObject* data = TTreeView::Data(node);
    const int image = TTreeView::ImageIndex(node);
    // Only a leaf attribute can be selected. A click on a structured attribute, one with entries
    // in List_DA, leaves both selections null.
    if (auto* da = dynamic_cast<TIEC_DA*>(data); da && image == Img_DA && da->List_DA.empty())
        Selected_IEC_DA = da;
    else if (auto* ds = dynamic_cast<TIEC_DataSet*>(data); ds && image == Img_DataSet)
        Selected_IEC_DS = ds;
}
