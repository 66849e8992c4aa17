// Every table editor with a file, its file written by another program while
// the window is open: OK merges into a file that still reads as it now
// stands (the rows found by what they are, the other program's values kept
// where the user changed nothing), asks before it replaces one that no
// longer reads (No keeps the file byte for byte and the window open), and
// writes a removed file anew from what the window holds. A write by another
// program after OK looked at the file and before it wrote is refused: the
// other program's file stays and the window stays open.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/engine/ExGrid.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/app/tables/common/ValidFirstRows.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// What the test knows of an editor's file as its OK first wrote it.
struct Written {
    QString path;
    QByteArray bytes;
    QByteArray root;
    QByteArray row;       // the first row element as written; empty for none
    QByteArray attribute; // a shown attribute of that row
};

// The row with the shown attribute's value given `suffix`.
QByteArray Edited(const Written& w, const QByteArray& row, const QByteArray& suffix)
{
    const QRegularExpression value(QStringLiteral(" %1=\"([^\"]*)\"").arg(QString::fromUtf8(w.attribute)));
    const QRegularExpressionMatch m = value.match(QString::fromUtf8(row));
    if (!m.hasMatch())
        return QByteArray();
    QByteArray edited = row;
    return edited.insert(m.capturedEnd(1), suffix);
}

QByteArray Replaced(const QByteArray& bytes, const QByteArray& from, const QByteArray& to)
{
    QByteArray copy = bytes;
    const qsizetype at = copy.indexOf(from);
    return at < 0 || from.isEmpty() ? QByteArray() : copy.replace(at, from.size(), to);
}

// What another program does to the file while the window is open, and what
// OK then leaves ("=": nothing written): the file as that program wrote it, the file the window
// wrote at the first OK, or (after the window's question, answered No) the
// damaged file.
enum class After { As_Written_Meanwhile, As_Window_Holds, Asked };

struct Meanwhile {
    const char* label;
    After after;
    QByteArray (*make)(const Written& w); // empty: not for this file; "-": the file removed
};

const Meanwhile Acts[] = {
    {"unchanged", After::As_Written_Meanwhile, [](const Written&) { return QByteArray("="); }},
    {"written again as it was", After::As_Written_Meanwhile, [](const Written& w) { return w.bytes; }},
    {"a shown value edited", After::As_Written_Meanwhile,
     [](const Written& w) { return w.row.isEmpty() ? QByteArray() : Replaced(w.bytes, w.row, Edited(w, w.row, "z")); }},
    {"an attribute no column shows added", After::As_Written_Meanwhile,
     [](const Written& w) {
         if (w.row.isEmpty())
             return Replaced(w.bytes, "<" + w.root + ">", "<" + w.root + " Note=\"kept\">");
         QByteArray row = w.row;
         return Replaced(w.bytes, w.row, row.insert(row.size() - 2, " Note=\"kept\""));
     }},
    {"a row inserted at the top", After::As_Written_Meanwhile,
     [](const Written& w) {
         return w.row.isEmpty() ? QByteArray() : Replaced(w.bytes, w.row, Edited(w, w.row, "zz") + w.row);
     }},
    {"a mistyped end tag", After::Asked,
     [](const Written& w) { return Replaced(w.bytes, "</" + w.root + ">", "</" + w.root + "_>"); }},
    {"cut in the middle", After::Asked,
     [](const Written& w) { return w.bytes.left(w.bytes.indexOf("<!--SW_VERSION") / 2); }},
    {"removed", After::As_Window_Holds, [](const Written&) { return QByteArray("-"); }},
};

class TableFilesWrittenMeanwhile : public AllTableEditors {
protected:
    static QStringList ProjectFiles() { return QDir(Path_Project).entryList({"*.xml"}, QDir::Files, QDir::Name); }

    // Fills the first rows the editor's rules take, presses OK and tells what
    // it wrote.
    Written FirstWrite(TableEditorFrame& editor)
    {
        const QStringList before = ProjectFiles();
        seams->HandleModal(editor, [&] {
            for (TExStringGrid* grid : editor.findChildren<TExStringGrid*>()) {
                const QStringList cells = testsupport::ValidFirstRowOf(editor.objectName(), grid->objectName());
                for (int c = 0; c < cells.size(); ++c)
                    grid->SetAllCells(c + 1, grid->FixedRows(), cells[c]);
            }
            editor.Btn_OK->Click();
        });
        EXPECT_EQ(editor.ShowModal(), mrOk);
        QStringList written = ProjectFiles();
        for (const QString& name : before)
            written.removeOne(name);
        Written w;
        if (written.size() != 1)
            return w;
        w.path = Path_Project + "/" + written[0];
        w.bytes = testsupport::ReadFileBytes(w.path);
        w.root = QRegularExpression("^<([A-Za-z0-9_.-]+)").match(QString::fromUtf8(w.bytes)).captured(1).toUtf8();
        const QString rowElement = editor.Description().rowElement;
        w.row = QRegularExpression(QStringLiteral("<%1 [^>]*/>").arg(rowElement))
                    .match(QString::fromUtf8(w.bytes))
                    .captured(0)
                    .toUtf8();
        for (const TableColumn& column : editor.Description().sections[0].columns)
            if (!column.attribute.isEmpty() && w.row.contains(" " + column.attribute.toUtf8() + "=\""))
                w.attribute = column.attribute.toUtf8();
        return w;
    }

