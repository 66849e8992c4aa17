/*
 * Checks which overridable methods the grid calls for a property change, key, mouse or wheel
 * event, with which arguments and in what order. A derived grid writes each call into a text log
 * and passes it on, so the grid behaves as usual while the tests compare the log with the expected
 * lines. Showing the grid already fills the log, so a test sets up its state, clears the log, acts
 * and then compares. Some tests compare the whole log, others a filtered one, where focus changes
 * or the library's extra events would get in the way.
 */
#include "tests/platform/grid/GridFixture.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Records every hook call with its arguments, then runs the base behaviour.
class RecordingGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    QStringList log;
    // When false, CanEditShow refuses without asking the base class, which stands for a derived
    // grid that forbids editing.
    bool allowEditor = true;

    void Clear() { log.clear(); }

protected:
    // The overrides note the call before they run the base method, so a hook called from inside
    // another one comes after it in the log. Noting it afterwards would turn nested calls round
    // and break the expected lists.
    void Note(const QString& s) { log << s; }

    bool SelectCell(int c, int r) override
    {
        Note(QString("SelectCell(%1,%2)").arg(c).arg(r));
        return TStringGrid::SelectCell(c, r);
    }
    bool CanEditShow() override
    {
        Note("CanEditShow");
        return allowEditor && TStringGrid::CanEditShow();
    }
    QString GetEditText(int c, int r) override
    {
        Note(QString("GetEditText(%1,%2)").arg(c).arg(r));
        return TStringGrid::GetEditText(c, r);
    }
    void SetEditText(int c, int r, const QString& v) override
    {
        // The text is filled in last, because a later arg would take a %1 inside it for a place of
        // its own.
        Note(QString("SetEditText(%1,%2,%3)").arg(c).arg(r).arg(v));
        TStringGrid::SetEditText(c, r, v);
    }
    QString GetEditMask(int c, int r) override
    {
        Note(QString("GetEditMask(%1,%2)").arg(c).arg(r));
        return TStringGrid::GetEditMask(c, r);
    }
    int GetEditLimit() override
    {
        Note("GetEditLimit");
        return TStringGrid::GetEditLimit();
    }
    TInplaceEdit* CreateEditor() override
    {
        Note("CreateEditor");
        return TStringGrid::CreateEditor();
    }
    // The arguments are the counts before the change: going from 10 to 7 columns with 20 rows logs
    // SizeChanged(10,20).
    void SizeChanged(int c, int r) override
    {
        Note(QString("SizeChanged(%1,%2)").arg(c).arg(r));
        TStringGrid::SizeChanged(c, r);
    }
    void TopLeftChanged() override
    {
        // This hook has no arguments, so the note reads the position from the grid, which already
        // holds the new one.
        Note(QString("TopLeftChanged(%1,%2)").arg(LeftCol()).arg(TopRow()));
        TStringGrid::TopLeftChanged();
    }
    void ColumnMoved(int f, int t) override
    {
        Note(QString("ColumnMoved(%1,%2)").arg(f).arg(t));
        TStringGrid::ColumnMoved(f, t);
    }
    void RowMoved(int f, int t) override
    {
        Note(QString("RowMoved(%1,%2)").arg(f).arg(t));
        TStringGrid::RowMoved(f, t);
    }
    void ColWidthsChanged() override
    {
        Note("ColWidthsChanged");
        TStringGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override
    {
        Note("RowHeightsChanged");
        TStringGrid::RowHeightsChanged();
    }
    void KeyDown(Word& k, TShiftState s) override
    {
        Note(QString("KeyDown(%1,%2)").arg(k).arg(s.toInt()));
        TStringGrid::KeyDown(k, s);
    }
    void KeyPress(QChar& k) override
    {
        Note(QString("KeyPress(%1)").arg(k.unicode()));
        TStringGrid::KeyPress(k);
    }
    void KeyUp(Word& k, TShiftState s) override
    {
        Note(QString("KeyUp(%1,%2)").arg(k).arg(s.toInt()));
        TStringGrid::KeyUp(k, s);
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        Note(QString("MouseDown(%1,%2,%3,%4)").arg(b).arg(s.toInt()).arg(x).arg(y));
        TStringGrid::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, int x, int y) override
    {
        Note(QString("MouseMove(%1,%2,%3)").arg(s.toInt()).arg(x).arg(y));
        TStringGrid::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        Note(QString("MouseUp(%1,%2,%3,%4)").arg(b).arg(s.toInt()).arg(x).arg(y));
        TStringGrid::MouseUp(b, s, x, y);
    }
    void Click() override
    {
        Note("Click");
        TStringGrid::Click();
    }
    void DblClick() override
    {
        Note("DblClick");
        TStringGrid::DblClick();
    }
    bool DoMouseWheelDown(TShiftState s, const TPoint& p) override
    {
        Note(QString("WheelDown(%1,%2)").arg(p.X).arg(p.Y));
        return TStringGrid::DoMouseWheelDown(s, p);
    }
    bool DoMouseWheelUp(TShiftState s, const TPoint& p) override
    {
        Note(QString("WheelUp(%1,%2)").arg(p.X).arg(p.Y));
        return TStringGrid::DoMouseWheelUp(s, p);
    }
    void DoEnter() override
    {
        Note("DoEnter");
        TStringGrid::DoEnter();
    }
    void DoExit() override
    {
        Note("DoExit");
        TStringGrid::DoExit();
    }
    void Resize() override
    {
        Note("Resize");
        TStringGrid::Resize();
    }
};

