// What the scan window shows of a scan: the progress list, the result trees
// of wired and wireless meters, and the table of the wireless meters heard.

#include "app/mbus/scan/UScanDecode.h"

#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/MainThread.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Geometry.h"
#include "platform/ui/panels/Label.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <mutex>

namespace {

// The lowest byte of a TColor is red and the third is blue, so FF, BB, B9 read from the right give
// 255, 187, 185.
constexpr TColor Encrypted_Colour = 0x00B9BBFF; // RGB(255, 187, 185)
constexpr TColor Plain_Colour = 0x00A8FFA8;     // RGB(168, 255, 168)
// Width in pixels of the left column of the progress list in lines that carry the mark below.
constexpr int Progress_Box = 70;
const QString Not_Found = QStringLiteral("[NOT FOUND]");

// Gives nullptr for an index outside the list. The pointer is good only as long as the entry stays
// there, so callers hold the list's lock while they use it; the same goes for WirelessSlave.
TSlave_MBus* WiredSlave(int i)
{
    return i >= 0 && i < List_Slave_MBus.Count() ? static_cast<TSlave_MBus*>(List_Slave_MBus.Items(i)) : nullptr;
}

TSlave_wMBus* WirelessSlave(int i)
{
    return i >= 0 && i < List_Slave_wMBus.Count() ? static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(i)) : nullptr;
}

TVariable_MBus* RecordOf(const TObjectList& list, int i)
{
    return i >= 0 && i < list.Count() ? static_cast<TVariable_MBus*>(list.Items(i)) : nullptr;
}

QString Hex(qint64 value, int digits)
{
    // Keeps the lowest digits, four bits each, and pads with zeros: 5 with two digits gives 05,
    // 0x1A5 gives A5, and -1 with eight digits gives FFFFFFFF. The digits must stay below 16,
    // since 16 would shift a 64-bit value by 64.
    return QStringLiteral("%1").arg(quint64(value) & ((quint64(1) << (4 * digits)) - 1), digits, 16, QLatin1Char('0'))
        .toUpper();
}

QString Record_Caption(const TVariable_MBus& v)
{
    // The ending packs unit, storage number and tariff together: unit 0, storage 1 and tariff 2
    // read (U0S1T2).
    return QStringLiteral("Value = ") + v.ValueStr + QStringLiteral(" - Type = ") + v.Desc_Type_Data +
           QStringLiteral(" (U%1S%2T%3)").arg(v.device).arg(v.storage_number).arg(v.tarif);
}

// The number k is the position of the detail node under its record, so the order of the cases is
// the order in the tree. A new line needs a case here and a higher Detail_Count; whatever has no
// case falls to the raw data.
QString Detail_Caption(const TVariable_MBus& v, int k)
{
    switch (k) {
    case 0: return QStringLiteral("Storage Number = %1").arg(v.storage_number);
    case 1: return QStringLiteral("Tariff = %1").arg(v.tarif);
    case 2: return QStringLiteral("Unit = %1").arg(v.device);
    case 3: return QStringLiteral("Data Field = ") + v.DataFieldStr;
    case 4: return QStringLiteral("Function Field = ") + v.FunctionFieldStr;
    case 5: return QStringLiteral("Type = ") + v.Desc_Type_Data;
    case 6: return QStringLiteral("Value = ") + v.ValueStr;
    case 7: return QStringLiteral("DIF = ") + v.DIF;
    case 8: return QStringLiteral("VIF = $") + Hex(v.VIF, 2);
    case 9: return QStringLiteral("DIFE = ") + v.DIFE;
    case 10: return QStringLiteral("VIFE = ") + v.VIFE;
    default: return QStringLiteral("DATA = $") + v.totdati;
    }
}

// Cases 0 to 10 of Detail_Caption plus its default. Both tree builders add this many nodes under a
// record.
constexpr int Detail_Count = 12;