    // Shows the editor, has `meanwhile` written (or the file removed) while
    // it is open, runs `edit`, presses OK and answers the question `answer`.
    // Tells whether the window closed.
    bool OkAfter(TableEditorFrame& editor, const Written& w, const QByteArray& meanwhile, TModalResult answer,
                 const std::function<void()>& edit = {})
    {
        testsupport::WriteFileBytes(w.path, w.bytes);
        bool closed = false;
        seams->HandleModal(editor, [&] {
            if (meanwhile == "-")
                QFile::remove(w.path);
            else if (meanwhile != "=")
                testsupport::WriteFileBytes(w.path, meanwhile);
            if (edit)
                edit();
            if (answer != mrNone)
                seams->AnswerMessage(answer);
            editor.Btn_OK->Click();
            closed = !editor.IsModalShowing();
            if (!closed)
                editor.Btn_Cancel->Click();
        });
        editor.ShowModal();
        return closed;
    }

    qsizetype seen = 0;
    QStringList NewMessages()
    {
        const QStringList all = seams->Messages();
        const QStringList fresh = all.mid(seen);
        seen = all.size();
        return fresh;
    }
};

TEST_F(TableFilesWrittenMeanwhile, EveryEditorMergesAFileThatReadsAndAsksBeforeReplacingOneThatDoesNot)
{
    const QList<TableEditorFrame*> editors = Editors();
    ASSERT_GE(editors.size(), 20);
    int withRows = 0;
    for (TableEditorFrame* editor : editors) {
        SCOPED_TRACE(editor->objectName().toStdString());
        const Written w = FirstWrite(*editor);
        ASSERT_FALSE(w.path.isEmpty());
        withRows += w.row.isEmpty() ? 0 : 1;
        NewMessages();
        for (const Meanwhile& act : Acts) {
            const QByteArray meanwhile = act.make(w);
            if (meanwhile.isEmpty())
                continue;
            SCOPED_TRACE(act.label);
            if (act.after == After::Asked) {
                EXPECT_FALSE(OkAfter(*editor, w, meanwhile, mrNo)) << "No keeps the window open";
                EXPECT_EQ(NewMessages(), QStringList{Lang_Format(1109, {w.path})});
                EXPECT_EQ(testsupport::ReadFileBytes(w.path), meanwhile) << "No keeps the file byte for byte";
                EXPECT_TRUE(OkAfter(*editor, w, meanwhile, mrYes));
                EXPECT_EQ(NewMessages(), QStringList{Lang_Format(1109, {w.path})});
                EXPECT_EQ(testsupport::ReadFileBytes(w.path).toStdString(), w.bytes.toStdString())
                    << "Yes writes what the window holds";
                continue;
            }
            EXPECT_TRUE(OkAfter(*editor, w, meanwhile, mrNone));
            EXPECT_EQ(NewMessages(), QStringList());
            const QByteArray expected = act.after == After::As_Window_Holds || meanwhile == "=" ? w.bytes : meanwhile;
            EXPECT_EQ(testsupport::ReadFileBytes(w.path).toStdString(), expected.toStdString());
        }
        // The user's edit lands in the row it was made in, found below the
        // row another program inserted at the top, which keeps its values.
        if (w.row.isEmpty() || w.attribute.isEmpty())
            continue;
        const QByteArray inserted = Edited(w, w.row, "zz");
        const QByteArray meanwhile = Replaced(w.bytes, w.row, inserted + w.row);
        int column = 0;
        const QList<TableColumn>& columns = editor->Description().sections[0].columns;
        while (columns[column].attribute.toUtf8() != w.attribute)
            ++column;
        TExStringGrid* grid = editor->StringGrid(0);
        QString typed;
        EXPECT_TRUE(OkAfter(*editor, w, meanwhile, mrNone, [&] {
            typed = grid->AllCells(column + 1, 1) + "u";
            grid->SetAllCells(column + 1, 1, typed);
        }));
        EXPECT_EQ(testsupport::ReadFileBytes(w.path).toStdString(),
                  Replaced(w.bytes, w.row, inserted + Edited(w, w.row, "u")).toStdString());
    }
    EXPECT_GE(withRows, 10);
}

TEST_F(TableFilesWrittenMeanwhile, AWriteWhileOkWritesIsRefusedNotLost)
{
    for (TableEditorFrame* editor : Editors()) {
        SCOPED_TRACE(editor->objectName().toStdString());
        const Written w = FirstWrite(*editor);
        ASSERT_FALSE(w.path.isEmpty());
        const QByteArray late = w.bytes + "<!--late-->";
        for (const QByteArray& meanwhile : {QByteArray("="), w.bytes + "<!--by hand-->"}) {
            SCOPED_TRACE(meanwhile == "=" ? "file as read at OK" : "file merged into at OK");
            NewMessages();
            platform::SetBeforeReplacementLockForTesting(
                [&](const QString& target) { testsupport::WriteFileBytes(target, late); });
            EXPECT_FALSE(OkAfter(*editor, w, meanwhile, mrOk)) << "the window stays open";
            platform::SetBeforeReplacementLockForTesting({});
            const QStringList messages = NewMessages();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(w.path)) << messages[0].toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(w.path).toStdString(), late.toStdString());
        }
    }
}

} // namespace
