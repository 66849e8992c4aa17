// Acts on a grouped and sub-grouped grid, each followed by UnGroup: every
// record comes back whole, with its own kind and sub-kind, and no header or
// summary row stays behind as a record.

#include "grid/cells/dragdrop/esgdd.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/grouping/GroupedGridLookups.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace groupedrecords {

using namespace groupedlookups;

// id|kind|sub|qty|note under one fixed row; grouped by kind and
// sub-grouped by sub, the grid reads
// H:A h:p #1 #6 h:q #4 | H:B h:p #2 h:q #3 | H:C h:p #5.
const QStringList Captions{"id", "kind", "sub", "qty", "note"};
using Records = std::map<QString, QStringList>; // id -> kind, sub, qty, note

Records base()
{
    return {{"#1", {"A", "p", "10", "n1"}}, {"#2", {"B", "p", "20", "n2"}}, {"#3", {"B", "q", "30", "n3"}},
            {"#4", {"A", "q", "40", "n4"}}, {"#5", {"C", "p", "50", "n5"}}, {"#6", {"A", "p", "60", "n6"}}};
}

struct Looks {
    bool sub = true;
    bool summary = false;
    bool footer = false;
    bool showCount = false;
    bool mergeHeader = false;
    bool fixedId = false; // the id column fixed
};

void fill(TExStringGrid& g, const Looks& o)
{
    const Records records = base();
    g.SetColCount(5);
    g.SetFixedCols(o.fixedId ? 1 : 0);
    g.SetRowCount(1 + int(records.size()) + (o.footer ? 1 : 0));
    g.SetFixedRows(1);
    for (int c = 0; c < 5; ++c)
        g.SetCells(c, 0, Captions[c]);
    int r = 1;
    for (const auto& [id, fields] : records) {
        g.SetCells(0, r, id);
        for (int c = 0; c < 4; ++c)
            g.SetCells(c + 1, r, fields[c]);
        ++r;
    }
    if (o.footer) {
        g.SetCells(1, r, "fk");
        g.FloatingFooter()->SetVisible(true);
    }
    g.Grouping()->SetSummary(o.summary);
    g.Grouping()->SetShowGroupCount(o.showCount);
    g.Grouping()->SetMergeHeader(o.mergeHeader);
}

int summaryRow(TExStringGrid& g, int n)
{
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (g.IsSummary(r) && n-- == 0)
            return r;
    return -1;
}

// Every row as kind:texts, kind H node, S summary, D data.
QString layout(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < g.ColCount(); ++c)
            texts << g.Cells(c, r);
        rows << QString(g.IsNode(r) ? "H:" : g.IsSummary(r) ? "S:" : "D:") + texts.join('|');
    }
    return rows.join(" / ");
}

// The records of an ungrouped grid by id (a blank id counted), and what
// no ungrouped grid may hold.
Records readBack(TExStringGrid& g, bool footer, QStringList& flaws)
{
    Records records;
    int blank = 0;
    for (int r = 1; r < g.RowCount() - (footer ? 1 : 0); ++r) {
        if (g.IsNode(r) || g.IsSummary(r))
            flaws << QString("row %1 is a header or summary row").arg(r);
        QStringList fields;
        for (const QString& caption : Captions.mid(1))
            fields << (colOf(g, caption) < 0 ? QString("<no column>") : g.Cells(colOf(g, caption), r));
        QString id = g.Cells(colOf(g, "id"), r);
        if (id.isEmpty())
            id = QString("(blank%1)").arg(++blank);
        records[id] = fields;
    }
    if (g.ColCount() != 5)
        flaws << QString("%1 columns").arg(g.ColCount());
    if (g.GroupColumn() != -1)
        flaws << "still grouped";
    if (footer && g.Cells(colOf(g, "kind"), g.RowCount() - 1) != "fk")
        flaws << "the footer row lost its kind text";
    return records;
}

QString recordText(const Records& records)
{
    QStringList out;
    for (const auto& [id, fields] : records)
        out << id + "[" + fields.join('|') + "]";
    return out.join(' ');
}

// The footer's SUM of qty and COUNT of note over the records expected.
void expectFooter(TExStringGrid& g, const Records& expected)
{
    const int qty = colOf(g, "qty");
    const int note = colOf(g, "note");
    ASSERT_GE(qty, 0);
    ASSERT_GE(note, 0);
    g.FloatingFooter()->SetColumnCalc(qty, acSUM);
    g.FloatingFooter()->SetColumnCalc(note, acCOUNT);
    g.CalcFooter(-1);
    double sum = 0;
    for (const auto& [id, fields] : expected)
        sum += fields[2].toDouble();
    EXPECT_EQ(g.Cells(qty, g.RowCount() - 1), QString::number(sum, 'f', 2)) << "footer SUM";
    EXPECT_EQ(g.Cells(note, g.RowCount() - 1), QString::number(expected.size())) << "footer COUNT";
}

// ---- drags within the grid ----------------------------------------------------------------

bool dropAt(TExStringGrid& grid, QMimeData* data, QPoint at)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drop);
    return true;
}

QPoint centre(TExStringGrid& grid, int col, int row)
{
    const TRect r = grid.CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// Record From dragged by the mouse onto record To, as whole rows that
// insert and leave their place; as text or as the cell stream.
void dragRecord(TExStringGrid& g, const char* From, const char* To, bool stream)
{
    g.setGeometry(0, 0, 600, 600);
    g.show();
    QApplication::processEvents();
    g.SetOptions(g.Options() | goRangeSelect | goRowSelect);
    TDragDropSettings& s = *g.DragDropSettings();
    s.SetShowCells(false);
    s.SetOleDropSource(true);
    s.SetOleDropTarget(true);
    s.SetOleInsertRows(true);
    s.SetOleRemoveRows(true);
    g.Navigation()->SetAllowFmtClipboard(stream);
    g.Navigation()->SetAllowClipboardAlways(true);
    const int from = rowOf(g, From);
    const int to = rowOf(g, To);
    bool dropped = false;
    TGridDragRunner runner;
    runner.RunTextDragDrop = [&](TExStringGrid* source, const QString& text, const QString&) {
        TSourceDataObject data(text, QString(), -1, source->OleDragCellStream());
        dropped = dropAt(g, &data, centre(g, 0, to));
        return dropped ? deMove : deNone;
    };
    g.SetDragRunner(runner);
    g.SetSelection({g.FixedCols(), from, g.ColCount() - 1, from});
    const QPoint p = centre(g, g.FixedCols(), from);
    testsupport::SendMouse(g.viewport(), p, {QEvent::MouseButtonPress});
    testsupport::SendMouse(g.viewport(), p + QPoint(6, 0), {QEvent::MouseMove});
    testsupport::SendMouse(g.viewport(), p + QPoint(6, 0), {QEvent::MouseButtonRelease});
    g.SetDragRunner({});
    EXPECT_TRUE(dropped) << From << " onto " << To;
}

// ---- keys ----------------------------------------------------------------------------------

void focusAt(TExStringGrid& g, int col, int row) { servicestest::focusCell(g, col, row); }

// F2 on a cell, then Text typed at the end of its text or over all of it,
// and Return.
void typeInto(TExStringGrid& g, int col, int row, const char* Text, bool append)
{
    g.SetOptions(g.Options() | goEditing);
    focusAt(g, col, row);
    testsupport::TypeKey(g, Qt::Key_F2);
    if (append) {
        testsupport::TypeKey(g, Qt::Key_End);
    } else {
        testsupport::TypeKey(g, Qt::Key_Home);
        testsupport::TypeKey(g, Qt::Key_End, Qt::ShiftModifier);
    }
    testsupport::TypeText(g, Text);
    testsupport::TypeKey(g, Qt::Key_Return);
    QApplication::processEvents();
}

// The Insert key on a row, rows inserted before the current one.
void insertKeyAt(TExStringGrid& g, int row)
{
    g.Navigation()->SetAllowInsertRow(true);
    focusAt(g, 1, row);
    testsupport::TypeKey(g, Qt::Key_Insert);
    QApplication::processEvents();
}

// The Insert key on the qty cell of record Id, then "zz" typed and Return:
// the new row is shown and current, and the typing goes into it.
void insertKeyTyped(TExStringGrid& g, const char* Id)
{
    g.Navigation()->SetAllowInsertRow(true);
    g.SetOptions(g.Options() | goEditing);
    focusAt(g, colOf(g, "qty"), rowOf(g, Id));
    testsupport::TypeKey(g, Qt::Key_Insert);
    QApplication::processEvents();
    const int row = g.Row();
    EXPECT_TRUE(g.Cells(0, row).isEmpty() && !g.IsNode(row) && !g.IsSummary(row))
        << "the current row after the Insert key is " << g.Cells(0, row).toStdString();
    testsupport::TypeText(g, "zz");
    testsupport::TypeKey(g, Qt::Key_Return);
    QApplication::processEvents();
}

// ---- the clipboard -------------------------------------------------------------------------

// The cells of FromRow, FromCol..ToCol copied (as text, or as the cell
// stream too) and pasted, replacing, at (AtCol, AtRow).
void copyPaste(TExStringGrid& g, int FromRow, int FromCol, int ToCol, int AtCol, int AtRow, bool stream)
{
    g.Navigation()->SetAllowClipboardAlways(true);
    g.Navigation()->SetAllowFmtClipboard(stream);
    g.Navigation()->SetClipboardPasteAction(paReplace);
    g.SetSelection({FromCol, FromRow, ToCol, FromRow});
    g.CopySelectionToClipboard();
    g.SetSelection({AtCol, AtRow, AtCol, AtRow});
    g.PasteSelectionFromClipboard();
}

// Text pasted, replacing, at (AtCol, AtRow), the grid growing for lines
// past its last row.
void pasteText(TExStringGrid& g, int AtCol, int AtRow, const QString& Text)
{
    g.Navigation()->SetAllowClipboardAlways(true);
    g.Navigation()->SetAllowClipboardRowGrow(true);
    g.Navigation()->SetClipboardPasteAction(paReplace);
    QApplication::clipboard()->setText(Text);
    g.SetSelection({AtCol, AtRow, AtCol, AtRow});
    g.PasteSelectionFromClipboard();
}

// Three lines pasted on the qty of #5, the last record: the two lines past
// it grow the grid inside group C, which holds them while contracted; Undo
// takes the paste back whole, the added rows too.
void pasteGrowingC(TExStringGrid& g, bool Undo)
{
    TExGridUndoRedo undo;
    g.SetUndoRedo(&undo);
    pasteText(g, colOf(g, "qty"), rowOf(g, "#5"), "x\ny\nz");
    g.ContractAll();
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        EXPECT_TRUE(g.IsNode(r) || g.IsSummary(r)) << "row " << r << " stands outside the contracted groups";
    g.ExpandAll();
    if (Undo) {
        EXPECT_TRUE(undo.CanUndo());
        undo.Undo();
    }
    g.SetUndoRedo(nullptr);
}

// ---- changes to the records expected --------------------------------------------------------

using Change = std::function<void(Records&)>;

Change set(const char* id, int field, const char* value)
{
    return [=](Records& r) { r[id][field] = value; };
}

Change replaced(int field, const char* from, const char* to)
{
    return [=](Records& r) {
        for (auto& [id, fields] : r)
            if (fields[field] == from)
                fields[field] = to;
    };
}

Change blank(const char* kind, const char* sub)
{
    return [=](Records& r) { r["(blank1)"] = {kind, sub, "", ""}; };
}

// A new record of kind and sub-kind with "zz" typed into its qty.
Change typedBlank(const char* kind, const char* sub)
{
    return [=](Records& r) { r["(blank1)"] = {kind, sub, "zz", ""}; };
}

Change all(std::vector<Change> changes)
{
    return [=](Records& r) {
        for (const Change& change : changes)
            change(r);
    };
}

} // namespace groupedrecords