// What the meter's answer carried that was not decoded follows the header.
QString Slave_Caption(const TSlave_MBus& s)
{
    // The call with two arguments fills %2 and %3 in one pass, and the chain goes on with %4 to
    // %6. The description is joined on afterwards, so a percent sign in it is not taken for a
    // placeholder.
    const QString caption =
        QStringLiteral("Primary Address = %1 - Secondary Address = %2 - Manufacturer = %3(%4) - Version = %5 - "
                       "Type = %6")
            .arg(s.Primary_Addresss)
            .arg(s.Secondary_Addresss, s.descManufacture)
            .arg(s.Manufacture)
            .arg(s.Version)
            .arg(s.Medium);
    return s.description.isEmpty() ? caption : caption + QStringLiteral(" - ") + s.description;
}

QString Meter_Caption(const TSlave_wMBus& s)
{
    return QStringLiteral("Manufacturer = %1 - Address = %2 - Version = %3 - Device Type = %4 - %5")
        .arg(s.ALA_Manu_str, Hex(s.ALA_Address, 8))
        .arg(s.ALA_Version)
        .arg(s.ALA_DeviceType)
        .arg(s.Cripted ? QStringLiteral("CRIPTED!!") : QString());
}

QString Byte_Text(int value)
{
    // Shows the value in decimal and then in two hexadecimal digits: 26 becomes 26 (1A).
    return QStringLiteral("%1 (%2)").arg(value).arg(Hex(value, 2));
}

QString Date_Text(double when)
{
    const TFormatSettings f = FormatSettings();
    return FormatDateTimeText(f.ShortDateFormat + u' ' + f.LongTimeFormat, when);
}

QIcon Level_Icon(TColor colour, bool round)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the shape is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(ToQColor(colour));
    if (round)
        p.drawEllipse(4, 4, 7, 7);
    else
        p.drawRect(2, 2, 11, 11);
    return QIcon(pixmap);
}

// A padlock, shut for an encrypted meter and open for a plain one.
void Add_Lock(TImageList& list, bool shut)
{
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    TCanvas* c = bitmap.Canvas();
    // White is the mask colour handed to AddMasked below, so this background becomes transparent.
    // Nothing that should be seen may be drawn in white.
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 16, 16});
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(shut ? clRed : clLime);
    c->Rectangle(3, 8, 13, 15);
    c->MoveTo(5, 8);
    c->LineTo(5, 4);
    c->LineTo(10, 4);
    // The right leg of the shackle reaches the body at 8 when shut and stops at 6 when open.
    c->LineTo(10, shut ? 8 : 6);
    list.AddMasked(&bitmap, clWhite);
}

} // namespace

void TFScanDecode::setupTrees()
{
    // One icon for each tree level, picked by the level number: a navy square for a meter, a green
    // one for a record and a grey circle for a detail.
    VST->SetImages({Level_Icon(clNavy, false), Level_Icon(clGreen, false), Level_Icon(clGray, true)});
    VST_Wireless->SetImages(VST->Images());
    for (TCheckTreeView* tree : {VST, VST_Wireless}) {
        const bool wireless = tree == VST_Wireless;
        // The cast to TMyRec holds because both tree builders create their nodes with that type. A
        // node added with another record type would break it here and in OnGetText.
        tree->OnInitNode = [this, wireless](TCheckTreeView*, QTreeWidgetItem* node, TTreeNodeRecord& data,
                                            TTreeNodeInit& init) {
            initNode(node, static_cast<TMyRec&>(data), init, wireless);
        };
        tree->OnGetText = [](TCheckTreeView*, QTreeWidgetItem*, const TTreeNodeRecord& data) {
            return static_cast<const TMyRec&>(data).Caption;
        };
        tree->OnGetImageIndex = [](TCheckTreeView*, QTreeWidgetItem* node) { return TCheckTreeView::Level(node); };
    }
    VST_Wireless->OnChecked = [this](TCheckTreeView*, QTreeWidgetItem* node) { VST_WirelessChecked(node); };
    IL_Wireless_Table = std::make_unique<TImageList>(16, 16);
    // The order fixes the image numbers that Update_Wireless_Row uses: 0 is the shut padlock, 1
    // the open one.
    Add_Lock(*IL_Wireless_Table, true);
    Add_Lock(*IL_Wireless_Table, false);
    // The grid gets a plain pointer while the window's member keeps ownership, so the image list
    // has to live as long as the grid uses it.
    ESG_Wireless->SetGridImages(IL_Wireless_Table.get());
}

