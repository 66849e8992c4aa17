// Every table editor of the program, and the bank image builder, against its
// own file damaged as hand editing, copying and other tools damage it: a
// file that cannot be read whole is reported when the window opens, stays
// byte for byte while the user cancels, and OK replaces it only after the
// question; the builder refuses the same files. A declaration or a comment
// before the root is no damage.

#include "app/communication/USaveBincc.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WindowRegistry.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One damage: its name and the file it makes of the file an editor wrote.
struct Damage {
    const char* label;
    QByteArray (*make)(const QByteArray& written, const QByteArray& root);
};

// The written file with attributes added to its root's start tag.
QByteArray WithRootAttributes(const QByteArray& written, const QByteArray& root, const QByteArray& attributes)
{
    QByteArray damaged = written;
    return damaged.insert(root.size() + 1, " " + attributes);
}

const Damage Damages[] = {
    {"a section misnamed",
     [](const QByteArray& written, const QByteArray& root) {
         // the first section of a file of several: "<name/>" right after the root's start tag
         const QByteArray start = "<" + root + ">";
         const qsizetype at = written.indexOf(start) + start.size();
         if (!written.startsWith(start) || written.mid(at, 1) != "<")
             return QByteArray();
         QByteArray damaged = written;
         return damaged.insert(written.indexOf("/>", at), "_Old");
     }},
    {"the root of another table",
     [](const QByteArray& written, const QByteArray& root) {
         const QByteArray other = root == "SNMP_Trap" ? "LoRaWAN_Set_Access" : "SNMP_Trap";
         QByteArray damaged = written;
         return damaged.replace("<" + root, "<" + other).replace("</" + root + ">", "</" + other + ">");
     }},
    {"Latin-1 without a declaration",
     [](const QByteArray& written, const QByteArray& root) {
         return WithRootAttributes(written, root, "Note=\"K\xFChler\"");
     }},
    {"windows-1252 declared",
     [](const QByteArray& written, const QByteArray& root) {
         return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
             + WithRootAttributes(written, root, "Note=\"K\xFChler\"");
     }},
    {"a duplicate attribute",
     [](const QByteArray& written, const QByteArray& root) {
         return WithRootAttributes(written, root, "Note=\"1\" Note=\"2\"");
     }},
    {"a reference to character 0",
     [](const QByteArray& written, const QByteArray& root) {
         return WithRootAttributes(written, root, "Note=\"a&#0;b\"");
     }},
    {"an unknown entity",
     [](const QByteArray& written, const QByteArray& root) {
         return WithRootAttributes(written, root, "Note=\"&eacute;\"");
     }},
};

class TableFilesDamaged : public AllTableEditors {
protected:
    // The project files that exist now, by name.
    static QStringList ProjectFiles()
    {
        return QDir(Path_Project).entryList({"*.xml"}, QDir::Files, QDir::Name);
    }
};

TEST_F(TableFilesDamaged, EveryEditorReportsItKeepsTheFileAndAsksBeforeReplacingIt)
{
    const QList<TableEditorFrame*> editors = Editors();
    ASSERT_GE(editors.size(), 20);
    for (TableEditorFrame* editor : editors) {
        SCOPED_TRACE(editor->Caption().toStdString());
        // The file an empty table writes names the editor's file and root.
        const QStringList before = ProjectFiles();
        seams->HandleModal(*editor, [&] { editor->Btn_OK->Click(); });
        ASSERT_EQ(editor->ShowModal(), mrOk);
        QStringList written = ProjectFiles();
        for (const QString& name : before)
            written.removeOne(name);
        ASSERT_EQ(written.size(), 1) << written.join(", ").toStdString();
        const QString path = Path_Project + "/" + written[0];
        const QByteArray original = testsupport::ReadFileBytes(path);
        const QByteArray root = QRegularExpression("^<([A-Za-z0-9_.-]+)").match(QString::fromUtf8(original))
                                    .captured(1).toUtf8();
        ASSERT_FALSE(root.isEmpty()) << original.toStdString();

        // Read as written with a declaration or a comment before the root.
        for (const QByteArray& prefix : {QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"),
                                         QByteArray("<!-- kept by hand -->")}) {
            testsupport::WriteFileBytes(path, prefix + original);
            const qsizetype boxes = seams->Messages().size();
            seams->HandleModal(*editor, [&] { editor->Btn_Cancel->Click(); });
            EXPECT_EQ(editor->ShowModal(), mrCancel);
            EXPECT_EQ(seams->Messages().size(), boxes) << prefix.toStdString();
        }

        for (const Damage& damage : Damages) {
            const QByteArray damaged = damage.make(original, root);
            if (damaged.isEmpty())
                continue; // a file of one table has no section to misname
            SCOPED_TRACE(damage.label);
            testsupport::WriteFileBytes(path, damaged);
            const qsizetype boxes = seams->Messages().size();
            seams->HandleModal(*editor, [&] {
                seams->AnswerMessage(mrNo);
                editor->Btn_OK->Click();
                EXPECT_TRUE(editor->IsModalShowing());
                editor->Btn_Cancel->Click();
            });
            seams->AnswerMessage(mrOk);
            EXPECT_EQ(editor->ShowModal(), mrCancel);
            const QStringList shown = seams->Messages().mid(boxes);
            ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
            EXPECT_TRUE(shown[0].startsWith(Lang_Texts[1108])) << shown[0].toStdString();
            EXPECT_EQ(shown[0].count(path), 1) << "the file is named once: " << shown[0].toStdString();
            EXPECT_EQ(shown[1], Lang_Format(1109, {path}));
            EXPECT_EQ(shown[1].count(path), 1) << "the question names the file once";
            EXPECT_EQ(testsupport::ReadFileBytes(path), damaged);

            if (path == File_LoRaWAN_SetAccess || path == File_SNMP_Trap) {
                QString error;
                EXPECT_FALSE(Compile_Bin_Banks(error));
                EXPECT_TRUE(error.contains(written[0])) << error.toStdString();
            }
        }
        QFile::remove(path);
    }
}

} // namespace
