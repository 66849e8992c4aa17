// Every way of pasting into a grouped grid refuses alike a block that would
// write over a header or summary row: by code, from the clipboard, as the
// selection's text, dropped as text or as cells. Nothing is written, and the
// records keep their values through UnGroup. Rows opened for the pasted
// lines take them instead, inside the group pasted into.

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pasteovergroups {

namespace {

const QString Refusal = QStringLiteral("Cells cannot be pasted over the header or summary row of a group");
const QString ThreeLines = QStringLiteral("x1\ty1\r\nx2\ty2\r\nx3\ty3");

enum class Layout { Open, Contracted, Summary };

// Records id, kind, qty, note under a caption row, grouped by kind: group A
// holds #1, #3 and #6 and is open; B and C follow, contracted with
// Contracted; with Summary each group ends in its summary row.
class GroupedGrid : public testing::Test {
public:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 320);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 400, 300);
        grid->SetDefaultColWidth(60);
        grid->SetDefaultRowHeight(20);
        grid->SetFixedCols(0);
        grid->SetColCount(4);
        grid->SetRowCount(7);
        grid->SetOptions(grid->Options() | goEditing);
        const QStringList kinds{"A", "B", "A", "C", "B", "A"};
        const QStringList caption{"id", "kind", "qty", "note"};
        for (int c = 0; c < 4; ++c)
            grid->SetCells(c, 0, caption[c]);
        for (int i = 0; i < 6; ++i) {
            grid->SetCells(0, i + 1, QStringLiteral("#%1").arg(i + 1));
            grid->SetCells(1, i + 1, kinds[i]);
            grid->SetCells(2, i + 1, QString::number((i + 1) * 10));
            grid->SetCells(3, i + 1, QStringLiteral("n%1").arg(i + 1));
        }
        grid->DragDropSettings()->SetOleDropTarget(true);
        grid->Loaded();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Arrange(Layout l)
    {
        grid->Grouping()->SetSummary(l == Layout::Summary);
        grid->Group(1);
        if (l == Layout::Contracted) {
            grid->ContractAll();
            grid->SetNodeState(1, false);
        }
    }

    // The shown rows below the caption, each as its cells joined by "|".
    QString Shown() const
    {
        QStringList rows;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColCount(); ++c)
                cells << grid->Cells(c, r);
            rows << "[" + cells.join('|') + "]";
        }
        return rows.join(' ');
    }

    // The records once the grouping is gone, in their rows' order.
    QString Ungrouped()
    {
        grid->ExpandAll();
        grid->UnGroup();
        return Shown();
    }

    QPoint Centre(int c, int r) const
    {
        const TRect rect = grid->CellRect(c, r);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }

    // Drags Data onto the cell (c, r) and drops it there.
    void Drop(QMimeData* Data, int c, int r)
    {
        const QPoint at = Centre(c, r);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QDragMoveEvent move(at, actions, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent dropped(QPointF(at), actions, Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &dropped);
    }

    // The cell stream of three rows of two cells, x1 y1 to x3 y3, as a grid
    // copies it.
    static QByteArray ThreeRowsOfCells()
    {
        TExStringGrid source;
        source.SetFixedCols(0);
        source.SetFixedRows(0);
        source.SetColCount(2);
        source.SetRowCount(3);
        for (int r = 0; r < 3; ++r) {
            source.SetCells(0, r, QStringLiteral("x%1").arg(r + 1));
            source.SetCells(1, r, QStringLiteral("y%1").arg(r + 1));
        }
        source.Navigation()->SetAllowFmtClipboard(true);
        source.SetSelection(TGridRect{0, 0, 1, 2});
        source.CopySelectionToClipboard();
        return platform::ClipboardBytes(GridCellsClipboardFormat);
    }

    void SelectCell(int c, int r) { grid->SetSelection(TGridRect{c, r, c, r}); }

    std::unique_ptr<QWidget> window;
    TExStringGrid* grid = nullptr;
};

// A route pastes the three lines (or rows of cells) at the qty cell of a
// row and answers the refusal it met: the error a call by code gets, or the
// message a drop shows (answered when Refused says one comes).
using Route = std::function<QString(GroupedGrid&, int Row, bool Refused)>;

QString ErrorMet(const std::function<void()>& Paste)
{
    try {
        Paste();
    } catch (const EExGridError& e) {
        return e.Message();
    }
    return QString();
}

QString DropShown(GroupedGrid& f, QMimeData* Data, int Row, bool Refused);

const std::vector<std::pair<const char*, Route>>& Routes()
{
    static const std::vector<std::pair<const char*, Route>> routes{
        {"PasteTextAt by code",
         [](GroupedGrid& f, int Row, bool) {
             return ErrorMet([&f, Row] {
                 int rows = 0, cols = 0;
                 f.grid->PasteTextAt(1, Row, ThreeLines, rows, cols);
             });
         }},
        {"clipboard text",
         [](GroupedGrid& f, int Row, bool) {
             platform::TClipboardWriter writer;
             writer.SetText(ThreeLines);
             writer.Commit();
             f.SelectCell(1, Row);
             return ErrorMet([&f] { f.grid->PasteSelectionFromClipboard(); });
         }},
        {"clipboard cells",
         [](GroupedGrid& f, int Row, bool) {
             GroupedGrid::ThreeRowsOfCells();
             f.grid->Navigation()->SetAllowFmtClipboard(true);
             f.SelectCell(1, Row);
             return ErrorMet([&f] { f.grid->PasteSelectionFromClipboard(); });
         }},
        {"selection as text",
         [](GroupedGrid& f, int Row, bool) {
             f.SelectCell(1, Row);
             return ErrorMet([&f] { f.grid->SetSelectionAsText(ThreeLines); });
         }},
        {"dropped text",
         [](GroupedGrid& f, int Row, bool Refused) {
             TSourceDataObject data(ThreeLines, QString(), -1, nullptr);
             return DropShown(f, &data, Row, Refused);
         }},
        {"dropped cells",
         [](GroupedGrid& f, int Row, bool Refused) {
             const QByteArray cells = GroupedGrid::ThreeRowsOfCells();
             TSourceDataObject data(QString(), QString(), -1, &cells);
             return DropShown(f, &data, Row, Refused);
         }},
    };
    return routes;
}