// The caller holds the lock of the list the tree shows.
void TFScanDecode::initNode(QTreeWidgetItem* Node, TMyRec& Rec, TTreeNodeInit& Init, bool Wireless)
{
    // The level tells what the node stands for: 0 a meter, 1 a record, 2 a detail. Its position
    // among its siblings is the index into the list behind it, so the trees must be built in list
    // order.
    const int level = TCheckTreeView::Level(Node);
    QTreeWidgetItem* parent = Node->parent();
    // A top-level node has no parent, so its position comes from the tree itself.
    const int position = parent ? parent->indexOfChild(Node) : Node->treeWidget()->indexOfTopLevelItem(Node);
    const TObjectList* records = nullptr;
    if (Wireless) {
        // This tree shows a single meter, so the node's position cannot name it. The index in
        // wirelessShown_ does, and it must be set before nodes are added.
        TSlave_wMBus* meter = WirelessSlave(wirelessShown_);
        if (!meter)
            return;
        records = &meter->List_Var;
        if (level == 0) {
            Rec.Caption = Meter_Caption(*meter);
            Rec.Check = meter->Enable;
            // Kept so that VST_WirelessChecked can tell the meter's own tick from that of a
            // record. It has to be forgotten before the tree is cleared.
            meter->Node = Node;
        }
    } else {
        // The wired tree holds all slaves, so the climb to the top-level node finds the slave
        // whose index equals that node's position.
        QTreeWidgetItem* top = Node;
        while (top->parent())
            top = top->parent();
        TSlave_MBus* slave = WiredSlave(Node->treeWidget()->indexOfTopLevelItem(top));
        if (!slave)
            return;
        records = &slave->List_Var;
        if (level == 0) {
            Rec.Caption = Slave_Caption(*slave);
            Rec.Check = true;
            slave->Node = Node;
        }
    }
    if (level == 1) {
        TVariable_MBus* v = RecordOf(*records, position);
        if (!v)
            return;
        // A wireless record that is not marked as a real variable is shown as filler; wired
        // records get the full caption without that test.
        Rec.Caption = !Wireless || v->Real_Wireless_Var ? Record_Caption(*v) : QStringLiteral("Idle Filler");
        Rec.Check = Wireless ? v->Enable : true;
        v->Node = Node;
    } else if (level == 2) {
        // The node's own position picks the detail line, while its parent's position picks the
        // record.
        const TVariable_MBus* v = RecordOf(*records, parent->parent()->indexOfChild(parent));
        if (v)
            Rec.Caption = Detail_Caption(*v, position);
        // Details leave here, before the check box is set up, so only meters and records can be
        // ticked.
        return;
    }
    Init.CheckBox = true;
    Init.State = Rec.Check ? Qt::Checked : Qt::Unchecked;
}

void TFScanDecode::Show_Slave_in_Tree()
{
    // Held for the whole build, because initNode reads the list for the nodes added here and
    // relies on its caller for the lock.
    std::lock_guard lock(List_Slave_MBus.Lock());
    L_Num_Slave->SetCaption(QString::number(List_Slave_MBus.Count()));
    VST->Clear();
    for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
        Index_Dev_MBus = i;
        QTreeWidgetItem* top = VST->AddNode(nullptr, std::make_unique<TMyRec>());
        const TSlave_MBus* slave = WiredSlave(i);
        // A slave with two records gives 1 + 2 + 24 = 27 nodes. Captions are not set here;
        // initNode works them out from the position of each node.
        for (int k = 0; k < slave->List_Var.Count(); ++k) {
            QTreeWidgetItem* record = VST->AddNode(top, std::make_unique<TMyRec>());
            for (int d = 0; d < Detail_Count; ++d)
                VST->AddNode(record, std::make_unique<TMyRec>());
        }
    }
}