// Acts that must leave every record as the user knows it: what the act
// changes, and nothing else, shows after UnGroup. Header and summary rows
// are no records; an act on them either reaches their records (an edit
// of the header's text) or is refused (moving a header without its rows).
TEST(ExGridGrouping, ActsOnAGroupedGridKeepEveryRecord)
{
    using namespace groupedrecords;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        Looks looks;
        Act act;
        Change change;         // what the act does to the records; none: nothing
        bool refused = false;  // the grid shows what it showed before the act
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString stem = folder.filePath("plain");
    {
        // the six records as files of every format
        TExStringGrid plain;
        fill(plain, Looks{});
        plain.SaveToCSV(stem + ".csv");
        plain.SaveToBinFile(stem + ".bin");
        plain.SaveToFile(stem + ".txt");
        const QStringList fields{"id", "kind", "sub", "qty", "note"};
        plain.SaveToXML(stem + ".xml", "list", "rec", &fields);
    }
    // a whole load replaces the grouped grid: grouping by note and
    // ungrouping afterwards gives the file's records
    const auto loaded = [&stem](std::function<void(TExStringGrid&, const QString&)> load, const char* suffix) {
        return [=](TExStringGrid& g) {
            load(g, stem + suffix);
            EXPECT_EQ(g.GroupColumn(), -1) << "the load ends the grouping";
            for (int r = 0; r < g.RowCount(); ++r)
                EXPECT_FALSE(g.IsNode(r) || g.IsSummary(r)) << "loaded row " << r;
            if (g.FloatingFooter()->Visible())
                expectFooter(g, base());
            g.Group(4);
            g.UnGroup();
        };
    };
    // a load into part of the grid ends the grouping first: the file's
    // records land whole in their own columns, the caption line as a row,
    // Ids the rows' ids after it
    const auto loadedInPart = [&stem](std::function<void(TExStringGrid&, const QString&)> load, const char* ids) {
        return [=](TExStringGrid& g) {
            load(g, stem);
            EXPECT_EQ(g.GroupColumn(), -1) << "the load ends the grouping";
            QStringList got;
            for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                got << g.Cells(0, r);
            EXPECT_EQ(got.join(','), ids);
        };
    };
    // a file appended to the grouped grid puts its records into their
    // groups: the grouping stays, each group (sub-group) taking the records
    // of its kind (sub-kind), the caption line as a record of kind "kind";
    // Outline the shown rows afterwards
    const auto insertedIntoGroups = [&stem](const char* outline) {
        return [=](TExStringGrid& g) {
            const int column = g.GroupColumn();
            g.InsertFromCSV(stem + ".csv");
            EXPECT_EQ(g.GroupColumn(), column) << "the grouping stays";
            QStringList shown;
            for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
                QString header;
                for (int c = 1; c < g.ColCount() && header.isEmpty(); ++c)
                    header = g.Cells(c, r);
                shown << (g.IsNode(r) ? QString("H%1:%2").arg(g.GetNodeLevel(r)).arg(header)
                                      : g.IsSummary(r) ? QString("S") : g.Cells(colOf(g, "id"), r));
            }
            EXPECT_EQ(shown.join(' '), outline);
        };
    };
    const auto atRecord = [](TExStringGrid& g, const QString& stem, const char* id, int col) {
        QFile file(stem + ".bin");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        g.LoadAtPointFromBinStream(TPoint{col, rowOf(g, id)}, file);
    };
    const auto captionLine = [](Records& r) { r["id"] = Captions.mid(1); };
    // a block loaded at a point writes over the rows from there to the last
    // one: the records it covered give way to the file's
    const auto overwritten = [](std::vector<const char*> ids) {
        return [=](Records& r) {
            for (const char* id : ids)
                r.erase(id);
            r["id"] = Captions.mid(1);
        };
    };
    const auto hideRow = [](const char* id, int above) {
        return [=](TExStringGrid& g) { g.HideRow(g.DisplayToRealRow(rowOf(g, id) - above)); };
    };
    const Looks sub;
    Looks grouped;
    grouped.sub = false;
    Looks summary;
    summary.summary = true;
    Looks summaryFooter = summary;
    summaryFooter.footer = true;
    Looks groupedSummary = grouped;
    groupedSummary.summary = true;
    Looks counted;
    counted.showCount = true;
    Looks countedGrouped = counted;
    countedGrouped.sub = false;
    Looks countedMerged = countedGrouped;
    countedMerged.mergeHeader = true;
    Looks groupedSummaryFooter = groupedSummary;
    groupedSummaryFooter.footer = true;
    Looks fixedId;
    fixedId.fixedId = true;
    Looks fixedIdGrouped = grouped;
    fixedIdGrouped.fixedId = true;
    const auto typedIntoHeader = [](const char* value, const char* text, bool append) {
        return [=](TExStringGrid& g) { typeInto(g, 1, headerRow(g, value), text, append); };
    };
    const auto insertKeyOnHeader = [](const char* value) {
        return [=](TExStringGrid& g) { insertKeyAt(g, headerRow(g, value)); };
    };
    // header A, the sub-header of #1 and #6, and #1 go in one act: #6 and
    // #4 keep their kind, and #6 its sub, as each header's records do
    const auto headerSubHeaderRecord = [](std::function<void(TExStringGrid&, int, int)> remove) {
        return [=](TExStringGrid& g) {
            const int first = headerRow(g, "A");
            ASSERT_EQ(rowOf(g, "#1"), first + 2);
            remove(g, first, first + 2);
        };
    };
    const auto gone = [](const char* id) { return [=](Records& r) { r.erase(id); }; };
    const auto dragLastOfCUndone = [](const char* onto) {
        return [=](TExStringGrid& g) {
            TExGridUndoRedo undo;
            g.SetUndoRedo(&undo);
            const QString before = layout(g);
            dragRecord(g, "#5", onto, true);
            EXPECT_EQ(headerRow(g, "C"), -1) << layout(g).toStdString();
            EXPECT_EQ(summaryRow(g, 2), -1) << "C's summary row goes with it";
            undo.Undo();
            EXPECT_EQ(layout(g), before);
            g.SetUndoRedo(nullptr);
        };
    };
    const std::vector<Case> cases{
        {"a CSV file loaded", summaryFooter,
         loaded([](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); }, ".csv"), nullptr},
        {"a binary file loaded", summary,
         loaded([](TExStringGrid& g, const QString& f) { g.LoadFromBinFile(f); }, ".bin"), nullptr},
        {"a text file loaded", summary,
         loaded([](TExStringGrid& g, const QString& f) { g.LoadFromFile(f); }, ".txt"), nullptr},
        {"an XML file loaded", summary,
         loaded([](TExStringGrid& g, const QString& f) { g.LoadFromXML(f); }, ".xml"), nullptr},
        {"a CSV file inserted", sub,
         insertedIntoGroups("H1:A H2:p #1 #1 #6 #6 H2:q #4 #4 H1:B H2:p #2 #2 H2:q #3 #3 H1:C H2:p #5 #5 "
                            "H1:kind H2:sub id"),
         captionLine},
        {"a CSV file inserted, grouped only", grouped,
         insertedIntoGroups("H1:A #1 #1 #6 #6 #4 #4 H1:B #2 #2 #3 #3 H1:C #5 #5 H1:kind id"), captionLine},
        {"a binary stream loaded at #4", sub,
         loadedInPart([atRecord](TExStringGrid& g, const QString& f) { atRecord(g, f, "#4", 0); },
                      "#1,#6,id,#1,#2,#3"),
         overwritten({"#4", "#5"})},
        {"a binary stream loaded at #2, group A contracted, summary rows", summary,
         loadedInPart(
             [atRecord](TExStringGrid& g, const QString& f) {
                 g.ContractNode(headerRow(g, "A"));
                 atRecord(g, f, "#2", 0);
             },
             "#1,#6,#4,id,#1,#2"),
         overwritten({"#3", "#5"})},
        {"the sub-header of #4 hidden", sub, hideRow("#4", 1), nullptr},
        {"the sub-header of #6 hidden, summary rows", summary, hideRow("#1", 1), nullptr},
        {"#4 hidden before SubGroup, shown again",
         grouped,
         [](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(rowOf(g, "#4")));
             g.SubGroup(1);
             g.UnHideRowsAll();
         },
         nullptr},
        {"#4 filtered out before SubGroup, filter off",
         grouped,
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(0)->SetCondition("!#4");
             g.SetFilterActive(true);
             g.SubGroup(1);
             g.SetFilterActive(false);
         },
         nullptr},
        {"SubUnGroup of a column not sub-grouped", sub, [](TExStringGrid& g) { g.SubUnGroup(2); }, nullptr},
        {"SubUnGroup of no column", sub, [](TExStringGrid& g) { g.SubUnGroup(-1); }, nullptr, true},
        {"SubUnGroup of no column, grouped only", grouped, [](TExStringGrid& g) { g.SubUnGroup(-1); }, nullptr,
         true},
        {"SubUnGroup of no column, summary rows", groupedSummary, [](TExStringGrid& g) { g.SubUnGroup(-1); },
         nullptr, true},
        {"SubUnGroup of the sub-grouped column's old place after it moved", sub,
         [](TExStringGrid& g) {
             g.MoveColumn(1, 3);
             const QString before = layout(g);
             g.SubUnGroup(1);
             EXPECT_EQ(layout(g), before);
         },
         nullptr},
        {"SubGroup of the same column again", sub, [](TExStringGrid& g) { g.SubGroup(1); }, nullptr},
        {"SubGroup of another column while sub-grouped", sub, [](TExStringGrid& g) { g.SubGroup(colOf(g, "qty")); },
         nullptr},
        {"Replace in sub-headers", sub, [](TExStringGrid& g) { g.Replace("p", "z", {fnMatchCase}); },
         replaced(1, "p", "z")},
        {"a sub-header written by code", sub, [](TExStringGrid& g) { g.SetCells(2, rowOf(g, "#4") - 1, "qq"); },
         set("#4", 1, "qq")},
        {"a sub-header typed over", sub,
         [](TExStringGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             g.setGeometry(0, 0, 400, 300);
             g.show();
             QApplication::setActiveWindow(g.window());
             g.setFocus(Qt::OtherFocusReason);
             g.SetRow(rowOf(g, "#4") - 1);
             g.SetCol(2);
             QApplication::processEvents();
             testsupport::TypeKey(g, Qt::Key_F2);
             testsupport::TypeKey(g, Qt::Key_End);
             testsupport::TypeText(g, "r");
             testsupport::TypeKey(g, Qt::Key_Return);
             QApplication::processEvents();
         },
         set("#4", 1, "qr")},
        {"Replace in headers showing their count", counted,
         [](TExStringGrid& g) { g.Replace("A", "Z", {fnMatchCase}); }, replaced(0, "A", "Z")},
        {"Replace in headers showing their count, grouped only", countedGrouped,
         [](TExStringGrid& g) { g.Replace("B", "Y", {fnMatchCase}); }, replaced(0, "B", "Y")},
        {"Replace in headers showing their count in a format", countedGrouped,
         [](TExStringGrid& g) {
             g.Grouping()->SetGroupCountFormat("/%d");
             g.Replace("C", "X", {fnMatchCase});
         },
         replaced(0, "C", "X")},
        {"header A typed at its end, its count shown", counted, typedIntoHeader("A", "x", true),
         replaced(0, "A", "Ax")},
        {"header A typed over, its count shown", counted, typedIntoHeader("A", "Z", false), replaced(0, "A", "Z")},
        {"header A typed at its end, its count shown, grouped only", countedGrouped,
         typedIntoHeader("A", "x", true), replaced(0, "A", "Ax")},
        {"header A typed at its end, its count shown in a format", countedGrouped,
         [](TExStringGrid& g) {
             g.Grouping()->SetGroupCountFormat("/%d");
             typeInto(g, 1, headerRow(g, "A"), "x", true);
         },
         replaced(0, "A", "Ax")},
        {"header A typed at its end, its count shown in a merged header", countedMerged,
         typedIntoHeader("A", "x", true), replaced(0, "A", "Ax")},
        // the Insert key on a header puts the new row first in that
        // header's group (its first sub-group)
        {"Insert key on header B, grouped only", grouped, insertKeyOnHeader("B"), blank("B", "")},
        {"Insert key on header B", sub, insertKeyOnHeader("B"), blank("B", "p")},
        {"Insert key on the sub-header of #4", sub,
         [](TExStringGrid& g) { insertKeyAt(g, rowOf(g, "#4") - 1); }, blank("A", "q")},
        {"Insert key on header A, the first", grouped, insertKeyOnHeader("A"), blank("A", "")},
        {"Insert key on header C, summary rows and footer", groupedSummaryFooter, insertKeyOnHeader("C"),
         blank("C", "")},
        // the new row stays shown while a filter is on, and takes what is
        // typed next; above it, hidden and contracted rows count
        {"Insert key on #4 with a filter on, zz typed, grouped only", grouped,
         [](TExStringGrid& g) {
             filterQty(g, "!60");
             insertKeyTyped(g, "#4");
         },
         typedBlank("A", "")},
        {"Insert key on #4 with a filter on, zz typed", sub,
         [](TExStringGrid& g) {
             filterQty(g, "!60");
             insertKeyTyped(g, "#4");
         },
         typedBlank("A", "q")},
        {"Insert key on #3 with #2 filtered out, zz typed, grouped only", grouped,
         [](TExStringGrid& g) {
             filterQty(g, "!20");
             insertKeyTyped(g, "#3");
         },
         typedBlank("B", "")},
        {"Insert key on #3 with a filter on, zz typed, ungrouped", grouped,
         [](TExStringGrid& g) {
             g.UnGroup();
             filterQty(g, "!20");
             insertKeyTyped(g, "#3");
         },
         typedBlank("", "")},
        {"Insert key on #3 with #2 hidden and a filter on, zz typed, ungrouped", grouped,
         [](TExStringGrid& g) {
             g.UnGroup();
             g.HideRow(rowOf(g, "#2"));
             filterQty(g, "!60");
             insertKeyTyped(g, "#3");
         },
         typedBlank("", "")},
        {"Insert key on #3 below contracted A, zz typed, summary rows", groupedSummary,
         [](TExStringGrid& g) {
             g.ContractNode(g.RealRowIndex(headerRow(g, "A")));
             insertKeyTyped(g, "#3");
         },
         typedBlank("B", "")},
        {"Insert key on #3 below contracted A, zz typed, sub-grouped with summary rows", summary,
         [](TExStringGrid& g) {
             g.ContractNode(g.RealRowIndex(headerRow(g, "A")));
             insertKeyTyped(g, "#3");
         },
         typedBlank("B", "q")},
        {"#4 dragged onto #5, the only record of C", summary,
         [](TExStringGrid& g) { dragRecord(g, "#4", "#5", true); }, all({set("#4", 0, "C"), set("#4", 1, "p")})},
        {"#5, the only record of C, dragged onto #4", summary,
         [](TExStringGrid& g) { dragRecord(g, "#5", "#4", true); }, all({set("#5", 0, "A"), set("#5", 1, "q")})},
        // the drag leaves C without records: C goes with its header (and
        // summary row), as a removal takes an emptied group; Undo puts #5
        // back into C under its header
        {"#5, the only record of C, dragged onto #4, undone", summary, dragLastOfCUndone("#4"), nullptr},
        {"#5, the only record of C, dragged onto #2, undone, grouped only", groupedSummary, dragLastOfCUndone("#2"),
         nullptr},
        {"#5, the only record of C, dragged onto #1, undone, no summary rows", grouped, dragLastOfCUndone("#1"),
         nullptr},
        {"#5, the only record of C, dragged onto #2 as text", groupedSummary,
         [](TExStringGrid& g) { dragRecord(g, "#5", "#2", false); }, set("#5", 0, "B")},
        {"#5 dragged onto #2, the id column fixed", fixedId,
         [](TExStringGrid& g) { dragRecord(g, "#5", "#2", true); }, set("#5", 0, "B")},
        {"#5 dragged onto #2 as text, the id column fixed, grouped only", fixedIdGrouped,
         [](TExStringGrid& g) { dragRecord(g, "#5", "#2", false); }, set("#5", 0, "B")},
        {"#5 dragged onto #2 in the ungrouped grid, the id column fixed", fixedId,
         [](TExStringGrid& g) {
             g.UnGroup();
             dragRecord(g, "#5", "#2", true);
         },
         nullptr},
        {"#5 dragged onto #2 as text in the ungrouped grid, the id column fixed", fixedId,
         [](TExStringGrid& g) {
             g.UnGroup();
             dragRecord(g, "#5", "#2", false);
         },
         nullptr},
        {"#5 pasted over header B as text", grouped,
         [](TExStringGrid& g) {
             EXPECT_THROW(copyPaste(g, rowOf(g, "#5"), 0, 3, 0, headerRow(g, "B"), false), EExGridError);
         },
         nullptr, true},
        {"#5 pasted over header B as cells", grouped,
         [](TExStringGrid& g) {
             EXPECT_THROW(copyPaste(g, rowOf(g, "#5"), 0, 3, 0, headerRow(g, "B"), true), EExGridError);
         },
         nullptr, true},
        {"#5 pasted over the sub-header of #4", sub,
         [](TExStringGrid& g) {
             EXPECT_THROW(copyPaste(g, rowOf(g, "#5"), 0, 3, 0, rowOf(g, "#4") - 1, false), EExGridError);
         },
         nullptr, true},
        {"#2 and #3 pasted from #1 on, reaching A's summary row", groupedSummary,
         [](TExStringGrid& g) {
             g.Navigation()->SetAllowClipboardAlways(true);
             g.Navigation()->SetClipboardPasteAction(paReplace);
             g.SetSelection({0, rowOf(g, "#2"), 3, rowOf(g, "#3")});
             g.CopySelectionToClipboard();
             g.SetSelection({0, rowOf(g, "#4"), 0, rowOf(g, "#4")});
             EXPECT_THROW(g.PasteSelectionFromClipboard(), EExGridError);
         },
         nullptr, true},
        // a header's text takes one value: lines pasted from it on would
        // put a record's value into the header and the rest into records
        {"three lines pasted from header B's text cell", grouped,
         [](TExStringGrid& g) { EXPECT_THROW(pasteText(g, 1, headerRow(g, "B"), "x\ny\nz"), EExGridError); },
         nullptr, true},
        {"two lines pasted from the sub-header of #4's text cell", sub,
         [](TExStringGrid& g) { EXPECT_THROW(pasteText(g, 1, rowOf(g, "#4") - 1, "x\ny"), EExGridError); },
         nullptr, true},
        {"three lines pasted on #5, the grid growing", grouped, [](TExStringGrid& g) { pasteGrowingC(g, false); },
         all({set("#5", 2, "x"),
              [](Records& r) {
                  r["(blank1)"] = {"C", "", "y", ""};
                  r["(blank2)"] = {"C", "", "z", ""};
              }})},
        {"three lines pasted on #5, the grid growing, undone", grouped,
         [](TExStringGrid& g) { pasteGrowingC(g, true); }, nullptr},
        {"three lines pasted on #5, the grid growing, sub-grouped, undone", sub,
         [](TExStringGrid& g) { pasteGrowingC(g, true); }, nullptr},
        {"#5's sub pasted into header B's text cell", grouped,
         [](TExStringGrid& g) { copyPaste(g, rowOf(g, "#5"), 1, 1, 1, headerRow(g, "B"), false); },
         replaced(0, "B", "p")},
        {"a row inserted at the first summary row", summary,
         [](TExStringGrid& g) { g.InsertRows(summaryRow(g, 0), 1); },
         [](Records& r) { r["(blank1)"] = {"A", "q", "", ""}; }},
        {"a row inserted at the last summary row, grouped only", groupedSummary,
         [](TExStringGrid& g) { g.InsertRows(summaryRow(g, 2), 1); },
         [](Records& r) { r["(blank1)"] = {"C", "", "", ""}; }},
        {"header C moved to the top", sub, [](TExStringGrid& g) { g.MoveRow(rowOf(g, "#5") - 2, 1); }, nullptr,
         true},
        {"the sub-header of #4 moved to the end", sub,
         [](TExStringGrid& g) { g.MoveRow(rowOf(g, "#4") - 1, g.RowCount() - 1); }, nullptr, true},
        {"the sub-header of #4 swapped with #2", sub,
         [](TExStringGrid& g) { g.SwapRows(rowOf(g, "#4") - 1, rowOf(g, "#2")); }, nullptr, true},
        {"#2 swapped with the sub-header of #4", sub,
         [](TExStringGrid& g) { g.SwapRows(rowOf(g, "#2"), rowOf(g, "#4") - 1); }, nullptr, true},
        {"a summary row moved to the top", groupedSummary,
         [](TExStringGrid& g) { g.MoveRow(summaryRow(g, 0), 1); }, nullptr, true},
        {"header A, its first sub-header and #1 removed by RemoveRows", sub,
         headerSubHeaderRecord([](TExStringGrid& g, int top, int bottom) { g.RemoveRows(top, bottom - top + 1); }),
         gone("#1")},
        {"header A, its first sub-header and #1 removed as a selected rectangle", sub,
         headerSubHeaderRecord([](TExStringGrid& g, int top, int bottom) {
             g.SetSelection({0, top, g.ColCount() - 1, bottom});
             g.RemoveSelectedRows();
         }),
         gone("#1")},
        {"header A, its first sub-header and #1 removed as marked rows", sub,
         headerSubHeaderRecord([](TExStringGrid& g, int top, int bottom) {
             g.MouseActions()->SetDisjunctRowSelect(true);
             for (int r = top; r <= bottom; ++r)
                 g.SetRowSelect(r, true);
             g.RemoveSelectedRows();
         }),
         gone("#1")},
        {"a summary row swapped with #5", groupedSummary,
         [](TExStringGrid& g) { g.SwapRows(summaryRow(g, 0), rowOf(g, "#5")); }, nullptr, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        fill(g, k.looks);
        g.Group(1);
        if (k.looks.sub)
            g.SubGroup(1);
        const QString before = layout(g);
        k.act(g);
        if (k.refused) {
            EXPECT_EQ(layout(g), before);
        }
        g.UnGroup();
        g.SetFilterActive(false);
        g.UnHideRowsAll();
        g.ExpandAll();
        Records expected = base();
        if (k.change)
            k.change(expected);
        QStringList flaws;
        const Records got = readBack(g, k.looks.footer, flaws);
        EXPECT_EQ(recordText(got), recordText(expected));
        EXPECT_EQ(flaws.join("; "), QString());
        EXPECT_EQ(g.NumHiddenRows(), 0);
    }
}