// The messages a drop onto the qty cell of Row showed.
QString DropShown(GroupedGrid& f, QMimeData* Data, int Row, bool Refused)
{
    platform::ModalSeams seams;
    if (Refused)
        seams.AnswerMessage(mrOk);
    f.Drop(Data, 1, Row);
    return seams.Messages().join(' ');
}

} // namespace

class PasteOverGroupRows : public GroupedGrid {};

TEST_F(PasteOverGroupRows, EveryRouteRefusesAndWritesNothing)
{
    const struct {
        const char* name;
        Layout layout;
        const char* shown;
    } layouts[] = {
        {"all groups open", Layout::Open,
         "[|A|] [#1|10|n1] [#3|30|n3] [#6|60|n6] [|B|] [#2|20|n2] [#5|50|n5] [|C|] [#4|40|n4]"},
        {"B and C contracted", Layout::Contracted, "[|A|] [#1|10|n1] [#3|30|n3] [#6|60|n6] [|B|] [|C|]"},
        {"summary rows", Layout::Summary,
         "[|A|] [#1|10|n1] [#3|30|n3] [#6|60|n6] [||] [|B|] [#2|20|n2] [#5|50|n5] [||] [|C|] [#4|40|n4] [||]"},
    };
    const QString records = "[#1|A|10|n1] [#3|A|30|n3] [#6|A|60|n6] [#2|B|20|n2] [#5|B|50|n5] [#4|C|40|n4]";
    for (const auto& [name, paste] : Routes()) {
        for (const auto& l : layouts) {
            SetUp();
            Arrange(l.layout);
            ASSERT_EQ(Shown(), l.shown) << name << ", " << l.name;
            // the qty cell of #6: the lines reach the rows after it
            EXPECT_EQ(paste(*this, 4, true), Refusal) << name << ", " << l.name;
            EXPECT_EQ(Shown(), l.shown) << name << ", " << l.name;
            EXPECT_EQ(Ungrouped(), records) << name << ", " << l.name;
        }
    }
}

// Lines that fit among a group's records are pasted by every route: the
// refusal is no blanket one over a grouped grid.
TEST_F(PasteOverGroupRows, LinesAmongRecordsArePasted)
{
    for (const auto& [name, paste] : Routes()) {
        SetUp();
        Arrange(Layout::Summary);
        // the qty cell of #1: #1, #3 and #6 take the lines
        EXPECT_EQ(paste(*this, 2, false), QString()) << name;
        EXPECT_EQ(Ungrouped(), "[#1|A|x1|y1] [#3|A|x2|y2] [#6|A|x3|y3] [#2|B|20|n2] [#5|B|50|n5] [#4|C|40|n4]")
            << name;
    }
}

TEST_F(PasteOverGroupRows, RowsOpenedForTheLinesTakeThemInTheGroup)
{
    for (const Layout l : {Layout::Open, Layout::Contracted, Layout::Summary}) {
        SetUp();
        grid->Navigation()->SetClipboardPasteAction(paInsert);
        Arrange(l);
        int rows = 0, cols = 0;
        EXPECT_NO_THROW(grid->PasteTextAt(1, 4, ThreeLines, rows, cols)) << int(l);
        EXPECT_EQ(Ungrouped(), "[#1|A|10|n1] [#3|A|30|n3] [|A|x1|y1] [|A|x2|y2] [|A|x3|y3] [#6|A|60|n6] "
                               "[#2|B|20|n2] [#5|B|50|n5] [#4|C|40|n4]")
            << int(l);
    }
}

// A rich text is pasted into one cell: into a header's own text cell it
// names the group, as a typed value would; any other cell of a header or
// summary row refuses it.
TEST_F(PasteOverGroupRows, RichTextOnlyIntoTheHeadersTextCell)
{
    grid->Navigation()->SetAllowRTFClipboard(true);
    Arrange(Layout::Summary);
    const QString shown = Shown();
    const auto pasteRichText = [this](int c, int r) {
        platform::TClipboardWriter writer;
        writer.SetBytes(platform::CF_RichText, QByteArray("{\\rtf1 x}"));
        writer.Commit();
        SelectCell(c, r);
        return ErrorMet([this] { grid->PasteSelectionFromClipboard(); });
    };
    EXPECT_EQ(pasteRichText(2, 1), Refusal) << "the header's qty cell";
    EXPECT_EQ(pasteRichText(1, 5), Refusal) << "the summary row";
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(pasteRichText(1, 1), QString()) << "the header's text cell";
    EXPECT_EQ(grid->Cells(1, 1), "{\\rtf1 x}");
}

} // namespace pasteovergroups
