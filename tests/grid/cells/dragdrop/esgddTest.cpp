// Drag and drop of cells with QMimeData directly: the blocks of the grid's own
// formats, what a data object offers, what a drop target accepts and
// delivers, and a drag run through a test runner.

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests cell drag and drop at both ends. TSourceDataObject writes the mime blocks, TEnumFormats
// reads them back, and a TESGDropTarget chooses an effect and hands the content to its Drop hooks,
// which RecordingTarget logs. The effect argument goes both ways: it holds the offered effects
// before a call and the chosen one after, so it is set again before each target call. The RTF
// switch and the drag runner are global, so tests that change them put them back.
const QString textMime = QStringLiteral("text/plain");
const QString rtfMime = QStringLiteral("text/rtf");

// Scope guard for the global RTF switch. It ends by switching RTF off, not by restoring the
// earlier value, so an inner guard would also end an outer one.
class RtfSwitch {
public:
    explicit RtfSwitch(bool on) { SetRtfDragDropEnabled(on); }
    ~RtfSwitch() { SetRtfDragDropEnabled(false); }
};

// Each hook appends one tagged string, so comparing the list checks which hooks ran, with what,
// and in which order. The cell bytes are kept apart because the list only says "stream".
class RecordingTarget : public TESGDropTarget {
public:
    QStringList got;
    QByteArray stream;
    void DropText(const TPoint&, const QString& s) override { got << "text " + s; }
    void DropStream(const TPoint&, const QByteArray& ms) override
    {
        got << "stream";
        stream = ms;
    }
    void DropCol(const TPoint&, int col) override { got << QString("col %1").arg(col); }
    void DropRTF(const TPoint&, const QString& s) override { got << "rtf " + s; }
    void DropFiles(const TPoint&, const QStringList& files) override { got << "files " + files.join(','); }
    void DropURL(const TPoint&, const QString& s) override { got << "url " + s; }
};

// The bytes 0 to 99 in order: the leading zero byte shows up any handling as zero-terminated text,
// and a shifted or cut block no longer compares equal.
QByteArray hundredBytes()
{
    QByteArray stream;
    for (int i = 0; i < 100; ++i)
        stream.append(char(i));
    return stream;
}

TEST(esgdd, TheGridsOwnBlocksAreWrittenAndReadBack)
{
    const QByteArray stream = hundredBytes();
    const TSourceDataObject cells(QString(), QString(), -1, &stream);
    const QByteArray block = cells.data(GridCellsMimeType());
    // An 8-byte header plus the 100 bytes of the stream.
    ASSERT_EQ(block.size(), 108);
    // The header starts with the stream length, low byte first: 100 is 0x64, and the other seven
    // bytes are zero.
    EXPECT_EQ(block.left(8), QByteArray::fromHex("6400000000000000"));
    EXPECT_EQ(TEnumFormats(&cells).Stream(), stream);

    // A column travels as four bytes, low byte first, with no header. In the constructor -1 stands
    // for no column, and Col() gives the same -1 when the block is absent.
    const TSourceDataObject column(QString(), QString(), 3, nullptr);
    EXPECT_EQ(column.data(GridColumnMimeType()), QByteArray::fromHex("03000000"));
    EXPECT_EQ(TEnumFormats(&column).Col(), 3);
    EXPECT_EQ(TEnumFormats(&cells).Col(), -1);

    RtfSwitch on(true);
    const TSourceDataObject text(QStringLiteral("grüß"), QStringLiteral("{\\rtf1 gr\\'fc}"), -1, nullptr);
    EXPECT_EQ(text.text(), QStringLiteral("grüß"));
    // The RTF is 14 characters and goes out with a zero byte after it; RTF() gives it back without
    // that byte.
    EXPECT_EQ(text.data(rtfMime), QByteArray("{\\rtf1 gr\\'fc}", 14) + '\0');
    EXPECT_EQ(TEnumFormats(&text).RTF(), QStringLiteral("{\\rtf1 gr\\'fc}"));
}