void TFScanDecode::forgetWirelessNodes()
{
    std::lock_guard lock(List_Slave_wMBus.Lock());
    for (int i = 0; i < List_Slave_wMBus.Count(); ++i) {
        WirelessSlave(i)->Forget_Nodes();
    }
}

void TFScanDecode::Show_Slave_in_Tree_Wireless(int Index)
{
    // Goes before Clear, which removes the nodes the meters still point to, and before the lock
    // below, because it takes the same lock itself.
    forgetWirelessNodes();
    VST_Wireless->Clear();
    std::lock_guard lock(List_Slave_wMBus.Lock());
    const TSlave_wMBus* meter = WirelessSlave(Index);
    // An index outside the list is stored as -1, which leaves the tree empty and makes later
    // look-ups find no meter.
    wirelessShown_ = meter ? Index : -1;
    if (!meter)
        return;
    QTreeWidgetItem* top = VST_Wireless->AddNode(nullptr, std::make_unique<TMyRec>());
    for (int k = 0; k < meter->List_Var.Count(); ++k) {
        QTreeWidgetItem* record = VST_Wireless->AddNode(top, std::make_unique<TMyRec>());
        for (int d = 0; d < Detail_Count; ++d)
            VST_Wireless->AddNode(record, std::make_unique<TMyRec>());
    }
    VST_Wireless->expandItem(top);
}

void TFScanDecode::VST_WirelessChecked(QTreeWidgetItem* Node)
{
    const bool checked = TCheckTreeView::CheckState(Node) == Qt::Checked;
    // Keeps the node's own record in step with the box on the screen; the meter data follows under
    // the lock.
    if (auto* rec = static_cast<TMyRec*>(TCheckTreeView::NodeData(Node)))
        rec->Check = checked;
    std::lock_guard lock(List_Slave_wMBus.Lock());
    TSlave_wMBus* meter = WirelessSlave(wirelessShown_);
    if (!meter)
        return;
    // The tick on the top node switches the meter as a whole and leaves the choices of its records
    // alone.
    if (meter->Node == Node) {
        meter->Enable = checked;
        return;
    }
    // Also a record that the meter's last telegram does not carry keeps the
    // tick for when it comes back.
    meter->Choose_By_Node(Node, checked);
}

void TFScanDecode::Cancel_Device_List()
{
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        // Runs from the end, so deleting an entry does not shift those still to be visited. Destry
        // is called while the slave can still be reached through the list.
        for (int i = List_Slave_MBus.Count() - 1; i >= 0; --i) {
            WiredSlave(i)->Destry();
            List_Slave_MBus.Delete(i);
        }
    }
    VST->Clear();
}

void TFScanDecode::Cancel_Device_List_Wireless()
{
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        for (int i = List_Slave_wMBus.Count() - 1; i >= 0; --i) {
            WirelessSlave(i)->Cancel_Var();
            List_Slave_wMBus.Delete(i);
        }
    }
    // No meter is shown any more, so a check or node event after this finds none instead of using
    // an old index.
    wirelessShown_ = -1;
    Cancel_Grid_Wireless();
    VST_Wireless->Clear();
}

void TFScanDecode::Cancel_Grid_Wireless()
{
    // The header and one data row stay, so that row has to be blanked by hand. Column 0 is left
    // uncoloured, as Update_Wireless_Row colours from column 1 on.
    ESG_Wireless->SetRowCount(2);
    for (int c = 0; c < 13; ++c) {
        ESG_Wireless->SetCells(c, 1, QString());
        if (c >= 1)
            ESG_Wireless->SetColors(c, 1, clWhite);
    }
    ESG_Wireless->RemoveImageIdx(12, 1);
}

