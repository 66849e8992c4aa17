// "IEC_61850_Client.xml": the catalog entries, the picked variables and the
// picked data sets with their members, read at every showing and written on
// OK back into the file as read: each entry, row and member into the element
// it came from, so that attributes, elements and comments the window does
// not show stay.

#include "app/tables/network/iec61850/UIEC_61850_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "app/tables/network/iec61850/UIEC_61850_AccessPrivate.h"
#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/files/Files.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

using namespace iec;
using platform::XmlElement;

namespace {

constexpr int Text_Client_File_Unreadable = 1108;
constexpr int Text_Replace_Unreadable = 1109;
const QString Client_Root = QStringLiteral("IEC_68850_Client");

const QStringList& DaAttributes()
{
    static const QStringList names = {"Index", "bType", "fc", "Reference", "StartByte", "NumByte",
                                      "IPAddress", "Port", "OnChange", "OnCMD", "OnTimer", "Time",
                                      "Position", "StartBit", "ReadWrite", "Convertion", "MoltFact", "Mnemonic"};
    return names;
}

const QStringList& DataSetAttributes()
{
    static const QStringList names = {"Index", "Reference", "GooseName", "EnGoose", "IPAddress", "Port", "Time",
                                      "Mnemonic"};
    return names;
}

const QStringList& MemberAttributes()
{
    static const QStringList names = {"Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"};
    return names;
}

QString* MemberField(TDataSet_DA& member, int i)
{
    QString* fields[] = {&member.Position, &member.bitAddress, &member.conversion, &member.multFactor,
                         &member.Mnemonic};
    return fields[i];
}

// Rows of a list element into a grid: row i + 1 from child i.
void LoadRows(TExColumnGrid* grid, const QList<XmlElement>& items, const QStringList& attributes)
{
    Clear_Grid_Rows(grid, qMax(2, int(items.size()) + 1));
    for (int i = 0; i < items.size(); ++i) {
        grid->SetAllCells(0, i + 1, QString::number(i + 1));
        for (int c = 0; c < attributes.size(); ++c)
            grid->SetAllCells(c + 1, i + 1, items[i].Attribute(attributes[c]));
    }
}

// Catalog file names are plain names inside the catalog folder.
QString CatalogPath(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\') || fileName == "." || fileName == "..")
        return QString();
    return IEC_Catalog_Folder() + fileName;
}

// The grid's rows into the elements `from` gives them (one per row, null for
// a row added since), in the grid's order; the elements of rows removed leave.
// An only row without "Index" is no row unless the file held it: then it
// goes back where it stood, with whatever the file keeps in it.
void WriteRows(XmlElement list, const char* itemName, TExColumnGrid* grid, const QStringList& attributes,
               const std::function<TFile_Element&(int)>& from, const std::function<void(XmlElement, int)>& more)
{
    const QList<XmlElement> read = list.Children();
    QList<XmlElement> taken;
    XmlElement previous;
    const bool none = Grid_Is_Empty(grid) && (from(1).Element.IsNull() || !read.contains(from(1).Element));
    const int rows = none ? 1 : grid->RowCount();
    for (int r = 1; r < rows; ++r) {
        previous = Place_Record(list, from(r), QString::fromLatin1(itemName), read, taken, previous);
        for (int c = 0; c < attributes.size(); ++c)
            previous.SetAttribute(attributes[c], grid->AllCells(c + 1, r));
        if (more)
            more(previous, r);
    }
    Remove_Untaken(list, read, taken);
}

} // namespace

void TFIEC_61850_Access::clearAll()
{
    DataSet_Row_Select = 0;
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    TV_IEC_Device->Clear();
    LB_IEC_Devices->Items().Clear();
    List_DataSet.clear();
    while (!List_IEC_Dev.empty())
        List_IEC_Dev.pop_back();
    Clear_Grid_Rows(ACG_DA, 2);
    Clear_Grid_Rows(ACG_DataSet, 2);
    Clear_Grid_Rows(ACG_DS_Vars, 2);
    daRowsFrom_.clear();
    document_.Clear();
}

