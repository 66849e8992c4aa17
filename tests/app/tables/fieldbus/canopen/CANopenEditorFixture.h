#pragma once

// A CANopen table editor in a project folder of the test's own: rows filled
// from column 1 on, OK pressed, and the boxes OK showed.

#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"
#include "tests/app/tables/common/TableEditorFixture.h"

template <class Editor>
class CANopenEditorTest : public TableEditorTest<Editor> {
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

    // Shows the editor, fills both tables, presses OK: the boxes shown. A
    // fault (one box expected) keeps the window open, so it is cancelled
    // afterwards.
    QStringList PressOK(const QList<QStringList>& first, const QList<QStringList>& second, bool fault)
    {
        QFile::remove(path);
        const int before = int(this->seams->Messages().size());
        bool stayedOpen = false;
        this->Open([&] {
            for (int i = 0; i < first.size(); ++i)
                Base::Fill(this->editor->sga(), i + 1, first[i]);
            for (int i = 0; i < second.size(); ++i)
                Base::Fill(this->editor->sgb(), i + 1, second[i]);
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

public:
    // The same, for helpers outside the fixture.
    QStringList PressOKFor(const QList<QStringList>& first, const QList<QStringList>& second, bool fault)
    {
        return PressOK(first, second, fault);
    }

protected:
    QString path;
};