void TFScanDecode::Update_Wireless_Row(int Index, TSlave_wMBus* Slave)
{
    if (!Slave)
        return;
    // The window may be gone by the time the queued work runs; the guarded pointer is then null
    // and the work ends at once.
    QPointer<TFScanDecode> self(this);
    platform::QueueToMainThread([self, Index] {
        if (!self)
            return;
        TExStringGrid* grid = self->ESG_Wireless;
        std::lock_guard lock(List_Slave_wMBus.Lock());
        // The meter is looked up again by index, since the list may have been emptied since the
        // call. The pointer passed in is only tested for null and is not carried over.
        const TSlave_wMBus* s = WirelessSlave(Index);
        if (!s)
            return;
        // Index 0 needs two rows because of the header, and index 4 needs six. The table only
        // grows here; Cancel_Grid_Wireless shrinks it.
        if (grid->RowCount() < Index + 2)
            grid->SetRowCount(Index + 2);
        const int row = Index + 1;
        // Texts for columns 0 to 11. Column 12 has none and gets its padlock below.
        const QString cells[12] = {QString::number(row),
                                   Date_Text(s->DateTime),
                                   QStringLiteral("0x") + Hex(s->Message_Type, 2),
                                   s->LLA_Manu_str + u'(' + Hex(s->LLA_Manufacturer, 4) + u')',
                                   Hex(s->LLA_Address, 8),
                                   Byte_Text(s->LLA_Version),
                                   Byte_Text(s->LLA_DeviceType),
                                   s->ALA_Manu_str + u'(' + Hex(s->ALA_Manufacturer, 4) + u')',
                                   Hex(s->ALA_Address, 8),
                                   Byte_Text(s->ALA_Version),
                                   Byte_Text(s->ALA_DeviceType),
                                   QString::number(s->RSSI)};
        for (int c = 0; c < 12; ++c)
            grid->SetCells(c, row, cells[c]);
        for (int c = 1; c <= 12; ++c)
            grid->SetColors(c, row, s->Cripted ? Encrypted_Colour : Plain_Colour);
        // The same meter may be updated again, perhaps with the other padlock, so the old image is
        // removed before the new one is set.
        grid->RemoveImageIdx(12, row);
        grid->AddImageIdx(12, row, s->Cripted ? 0 : 1, haCenter, vaCenter);
    });
}

void TFScanDecode::ESG_WirelessClickCell(TObject*, int ARow, int)
{
    bool known = false;
    {
        // The lock covers only this test and is released before the tree is built, which takes it
        // again. Row 0 is the header, and a click on the blank row of an empty table fails the
        // test because the count is 0.
        std::lock_guard lock(List_Slave_wMBus.Lock());
        known = ARow >= 1 && ARow - 1 < List_Slave_wMBus.Count();
    }
    if (!known)
        return;
    Show_Slave_in_Tree_Wireless(ARow - 1);
}

void TFScanDecode::LB_AvailableDeviceDrawItem(TObject*, int Index, const TRect& Rect, int)
{
    TCanvas* canvas = LB_AvailableDevice->Canvas();
    const QString line = LB_AvailableDevice->Items().Strings(Index);
    canvas->FillRect(Rect);
    const int mark = line.indexOf(Not_Found);
    // Lines without the mark are drawn in blue as one piece; the others are drawn in red, split
    // into two columns.
    if (mark < 0) {
        canvas->Font()->SetColor(clBlue);
        canvas->TextRect(Rect, Rect.Left + 2, Rect.Top, line);
        return;
    }
    canvas->Font()->SetColor(clRed);
    // The mark begins with a bracket, so one is found here. A line made of 12, a tab and the mark
    // gives 12 as the left part and the mark as the right. Without a tab before it, the right part
    // begins at the bracket itself.
    const int bracket = line.indexOf(u'[');
    const QString head = line.left(bracket).trimmed();
    const int tab = line.lastIndexOf(u'\t', bracket);
    const QString rest = line.mid(tab < 0 ? bracket : tab).trimmed();
    const TRect first{Rect.Left, Rect.Top, Rect.Left + Progress_Box, Rect.Bottom};
    canvas->TextRect(first, first.Left + 2, first.Top, head);
    const TRect second{Rect.Left + Progress_Box, Rect.Top, Rect.Right - 1, Rect.Bottom};
    canvas->TextRect(second, second.Left + 2, second.Top, rest);
}