class GridHooksTest : public GridFixture {
protected:
    // Created and shown before the test body runs; the tests that compare the log clear it first.
    std::unique_ptr<RecordingGrid> grid = MakeGrid<RecordingGrid>(10, 20, 230, 105);

    // The calls of one hook kind, in order.
    QStringList Calls(const QString& prefix) const { return grid->log.filter(QRegularExpression("^" + prefix)); }
    // The log without focus changes and without the modifier keys the test
    // library presses around a key.
    QStringList Log() const
    {
        // Works on a copy, so the full log stays available. The filter looks at the first argument
        // whatever the hook, so a call with a column equal to a modifier key code would go too;
        // the grid's 10 columns stay below those codes. Wheel calls are noted without their Do
        // prefix and are kept.
        QStringList log = grid->log;
        log.removeIf([](const QString& s) {
            return s.startsWith("Do") || s.contains(QString("(%1,").arg(VK_SHIFT)) ||
                   s.contains(QString("(%1,").arg(VK_CONTROL));
        });
        return log;
    }
};

TEST_F(GridHooksTest, SizeHooks)
{
    grid->Clear();
    grid->SetColCount(7);
    grid->SetRowCount(20);  // unchanged: no call
    grid->SetRowCount(3);
    grid->SetColWidths(2, 80);
    grid->SetColWidths(2, 80);  // unchanged: no call
    grid->SetRowHeights(1, 15);
    grid->SetDefaultColWidth(40);
    // The whole log is compared, so a call too many fails as well. The second line shows 7 columns
    // because the first change is already in force, and a new default width is reported like a
    // single changed one.
    EXPECT_EQ(grid->log, (QStringList{"SizeChanged(10,20)", "SizeChanged(7,20)", "ColWidthsChanged",
                                      "RowHeightsChanged", "ColWidthsChanged"}));
}

TEST_F(GridHooksTest, MoveAndDeleteHooks)
{
    grid->Clear();
    grid->MoveColumn(1, 3);
    grid->MoveRow(4, 2);
    grid->MoveRow(2, 2);  // nowhere: no call
    grid->DeleteRow(5);
    grid->DeleteColumn(0);
    // A deletion first moves the row or column to the end and then shortens the grid: row 5 goes
    // to 19, then the size change reports the old 20 rows. Deleting column 0 afterwards reports
    // 19.
    EXPECT_EQ(grid->log, (QStringList{"ColumnMoved(1,3)", "RowMoved(4,2)", "RowMoved(5,19)", "SizeChanged(10,20)",
                                      "ColumnMoved(0,9)", "SizeChanged(10,19)"}));
}