// A group's aggregates are those of its records: the sub-headers inside
// it are no rows of the group, and their texts no values. Sub-grouped,
// each first-level group gets what it gets grouped only.
TEST(ExGridGrouping, GroupAggregatesCountRecordsOnlyWhileSubGrouped)
{
    using namespace groupedrecords;
    struct Method {
        int method;
        const char* name;
        QStringList values; // A, B, C; empty: as grouped only
    };
    const std::vector<Method> methods{
        {1, "sum", {"110.00", "50.00", "50.00"}},   {2, "average", {"36.67", "25.00", "50.00"}},
        {3, "minimum", {"10.00", "20.00", "50.00"}}, {4, "maximum", {"60.00", "30.00", "50.00"}},
        {5, "count", {"3", "2", "1"}},               {7, "distinct", {"3.00", "2.00", "1.00"}},
        {8, "deviation", {}},
    };
    // the aggregate of each first-level group, in the header or the summary row
    const auto values = [](TExStringGrid& g, int method) {
        const int qty = colOf(g, "qty");
        g.GroupCalc(qty, method);
        QStringList texts;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r) && g.GetNodeLevel(r) == 1)
                texts << g.Cells(qty, g.Grouping()->Summary() ? r + g.GetNodeSpan(r) : r);
        return texts;
    };
    for (const bool summary : {false, true}) {
        for (const Method& m : methods) {
            SCOPED_TRACE(std::string(m.name) + (summary ? ", summary rows" : ""));
            Looks looks;
            looks.summary = summary;
            TExStringGrid groupedOnly;
            fill(groupedOnly, looks);
            groupedOnly.Group(1);
            const QStringList reference = values(groupedOnly, m.method);
            if (!m.values.isEmpty()) {
                EXPECT_EQ(reference, m.values) << "grouped only";
            }
            TExStringGrid g;
            fill(g, looks);
            g.Group(1);
            g.SubGroup(1);
            QStringList got;
            EXPECT_NO_THROW(got = values(g, m.method));
            EXPECT_EQ(got, reference);
        }
    }
}

