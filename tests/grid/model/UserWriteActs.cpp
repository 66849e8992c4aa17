#include "tests/grid/model/UserWriteActs.h"

#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/StateActs.h"
#include "tests/grid/model/TransferActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <optional>

namespace gridmodel {

// named, as the test library builds its files together
namespace userwrites {

constexpr int identityFieldId = 0;

TransferKind kindOf(const Act& act) { return TransferKind(act.transfer); }

int shownRecordId(const Model& model, int row)
{
    return model.records[size_t(model.shownRecords()[size_t(row)])].id;
}

int shownFieldId(const Model& model, int col) { return model.fields[size_t(model.shownFields()[size_t(col)])].id; }

bool inMerge(const Model& model, int record, int field) { return model.mergeOf(record, field) != nullptr; }

bool rowsFreeOfMerges(const Model& model, const std::vector<int>& records)
{
    return std::ranges::none_of(model.merges, [&](const Merge& merge) {
        return std::ranges::any_of(records, [&](int id) { return merge.records.count(id) > 0; });
    });
}

// ClearCells: the block's size and how it is selected.
int clearCols(const Act& act) { return act.c % 3 + 1; }
int clearRows(const Act& act) { return act.c / 3 + 1; }
enum ClearWay { ClearBlock, ClearToFooter };

// The records a clear reaches, shown ones in order.
std::vector<int> clearedRecords(const Act& act, const Model& model)
{
    const int shown = int(model.shownRecords().size());
    const int last = act.d == ClearToFooter ? shown : std::min(act.b + clearRows(act), shown);
    std::vector<int> ids;
    for (int r = act.b; r < last; ++r)
        ids.push_back(shownRecordId(model, r));
    return ids;
}

// The fields a clear reaches: the block's shown ones.
std::vector<int> clearedFields(const Act& act, const Model& model)
{
    std::vector<int> ids;
    for (int c = act.a; c < act.a + clearCols(act); ++c)
        ids.push_back(shownFieldId(model, c));
    return ids;
}

// The grid's records written as a file of the given kind; with `other` the
// file holds them in the other order, with new texts.
Model fileFor(const Act& act, const Model& model)
{
    Model file = fileOf(model);
    if (act.c == 1) {
        std::reverse(file.records.begin(), file.records.end());
        for (Record& record : file.records)
            for (const Field& field : file.fields)
                if (field.id != identityFieldId)
                    record.setText(field.id, QStringLiteral("d%1f%2").arg(record.id).arg(field.id));
    }
    return file;
}

// Whether the user may write every cell of every record, hidden ones too.
bool everyRecordWritable(const Model& model)
{
    return std::ranges::all_of(model.records, [&](const Record& record) {
        return std::ranges::all_of(model.fields, [&](const Field& field) { return model.mayWrite(record.id, field.id); });
    });
}

// The file dropped on the grid as a file manager drops it.
void dropFileOn(TExStringGrid& grid, const QString& path)
{
    TDragDropSettings& s = *grid.DragDropSettings();
    const bool target = s.OleDropTarget();
    const bool files = s.OleAcceptFiles();
    s.SetOleDropTarget(true);
    s.SetOleAcceptFiles(true);
    focusGrid(grid);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(grid.viewport()->width() / 2, grid.viewport()->height() / 2);
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drop);
    s.SetOleDropTarget(target);
    s.SetOleAcceptFiles(files);
}

QString dropFile(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    const Model file = fileFor(act, model);
    const QString path = folder.filePath(act.a == 0 ? QStringLiteral("records.csv") : QStringLiteral("records.xlsx"));
    {
        TExStringGrid writer;
        // quoted, so that a text's own leading blanks are read back
        writer.SetAlwaysQuotes(true);
        writeGrid(writer, file);
        if (act.a == 0)
            writer.SaveToCSV(path);
        else
            writer.SaveToXLS(path, true);
    }
    const bool refused = !everyRecordWritable(model);
    const bool asked = !refused && !model.records.empty();
    platform::ModalSeams seams;
    if (refused)
        seams.AnswerMessage(mrOk);
    else if (asked)
        seams.AnswerMessage(act.b == 1 ? mrYes : mrNo);
    dropFileOn(grid, path);
    if (seams.Pending() != 0 || seams.Shown().size() != (refused || asked ? 1u : 0u))
        return QStringLiteral("the drop showed %1 messages (%2), the user expected %3")
            .arg(seams.Shown().size())
            .arg(seams.Messages().join(QStringLiteral(" / ")))
            .arg(refused ? "the refusal" : asked ? "the question" : "none");
    if (refused || (asked && act.b != 1))
        return {};
    Model before = model;
    takeLoadedFile(model, file, grid);
    model.recordWholeStep(std::move(before));
    return {};
}

QString clearCells(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<int> records = clearedRecords(act, model);
    const std::vector<int> fields = clearedFields(act, model);
    const int top = model.titleRows + act.b;
    // the model keeps no looks: it asks the grid which cells hold looks of
    // their own (a drop in the cell format gives them the looks they
    // showed), which the clear takes away where it may write the cell
    const std::vector<int> places = model.shownPlaces();
    bool looksCleared = false;
    for (int r : records)
        for (int f : fields)
            if (model.mayWrite(r, f)) {
                const int col = model.fieldPos(f);
                const int row = model.titleRows + places[size_t(model.recordPos(r))];
                looksCleared = looksCleared || grid.HasCellProperties(col, row);
            }
    const int bottom = act.d == ClearToFooter ? grid.RowCount() - 1 : top + clearRows(act) - 1;
    grid.SetSelection({act.a, top, act.a + clearCols(act) - 1, bottom});
    grid.ClearSelection();
    // the selection over the footer rows took the current cell there: the
    // user clicks back into the records
    grid.SetSelection({act.a, top, act.a, top});
    std::vector<Change> step;
    for (int r : records)
        for (int f : fields)
            if (model.mayWrite(r, f) && !model.record(r).text(f).isEmpty()) {
                step.push_back({r, f, model.record(r).text(f), QString()});
                model.record(r).setText(f, QString());
            }
    // a clear that takes looks alone is a step of its own too
    if (!step.empty() || looksCleared)
        model.recordStep(std::move(step));
    return {};
}

// A point of the viewport on the box the cell shows.
std::optional<QPoint> boxPoint(TExStringGrid& grid, int realCol, int col, int row)
{
    const TRect r = grid.CellRect(col, row);
    const int y = (r.Top + r.Bottom) / 2;
    for (int x = r.Left; x < r.Right; ++x)
        if (grid.IsInCheckBox(realCol, row, x, y))
            return QPoint(x, y);
    return std::nullopt;
}

QString toggleBox(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const int shown = int(model.shownRecords().size());
    const int realCol = model.shownFields()[size_t(act.a)];
    const int row = model.titleRows + act.b;
    const bool record = act.b < shown;
    const QString before = grid.Cells(realCol, row);
    // the box stands for the cell's own text unchecked
    const QString checkTrue = before == u"on" ? QStringLiteral("off") : QStringLiteral("on");
    const QString oldTrue = grid.CheckTrue();
    const QString oldFalse = grid.CheckFalse();
    const TGridOptions options = grid.Options();
    TControlLook& look = *grid.ControlLook();
    const bool always = look.CheckAlwaysActive();
    grid.SetCheckTrue(checkTrue);
    grid.SetCheckFalse(before);
    grid.AddCheckBox(realCol, row, false, true);
    look.SetCheckAlwaysActive(act.c & 1);
    focusGrid(grid);
    QString fault;
    // the program switches editing off once the current cell stands where
    // it is
    const auto editingOff = [&] {
        if (act.c & 2)
            grid.SetOptions(grid.Options() & ~TGridOptions(goEditing));
    };
    if (record) {
        // on a record the user moves to the box and presses Space
        grid.SetRow(row);
        grid.SetCol(act.a);
        editingOff();
        if (grid.Col() != act.a || grid.Row() != row)
            fault = QStringLiteral("the current cell is (%1,%2), not the box's").arg(grid.Col()).arg(grid.Row());
        else
            testsupport::TypeKey(grid, Qt::Key_Space);
    } else {
        // on a footer row, where no current cell goes, the user clicks it
        editingOff();
        if (const std::optional<QPoint> at = boxPoint(grid, realCol, act.a, row))
            testsupport::Click(grid.viewport(), *at);
        else
            fault = QStringLiteral("no box shows on footer cell (%1,%2)").arg(act.a).arg(row);
    }
    QApplication::processEvents();
    // editing on again as the program had it; the grid's own switch, which
    // follows the current cell, comes back with the next move
    grid.SetOptions(act.c & 2 ? grid.Options() | goEditing : options | (grid.Options() & TGridOptions(goEditing)));
    look.SetCheckAlwaysActive(always);
    grid.RemoveCheckBox(realCol, row);
    grid.SetCheckTrue(oldTrue);
    grid.SetCheckFalse(oldFalse);
    if (!fault.isEmpty())
        return fault;
    if (!record)
        return grid.Cells(realCol, row) == before
                   ? QString()
                   : QStringLiteral("a box pressed on footer cell (%1,%2) wrote \"%3\" over \"%4\"")
                         .arg(realCol).arg(row).arg(grid.Cells(realCol, row), before);
    const int id = shownRecordId(model, act.b);
    const int field = model.fields[size_t(realCol)].id;
    const bool editing = !(act.c & 2) || (act.c & 1);
    if (model.mayWrite(id, field) && editing) {
        model.recordStep({{id, field, before, checkTrue}});
        model.record(id).setText(field, checkTrue);
    }
    return {};
}

bool draw(Act& act, ByteSource& source, const Model& model)
{
    const int shown = int(model.shownRecords().size());
    const int shownCols = int(model.shownFields().size());
    act.kind = ActKind::Transfer;
    act.transfer = int(TransferKind::DropFile) + source.pick(3);
    switch (kindOf(act)) {
    case TransferKind::DropFile:
        act.a = source.pick(2);
        act.b = source.pick(2);
        act.c = source.pick(2);
        break;
    case TransferKind::ClearCells:
        act.a = source.pick(std::max(shownCols, 1));
        act.b = source.pick(std::max(shown, 1));
        act.c = source.pick(9);
        act.d = source.pick(2);
        break;
    case TransferKind::ToggleBox:
        act.a = source.pick(std::max(shownCols, 1));
        act.b = source.pick(std::max(shown + model.footerRowCount(), 1));
        act.c = source.pick(4);
        break;
    default:
        return false;
    }
    return fits(act, model);
}

bool fits(const Act& act, const Model& model)
{
    // the grid's states of their own (a grouping, the highlighting, an
    // open edit) have acts of their own
    if (model.grouping.active || model.highlighted || model.edit.open)
        return false;
    const int shown = int(model.shownRecords().size());
    const int shownCols = int(model.shownFields().size());
    const auto in = [](int v, int count) { return v >= 0 && v < count; };
    switch (kindOf(act)) {
    case TransferKind::DropFile:
        // a load lays the file over the shown columns and keeps the hidden
        // ones, a rule the files model plays: the file here holds every
        // field, so every field is shown
        return in(act.a, 2) && in(act.b, 2) && in(act.c, 2) &&
               std::ranges::none_of(model.fields, [](const Field& field) { return field.hidden; });
    case TransferKind::ClearCells: {
        if (!in(act.c, 9) || !in(act.d, 2) || !in(act.b, shown))
            return false;
        if (act.a < 0 || act.a + clearCols(act) > shownCols || (act.d == ClearBlock && act.b + clearRows(act) > shown))
            return false;
        if (act.d == ClearToFooter && model.footerRowCount() == 0)
            return false;
        const std::vector<int> fields = clearedFields(act, model);
        if (std::ranges::count(fields, identityFieldId) > 0)
            return false;
        for (int r : clearedRecords(act, model))
            for (int f : fields)
                if (inMerge(model, r, f))
                    return false;
        return true;
    }
    case TransferKind::ToggleBox: {
        if (!in(act.a, shownCols) || !in(act.b, shown + model.footerRowCount()) || !in(act.c, 4))
            return false;
        if (act.b >= shown)
            return true;
        const int field = shownFieldId(model, act.a);
        return field != identityFieldId && !inMerge(model, shownRecordId(model, act.b), field);
    }
    default:
        return false;
    }
}

QString apply(const Act& act, ModelGrid& grid, Model& model)
{
    switch (kindOf(act)) {
    case TransferKind::DropFile: return dropFile(act, grid, model);
    case TransferKind::ClearCells: return clearCells(act, grid, model);
    case TransferKind::ToggleBox: return toggleBox(act, grid, model);
    default: return {};
    }
}

} // namespace userwrites

bool drawUserWriteAct(Act& act, ByteSource& source, const Model& model) { return userwrites::draw(act, source, model); }
bool userWriteFits(const Act& act, const Model& model) { return userwrites::fits(act, model); }
QString applyUserWrite(const Act& act, ModelGrid& grid, Model& model) { return userwrites::apply(act, grid, model); }

} // namespace gridmodel