TEST_F(GridHooksTest, TopLeftChangedAfterEveryScroll)
{
    grid->Clear();
    grid->SetTopRow(4);
    grid->SetTopRow(4);
    grid->SetLeftCol(2);
    grid->WMVScroll(SB_LINEDOWN);
    // Row 15 becomes the last of the four visible rows, so the top row is 12. The current column 1
    // had been scrolled out and comes back in the same step, which gives one call for both
    // directions.
    grid->SetRow(15);  // scrolls into view
    EXPECT_EQ(Calls("TopLeftChanged"), (QStringList{"TopLeftChanged(1,4)", "TopLeftChanged(2,4)",
                                                    "TopLeftChanged(2,5)", "TopLeftChanged(1,12)"}));
}

TEST_F(GridHooksTest, KeyHooksWithVirtualKeysAndShiftStates)
{
    grid->Clear();
    Key(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    Key(grid.get(), Qt::Key_A);
    // KeyDown and KeyUp carry the virtual key, 65 for the A key, while KeyPress carries the
    // character, 97 for a small a. A move by key also calls Click, after SelectCell has agreed to
    // the new cell.
    EXPECT_EQ(Log(), (QStringList{"KeyDown(40,1)", "SelectCell(1,2)", "Click", "KeyUp(40,1)", "KeyDown(65,0)",
                                      "KeyPress(97)", "KeyUp(65,0)"}));
}

TEST_F(GridHooksTest, MouseHooks)
{
    grid->Clear();
    const QPoint p = CellCentre(*grid, 2, 3);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    const QString at = QString("%1,%2").arg(p.x()).arg(p.y());
    // The selection and Click come with the press, before MouseUp. The state of the press includes
    // the left button; at the release it is no longer held, so Ctrl alone remains.
    EXPECT_EQ(Log(), (QStringList{"MouseDown(0," + QString::number((ssCtrl | ssLeft).toInt()) + "," + at + ")",
                                      "SelectCell(2,3)", "Click", "MouseUp(0," + QString::number(ssCtrl) + "," + at + ")"}));
    grid->Clear();
    // The test library sends ordinary presses and releases around the double click, so the log is
    // searched for the two lines instead of compared as a whole.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(grid->log.contains("DblClick"));
    EXPECT_TRUE(grid->log.contains("MouseDown(0," + QString::number((ssLeft | ssDouble).toInt()) + "," + at + ")"));
}

TEST_F(GridHooksTest, SizingAndMovingByMouseCallTheHooks)
{
    grid->SetOptions(grid->Options() | goColSizing | goColMoving);
    grid->Clear();
    // The line after column 1 lies at pixel 101, so pulling it 10 pixels to the right widens the
    // column from 50 to 60. The second drag takes its cell centres after that and so uses the new
    // widths.
    Drag(*grid, QPoint(101, 5), QPoint(111, 5));
    Drag(*grid, CellCentre(*grid, 1, 0), CellCentre(*grid, 3, 0));
    // The prefix is a pattern, so one search gathers both kinds of call in log order.
    EXPECT_EQ(Calls("ColWidthsChanged|ColumnMoved"), (QStringList{"ColWidthsChanged", "ColumnMoved(1,3)"}));
    // Width belongs to the position: index 1 is still 60 wide after its column has moved to 3.
    EXPECT_EQ(grid->ColWidths(1), 60);
}

TEST_F(GridHooksTest, WheelHooks)
{
    grid->Clear();
    // One notch is a delta of 120, negative for a turn down. The hooks get the pointer position in
    // client coordinates, and after a notch each way the current row is back at 1.
    QWheelEvent down(QPointF(60, 60), grid->viewport()->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &down);
    QWheelEvent up(QPointF(61, 62), grid->viewport()->mapToGlobal(QPointF(61, 62)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &up);
    EXPECT_EQ(Calls("Wheel"), (QStringList{"WheelDown(60,60)", "WheelUp(61,62)"}));
    EXPECT_EQ(grid->Row(), 1);
}

// A sideways turn scrolls the columns, one per notch (small steps once they
// add up to one), moves no row and calls no wheel hook; a zero delta does
// nothing. Positive deltas turn to the left.
TEST_F(GridHooksTest, ASidewaysWheelScrollsTheColumns)
{
    const struct {
        int delta;
        int events;
        int columns;
    } cases[] = {{-120, 1, 1}, {-120, 3, 3}, {120, 2, -2},
                 // Two thirds of a notch scroll nothing; the next third completes it.
                 {-40, 2, 0}, {-40, 1, 1}, {40, 6, -2}, {0, 3, 0}};
    // With 40 columns the left column can move from 10 to 13 without meeting its upper limit.
    grid->SetColCount(40);
    // The cases share one grid, and the part of a notch left over passes from one to the next: two
    // turns of -40 leave -80, and the single -40 of the following case completes -120. Reordering
    // the table would change the results.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " x " << c.delta);
        grid->SetLeftCol(10);
        const int row = grid->Row();
        grid->Clear();
        for (int i = 0; i < c.events; ++i) {
            QWheelEvent turn(QPointF(60, 30), grid->viewport()->mapToGlobal(QPointF(60, 30)), QPoint(),
                             QPoint(c.delta, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &turn);
        }
        EXPECT_EQ(grid->LeftCol(), 10 + c.columns);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_TRUE(Calls("Wheel").isEmpty());
    }
    // At the first scrolling column a turn to the left stays there.
    grid->SetLeftCol(grid->FixedCols());
    QWheelEvent left(QPointF(60, 30), grid->viewport()->mapToGlobal(QPointF(60, 30)), QPoint(), QPoint(120, 0),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &left);
    EXPECT_EQ(grid->LeftCol(), grid->FixedCols());
}

TEST_F(GridHooksTest, EditorProtocolHooks)
{
    grid->SetOptions(grid->Options() | goEditing);
    grid->SetCells(1, 1, "one");
    grid->Clear();
    Key(grid.get(), Qt::Key_F2);
    // Permission is asked before the editor is created, and its text, mask and limit are read
    // after that. The release still reaches the grid, because the test library sends both halves
    // of the key to the same widget.
    EXPECT_EQ(Log(), (QStringList{"KeyDown(113,0)", "CanEditShow", "CreateEditor", "GetEditText(1,1)",
                                      "GetEditMask(1,1)", "GetEditLimit", "KeyUp(113,0)"}));
    grid->Clear();
    Key(grid->InplaceEditor(), Qt::Key_Return);
    // Enter in the editor passes through the grid's KeyPress before the text is stored, and the
    // text is written back even though it was not changed.
    EXPECT_EQ(Log(), (QStringList{"KeyPress(13)", "SetEditText(1,1,one)"}));
    grid->Clear();
    Key(grid.get(), Qt::Key_Return);  // opens again without a new editor
    EXPECT_FALSE(grid->log.contains("CreateEditor"));
    EXPECT_TRUE(grid->log.contains("GetEditText(1,1)"));
    grid->HideEditor();
    grid->allowEditor = false;
    // Cleared after HideEditor, so that what closing the editor logs is not taken for part of the
    // refused attempt. The refusal ends the sequence: no text, mask or limit is read.
    grid->Clear();
    Key(grid.get(), Qt::Key_F2);
    EXPECT_EQ(Log(), (QStringList{"KeyDown(113,0)", "CanEditShow", "KeyUp(113,0)"}));
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridHooksTest, ResizeAndFocusHooks)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* inner = new RecordingGrid(&window);
    layout->addWidget(other);
    layout->addWidget(inner);
    inner->SetOptions(inner->Options() | goEditing);
    window.show();
    window.activateWindow();
    // Focus events reach the widgets only while their window is active, so the test cannot go on
    // without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    inner->Clear();
    inner->setFocus();
    QApplication::processEvents();
    inner->ShowEditor();  // focus moves into the editor: still inside the grid
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    // One enter and one exit for the whole trip: the step from the grid into its editor adds
    // neither.
    EXPECT_EQ(inner->log.filter(QRegularExpression("^Do")), (QStringList{"DoEnter", "DoExit"}));
    inner->Clear();
    // The layout passes the extra width on to the grid, which is what calls Resize.
    window.resize(window.width() + 30, window.height());
    QApplication::processEvents();
    EXPECT_TRUE(inner->log.contains("Resize"));
}

TEST_F(GridHooksTest, PostedCallsRunAfterTheCurrentEvent)
{
    int runs = 0;
    // The call is queued, so the count stays 0 until events are processed.
    grid->PostCall([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    auto doomed = std::make_unique<TStringGrid>();
    doomed->PostCall([&] { ++runs; });
    // The grid goes while its call is still waiting; running it later would raise the count to 2.
    doomed.reset();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);  // dropped with its grid
}

}  // namespace