// The footer of a grouped grid takes the records only: no header's or
// sub-header's text or empty cell is a value, and none divides an average.
TEST(ExGridGrouping, FooterAggregatesWhileGroupedTakeTheRecordsOnly)
{
    using namespace groupedrecords;
    struct Calc {
        TColumnCalcType type;
        const char* name;
        const char* value; // over qty 10, 20, 30, 40, 50, 60
    };
    const std::vector<Calc> calcs{
        {acSUM, "sum", "210.00"}, {acAVG, "average", "35.00"}, {acMIN, "minimum", "10.00"},
        {acMAX, "maximum", "60.00"}, {acDISTINCT, "distinct", "6.00"}, {acSTDDEV, "deviation", "17.08"},
    };
    for (const bool sub : {false, true}) {
        for (const Calc& calc : calcs) {
            SCOPED_TRACE(std::string(calc.name) + (sub ? ", sub-grouped" : ""));
            Looks looks;
            looks.footer = true;
            looks.summary = true;
            TExStringGrid g;
            fill(g, looks);
            g.Group(1);
            if (sub)
                g.SubGroup(1);
            const int qty = colOf(g, "qty");
            g.FloatingFooter()->SetColumnCalc(qty, calc.type);
            g.CalcFooter(-1);
            EXPECT_EQ(g.Cells(qty, g.RowCount() - 1), calc.value);
        }
    }
}

// A group's aggregates take every record of the group: a contracted
// sub-group is a view of its rows, which stay the group's records. A record
// the user hides (HideRow) is left out, as a row a filter hides: the
// aggregate is that of the records shown in the group's open view.
TEST(ExGridGrouping, GroupAggregatesTakeContractedSubGroups)
{
    using namespace groupedrecords;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        bool sub;
        Act act;
        QStringList sums;   // A, B, C
        QStringList counts; // A, B, C
    };
    const auto contractSubHeaderOf = [](const char* id) {
        return [=](TExStringGrid& g) { g.ContractNode(g.DisplayToRealRow(rowOf(g, id) - 1)); };
    };
    const std::vector<Case> cases{
        {"nothing contracted", true, [](TExStringGrid&) {}, {"110.00", "50.00", "50.00"}, {"3", "2", "1"}},
        {"the sub-group q of A contracted", true, contractSubHeaderOf("#4"), {"110.00", "50.00", "50.00"},
         {"3", "2", "1"}},
        {"the sub-group p of A contracted", true, contractSubHeaderOf("#1"), {"110.00", "50.00", "50.00"},
         {"3", "2", "1"}},
        {"the sub-groups p of A and q of B contracted", true,
         [&](TExStringGrid& g) {
             contractSubHeaderOf("#1")(g);
             contractSubHeaderOf("#3")(g);
         },
         {"110.00", "50.00", "50.00"}, {"3", "2", "1"}},
        {"#4 hidden, grouped only", false, [](TExStringGrid& g) { g.HideRow(g.DisplayToRealRow(rowOf(g, "#4"))); },
         {"70.00", "50.00", "50.00"}, {"2", "2", "1"}},
    };
    for (const bool summary : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (summary ? ", summary rows" : ""));
            Looks looks;
            looks.summary = summary;
            TExStringGrid g;
            fill(g, looks);
            g.Group(1);
            if (k.sub)
                g.SubGroup(1);
            k.act(g);
            const int qty = colOf(g, "qty");
            const auto values = [&](int method) {
                g.GroupCalc(qty, method);
                QStringList texts;
                for (const char* value : {"A", "B", "C"}) {
                    int target = headerRow(g, value);
                    while (summary && target < g.RowCount() && !g.IsSummary(target))
                        ++target;
                    texts << g.Cells(qty, target);
                }
                return texts;
            };
            EXPECT_EQ(values(1), k.sums);
            EXPECT_EQ(values(5), k.counts);
        }
    }
}

namespace groupedstructure {

using namespace groupedrecords;

// The shown rows: a header as H1:text or H2:text (its first text), a summary
// row as S, a record by its id.
QString outline(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        if (g.IsSummary(r)) {
            rows << "S";
            continue;
        }
        if (!g.IsNode(r)) {
            rows << g.Cells(0, r);
            continue;
        }
        QString text;
        for (int c = 1; c < g.ColCount() && text.isEmpty(); ++c)
            text = g.Cells(c, r);
        rows << QString("H%1:%2").arg(g.GetNodeLevel(r)).arg(text);
    }
    return rows.join(' ');
}

// The captions of the shown columns.
QString captions(TExStringGrid& g)
{
    QStringList texts;
    for (int c = 0; c < g.ColCount(); ++c)
        texts << g.Cells(c, 0);
    return texts.join(',');
}

void markQty(TExStringGrid& g)
{
    g.MouseActions()->SetDisjunctColSelect(true);
    g.SetColSelect(colOf(g, "qty"), true);
}

// qty's header dragged by the mouse onto another column's header.
void dragHeader(TExStringGrid& g, const char* Onto)
{
    g.setGeometry(0, 0, 600, 300);
    g.show();
    QApplication::processEvents();
    g.SetOptions(g.Options() | goColMoving);
    const QPoint from = centre(g, colOf(g, "qty"), 0);
    const QPoint to = centre(g, colOf(g, Onto), 0);
    testsupport::SendMouse(g.viewport(), from, {QEvent::MouseButtonPress});
    testsupport::SendMouse(g.viewport(), to, {QEvent::MouseMove});
    testsupport::SendMouse(g.viewport(), to, {QEvent::MouseButtonRelease});
    QApplication::processEvents();
}

} // namespace groupedstructure

// Acts on the structure of a grouped grid, each as a user met it going
// wrong: header and summary rows are no records, so acts that compare or
// remove records by value neither compare their texts and counts nor remove
// them (a group left without records goes with its header); a row put into
// a group belongs to it; showing every hidden row leaves contracted groups
// contracted; highlighting is no part of a compared text.
// Marks the records named (a disjunct row selection) and removes the others.
static void removeUnmarked(TExStringGrid& g, const QStringList& ids)
{
    g.MouseActions()->SetDisjunctRowSelect(true);
    for (const QString& id : ids)
        g.SetRowSelect(groupedlookups::rowOf(g, id), true);
    g.RemoveUnSelectedRows();
}