void TFIEC_61850_Access::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    clearAll();
    PC_DA_DataSet->SetActivePage(TS_DA);
    loadFile();
    Set_Start_Num_Byte();
    Show_IEC_Devices();
}

void TFIEC_61850_Access::loadFile()
{
    file_.Read(File_IEC_61850_Client);
    if (!FileExists(File_IEC_61850_Client))
        return;
    platform::XmlDocument& doc = document_;
    QString error;
    if (!doc.LoadFileWithRoot(File_IEC_61850_Client, Client_Root, &error)) {
        file_.SetUnreadable(true);
        MessageDlg(Lang_Texts[Text_Client_File_Unreadable] + error, mtError,
                   mbOK, 0);
        return;
    }
    const XmlElement root = doc.DocumentElement();
    // A catalog file that is gone or unreadable keeps its place, so the
    // "Index" of later rows still names the right device.
    QStringList missing;
    for (const XmlElement& entry : root.Child("List_ICD_Files").Children("ICD_File")) {
        const QString fileName = entry.Attribute("FileName");
        const QString path = CatalogPath(fileName);
        QString decodeError;
        std::unique_ptr<TIEC_Device> device =
            FileExists(path) ? TIEC_Device::Create(path, decodeError) : nullptr;
        if (!device) {
            missing << (decodeError.isEmpty() ? fileName : decodeError);
            device = TIEC_Device::Placeholder(entry.Attribute("Name"), fileName);
        }
        device->Read_From.Element = entry;
        List_IEC_Dev.push_back(std::move(device));
    }
    if (!missing.isEmpty())
        MessageDlg(Lang_Texts[Text_Catalog_Missing] + missing.join(QStringLiteral(", ")), mtWarning, mbOK, 0);

    daRowsFrom_ = root.Child("List_DA_Selected").Children();
    LoadRows(ACG_DA, daRowsFrom_, DaAttributes());
    const QList<XmlElement> sets = root.Child("List_DataSet_Selected").Children();
    LoadRows(ACG_DataSet, sets, DataSetAttributes());
    QStringList unresolved;
    for (int i = 0; i < sets.size(); ++i) {
        auto set = std::make_unique<TDataSet>();
        set->Read_From.Element = sets[i];
        const int device = Row_Device_Index(ACG_DataSet, i + 1);
        const QString reference = sets[i].Attribute("Reference");
        set->Select_DataSet = Get_DataSet(device, reference);
        const QList<XmlElement> items = sets[i].Child("DataSet_List_DAs").Children("DataSet_DA_Item");
        const bool placeholder =
            device >= 0 && device < int(List_IEC_Dev.size()) && List_IEC_Dev[device]->Placeholder_Only;
        const QList<XmlElement> left = pickMembers(*set, items);
        if (!placeholder) {
            for (const XmlElement& item : left)
                unresolved << reference + QStringLiteral(": ") + item.Attribute("bType") + QStringLiteral(" ")
                                  + item.Attribute("Reference");
        }
        List_DataSet.push_back(std::move(set));
    }
    if (!unresolved.isEmpty())
        MessageDlg(Lang_Texts[Text_Members_Not_In_Catalog] + unresolved.join(QStringLiteral(", ")), mtWarning, mbOK, 0);
}

// A saved member is the data set's member of the same basic type and
// reference, wherever the catalog now places it; the members are taken in
// the data set's order. The saved members that name none (the catalog lost
// them, or lost the whole data set) are given back.
QList<XmlElement> TFIEC_61850_Access::pickMembers(TDataSet& set, const QList<XmlElement>& items) const
{
    QList<XmlElement> left = items;
    if (!set.Select_DataSet)
        return left;
    for (TIEC_DA* member : set.Select_DataSet->List_DA) {
        const auto saved = std::find_if(left.begin(), left.end(), [member](const XmlElement& item) {
            return member->fbType == item.Attribute("bType") && member->fReference == item.Attribute("Reference");
        });
        if (saved == left.end())
            continue;
        auto picked = std::make_unique<TDataSet_DA>();
        picked->Read_From.Element = *saved;
        picked->Select_DA = member;
        for (int f = 0; f < MemberAttributes().size(); ++f)
            *MemberField(*picked, f) = saved->Attribute(MemberAttributes()[f]);
        set.List_DAs.push_back(std::move(picked));
        left.erase(saved);
    }
    return left;
}

