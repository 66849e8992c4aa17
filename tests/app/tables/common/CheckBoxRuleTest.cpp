// Every table editor with an Enable box, against one file whose rows write
// their boxes in the ways people write them: "y", " Y", "Y " and a tab show
// ticked in the Enable column and in every other box column, read as set by
// what the editor's checks read, and OK writes them back as "Y"; "n", "x" and
// an empty text show unticked and OK writes "N".

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"
#include "grid/engine/ExGrid.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlElement.h"
#include "tests/app/tables/common/AllTableEditors.h"
#include "tests/support/FileBytes.h"

#include <QRegularExpression>

namespace {

struct BoxText {
    const char* text;
    bool ticked;
};

const BoxText Box_Texts[] = {{"y", true},  {" Y", true}, {"Y ", true}, {"\tY", true},
                             {"n", false}, {"x", false}, {"", false}};

QString Escaped(const QString& text)
{
    return QString(text).replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
}

// One row per box text: every box column holds it, every other column "1"
// (so that the key, whichever column it is, is filled).
QByteArray TableXml(const TableFile& file)
{
    QString xml = QLatin1Char('<') + file.root + QLatin1Char('>');
    for (const TableSection& section : file.sections) {
        if (!section.name.isEmpty())
            xml += QLatin1Char('<') + section.name + QLatin1Char('>');
        for (const BoxText& box : Box_Texts) {
            xml += QLatin1Char('<') + file.rowElement;
            for (const TableColumn& column : section.columns) {
                if (column.attribute.isEmpty())
                    continue;
                const QString value = column.editor == edDataCheckBox ? Escaped(box.text) : QStringLiteral("1");
                xml += QStringLiteral(" %1=\"%2\"").arg(column.attribute, value);
            }
            xml += QStringLiteral("/>");
        }
        if (!section.name.isEmpty())
            xml += QStringLiteral("</") + section.name + QLatin1Char('>');
    }
    return (xml + QStringLiteral("</") + file.root + QStringLiteral("><!--SW_VERSION = 1.000-->")).toUtf8();
}

bool HasEnableBox(const TableFile& file)
{
    for (const TableSection& section : file.sections) {
        const TableColumn first = section.columns.value(0);
        if (first.attribute == QLatin1String("Enable") && first.editor == edDataCheckBox)
            return true;
    }
    return false;
}

class CheckBoxRule : public AllTableEditors {
protected:
    // The file the editor writes: OK on its empty table makes it.
    QString FileOf(TableEditorFrame& editor)
    {
        const QStringList before = QDir(Path_Project).entryList({"*.xml"}, QDir::Files);
        seams->HandleModal(editor, [&] { editor.Btn_OK->Click(); });
        EXPECT_EQ(editor.ShowModal(), mrOk);
        QStringList written = QDir(Path_Project).entryList({"*.xml"}, QDir::Files);
        for (const QString& name : before)
            written.removeOne(name);
        return written.size() == 1 ? Path_Project + "/" + written[0] : QString();
    }

    // Each box of the loaded rows: shown, read and written by the one rule.
    static void ExpectBoxes(TableEditorFrame& editor)
    {
        const TableFile& file = editor.Description();
        for (int g = 0; g < file.sections.size(); ++g) {
            TExStringGrid* grid = editor.StringGrid(g);
            const bool plain = file.sections[g].plainGrid;
            const QList<TableColumn>& columns = file.sections[g].columns;
            for (int i = 0; i < int(std::size(Box_Texts)); ++i) {
                const int row = i + 1;
                const QString expected = Box_Texts[i].ticked ? "Y" : "N";
                const QStringList read = editor.RowCells(g, row);
                const QStringList written = editor.SavedRow(g, row);
                for (int c = 0; c < columns.size(); ++c) {
                    if (columns[c].editor != edDataCheckBox || columns[c].attribute.isEmpty())
                        continue;
                    SCOPED_TRACE(QStringLiteral("section %1, column %2, row written \"%3\"")
                                     .arg(g).arg(columns[c].attribute, Box_Texts[i].text).toStdString());
                    bool shown = false;
                    if (plain) {
                        EXPECT_TRUE(grid->GetCheckBoxState(c + 1, row, shown));
                    } else {
                        shown = grid->AllCells(c + 1, row) == QLatin1String("Y");
                        EXPECT_EQ(grid->AllCells(c + 1, row), expected) << "the cell the checks read";
                    }
                    EXPECT_EQ(shown, Box_Texts[i].ticked);
                    EXPECT_EQ(read.value(c), expected);
                    EXPECT_EQ(written.value(c), expected) << "what OK writes";
                }
            }
        }
    }
};

TEST_F(CheckBoxRule, EveryEditorWithAnEnableBoxShowsReadsAndWritesBoxesByOneRule)
{
    int withEnableBox = 0;
    for (TableEditorFrame* editor : Editors()) {
        if (!HasEnableBox(editor->Description()))
            continue;
        ++withEnableBox;
        SCOPED_TRACE(editor->objectName().toStdString());
        const QString path = FileOf(*editor);
        ASSERT_FALSE(path.isEmpty());
        testsupport::WriteFileBytes(path, TableXml(editor->Description()));
        seams->HandleModal(*editor, [&] {
            ExpectBoxes(*editor);
            editor->Btn_Cancel->Click();
        });
        EXPECT_EQ(editor->ShowModal(), mrCancel);
    }
    EXPECT_GE(withEnableBox, 12);
}

// OK itself writes the boxes as "Y" and "N": the certificate table, which has
// no row checks, in its plain grid with real cell boxes.
TEST_F(CheckBoxRule, OkWritesTheBoxesOfLoadedRowsAsYOrN)
{
    TableEditorFrame& editor = *FTLS_Server_Known_Cert;
    const QString path = FileOf(editor);
    ASSERT_FALSE(path.isEmpty());
    testsupport::WriteFileBytes(path, TableXml(editor.Description()));
    seams->HandleModal(editor, [&] { editor.Btn_OK->Click(); });
    ASSERT_EQ(editor.ShowModal(), mrOk);

    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(path));
    QStringList written;
    for (const platform::XmlElement& row : doc.DocumentElement().Children())
        written << row.Attribute(QStringLiteral("Enable"));
    EXPECT_EQ(written, QStringList({"Y", "Y", "Y", "Y", "N", "N", "N"}));
}

} // namespace