TEST(ExGridGrouping, StructureActsTakeRecordsNeverHeaders)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        bool sub;          // sub-grouped by sub
        Act before;        // on the records, before the grouping
        Act act;           // on the grouped grid
        const char* shown; // the outline afterwards; none: as before the act
    };
    const auto setField = [](const char* id, const char* caption, const char* value) {
        return [=](TExStringGrid& g) { g.SetCells(colOf(g, caption), rowOf(g, id), value); };
    };
    const auto duplicates = [](const char* caption) {
        return [=](TExStringGrid& g) { g.RemoveDuplicates(colOf(g, caption), true); };
    };
    const std::vector<Case> cases{
        // no note repeats: nothing goes, headers B and C least of all
        {"RemoveDuplicates on note", false, nullptr, duplicates("note"), nullptr},
        {"RemoveDuplicates on note, every group contracted", false, nullptr,
         [&](TExStringGrid& g) {
             g.ContractAll();
             duplicates("note")(g);
         },
         "H1:A H1:B H1:C"},
        // the records of contracted groups are compared as shown ones: #3
        // repeats #1's note and goes, the groups stay contracted
        {"RemoveDuplicates on note, every group contracted, #3's note that of #1", false, setField("#3", "note", "n1"),
         [&](TExStringGrid& g) {
             g.ContractAll();
             duplicates("note")(g);
             EXPECT_EQ(outline(g), "H1:A H1:B H1:C");
             g.ExpandAll();
         },
         "H1:A #1 #6 #4 H1:B #2 H1:C #5"},
        // #5, the only record of contracted C, repeats #1's note: C goes
        {"RemoveDuplicates on note emptying contracted group C", false, setField("#5", "note", "n1"),
         [&](TExStringGrid& g) {
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "C")));
             duplicates("note")(g);
         },
         "H1:A #1 #6 #4 H1:B #2 #3"},
        {"RemoveDuplicates on qty, sub-groups contracted, #3's qty that of #2", true, setField("#3", "qty", "20"),
         [&](TExStringGrid& g) {
             g.ContractAll();
             duplicates("qty")(g);
             EXPECT_EQ(outline(g), "H1:A H1:B H1:C");
             g.ExpandAll();
         },
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H1:C H2:p #5"},
        // the boxes of contracted groups' records are looked at
        {"RemoveCheckedRows, #2 and #5 checked, every group contracted", false, nullptr,
         [](TExStringGrid& g) {
             const int note = colOf(g, "note");
             for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                 g.AddCheckBox(note, r, r == rowOf(g, "#2") || r == rowOf(g, "#5"), false);
             g.ContractAll();
             g.RemoveCheckedRows(note, true);
             EXPECT_EQ(outline(g), "H1:A H1:B");
             g.ExpandAll();
         },
         "H1:A #1 #6 #4 H1:B #3"},
        // a range over contracted A takes A's records, and A goes with
        // them; header B, named last, covers none of its rows and stays
        {"a range from contracted A to header B removed", false, nullptr,
         [](TExStringGrid& g) {
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
             g.RemoveRows(headerRow(g, "A"), 2);
         },
         "H1:B #2 #3 H1:C #5"},
        {"a range from contracted A to #2 removed", false, nullptr,
         [](TExStringGrid& g) {
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
             g.RemoveRows(headerRow(g, "A"), 3);
         },
         "H1:B #3 H1:C #5"},
        {"a range from #4 to contracted B removed", false, nullptr,
         [](TExStringGrid& g) {
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             g.RemoveRowsCore(rowOf(g, "#4"), 2);
             g.ExpandAll();
         },
         "H1:A #1 #6 H1:B #2 #3 H1:C #5"},
        // #4, hidden by hand inside A, stays: A keeps it, contracted
        {"a range over contracted A holding a row hidden by hand", false, nullptr,
         [](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(rowOf(g, "#4")));
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
             g.RemoveRows(headerRow(g, "A"), 2);
             EXPECT_EQ(outline(g), "H1:A H1:B #2 #3 H1:C #5");
             g.ExpandAll();
             g.UnHideRowsAll();
         },
         "H1:A #4 H1:B #2 #3 H1:C #5"},
        // sub-grouped: the range over contracted A takes its sub-headers'
        // records, and the sub-headers go with them
        {"a range from contracted A to header B removed, sub-grouped", true, nullptr,
         [](TExStringGrid& g) {
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
             g.RemoveRows(headerRow(g, "A"), 2);
         },
         "H1:B H2:p #2 H2:q #3 H1:C H2:p #5"},
        // #2's sub "A" equals header A's text, which is no record's value
        {"RemoveDuplicates on sub, #2's sub the text of header A", false, setField("#2", "sub", "A"),
         duplicates("sub"), "H1:A #1 #4 H1:B #2"},
        // #5's qty 3 equals the count GroupCount writes into header A
        {"RemoveDuplicates on qty, #5's qty a header's count", false, setField("#5", "qty", "3"),
         [&](TExStringGrid& g) {
             g.GroupCount(colOf(g, "qty"));
             duplicates("qty")(g);
         },
         nullptr},
        // #4, alone in sub-group q of A, repeats #1's qty: the sub-group goes
        {"RemoveDuplicates emptying a sub-group", true, setField("#4", "qty", "10"), duplicates("qty"),
         "H1:A H2:p #1 #6 H1:B H2:p #2 H2:q #3 H1:C H2:p #5"},
        // the sub-grouped column's cells show empty: each record's value
        // there is its sub-group's, p for #1 #6 #2 #5 and q for #4 #3
        {"RemoveDuplicates on the sub-grouped column", true, nullptr, duplicates("sub"), "H1:A H2:p #1 H2:q #4"},
        // checked header B stays; #5 checked empties group C
        {"RemoveCheckedRows with a checked header", false, nullptr,
         [](TExStringGrid& g) {
             const int note = colOf(g, "note");
             for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                 g.AddCheckBox(note, r, r == headerRow(g, "B") || r == rowOf(g, "#5"), false);
             g.RemoveCheckedRows(note, true);
         },
         "H1:A #1 #6 #4 H1:B #2 #3"},
        // the node column carries the headers' nodes and the summary rows'
        // marks: a box there leaves them headers and summary rows, while
        // the records get theirs
        {"AddCheckBox on header A's node cell", false, nullptr,
         [](TExStringGrid& g) { g.AddCheckBox(0, headerRow(g, "A"), true, false); }, nullptr},
        {"AddCheckBoxColumn on the node column", false, nullptr,
         [](TExStringGrid& g) {
             g.AddCheckBoxColumn(0, false, false);
             EXPECT_TRUE(g.HasCheckBox(0, rowOf(g, "#1")));
             EXPECT_FALSE(g.HasCheckBox(0, headerRow(g, "A")));
         },
         nullptr},
        {"AddCheckBoxColumn on the node column, contracted", false, nullptr,
         [](TExStringGrid& g) {
             g.ContractAll();
             g.AddCheckBoxColumn(0, false, false);
             g.ExpandAll();
             g.UnGroup();
             for (const char* id : {"#1", "#2", "#3", "#4", "#5", "#6"})
                 EXPECT_EQ(g.Cells(colOf(g, "kind"), rowOf(g, id)), base().at(id)[0]) << id;
         },
         "#1 #6 #4 #2 #3 #5"},
        {"boxes on every row of the node column, #2, #5 and header B checked, RemoveCheckedRows", false, nullptr,
         [](TExStringGrid& g) {
             for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                 g.AddCheckBox(0, r, r == headerRow(g, "B") || r == rowOf(g, "#2") || r == rowOf(g, "#5"), false);
             g.RemoveCheckedRows(0, true);
         },
         "H1:A #1 #6 #4 H1:B #3"},
        // the records left unmarked go; the headers are no records, and C,
        // left without any, goes with its header
        {"RemoveUnSelectedRows with #1, #6 and #2 marked", false, nullptr,
         [](TExStringGrid& g) { removeUnmarked(g, {"#1", "#6", "#2"}); }, "H1:A #1 #6 H1:B #2"},
        {"RemoveUnSelectedRows with #1, #6 and #2 marked, sub-grouped", true, nullptr,
         [](TExStringGrid& g) { removeUnmarked(g, {"#1", "#6", "#2"}); }, "H1:A H2:p #1 #6 H1:B H2:p #2"},
        // a row put in by code before #6 belongs to group A: contracting
        // hides it with A's records
        {"InsertRows before #6, then ContractAll", false, nullptr,
         [](TExStringGrid& g) {
             const int at = rowOf(g, "#6");
             g.InsertRows(at, 1);
             g.SetCells(0, at, "#7");
             EXPECT_EQ(g.GetNodeSpan(headerRow(g, "A")), 5);
             g.ContractAll();
         },
         "H1:A H1:B H1:C"},
        {"InsertRows before #6 sub-grouped, then ContractAll", true, nullptr,
         [](TExStringGrid& g) {
             const int at = rowOf(g, "#6");
             g.InsertRows(at, 1);
             g.SetCells(0, at, "#7");
             EXPECT_EQ(g.GetNodeSpan(at - 2), 4) << "sub-group p of A";
             g.ContractAll();
         },
         "H1:A H1:B H1:C"},
        // #3 of group B dragged onto #4 of group A: A takes it, B gives it
        {"#3 dragged onto #4, then ContractAll", false, nullptr,
         [](TExStringGrid& g) {
             dragRecord(g, "#3", "#4", false);
             EXPECT_EQ(g.GetNodeSpan(headerRow(g, "A")), 5);
             EXPECT_EQ(g.GetNodeSpan(headerRow(g, "B")), 2);
             g.ContractAll();
         },
         "H1:A H1:B H1:C"},
        // B stays contracted; #4, hidden by the user, comes back
        {"UnHideRowsAll with group B contracted", false, nullptr,
         [](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(rowOf(g, "#4")));
             g.GroupSum(colOf(g, "qty"));
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             g.UnHideRowsAll();
         },
         "H1:A #1 #6 #4 H1:B H1:C #5"},
        // showing one row of a contracted group leaves the group contracted
        {"UnHideRow of #3 inside contracted group B", false, nullptr,
         [](TExStringGrid& g) {
             const int real = g.DisplayToRealRow(rowOf(g, "#3"));
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             g.UnHideRow(real);
             g.UnHideRows(real - 1, real);
         },
         "H1:A #1 #6 #4 H1:B H1:C #5"},
        // #3, hidden by the user, then B contracted: #3 joins the contraction
        // and shows when B opens
        {"UnHideRow of #3, hidden inside B before B was contracted", false, nullptr,
         [](TExStringGrid& g) {
             const int real = g.DisplayToRealRow(rowOf(g, "#3"));
             g.HideRow(real);
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             g.UnHideRow(real);
             EXPECT_EQ(outline(g), "H1:A #1 #6 #4 H1:B H1:C #5");
             g.ExpandNode(g.DisplayToRealRow(headerRow(g, "B")));
         },
         "H1:A #1 #6 #4 H1:B #2 #3 H1:C #5"},
        // #3, hidden inside B before B was contracted, shows when B opens
        {"UnHideRowsAll over a row hidden inside contracted group B", false, nullptr,
         [](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(rowOf(g, "#3")));
             g.ContractNode(g.DisplayToRealRow(headerRow(g, "B")));
             g.UnHideRowsAll();
             EXPECT_EQ(outline(g), "H1:A #1 #6 #4 H1:B H1:C #5");
             g.ExpandNode(g.DisplayToRealRow(headerRow(g, "B")));
         },
         "H1:A #1 #6 #4 H1:B #2 #3 H1:C #5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        Looks looks;
        looks.sub = k.sub;
        fill(g, looks);
        if (k.before)
            k.before(g);
        g.Group(1);
        if (k.sub)
            g.SubGroup(1);
        const QString before = outline(g);
        k.act(g);
        EXPECT_EQ(outline(g), k.shown ? QString(k.shown) : before);
    }
}