bool TFIEC_61850_Access::writeFile(QString& error)
{
    platform::XmlDocument& doc = document_;
    if (doc.DocumentElement().IsNull() || doc.DocumentElement().Name() != Client_Root)
        doc.CreateRoot(Client_Root);
    doc.SetComment(QStringLiteral("SW_VERSION"), QStringLiteral("SW_VERSION = 1.000"));
    XmlElement root = doc.DocumentElement();
    XmlElement files = root.ChildOrNew(QStringLiteral("List_ICD_Files"));
    const QList<XmlElement> entries = files.Children("ICD_File");
    QList<XmlElement> taken;
    XmlElement previous;
    for (const auto& device : List_IEC_Dev) {
        previous = Place_Record(files, device->Read_From, QStringLiteral("ICD_File"), entries, taken, previous);
        previous.SetAttribute("Name", device->fName);
        previous.SetAttribute("FileName", device->fFileName);
    }
    Remove_Untaken(files, entries, taken);

    std::vector<TFile_Element> daFrom(size_t(ACG_DA->RowCount()));
    for (int i = 0; i < daRowsFrom_.size() && size_t(i) < daFrom.size(); ++i)
        daFrom[size_t(i)].Element = daRowsFrom_[i];
    WriteRows(root.ChildOrNew(QStringLiteral("List_DA_Selected")), "DA_Item", ACG_DA, DaAttributes(),
              [&daFrom](int row) -> TFile_Element& { return daFrom[size_t(row - 1)]; }, {});
    daRowsFrom_.clear();
    for (const TFile_Element& from : daFrom)
        if (!from.Element.IsNull())
            daRowsFrom_ << from.Element;

    std::vector<TFile_Element> spare(size_t(ACG_DataSet->RowCount()));
    const auto setFrom = [this, &spare](int row) -> TFile_Element& {
        return row - 1 < int(List_DataSet.size()) ? List_DataSet[size_t(row - 1)]->Read_From : spare[size_t(row - 1)];
    };
    WriteRows(root.ChildOrNew(QStringLiteral("List_DataSet_Selected")), "DataSet_Item", ACG_DataSet, DataSetAttributes(), setFrom,
              [this](XmlElement item, int row) {
                  XmlElement members = item.ChildOrNew(QStringLiteral("DataSet_List_DAs"));
                  if (row - 1 >= int(List_DataSet.size()))
                      return;
                  // A member goes back into its own element; the saved members
                  // the catalog no longer names stay where they stand.
                  const QList<XmlElement> read = members.Children("DataSet_DA_Item");
                  for (const auto& member : List_DataSet[size_t(row - 1)]->List_DAs) {
                      XmlElement& m = member->Read_From.Element;
                      if (m.IsNull() || !read.contains(m))
                          m = members.AppendChild("DataSet_DA_Item");
                      m.SetAttribute("bType", member->Select_DA->fbType);
                      m.SetAttribute("Reference", member->Select_DA->fReference);
                      for (int f = 0; f < MemberAttributes().size(); ++f)
                          m.SetAttribute(MemberAttributes()[f], *MemberField(*member, f));
                  }
              });
    return doc.SaveFile(file_, &error);
}

void TFIEC_61850_Access::Btn_OKClick(TObject*)
{
    // The edit the click ended is checked and written with the rest.
    storeOpenEdits();
    if (!Controllo_dati())
        return;
    const auto reads = [](const QString& path) {
        platform::XmlDocument doc;
        return doc.LoadFileWithRoot(path, Client_Root);
    };
    if (!Write_Back_Agreed(file_, reads, Lang_Format(Text_Replace_Unreadable, {File_IEC_61850_Client})))
        return;
    QString error;
    if (!writeFile(error)) {
        MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    SetModalResult(mrOk);
}
