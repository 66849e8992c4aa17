// A rich text cell shown in a rich editor and stored back without an edit
// keeps its sizes, through the grid's own rich edit and a plain one.

#include "grid/cells/editors/controls/ExRichEdit.h"
#include "grid/engine/ExGrid.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList Sizes(const QString& rtf)
{
    static const QRegularExpression size(QStringLiteral("\\\\fs(\\d+)"));
    QStringList sizes;
    for (auto m = size.globalMatch(rtf); m.hasNext();)
        sizes << m.next().captured(1);
    return sizes;
}

TEST(ExGridRichText, CellStoredBackWithoutAnEditKeepsItsFontSizes)
{
    TExStringGrid grid;
    grid.Loaded();
    QTextEdit plain;
    for (QTextEdit* editor : {static_cast<QTextEdit*>(grid.InplaceRichEdit()), &plain}) {
        for (const int half : {16, 17, 22, 23, 28, 29, 1, 400}) {
            const QString text = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 size {\\fs20 ten}\\par}").arg(half);
            grid.SetCells(1, 1, text);
            grid.CellToRich(1, 1, editor);
            grid.RichToCell(1, 1, editor);
            const QStringList once = Sizes(grid.Cells(1, 1));
            QStringList distinct = once;
            distinct.removeDuplicates();
            EXPECT_EQ(distinct, QStringList({QString::number(std::max(half, 2)), "20"}))
                << half << " " << grid.Cells(1, 1).toStdString();
            // and again: nothing drifts
            grid.CellToRich(1, 1, editor);
            grid.RichToCell(1, 1, editor);
            EXPECT_EQ(Sizes(grid.Cells(1, 1)), once) << half;
        }
    }
}

} // namespace
