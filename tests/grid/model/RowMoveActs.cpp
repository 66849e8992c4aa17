/*
 * Plays a random run of acts in which record rows are dragged, hidden, filtered, sorted, appended
 * and undone, on the grid and on the record model side by side. One byte source feeds everything:
 * setUpRowMoves first takes the start state from it, then playRowMoves turns the remaining bytes
 * into acts until none are left or a step returns false. drawRowMoveAct chooses each act from the
 * model's present counts. applyKeyAppend carries out the append act itself, pressing a real key in
 * the grid and placing the same record in the model.
 */
#include "tests/grid/model/RowMoveActs.h"

#include "tests/grid/model/StateActs.h"
#include "tests/grid/model/TransferActs.h"
#include "tests/support/KeyPresses.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtWidgets/QApplication>

namespace gridmodel {

namespace {

// The drawn number is cast straight to a value, so reordering or inserting one changes which acts
// a given seed plays. DragRowsStream and UndoAgain share the cases of DragRows and Undo, which
// gives those acts two chances in 19. Count has to stay last, as it is the bound of the draw.
enum class RowMoveChoice {
  DragRows,
  DragRowsStream,
  NodeRow,
  DragMarked,
  Decorate,
  HideRow,
  HideRows,
  UnHideRow,
  UnHideRowsAll,
  FilterOn,
  FilterOff,
  Undo,
  UndoAgain,
  Redo,
  SetCell,
  SetFooterCalc,
  MoveRow,
  Sort,
  KeyAppend,
  Count
};

int rowMoveShown(const Model &model) {
  return int(model.shownRecords().size());
}

Act rowMoveAct(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0) {
  return Act{kind, a, b, c, d, QString()};
}

} // namespace

// With act.a 0 the record is appended by Down from the last shown row, with 1 by Insert. Returns
// an empty text on success, otherwise the fault.
QString applyKeyAppend(const Act &act, ModelGrid &mg, Model &model) {
  TExStringGrid &grid = *mg.grid;
  TNavigation &navigation = *grid.Navigation();
  focusGrid(grid);
  const int shown = rowMoveShown(model);
  // With 1 title row and 4 shown records this is row 1 + 4 - 1 = 4.
  if (act.a == 0)
    grid.SetRow(model.titleRows + shown - 1);
  QApplication::processEvents();
  // Just the option for the key about to be pressed is on, and both are off afterwards, so later
  // key presses open no record.
  navigation.SetAppendOnArrowDown(act.a == 0);
  navigation.SetAllowInsertRow(act.a == 1);
  testsupport::TypeKey(grid, act.a == 0 ? Qt::Key_Down : Qt::Key_Insert);
  QApplication::processEvents();
  navigation.SetAppendOnArrowDown(false);
  navigation.SetAllowInsertRow(false);
  Record record{model.newRecordId(), {}, false, false};
  // Kept apart because the record is moved into the model before the grid's cell is written.
  const int id = record.id;
  record.setText(model.fields[size_t(identityColumn(model))].id,
                 identityText(id));
  // the Down appends after the last record; Insert with no record shown
  // puts the new one below the title rows after the hidden records, which
  // stay where they are
  placeRecord(model, std::move(record), shown);
  // With 1 title row, 1 footer row and 7 rows in all, rows 1 to 5 pass.
  const int row = grid.Row();
  if (row < model.titleRows || row >= grid.RowCount() - model.footerRowCount())
    return QStringLiteral("the current cell stands on row %1 of %2 after the "
                          "new record opened, no record row")
        .arg(row)
        .arg(grid.RowCount());
  // The model's record already has this identity text; the grid's new row gets it here, before the
  // footer is calculated.
  grid.SetCells(identityColumn(model), row, identityText(id));
  grid.CalcFooter(-1);
  return {};
}

// Returns false when the drawn act can't be played; its bytes are spent all the same. Bounds are
// raised to at least 1 so that a pick works with nothing shown, and fits judges the result.
bool drawRowMoveAct(Act &act, ByteSource &source, const Model &model) {
  const int shown = rowMoveShown(model);
  const int records = int(model.records.size());
  const int fields = int(model.fields.size());
  switch (RowMoveChoice(source.pick(int(RowMoveChoice::Count)))) {
  case RowMoveChoice::DragRows:
  case RowMoveChoice::DragRowsStream: {
    const int a = source.pick(std::max(shown, 1));
    const int b = source.between(1, 2);
    act = transferAct(TransferKind::DragRows, a, b,
                      source.pick(std::max(shown, 1)), source.pick(2));
    break;
  }
  case RowMoveChoice::NodeRow: {
    const int a = source.pick(std::max(shown, 1));
    const int b = source.between(1, 2);
    // dragged as text or with the cell stream, then Undo or not
    static constexpr int drags[] = {1, 2, 4, 5};
    act = transferAct(TransferKind::NodeRow, a, b, drags[source.pick(4)],
                      source.pick(std::max(shown, 1)));
    break;
  }
  case RowMoveChoice::DragMarked: {
    const int a = source.pick(std::max(shown, 1));
    const int b = source.pick(3);
    // with the cell stream or not, the first marked row a node's or not
    const int way = source.pick(4);
    // The two bits of way become the flags 1 and 8: 0, 1, 2, 3 give 0, 1, 8, 9.
    act = transferAct(TransferKind::DragMarked, a, b,
                      source.pick(std::max(shown, 1)),
                      (way & 1) | (way & 2 ? 8 : 0));
    break;
  }
  case RowMoveChoice::Decorate:
    // With 5 fields this draws 1 to 4, never 0.
    act = rowMoveAct(ActKind::Decorate, source.pick(std::max(shown, 1)),
                     1 + source.pick(std::max(fields - 1, 1)), source.pick(4));
    break;
  case RowMoveChoice::HideRow:
    act = rowMoveAct(ActKind::HideRow, source.pick(std::max(records, 1)));
    break;
  case RowMoveChoice::HideRows:
    act = rowMoveAct(ActKind::HideRows, source.pick(std::max(records, 1)),
                     source.between(1, 2));
    break;
  case RowMoveChoice::UnHideRow:
    // Drawn from all records, since a hidden one has no place among the shown.
    act = rowMoveAct(ActKind::UnHideRow, source.pick(std::max(records, 1)));
    break;
  case RowMoveChoice::UnHideRowsAll:
    act = rowMoveAct(ActKind::UnHideRowsAll);
    break;
  case RowMoveChoice::FilterOn:
    act = rowMoveAct(ActKind::FilterOn, source.pick(std::max(shown, 1)));
    break;
  case RowMoveChoice::FilterOff:
    act = rowMoveAct(ActKind::FilterOff);
    break;
  case RowMoveChoice::Undo:
  case RowMoveChoice::UndoAgain:
    act = rowMoveAct(ActKind::Undo);
    break;
  case RowMoveChoice::Redo:
    act = rowMoveAct(ActKind::Redo);
    break;
  case RowMoveChoice::SetCell:
    act = rowMoveAct(ActKind::SetCell, source.pick(std::max(fields, 1)),
                     source.pick(std::max(shown, 1)));
    act.text = QString::number(source.pick(100));
    break;
  case RowMoveChoice::SetFooterCalc:
    act = rowMoveAct(ActKind::SetFooterCalc, source.pick(std::max(fields, 1)),
                     1 + source.pick(2), source.pick(2));
    break;
  case RowMoveChoice::MoveRow:
    act = rowMoveAct(ActKind::MoveRow, source.pick(std::max(shown, 1)),
                     source.pick(std::max(shown, 1)));
    break;
  case RowMoveChoice::Sort: {
    // a column of check boxes sorts by their states: the texts' order
    // is not asked of it
    act = rowMoveAct(ActKind::Sort, source.pick(std::max(fields, 1)),
                     source.pick(2));
    // One record with a look in this field is enough to drop the sort.
    const int field = fields > 0 ? model.fields[size_t(act.a)].id : 0;
    if (std::ranges::any_of(model.records, [field](const Record &r) {
          return r.looks.contains(field);
        }))
      return false;
    break;
  }
  case RowMoveChoice::KeyAppend:
    // Down needs a shown record to start from, so Insert is used when there is none.
    act = rowMoveAct(ActKind::KeyAppend, shown == 0 ? 1 : 0);
    break;
  case RowMoveChoice::Count:
    return false;
  }
  return fits(act, model);
}

void setUpRowMoves(ModelGrid &grid, Model &model, ByteSource &source, int rows,
                   int titleRows) {
  setUp(grid, model, source, rows, 5, true, titleRows);
  // Set before the start state is drawn, so that state is already built with looks tracked.
  model.looksTracked = true;
  drawStartState(source, grid, model);
}

PlayResult playRowMoves(ByteSource &source, ModelGrid &grid, Model &model) {
  PlayResult result;
  while (!source.empty()) {
    Act act;
    // An act that does not fit is skipped, not counted as a failure.
    if (!drawRowMoveAct(act, source, model))
      continue;
    if (!result.step(act, grid, model))
      break;
  }
  return result;
}

} // namespace gridmodel
