// The reader of "IEC_61850_Client.xml": the input holds the client file, a
// NUL byte and the catalog file "IED1.icd" of its first device (no catalog
// file without the NUL). The IEC 61850 client window shows them as at every
// showing and OK writes the file back without an edit. Once written, the
// file must show again as the same rows, devices and members; every element,
// comment, text and attribute of the file read that the window does not
// write must still be there; and a second OK must give the file back byte
// for byte.

#include "fuzz/FuzzProject.h"

#include "app/tables/common/GridRowOperations.h"
#include "app/tables/network/iec61850/UIEC_61850_Access.h"
#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "grid/cells/columns/ExColumnGrid.h"

#include <QFile>
#include <QSet>

#include <pugixml.hpp>

#include <cstdlib>
#include <vector>

namespace {

struct ClientReader : TFIEC_61850_Access {
    using TFIEC_61850_Access::FormShow;
};

// What the window holds: every cell of its two row grids, its devices, and
// the members of each data set with their settings.
QStringList Shown(const ClientReader& form)
{
    QStringList shown;
    for (TExColumnGrid* grid : {form.ACG_DA, form.ACG_DataSet}) {
        shown << QStringLiteral("grid");
        for (int r = 1; r < grid->RowCount(); ++r)
            shown << Grid_Row_Cells(grid, r).mid(1).join(QLatin1Char('|'));
    }
    for (const auto& device : form.List_IEC_Dev)
        shown << QStringLiteral("device ") + device->fName + QLatin1Char('|') + device->fFileName;
    for (const auto& set : form.List_DataSet) {
        shown << QStringLiteral("set");
        for (const auto& member : set->List_DAs)
            shown << QStringList{member->Select_DA->fbType, member->Select_DA->fReference, member->Position,
                                 member->bitAddress, member->conversion, member->multFactor, member->Mnemonic}
                         .join(QLatin1Char('|'));
    }
    return shown;
}

// The attributes the window writes; any other is the file's own.
const QSet<QString>& WrittenAttributes()
{
    static const QSet<QString> names = {
        "Name",     "FileName", "Index",    "bType",     "fc",        "Reference", "StartByte", "NumByte",
        "IPAddress", "Port",    "OnChange", "OnCMD",     "OnTimer",   "Time",      "Position",  "StartBit",
        "ReadWrite", "Convertion", "MoltFact", "Mnemonic", "GooseName", "EnGoose"};
    return names;
}

// The nodes under the document, walked without recursion: a file nested
// deeper than a stack holds is input like any other.
void Collect(const pugi::xml_document& doc, QList<QString>& into)
{
    std::vector<pugi::xml_node> open = {doc};
    while (!open.empty()) {
        const pugi::xml_node node = open.back();
        open.pop_back();
        for (const pugi::xml_node& child : node.children()) {
            switch (child.type()) {
            case pugi::node_element:
                into << QStringLiteral("element ") + QString::fromUtf8(child.name());
                for (const pugi::xml_attribute& a : child.attributes()) {
                    const QString name = QString::fromUtf8(a.name());
                    if (!WrittenAttributes().contains(name))
                        into << QStringLiteral("attribute ") + QString::fromUtf8(child.name()) + QLatin1Char(' ')
                                    + name + QLatin1Char('=') + QString::fromUtf8(a.value());
                }
                open.push_back(child);
                break;
            case pugi::node_comment: {
                // the window writes its version into the version comment
                const QString comment = QString::fromUtf8(child.value());
                QString unspaced;
                for (const QChar c : comment)
                    if (!c.isSpace())
                        unspaced += c;
                if (node.type() != pugi::node_document || !unspaced.startsWith(QLatin1String("SW_VERSION")))
                    into << QStringLiteral("comment ") + comment;
                break;
            }
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!QString::fromUtf8(child.value()).trimmed().isEmpty())
                    into << QStringLiteral("text ") + QString::fromUtf8(child.value());
                break;
            default:
                break;
            }
        }
    }
}

// The file's own nodes, each as often as it stands there.
QHash<QString, int> OwnNodes(const QByteArray& bytes)
{
    pugi::xml_document doc;
    QHash<QString, int> nodes;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_comments))
        return nodes;
    QList<QString> listed;
    Collect(doc, listed);
    for (const QString& node : listed)
        ++nodes[node];
    return nodes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Ok(ClientReader& form)
{
    form.SetModalResult(mrNone);
    form.Btn_OKClick(nullptr);
    const bool written = form.ModalResult() == mrOk;
    form.SetModalResult(mrNone);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static ClientReader* form = [] {
        fuzz::OpenScratchProject();
        File_IEC_61850_Client = Path_Project + QStringLiteral("/IEC_61850_Client.xml");
        return platform::CreateForm<ClientReader>();
    }();
    const QByteArray input = fuzz::Bytes(data, size);
    const qsizetype split = input.indexOf('\0');
    const QByteArray client = split < 0 ? input : input.left(split);
    fuzz::PutFile(QStringLiteral("PROJECTS/Plant/IEC_61850_Client.xml"), client);
    fuzz::PutFile(QStringLiteral("PROJECTS/Plant/ICD_Catalog/IED1.icd"), input.mid(split + 1), split >= 0);
    form->FormShow(nullptr);
    const QStringList shown = Shown(*form);
    if (!Ok(*form))
        return 0;
    const QByteArray written = FileBytes(File_IEC_61850_Client);
    const QHash<QString, int> kept = OwnNodes(written);
    const QHash<QString, int> read = OwnNodes(client);
    for (auto node = read.begin(); node != read.end(); ++node)
        if (kept.value(node.key()) < node.value())
            std::abort(); // OK without an edit lost what the window does not write
    form->FormShow(nullptr);
    if (Shown(*form) != shown)
        std::abort(); // what was read must show again as it was written
    if (!Ok(*form) || FileBytes(File_IEC_61850_Client) != written)
        std::abort(); // the file as written is written again as it stands
    return 0;
}