namespace groupedstructure {

// A sub-header by its group's value and its own, as Group/Sub.
int subHeaderRow(TExStringGrid& g, const QString& Group, const QString& Sub)
{
    for (int r = groupedlookups::headerRow(g, Group) + 1; r < g.RowCount() && !(g.IsNode(r) && g.GetNodeLevel(r) == 1);
         ++r) {
        QString text;
        for (int c = 1; c < g.ColCount() && text.isEmpty(); ++c)
            text = g.Cells(c, r);
        if (g.IsNode(r) && text == Sub)
            return r;
    }
    return -1;
}

// A shown row named as a record (#n), a header (A) or a sub-header (A/p).
int namedRow(TExStringGrid& g, const QString& Name)
{
    if (Name.startsWith('#'))
        return groupedlookups::rowOf(g, Name);
    if (Name.contains('/'))
        return subHeaderRow(g, Name.section('/', 0, 0), Name.section('/', 1));
    return groupedlookups::headerRow(g, Name);
}

// An outline as it reads with summary rows: one after each group.
QString summed(const QString& Outline)
{
    QStringList rows = Outline.split(' ');
    for (int i = int(rows.size()) - 1; i > 0; --i)
        if (rows[i].startsWith("H1:"))
            rows.insert(i, "S");
    rows << "S";
    return rows.join(' ');
}

void contractNamed(TExStringGrid& g, const QStringList& Names)
{
    for (const QString& name : Names)
        g.ContractNode(g.DisplayToRealRow(namedRow(g, name)));
}

} // namespace groupedstructure

// A range of shown rows over a sub-grouped grid takes the records from the
// first row named to the last, the records of contracted headers and
// sub-headers among them included, wherever they nest: a contracted header
// or sub-header named with a row after it covers its records, one named
// alone or last covers none. A header goes only with its group emptied.
// RemoveRows and RemoveSelectedRows over the range take the same records;
// RemoveUnSelectedRows over it keeps exactly those.
TEST(ExGridGrouping, RangeRemovalsReachIntoContractedSubGroups)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    // all open: H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5
    const QStringList everySub{"C/p", "B/q", "B/p", "A/q", "A/p"};
    const QStringList pOfA{"A/p"};
    const QStringList aOverP{"A/p", "A"};
    const QStringList bOverQ{"B/q", "B"};
    struct Case {
        const char* name;
        QStringList contracted; // contracted in this order
        QString first, last;    // the range, by the rows it names
        const char* shown;      // after RemoveRows (and RemoveSelectedRows) over it
        const char* expanded;   // the same with every node open
        const char* keptShown;  // after RemoveUnSelectedRows over it (none: not played)
        const char* keptExpanded;
    };
    const Case cases[] = {
        // every sub-group contracted: H1:A H2:p H2:q H1:B H2:p H2:q H1:C H2:p
        {"from sub-header p of A to its q", everySub, "A/p", "A/q", "H1:A H2:q H1:B H2:p H2:q H1:C H2:p",
         "H1:A H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A H2:p", "H1:A H2:p #1 #6"},
        {"from sub-header q of A to header B", everySub, "A/q", "B", "H1:A H2:p H1:B H2:p H2:q H1:C H2:p",
         "H1:A H2:p #1 #6 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", nullptr, nullptr},
        {"from sub-header q of A to sub-header p of B", everySub, "A/q", "B/p", "H1:A H2:p H1:B H2:p H2:q H1:C H2:p",
         "H1:A H2:p #1 #6 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", nullptr, nullptr},
        {"from sub-header q of A to sub-header q of B", everySub, "A/q", "B/q", "H1:A H2:p H1:B H2:q H1:C H2:p",
         "H1:A H2:p #1 #6 H1:B H2:q #3 H1:C H2:p #5", "H1:A H2:q H1:B H2:p", "H1:A H2:q #4 H1:B H2:p #2"},
        {"from sub-header p of A to header C", everySub, "A/p", "C", "H1:C H2:p", "H1:C H2:p #5",
         "H1:A H2:p H2:q H1:B H2:p H2:q", "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3"},
        {"from open header A to header B", everySub, "A", "B", "H1:B H2:p H2:q H1:C H2:p",
         "H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A H2:p H2:q", "H1:A H2:p #1 #6 H2:q #4"},
        {"from open header A to its sub-header p", everySub, "A", "A/p", "H1:A H2:p H2:q H1:B H2:p H2:q H1:C H2:p",
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", nullptr, nullptr},
        // A open over its contracted p: H1:A H2:p H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5
        {"A open: from header A to header B", pOfA, "A", "B", "H1:B H2:p #2 H2:q #3 H1:C H2:p #5",
         "H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A H2:p H2:q #4", "H1:A H2:p #1 #6 H2:q #4"},
        {"A open: from sub-header p of A to #4", pOfA, "A/p", "#4", "H1:B H2:p #2 H2:q #3 H1:C H2:p #5",
         "H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A H2:p H2:q #4", "H1:A H2:p #1 #6 H2:q #4"},
        {"A open: sub-header p of A alone", pOfA, "A/p", "A/p", "H1:A H2:p H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5",
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", nullptr, nullptr},
        // A contracted over its contracted p: H1:A H1:B H2:p #2 H2:q #3 H1:C H2:p #5
        {"A contracted over p: from header A to header B", aOverP, "A", "B", "H1:B H2:p #2 H2:q #3 H1:C H2:p #5",
         "H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A", "H1:A H2:p #1 #6 H2:q #4"},
        {"A contracted over p: header A alone", aOverP, "A", "A", "H1:A H1:B H2:p #2 H2:q #3 H1:C H2:p #5",
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", nullptr, nullptr},
        // B contracted over its contracted q: H1:A H2:p #1 #6 H2:q #4 H1:B H1:C H2:p #5
        {"B contracted over q: from #4 to header B", bOverQ, "#4", "B", "H1:A H2:p #1 #6 H1:B H1:C H2:p #5",
         "H1:A H2:p #1 #6 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "H1:A H2:q #4", "H1:A H2:q #4"},
        {"B contracted over q: from header B to header C", bOverQ, "B", "C", "H1:A H2:p #1 #6 H2:q #4 H1:C H2:p #5",
         "H1:A H2:p #1 #6 H2:q #4 H1:C H2:p #5", "H1:B", "H1:B H2:p #2 H2:q #3"},
        {"B contracted over q: from #6 to header C", bOverQ, "#6", "C", "H1:A H2:p #1 H1:C H2:p #5",
         "H1:A H2:p #1 H1:C H2:p #5", "H1:A H2:p #6 H2:q #4 H1:B", "H1:A H2:p #6 H2:q #4 H1:B H2:p #2 H2:q #3"},
    };
    using servicestest::RangeRemoval;
    for (const Case& c : cases) {
        for (const RangeRemoval how : servicestest::rangeRemovals) {
            for (const bool summary : {false, true}) {
                if (how == RangeRemoval::UnSelectedRange && !c.keptShown)
                    continue;
                SCOPED_TRACE(std::string(c.name) + ", " + servicestest::removalName(how) +
                             (summary ? ", summary rows" : ""));
                TExStringGrid g;
                Looks looks;
                looks.summary = summary;
                fill(g, looks);
                g.Group(1);
                g.SubGroup(1);
                contractNamed(g, c.contracted);
                const int top = namedRow(g, c.first);
                const int bottom = namedRow(g, c.last);
                ASSERT_GT(top, 0);
                ASSERT_GE(bottom, top);
                servicestest::removeRange(g, top, bottom, how);
                const bool kept = how == RangeRemoval::UnSelectedRange;
                const auto expected = [&](const char* Outline) { return summary ? summed(Outline) : QString(Outline); };
                EXPECT_EQ(outline(g), expected(kept ? c.keptShown : c.shown));
                g.ExpandAll();
                EXPECT_EQ(outline(g), expected(kept ? c.keptExpanded : c.expanded));
            }
        }
    }
}

// Highlighting is a view: RemoveDuplicates compares the cells' own texts,
// and keeps the first record of each.
TEST(ExGridGrouping, RemoveDuplicatesComparesTextsWithoutHighlight)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    TExStringGrid g;
    fill(g, Looks{});
    g.HilightInCell(true, colOf(g, "sub"), rowOf(g, "#1"), "p");
    ASSERT_NE(g.GridCells(colOf(g, "sub"), rowOf(g, "#1")), "p");
    g.RemoveDuplicates(colOf(g, "sub"), true);
    EXPECT_EQ(outline(g), "#1 #3");
}

// Column marks belong to the columns the user marked: qty stays marked
// through every column act, and RemoveSelectedCols takes qty, never the
// column standing at its old place. A column removed takes its mark along.
TEST(ExGridGrouping, ColumnMarksFollowTheirColumns)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    using Act = std::function<void(TExStringGrid&)>;
    const struct {
        const char* name;
        Act act;      // after qty is marked
        Act after;    // after RemoveSelectedCols
        const char* left;
    } cases[] = {
        {"RemoveCols(kind)", [](TExStringGrid& g) { g.RemoveCols(1, 1); }, nullptr, "id,sub,note"},
        {"InsertCols(1, 1)", [](TExStringGrid& g) { g.InsertCols(1, 1); }, nullptr, "id,,kind,sub,note"},
        {"MoveColumn(3, 1)", [](TExStringGrid& g) { g.MoveColumn(3, 1); }, nullptr, "id,kind,sub,note"},
        {"SwapColumns(3, 1)", [](TExStringGrid& g) { g.SwapColumns(3, 1); }, nullptr, "id,sub,kind,note"},
        {"HideColumn(kind)", [](TExStringGrid& g) { g.HideColumn(1); },
         [](TExStringGrid& g) { g.UnHideColumnsAll(); }, "id,kind,sub,note"},
        {"Group(kind)", [](TExStringGrid& g) { g.Group(1); }, [](TExStringGrid& g) { g.UnGroup(); },
         "id,kind,sub,note"},
        {"MergeCols(sub, note)", [](TExStringGrid& g) { g.MergeCols(2, 4, "-"); }, nullptr, "id,kind,sub"},
        // the grouped column comes back marked
        {"Group(qty), UnGroup", [](TExStringGrid& g) {
             g.Group(3);
             g.UnGroup();
         },
         nullptr, "id,kind,sub,note"},
        {"qty's header dragged onto kind", [](TExStringGrid& g) { dragHeader(g, "kind"); }, nullptr,
         "id,kind,sub,note"},
        // a marked column removed takes its mark: note, now at its place, stays
        {"RemoveCols(qty)", [](TExStringGrid& g) { g.RemoveCols(3, 1); }, nullptr, "id,kind,sub,note"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        fill(g, Looks{});
        markQty(g);
        k.act(g);
        // colOf names the real column, ColSelect the shown one
        if (colOf(g, "qty") >= 0) {
            EXPECT_TRUE(g.ColSelect(g.RealToDisplayCol(colOf(g, "qty"))));
        }
        EXPECT_EQ(g.ColSelectCount(), colOf(g, "qty") >= 0 ? 1 : 0);
        g.RemoveSelectedCols();
        if (k.after)
            k.after(g);
        EXPECT_EQ(captions(g), k.left);
    }
}

// The user's way: Space marks qty, the mouse drags qty's header onto kind,
// RemoveSelectedCols takes qty.
TEST(ExGridGrouping, ColumnMarkedBySpaceFollowsAHeaderDrag)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    TExStringGrid g;
    fill(g, Looks{});
    g.MouseActions()->SetDisjunctColSelect(true);
    focusAt(g, colOf(g, "qty"), 1);
    testsupport::TypeKey(g, Qt::Key_Space);
    ASSERT_TRUE(g.ColSelect(colOf(g, "qty")));
    dragHeader(g, "kind");
    ASSERT_EQ(captions(g), "id,qty,kind,sub,note");
    g.RemoveSelectedCols();
    EXPECT_EQ(captions(g), "id,kind,sub,note");
}

// An Undo step does what it names: an edit in the column a grid is then
// grouped by is undone in that column after UnGroup (and done again by
// Redo); a header typed over names a row UnGroup takes away, so that step is
// no longer offered and the records keep the header's new text.
TEST(ExGridGrouping, UndoAcrossGroupAndUnGroup)
{
    using namespace groupedrecords;
    const auto kindOf = [](TExStringGrid& g, const char* id) { return g.Cells(colOf(g, "kind"), rowOf(g, id)); };
    {
        SCOPED_TRACE("x typed into #2's kind, Group(kind), UnGroup, Undo, Redo");
        TExStringGrid g;
        TExGridUndoRedo undo;
        g.SetUndoRedo(&undo);
        fill(g, Looks{});
        typeInto(g, colOf(g, "kind"), rowOf(g, "#2"), "x", true);
        ASSERT_EQ(kindOf(g, "#2"), "Bx");
        g.Group(1);
        g.UnGroup();
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(kindOf(g, "#2"), "B");
        undo.Redo();
        EXPECT_EQ(kindOf(g, "#2"), "Bx");
        g.SetUndoRedo(nullptr);
    }
    {
        SCOPED_TRACE("header B typed over, UnGroup, no Undo offered");
        TExStringGrid g;
        TExGridUndoRedo undo;
        g.SetUndoRedo(&undo);
        fill(g, Looks{});
        g.Group(1);
        typeInto(g, 1, headerRow(g, "B"), "x", true);
        g.UnGroup();
        EXPECT_EQ(kindOf(g, "#2"), "Bx");
        EXPECT_EQ(kindOf(g, "#3"), "Bx");
        EXPECT_FALSE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(kindOf(g, "#2"), "Bx");
        g.SetUndoRedo(nullptr);
    }
}

// A merged header shows its value whatever column the user moves while the
// column holding its text is hidden: a move that splits the range merges the
// header again over the rest of its row, its text in the first cell; UnGroup
// gives every record its own values back.
TEST(ExGridGrouping, MergedHeadersShowTheirTextsAfterMovesBesideAHiddenColumn)
{
    using namespace groupedrecords;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        bool sub;
        int hidden; // real column hidden once grouped
        Act move;
        const char* shown; // what the header rows paint, top down
    };
    const auto move = [](int from, int to) { return [=](TExStringGrid& g) { g.MoveColumn(from, to); }; };
    const std::vector<Case> cases = {
        {"sub hidden, id moved behind qty", false, 1, move(0, 1), "A B C"},
        {"sub hidden, qty moved before id", false, 1, move(1, 0), "A B C"},
        {"sub hidden, note moved first", false, 1, move(2, 0), "A B C"},
        {"sub hidden, qty's header dragged onto id", false, 1,
         [](TExStringGrid& g) { groupedstructure::dragHeader(g, "id"); }, "A B C"},
        {"sub-grouped, sub hidden, id moved behind qty", true, 1, move(0, 1), "A p q B p q C p"},
        {"sub-grouped, qty hidden, note moved first", true, 2, move(2, 0), "A p q B p q C p"},
        {"sub-grouped, qty hidden, note moved before sub", true, 2, move(2, 1), "A p q B p q C p"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TExStringGrid g;
        Looks looks;
        looks.mergeHeader = true;
        fill(g, looks);
        g.Group(1);
        if (each.sub)
            g.SubGroup(1);
        g.HideColumn(each.hidden);
        each.move(g);
        QStringList painted;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            if (!g.IsNode(r))
                continue;
            // each shown range paints its base cell's text
            QStringList texts;
            for (int c = 0; c < g.ColCount(); ++c) {
                const TGridRect range = g.ShownCellRange(c, r);
                const QString text = g.GridCells(g.BaseCell(g.RealColIndex(range.Left), r).X, r);
                if (range.Left == c && !text.isEmpty())
                    texts << text;
            }
            painted << texts.join('+');
        }
        EXPECT_EQ(painted.join(' ').toStdString(), each.shown);
        g.UnHideColumnsAll();
        g.UnGroup();
        QStringList flaws;
        EXPECT_EQ(recordText(readBack(g, false, flaws)), recordText(base()));
        EXPECT_TRUE(flaws.isEmpty()) << flaws.join('\n').toStdString();
    }
}

