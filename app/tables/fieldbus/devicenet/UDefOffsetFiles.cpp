// The offset editor's two files: the slaves come from the network file, their
// byte offsets from the offset file, which OK rewrites whole.

#include "app/tables/fieldbus/devicenet/UDefOffset.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/xml/XmlDocument.h"

namespace {

const QStringList Slave_Attributes{"ID", "NB_IN", "NB_OUT", "Mnemonic"};
const QString Offset_Root = QStringLiteral("Define_Offset");

// A slave number converted strictly: a text that is no whole number, or one
// its field cannot hold, is refused with its reason.
int Slave_Number(const QString& text, int most, const QString& field)
{
    const int value = Typed_Hex_Int_Strict(text);
    if (Outside(value, 0, most))
        throw EConvertError(QStringLiteral("'%1' does not fit %2 (0 to %3)").arg(text, field).arg(most));
    return value;
}

std::unique_ptr<TSlave_DN> Make_Slave(const QStringList& cells)
{
    auto slave = std::make_unique<TSlave_DN>();
    slave->ID = quint8(Slave_Number(cells[0], 255, QStringLiteral("ID")));
    slave->ByteIN = quint16(Slave_Number(cells[1], 65535, QStringLiteral("NB_IN")));
    slave->ByteOUT = quint16(Slave_Number(cells[2], 65535, QStringLiteral("NB_OUT")));
    slave->SL_ByteIN = QStringList(slave->ByteIN, QStringLiteral("None"));
    slave->SL_ByteIN_M = QStringList(slave->ByteIN);
    slave->SL_ByteOUT = QStringList(slave->ByteOUT, QStringLiteral("None"));
    slave->SL_ByteOUT_M = QStringList(slave->ByteOUT);
    return slave;
}

// The first `count` rows of a byte element into a slave's lists.
void Load_Bytes(const platform::XmlElement& bytes, int count, QStringList& offsets, QStringList& texts)
{
    int j = 0;
    for (const platform::XmlElement& row : bytes.Children()) {
        if (j >= count)
            break;
        offsets[j] = row.Attribute(QStringLiteral("Offset"), QStringLiteral("None"));
        texts[j] = row.Attribute(QStringLiteral("Mnemonic"));
        ++j;
    }
}

// A slave's bytes into the byte element the reader takes (the first of its
// name), row by row into the rows that stand there: a row keeps what the
// window does not show, the rows past the slave's bytes leave.
void Save_Bytes(platform::XmlElement node, const QString& name, const QStringList& offsets, const QStringList& texts)
{
    platform::XmlElement bytes = node.Child(name);
    if (bytes.IsNull())
        bytes = node.AppendChild(name);
    const QList<platform::XmlElement> rows = bytes.Children();
    for (int i = 0; i < offsets.size(); ++i) {
        platform::XmlElement row = i < rows.size() ? rows[i] : bytes.AppendChild(QStringLiteral("row"));
        row.SetAttribute(QStringLiteral("Offset"), offsets[i]);
        row.SetAttribute(QStringLiteral("Mnemonic"), texts[i]);
    }
    for (qsizetype i = offsets.size(); i < rows.size(); ++i)
        bytes.RemoveChild(rows[i]);
}

} // namespace

void TFDefOffset::Load_Slave_DN()
{
    ACG_DN_Slaves->SetRowCount(1);
    if (!FileExists(File_DNETM_Net))
        return;
    platform::XmlDocument doc;
    QString error;
    if (!doc.LoadFileWithRoot(File_DNETM_Net, QStringLiteral("DNET_Net"), &error)) {
        reportUnreadable(File_DNETM_Net, error);
        return;
    }
    for (const platform::XmlElement& node : doc.DocumentElement().Children()) {
        QStringList cells;
        for (const QString& name : Slave_Attributes)
            cells << node.Attribute(name);
        try {
            List_Slaves_DN.push_back(Make_Slave(cells));
        } catch (const EConvertError& fault) {
            reportUnreadable(File_DNETM_Net, fault.Message());
            return;
        }
        const int row = int(List_Slaves_DN.size());
        ACG_DN_Slaves->SetRowCount(row + 1);
        ACG_DN_Slaves->SetFixedRows(1);
        for (int c = 0; c < cells.size(); ++c)
            ACG_DN_Slaves->SetAllCells(c, row, cells[c]);
    }
}

bool Offset_File_Reads(const QString& path)
{
    platform::XmlDocument doc;
    return doc.LoadFileWithRoot(path, Offset_Root);
}

void TFDefOffset::Load_Offset_Slave_DN()
{
    if (!offsets_)
        offsets_ = std::make_unique<platform::XmlDocument>();
    platform::XmlDocument& doc = *offsets_;
    doc.Clear();
    offsetFile_.Read(File_DNETM_DefOff);
    if (!FileExists(File_DNETM_DefOff))
        return;
    QString error;
    if (!doc.LoadFileWithRoot(File_DNETM_DefOff, Offset_Root, &error)) {
        reportUnreadable(File_DNETM_DefOff, error);
        return;
    }
    size_t k = 0;
    for (const platform::XmlElement& node : doc.DocumentElement().Children()) {
        if (k >= List_Slaves_DN.size())
            break;
        TSlave_DN& slave = *List_Slaves_DN[k++];
        Load_Bytes(node.Child(QStringLiteral("ByteIN")), slave.ByteIN, slave.SL_ByteIN, slave.SL_ByteIN_M);
        Load_Bytes(node.Child(QStringLiteral("ByteOUT")), slave.ByteOUT, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
    }
}

// The offsets go back into the file as it was read, slave by slave into the
// element at the slave's place (the file knows its slaves by place only):
// attributes, elements and comments the window does not show stay; the
// elements past the last slave leave, as their slaves are gone. A file that
// did not read, or none, is written anew.
bool TFDefOffset::Save_Offset_Slave_DN(QString& error)
{
    if (!offsets_)
        offsets_ = std::make_unique<platform::XmlDocument>();
    platform::XmlDocument& doc = *offsets_;
    if (doc.Root().IsNull() || doc.Root().Name() != Offset_Root)
        doc.CreateRoot(Offset_Root);
    doc.SetComment(QStringLiteral("SW_VERSION"), QStringLiteral("SW_VERSION = 1.000"));
    platform::XmlElement root = doc.Root();
    const QList<platform::XmlElement> nodes = root.Children();
    for (size_t k = 0; k < List_Slaves_DN.size(); ++k) {
        const TSlave_DN& slave = *List_Slaves_DN[k];
        platform::XmlElement node =
            qsizetype(k) < nodes.size() ? nodes[qsizetype(k)] : root.AppendChild(QStringLiteral("Nodo_DNET"));
        Save_Bytes(node, QStringLiteral("ByteIN"), slave.SL_ByteIN, slave.SL_ByteIN_M);
        Save_Bytes(node, QStringLiteral("ByteOUT"), slave.SL_ByteOUT, slave.SL_ByteOUT_M);
    }
    for (qsizetype k = qsizetype(List_Slaves_DN.size()); k < nodes.size(); ++k)
        root.RemoveChild(nodes[k]);
    return doc.SaveFile(offsetFile_, &error);
}
