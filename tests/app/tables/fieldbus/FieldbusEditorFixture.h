#pragma once

// A Modbus, CAN or KNX table editor in a project folder of the test's own:
// its grids filled from column 1 on, OK pressed, and the boxes OK showed.

#include "app/tables/common/TableEditorFrame.h"
#include "tests/app/tables/common/TableEditorFixture.h"

template <class Editor>
class FieldbusEditorTest : public TableEditorTest<Editor> {
protected:
    using Base = TableEditorTest<Editor>;

    // Sets the editor's path global to its file in the project and creates it.
    void Start(QString& pathGlobal, const QString& fileName)
    {
        Base::StartProject();
        pathGlobal = Path_Project + "/" + fileName;
        path = pathGlobal;
        Base::CreateEditor();
    }

    // Shows the editor, fills its grids (rows per grid, in grid order) and
    // presses OK: the boxes shown. A fault (one box expected) keeps the
    // window open; it is cancelled afterwards and nothing is written.
    QStringList PressOK(const QList<QList<QStringList>>& grids, bool fault)
    {
        QFile::remove(path);
        const int before = int(this->seams->Messages().size());
        bool stayedOpen = false;
        this->Open([&] {
            for (int g = 0; g < grids.size(); ++g) {
                for (int i = 0; i < grids[g].size(); ++i)
                    Base::Fill(this->editor->Grid(g), i + 1, grids[g][i]);
            }
            if (fault)
                this->seams->AnswerMessage(mrOk);
            this->editor->Btn_OK->Click();
            stayedOpen = this->editor->IsModalShowing();
        });
        const QStringList shown = this->seams->Messages().mid(before);
        EXPECT_EQ(stayedOpen, !shown.isEmpty());
        EXPECT_EQ(QFile::exists(path), shown.isEmpty()) << "written only when every row passes";
        return shown;
    }

    // Writes `xml` as the editor's file and shows it; `work` runs while it is open.
    void ShowFile(const QString& xml, const std::function<void()>& work)
    {
        Base::Write(path, xml);
        this->Open(work);
    }

    // A row's cells from column 1 on, hidden columns included.
    QStringList Cells(int grid, int row) const
    {
        TExColumnGrid* g = this->editor->Grid(grid);
        return Base::RowOf(g, row, g->ColCount() + g->NumHiddenColumns());
    }

    QString path;
};