TEST(esgdd, BlocksAreNeverReadPastTheirEnd)
{
    QMimeData mime;
    // The header announces 0xC8 = 200 bytes but only 10 follow. The format still counts as
    // present, yet Stream() yields no value rather than a short one.
    mime.setData(GridCellsMimeType(), QByteArray::fromHex("C800000000000000") + QByteArray(10, 'x'));
    // Two bytes where a column number takes four, so Col() falls back to -1.
    mime.setData(GridColumnMimeType(), QByteArray::fromHex("0300"));
    // The reader looks into the mime data at each call and keeps no copy, so the blocks set
    // further down are seen through this same reader.
    const TEnumFormats reader(&mime);
    EXPECT_TRUE(reader.HasGridCells());
    EXPECT_FALSE(reader.Stream().has_value());
    EXPECT_EQ(reader.Col(), -1);
    // Seven bytes, one short of a whole header.
    mime.setData(GridCellsMimeType(), QByteArray::fromHex("02000000000000"));
    EXPECT_FALSE(reader.Stream().has_value());
    // Announces 2 bytes while 3 follow: the surplus "c" is dropped, not an error.
    mime.setData(GridCellsMimeType(), QByteArray::fromHex("0200000000000000") + "abc");
    EXPECT_EQ(reader.Stream(), QByteArray("ab"));
}

TEST(esgdd, TheDataObjectListsOnlyWhatItServes)
{
    const QByteArray stream("s");
    // Every case passes an RTF string. The third has RTF on but no text and lists nothing, so RTF
    // is offered only beside a text. The lists are compared in order.
    const struct {
        QString text;
        bool rtfOn;
        int col;
        bool cells;
        QStringList formats;
    } cases[] = {
        {"t", false, -1, false, {textMime}},
        {"t", true, -1, false, {textMime, rtfMime}},
        {"", true, -1, false, {}},
        {"", false, 2, false, {GridColumnMimeType()}},
        {"t", false, -1, true, {textMime, GridCellsMimeType()}},
    };
    for (const auto& c : cases) {
        RtfSwitch rtf(c.rtfOn);
        const TSourceDataObject data(c.text, "{\\rtf1 t}", c.col, c.cells ? &stream : nullptr);
        EXPECT_EQ(data.formats(), c.formats);
        EXPECT_EQ(data.hasFormat(rtfMime), c.formats.contains(rtfMime));
        // Comparing two bools with != demands that exactly one holds: data() is empty just when
        // the format is not listed.
        EXPECT_TRUE(data.data(rtfMime).isEmpty() != c.formats.contains(rtfMime));
    }
}

