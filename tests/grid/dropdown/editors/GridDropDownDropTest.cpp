// Text dropped on a drop-down cell editor goes through the editor's typed
// text rules, as pasted text does: the cell after a drop holds what Ctrl+V of
// the same text at the same place leaves.

#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class DropDownDrop : public GridInWindow {
protected:
    platform::ScopedFormatSettings locale{gridtest::EnglishDayFirst()};
    TEditorType kind = edNormal;

    void SetUp() override
    {
        MakeGrid(600, 560);
        grid->SetDefaultColWidth(110);
        grid->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
            if (ACol == 1 && ARow == 1)
                AEditor = kind;
        };
        ShowWindow();
    }
    void TearDown() override
    {
        grid->OnGetEditorType = nullptr;
        GridInWindow::TearDown();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QWidget* Editor() { return grid->DropDownEditor(kind) ? grid->DropDownEditor(kind)->Control() : nullptr; }
    void Open(TEditorType Kind, const QString& Before)
    {
        kind = Kind;
        grid->SetCells(1, 1, Before);
        grid->setFocus();
        grid->SetCol(1);
        grid->SetRow(1);
        QCoreApplication::processEvents();
        Key(Qt::Key_F2);
    }
    // The text dropped at the end of the editor's text.
    void Drop(const QString& Text)
    {
        QWidget* target = Editor();
        ASSERT_NE(target, nullptr);
        QMimeData mime;
        mime.setText(Text);
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QCoreApplication::processEvents();
    }
    // The cell after Text came in by a drop or by Ctrl+V, at the caret the
    // drop puts, and Enter.
    QString Entered(TEditorType Kind, const QString& Before, const QString& Text, bool dropped)
    {
        Open(Kind, Before);
        auto* edit = dynamic_cast<QLineEdit*>(Editor());
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return QString();
        const int caret = edit->cursorPositionAt(QPoint(edit->width() / 2, edit->height() / 2));
        if (dropped) {
            Drop(Text);
        } else {
            edit->setCursorPosition(caret);
            QApplication::clipboard()->setText(Text);
            Key(Qt::Key_V, Qt::ControlModifier);
        }
        Key(Qt::Key_Return);
        if (grid->EditMode())
            Key(Qt::Key_Escape);
        return grid->Cells(1, 1);
    }
};

TEST_F(DropDownDrop, ADropTakesThePathOfAPaste)
{
    const struct {
        TEditorType kind;
        const char* before;
    } editors[] = {{edCalculatorDropDown, "12"}, {edTrackbarDropDown, "7"}, {edMemoDropDown, "ab"}};
    const QStringList texts = {"5", "3x4", "-2", "abc", "1.5", "1,5", QString::fromUtf8("\xD9\xA5")};
    for (const auto& e : editors) {
        for (const QString& text : texts) {
            const QString pasted = Entered(e.kind, e.before, text, false);
            const QString dropped = Entered(e.kind, e.before, text, true);
            EXPECT_EQ(dropped, pasted) << "kind " << int(e.kind) << " \"" << text.toStdString() << "\"";
        }
    }
    // Letters dropped on a number editor leave its number.
    EXPECT_FALSE(Entered(edCalculatorDropDown, "12", "3x4", true).contains(u'x'));
    EXPECT_EQ(Entered(edTrackbarDropDown, "7", "abc", true), QStringLiteral("7"));
}

} // namespace