// While the column holding the headers' texts is hidden, the headers show
// them in the first shown column right of it, as after that column's
// removal, hidden headers too (a contracted group's sub-headers); a text
// typed there is the group's new value, which UnGroup gives its records.
TEST(ExGridGrouping, HeadersShowTheirTextsWhileTheirColumnIsHidden)
{
    using namespace groupedrecords;
    const struct {
        const char* name;
        bool sub;
        bool showCount;
        bool contract; // group A contracted before the column is hidden
        const char* shown; // the headers' texts in the first shown column, top down
    } cases[] = {
        {"grouped, sub hidden", false, false, false, "A B C"},
        {"grouped, sub hidden, counts shown", false, true, false, "A (3) B (2) C (1)"},
        {"sub-grouped, sub hidden", true, false, false, "A p q B p q C p"},
        {"sub-grouped, sub hidden, A contracted", true, false, true, "A B p q C p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        Looks looks;
        looks.sub = c.sub;
        looks.showCount = c.showCount;
        fill(g, looks);
        g.Group(1);
        if (c.sub)
            g.SubGroup(1);
        if (c.contract)
            g.ContractNode(g.DisplayToRealRow(headerRow(g, "A")));
        g.HideColumn(colOf(g, "sub"));
        const int shownCol = 1;
        QStringList shown;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r)) {
                QString text = g.GridCells(g.RealColIndex(shownCol), r);
                g.QueryDisplayText(g.RealColIndex(shownCol), r, text);
                shown << text;
            }
        EXPECT_EQ(shown.join(' ').toStdString(), c.shown);
        int header = -1;
        for (int r = g.FixedRows(); r < g.RowCount() && header < 0; ++r)
            if (g.IsNode(r) && g.GetNodeLevel(r) == 1 && g.GridCells(g.RealColIndex(shownCol), r) == "B")
                header = r;
        ASSERT_GE(header, 0);
        typeInto(g, shownCol, header, "x", true);
        g.UnHideColumnsAll();
        g.ExpandAll();
        g.UnGroup();
        Records expected = base();
        replaced(0, "B", "Bx")(expected);
        QStringList flaws;
        EXPECT_EQ(recordText(readBack(g, false, flaws)), recordText(expected));
        EXPECT_TRUE(flaws.isEmpty()) << flaws.join('\n').toStdString();
    }
}

// An Undo step does what it names wherever its record stands now: hidden in
// a contracted group or by the user, or grouped by the column edited, where
// the record goes back to the group (and sub-group) of the value Undo gives
// back, the groups contracted as they were; Redo does the edit again.
TEST(ExGridGrouping, UndoFindsTheRecordWhereverItStands)
{
    using namespace groupedrecords;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        const char* id;
        const char* field;
        const char* typed;
        Act before; // before the edit
        Act after;  // between the edit and Undo
        const char* undone; // the grid's rows after Undo
        const char* own;    // the record's value after Undo
        const char* redone; // and after Redo
    };
    const Act group = [](TExStringGrid& g) { g.Group(1); };
    const Act subGroup = [](TExStringGrid& g) {
        g.Group(1);
        g.SubGroup(1);
    };
    const Act contractAll = [](TExStringGrid& g) { g.ContractAll(); };
    const Act groupContracted = [](TExStringGrid& g) {
        g.Group(1);
        g.ContractAll();
    };
    const std::vector<Case> cases = {
        {"grouped, qty edited, ContractAll", "#2", "qty", "7", group, contractAll, "H1:A H1:B H1:C", "20", "207"},
        {"grouped, qty edited, its group contracted", "#2", "qty", "7", group,
         [](TExStringGrid& g) { g.ContractNode(g.DisplayToRealRow(headerRow(g, "B"))); },
         "H1:A #1 #6 #4 H1:B H1:C #5", "20", "207"},
        {"sub-grouped, qty edited, ContractAll", "#2", "qty", "7", subGroup, contractAll, "H1:A H1:B H1:C", "20",
         "207"},
        {"grouped, qty edited, UnGroup, Group, ContractAll", "#2", "qty", "7", group,
         [](TExStringGrid& g) {
             g.UnGroup();
             g.Group(1);
             g.ContractAll();
         },
         "H1:A H1:B H1:C", "20", "207"},
        {"grouped, qty edited, its row hidden", "#2", "qty", "7", group,
         [](TExStringGrid& g) { g.HideRow(rowOf(g, "#2")); }, "H1:A #1 #6 #4 H1:B #3 H1:C #5", "20", "207"},
        {"qty edited, its row hidden", "#2", "qty", "7", nullptr, [](TExStringGrid& g) { g.HideRow(rowOf(g, "#2")); },
         "#1 #3 #4 #5 #6", "20", "207"},
        {"qty edited, grouped by qty", "#2", "qty", "7", nullptr, [](TExStringGrid& g) { g.Group(3); },
         "H1:10 #1 H1:20 #2 H1:30 #3 H1:40 #4 H1:50 #5 H1:60 #6", "20", "207"},
        {"kind edited, grouped by kind", "#2", "kind", "x", nullptr, group, "H1:A #1 #6 #4 H1:B #2 #3 H1:C #5", "B",
         "Bx"},
        {"kind edited, grouped, ContractAll", "#2", "kind", "x", nullptr, groupContracted, "H1:A H1:B H1:C", "B", "Bx"},
        {"kind of the only C edited, grouped, ContractAll", "#5", "kind", "x", nullptr, groupContracted,
         "H1:A H1:B H1:C", "C", "Cx"},
        {"kind edited, Group, UnGroup, Group", "#2", "kind", "x", nullptr,
         [](TExStringGrid& g) {
             g.Group(1);
             g.UnGroup();
             g.Group(1);
         },
         "H1:A #1 #6 #4 H1:B #2 #3 H1:C #5", "B", "Bx"},
        {"sub edited, sub-grouped by it", "#2", "sub", "x", nullptr, subGroup,
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "p", "px"},
        {"grouped, sub edited, sub-grouped by it", "#2", "sub", "x", group, [](TExStringGrid& g) { g.SubGroup(1); },
         "H1:A H2:p #1 #6 H2:q #4 H1:B H2:p #2 H2:q #3 H1:C H2:p #5", "p", "px"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (const bool redo : {false, true}) {
            TExStringGrid g;
            TExGridUndoRedo undo;
            g.SetUndoRedo(&undo);
            fill(g, Looks{});
            if (each.before)
                each.before(g);
            typeInto(g, colOf(g, each.field), rowOf(g, each.id), each.typed, true);
            each.after(g);
            ASSERT_TRUE(undo.CanUndo());
            undo.Undo();
            if (redo) {
                ASSERT_TRUE(undo.CanRedo());
                undo.Redo();
            } else {
                EXPECT_EQ(groupedstructure::outline(g).toStdString(), each.undone);
            }
            g.ExpandAll();
            if (g.GroupColumn() != -1)
                g.UnGroup();
            g.UnHideRowsAll();
            EXPECT_EQ(g.Cells(colOf(g, each.field), rowOf(g, each.id)).toStdString(), redo ? each.redone : each.own)
                << (redo ? "after Redo" : "after Undo");
            g.SetUndoRedo(nullptr);
        }
    }
}