TEST(esgdd, TheTargetAcceptsByItsSwitchesAndPicksTheEffect)
{
    const auto files = [] {
        auto m = std::make_unique<QMimeData>();
        m->setUrls({QUrl::fromLocalFile("/tmp/a.csv")});
        return m;
    };
    const auto cells = [] {
        auto m = std::make_unique<QMimeData>();
        m->setData(GridCellsMimeType(), QByteArray(8, '\0'));
        return m;
    };
    const auto text = [] {
        auto m = std::make_unique<QMimeData>();
        m->setText("t");
        return m;
    };
    // With copy and move both offered, move wins unless Ctrl is held; with copy alone, copy is
    // taken. Cells pass with the text, file and address switches all off.
    const struct {
        const char* name;
        std::unique_ptr<QMimeData> data;
        bool acceptText, acceptFiles;
        int keys;
        int offered;
        int effect;
    } cases[] = {
        {"files, AcceptFiles off", files(), true, false, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"files", files(), true, true, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"cells, every switch off", cells(), false, false, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE,
         DROPEFFECT_MOVE},
        {"text with Ctrl", text(), true, true, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE,
         DROPEFFECT_COPY},
        {"text, copy only", text(), true, true, MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"text, AcceptText off", text(), false, true, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        target.SetAcceptText(c.acceptText);
        target.SetAcceptFiles(c.acceptFiles);
        // Addresses follow the text switch, so the first case also shows that a local file is not
        // let in as an address or a text when files are refused.
        target.SetAcceptURLs(c.acceptText);
        int effect = c.offered;
        EXPECT_EQ(target.DragEnter(c.data.get(), c.keys, TPoint{1, 1}, effect), S_OK);
        EXPECT_EQ(effect, c.effect) << c.name;
        effect = c.offered;
        // DragOver gets no data object, so its answer rests on what DragEnter saw.
        target.DragOver(c.keys, TPoint{2, 2}, effect);
        EXPECT_EQ(effect, c.effect) << c.name;
    }
}

TEST(esgdd, ADropDeliversOneContentAndThenFilesAndAddresses)
{
    QMimeData colAndText;
    colAndText.setData(GridColumnMimeType(), QByteArray::fromHex("05000000"));
    colAndText.setText("t");
    QMimeData cellsAndText;
    cellsAndText.setData(GridCellsMimeType(), QByteArray::fromHex("0100000000000000") + "z");
    cellsAndText.setText("t");
    QMimeData rtfAndText;
    rtfAndText.setData(rtfMime, "{\\rtf1 r}");
    rtfAndText.setText("t");
    QMimeData textAndLinks;
    textAndLinks.setUrls({QUrl::fromLocalFile("/tmp/a.csv"), QUrl("http://example.org/")});
    textAndLinks.setText("t");
    // Column, cells and RTF each win over the plain text beside them, and RTF only while its
    // switch is on. Files and addresses are delivered in addition to the text; DropURL then
    // receives that text, hence "url t".
    const struct {
        const QMimeData* data;
        bool rtfOn;
        QStringList got;
    } cases[] = {
        {&colAndText, false, {"col 5"}},
        {&cellsAndText, false, {"stream"}},
        {&rtfAndText, true, {"rtf {\\rtf1 r}"}},
        {&rtfAndText, false, {"text t"}},
        {&textAndLinks, false, {"text t", "files /tmp/a.csv", "url t"}},
    };
    for (const auto& c : cases) {
        RtfSwitch rtf(c.rtfOn);
        RecordingTarget target;
        target.SetAcceptCols(true);
        int effect = DROPEFFECT_MOVE;
        target.DragEnter(c.data, MK_LBUTTON, TPoint{1, 1}, effect);
        effect = DROPEFFECT_MOVE;
        target.Drop(c.data, 0, TPoint{1, 1}, effect);
        EXPECT_EQ(target.got, c.got);
        EXPECT_EQ(effect, DROPEFFECT_MOVE);
    }
    // Columns were not switched on here, unlike in the loop above, so with text refused as well
    // nothing in the object is acceptable.
    RecordingTarget refusing;
    refusing.SetAcceptText(false);
    int effect = DROPEFFECT_MOVE;
    refusing.DragEnter(&colAndText, MK_LBUTTON, TPoint{1, 1}, effect);
    refusing.Drop(&colAndText, 0, TPoint{1, 1}, effect);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_TRUE(refusing.got.isEmpty());
}

// Plays the platform's drag loop against one target: enter, one move with
// feedback to the source, then a release or Escape.
class LoopRunner {
public:
    RecordingTarget target;
    bool escape = false;

    int operator()(TESGDropSource* source, QMimeData* data, int allowed, int& effect)
    {
        // The runner owns the data object it is handed, so it is freed on the drop and the cancel
        // path alike.
        const std::unique_ptr<QMimeData> owned(data);
        effect = allowed;
        target.DragEnter(data, MK_LBUTTON, TPoint{5, 5}, effect);
        effect = allowed;
        target.DragOver(MK_LBUTTON, TPoint{6, 6}, effect);
        // The source learns the shown effect before it is asked whether to go on.
        source->GiveFeedback(effect);
        // For Escape the button is still reported as down, so the key alone ends the drag;
        // otherwise no button is down, which is the release.
        const int answer = source->QueryContinueDrag(escape, escape ? MK_LBUTTON : 0);
        if (answer == DRAGDROP_S_DROP) {
            effect = allowed;
            target.Drop(data, 0, TPoint{6, 6}, effect);
        } else {
            target.DragLeave();
            effect = DROPEFFECT_NONE;
        }
        return answer;
    }
};

// Counts DragEnded, which is expected once per drag, whether it ends in a drop or is cancelled.
class CountingSource : public TESGDropSource {
public:
    int ended = 0;
    void DragEnded() override { ++ended; }
};

TEST(esgdd, ADragThroughTheRunnerHandsTheTargetTheCellStream)
{
    const TDragRunner saved = DragRunner();
    // Shared, because the runner's lambda holds the loop while the test goes on changing its flags
    // and reading its target.
    auto loop = std::make_shared<LoopRunner>();
    SetDragRunner([loop](TESGDropSource* s, QMimeData* d, int a, int& e) { return (*loop)(s, d, a, e); });
    const QByteArray stream = hundredBytes();
    CountingSource source;
    int effect = 0;
    // Text and cells are both offered; the target takes the cells, so "t" is never delivered.
    EXPECT_EQ(RunTextDragDrop(&source, "t", "", &stream, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(loop->target.got, QStringList{"stream"});
    EXPECT_EQ(loop->target.stream, stream);
    EXPECT_EQ(source.ended, 1);

    // The same target serves the next drag, so the earlier "stream" entry has to go first.
    loop->target.got.clear();
    loop->escape = true;
    EXPECT_EQ(RunColumnDragDrop(&source, 4, DROPEFFECT_MOVE, effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_TRUE(loop->target.got.isEmpty());
    EXPECT_EQ(source.ended, 2);

    // a target that shows no effect makes the drag a cancelled one
    loop->escape = false;
    loop->target.SetAcceptText(false);
    EXPECT_EQ(RunTextDragDrop(&source, "t", "", nullptr, DROPEFFECT_COPY, effect), DRAGDROP_S_CANCEL);
    // The checks above are EXPECTs, which carry on after a failure, so this line is still reached
    // and later tests get the saved runner.
    SetDragRunner(saved);
}

// A grid that no one gave a drag runner drags its selection through the
// toolkit's drag and drop; a move there empties the dragged cells.
class GridDrag : public GridInWindow {};

TEST_F(GridDrag, WithoutItsOwnRunnerTheGridDragsThroughTheToolkit)
{
    const TDragRunner saved = DragRunner();
    QStringList offered;
    // Stands in for the whole drag: it notes the offered text, frees the data object it now owns
    // and reports a move if one is allowed. No drop target is involved.
    SetDragRunner([&](TESGDropSource*, QMimeData* Data, int Allowed, int& Effect) {
        offered << Data->text();
        delete Data;
        Effect = (Allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
        return DRAGDROP_S_DROP;
    });
    MakeGrid(400, 400);
    grid->SetOptions(grid->Options() & ~goEditing);
    grid->SetCells(1, 2, QStringLiteral("a2"));
    grid->SetCells(2, 2, QStringLiteral("b2"));
    grid->DragDropSettings()->SetOleDropSource(true);
    int stopped = -1;
    grid->OnOleDragStop = [&](TObject*, int Effect) { stopped = Effect; };
    ShowWindow();
    // Only the cell at column 1, row 2 is selected; its filled neighbour "b2" shows that nothing
    // outside the selection is offered or emptied.
    grid->SetSelection({1, 2, 1, 2});
    const TRect cell = grid->CellRect(1, 2);
    const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(grid->viewport(), at + QPoint(8, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(8, 0));
    SetDragRunner(saved);
    EXPECT_EQ(offered, QStringList{QStringLiteral("a2")});
    EXPECT_EQ(stopped, int(deMove));
    // The runner only reported a move, so it is the grid itself that cleared the cell.
    EXPECT_EQ(grid->Cells(1, 2), QString());
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("b2"));
}

}  // namespace