// MergeCols writes the joined texts by code: an edit of either column made
// before can no longer be undone without losing them, so it is not offered,
// and the joined text stays whole.
TEST(ExGridGrouping, MergeColsAfterAnEditKeepsTheJoinedTexts)
{
    using namespace groupedrecords;
    TExStringGrid g;
    TExGridUndoRedo undo;
    g.SetUndoRedo(&undo);
    fill(g, Looks{});
    typeInto(g, colOf(g, "qty"), rowOf(g, "#2"), "7", true);
    ASSERT_EQ(g.Cells(colOf(g, "qty"), rowOf(g, "#2")), "207");
    g.MergeCols(colOf(g, "qty"), colOf(g, "note"), "-");
    EXPECT_EQ(g.Cells(colOf(g, "qty"), rowOf(g, "#2")), "207-n2");
    EXPECT_FALSE(undo.CanUndo());
    undo.Undo();
    undo.Redo();
    EXPECT_EQ(g.Cells(colOf(g, "qty"), rowOf(g, "#2")), "207-n2");
    g.SetUndoRedo(nullptr);
}

// Edits of kind and qty, then qty goes (removed, or joined into by code):
// the qty edit can no longer be undone and is not offered; the kind edit
// still is, and Undo brings kind back.
TEST(ExGridGrouping, EditsOfOtherColumnsStayUndoableWhenAColumnGoes)
{
    using namespace groupedrecords;
    using ColumnAct = std::function<void(TExStringGrid&)>;
    const struct {
        const char* name;
        bool kindFirst;
        ColumnAct act;
    } cases[] = {
        {"RemoveCols(qty), kind edited first", true, [](TExStringGrid& g) { g.RemoveCols(colOf(g, "qty"), 1); }},
        {"MergeCols(qty, note), kind edited first", true,
         [](TExStringGrid& g) { g.MergeCols(colOf(g, "qty"), colOf(g, "note"), "-"); }},
        {"MergeCols(qty, note), kind edited last", false,
         [](TExStringGrid& g) { g.MergeCols(colOf(g, "qty"), colOf(g, "note"), "-"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        TExGridUndoRedo undo;
        g.SetUndoRedo(&undo);
        fill(g, Looks{});
        const auto editKind = [&] { typeInto(g, colOf(g, "kind"), rowOf(g, "#1"), "z", true); };
        if (c.kindFirst)
            editKind();
        typeInto(g, colOf(g, "qty"), rowOf(g, "#2"), "7", true);
        if (!c.kindFirst)
            editKind();
        ASSERT_EQ(g.Cells(colOf(g, "kind"), rowOf(g, "#1")), "Az");
        c.act(g);
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(g.Cells(colOf(g, "kind"), rowOf(g, "#1")), "A");
        EXPECT_FALSE(undo.CanUndo()) << "the qty edit is not offered";
        undo.Redo();
        EXPECT_EQ(g.Cells(colOf(g, "kind"), rowOf(g, "#1")), "Az");
        g.SetUndoRedo(nullptr);
    }
}

// A group is one exact value: texts the sort takes as equal (they differ in
// punctuation, blanks or case) still open one group each, and every record
// keeps its own text through Group and UnGroup.
TEST(ExGridGrouping, GroupsAreExactValues)
{
    using namespace groupedrecords;
    using namespace groupedstructure;
    const std::map<QString, QString> kinds{{"#1", "a-b"}, {"#2", "ab"}, {"#3", "a-b"},
                                           {"#4", "a b"}, {"#5", "ab"},  {"#6", "A B"}};
    TExStringGrid g;
    fill(g, Looks{});
    for (const auto& [id, kind] : kinds)
        g.SetCells(colOf(g, "kind"), rowOf(g, id), kind);
    g.Group(colOf(g, "kind"));
    QStringList headers;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (g.IsNode(r)) {
            headers << g.Cells(1, r);
            for (int d = r + 1; d < g.RowCount() && !g.IsNode(d); ++d)
                EXPECT_EQ(kinds.at(g.Cells(0, d)), g.Cells(1, r)) << g.Cells(0, d).toStdString();
        }
    headers.sort();
    EXPECT_EQ(headers.join('|'), "A B|a b|a-b|ab");
    g.UnGroup();
    for (const auto& [id, kind] : kinds)
        EXPECT_EQ(g.Cells(colOf(g, "kind"), rowOf(g, id)), kind) << id.toStdString();
}


// A cut over group headers empties their texts, which renames their groups;
// its Undo gives every header the value it held and every record its own
// value again, whatever count the headers show beside their texts. Redo
// cuts again.
TEST(ExGridGrouping, UndoOfACutOverHeadersGivesTheGroupsTheirValues)
{
    using namespace groupedrecords;
    struct Case {
        const char* name;
        Looks looks;
        std::function<int(TExStringGrid&)> from; // the row the selection starts on, in column 1
        int downs;
        int rights;
        bool summed = false; // GroupSum(qty) while grouped
    };
    Looks counted;
    counted.sub = false;
    counted.showCount = true;
    Looks countedMerged = counted;
    countedMerged.mergeHeader = true;
    Looks countedSub = counted;
    countedSub.sub = true;
    Looks countedSummary = counted;
    countedSummary.summary = true;
    const auto header = [](const char* value) { return [=](TExStringGrid& g) { return headerRow(g, value); }; };
    const auto record = [](const char* id) { return [=](TExStringGrid& g) { return rowOf(g, id); }; };
    const std::vector<Case> cases{
        {"header A, #1, #6 over two columns", counted, header("A"), 2, 1},
        {"header A, #1, #6 over two columns, merged headers", countedMerged, header("A"), 2, 1},
        {"header A alone", counted, header("A"), 0, 0},
        {"#4 down onto header B", counted, record("#4"), 1, 0},
        {"header B and #2 over two columns", counted, header("B"), 1, 1},
        {"sub-grouped: header A, its first sub-header and #1", countedSub, header("A"), 2, 0},
        {"summary rows and sums: header A alone", countedSummary, header("A"), 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        TExGridUndoRedo undo;
        g.SetUndoRedo(&undo);
        fill(g, k.looks);
        g.SetOptions(g.Options() | goEditing | goRangeSelect);
        g.Navigation()->SetAllowClipboardShortCuts(true);
        g.Group(1);
        if (k.looks.sub)
            g.SubGroup(1);
        if (k.summed)
            g.GroupSum(colOf(g, "qty"));
        const QString before = layout(g);
        focusAt(g, 1, k.from(g));
        for (int i = 0; i < k.downs; ++i)
            testsupport::TypeKey(g, Qt::Key_Down, Qt::ShiftModifier);
        for (int i = 0; i < k.rights; ++i)
            testsupport::TypeKey(g, Qt::Key_Right, Qt::ShiftModifier);
        // a keyboard gives Ctrl+X as its control character
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            testsupport::SendKeyEvent(g.window()->windowHandle(), type, Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
        QApplication::processEvents();
        const QString cut = layout(g);
        ASSERT_NE(cut, before);
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(layout(g), before);
        ASSERT_TRUE(undo.CanRedo());
        undo.Redo();
        EXPECT_EQ(layout(g), cut);
        undo.Undo();
        g.UnGroup();
        QStringList flaws;
        EXPECT_EQ(recordText(readBack(g, false, flaws)), recordText(base()));
        EXPECT_EQ(flaws.join("; "), QString());
        g.SetUndoRedo(nullptr);
    }
}

// ClearSelection takes no undo step: it empties the records' cells it
// covers and leaves the texts of header rows (their groups' values) and
// summary rows (their sums) as they were.
TEST(ExGridGrouping, ClearSelectionKeepsHeaderAndSummaryTexts)
{
    using namespace groupedrecords;
    struct Case {
        const char* name;
        bool summary;
        std::function<TGridRect(TExStringGrid&)> selection;
        Change change;
    };
    const std::vector<Case> cases{
        {"header A, #1, #6 over two columns", false,
         [](TExStringGrid& g) { return TGridRect{1, headerRow(g, "A"), 2, rowOf(g, "#6")}; },
         all({set("#1", 1, ""), set("#1", 2, ""), set("#6", 1, ""), set("#6", 2, "")})},
        {"#4, A's summary row and header B", true,
         [](TExStringGrid& g) { return TGridRect{1, rowOf(g, "#4"), 1, headerRow(g, "B")}; }, set("#4", 1, "")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        Looks looks;
        looks.sub = false;
        looks.showCount = true;
        looks.summary = k.summary;
        fill(g, looks);
        g.Group(1);
        if (k.summary)
            g.GroupSum(colOf(g, "qty"));
        QStringList kept;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r) || g.IsSummary(r))
                kept << g.Cells(1, r) + "|" + g.Cells(2, r);
        g.SetSelection(k.selection(g));
        g.ClearSelection();
        QStringList after;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r) || g.IsSummary(r))
                after << g.Cells(1, r) + "|" + g.Cells(2, r);
        EXPECT_EQ(after.join(" / "), kept.join(" / "));
        g.UnGroup();
        Records expected = base();
        k.change(expected);
        QStringList flaws;
        EXPECT_EQ(recordText(readBack(g, false, flaws)), recordText(expected));
        EXPECT_EQ(flaws.join("; "), QString());
    }
}
