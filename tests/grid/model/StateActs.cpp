#include "tests/grid/model/StateActs.h"
#include "tests/grid/model/GroupActs.h"

#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/support/KeyPresses.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace gridmodel {

namespace {

// the identity field (GridActs.h)
constexpr int stateIdentity = 0;
constexpr int stateMaxFields = 8;

// Texts the highlighting looks for: words of the cells, of typed texts and
// of markup the cells hold of their own.
const QStringList& highlightTexts()
{
    static const QStringList texts = {QStringLiteral("pump"), QStringLiteral("bold"), QStringLiteral("r1"),
                                      QStringLiteral("w")};
    return texts;
}

// Texts typed at the end of a cell: plain ones, and ones with the characters
// markup escapes.
const QStringList& typedTexts()
{
    static const QStringList texts = {QStringLiteral("2"), QStringLiteral(" pump"), QStringLiteral(" a&b pump"),
                                      QStringLiteral(" x<y pump")};
    return texts;
}

bool inside(int v, int count) { return v >= 0 && v < count; }


int shownColumnOf(const Model& model, int fieldPosition)
{
    const std::vector<int> shown = model.shownFields();
    const auto it = std::ranges::find(shown, fieldPosition);
    return it == shown.end() ? -1 : int(it - shown.begin());
}

// ---- the acts ------------------------------------------------------------------------------

QString groupGrid(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const bool summary = act.c & 2;
    grid.Grouping()->SetMergeHeader(act.c & 1);
    grid.Grouping()->SetSummary(summary);
    grid.Grouping()->SetMergeSummary(act.c & 4);
    // the grouping writes a header's value into the column after the first,
    // or the first when the first was grouped, before it takes the grouped
    // column out; with summary rows the group's aggregates go there
    const int textColumn = act.a == 0 ? 0 : 1;
    const bool headerTexts =
        textColumn < int(model.fields.size()) - 1 && !(act.b > 0 && act.d == textColumn && !summary);
    model.grouping = {true, model.fields[size_t(act.a)], act.a, false, headerTexts};
    model.grouping.summary = summary;
    model.grouping.mergeHeader = act.c & 1;
    model.grouping.mergeSummary = summary && (act.c & 4);
    // the grouping sorts first: each text of the grouped column heads one
    // group, whatever highlighting shows around it (texts all numbers or
    // all words, which sort one way)
    // Rows the user hid before lie in no group: they keep their own value
    // and come into the group of it when shown again.
    std::set<QString> values;
    int numbers = 0;
    for (const Record& record : model.records) {
        if (record.hidden) {
            model.grouping.aside.insert(record.id);
            continue;
        }
        const QString text = record.text(model.grouping.field.id);
        bool number = false;
        text.toLongLong(&number);
        numbers += values.insert(text).second && number ? 1 : 0;
    }
    model.fields.erase(model.fields.begin() + act.a);
    grid.Group(act.a);
    int headers = 0;
    for (int row = model.titleRows; row < grid.RowCount(); ++row)
        headers += grid.IsNode(row) ? 1 : 0;
    if ((numbers == 0 || numbers == int(values.size())) && headers != int(values.size()))
        return QStringLiteral("grouped: %1 groups for the %2 values %3")
            .arg(headers)
            .arg(values.size())
            .arg(QStringList(values.begin(), values.end()).mid(0, 12).join(QLatin1Char('|')));
    // the records stand in the order the grouping gave them
    takeGroupedOrder(grid, model);
    if (act.b == 1)
        grid.GroupSum(act.d);
    else if (act.b == 2)
        grid.GroupCount(act.d);
    // GroupSum and GroupCount put their calculation into the footer
    if (model.footer && act.b > 0)
        model.fields[size_t(act.d)].calc = act.b == 1 ? FooterCalc::Sum : FooterCalc::Count;
    return {};
}

// The grouped field comes back, at the place it was taken from, as a new
// column with the same texts; an edit of its cells made before the grouping
// is undone in it. The cells of the records grouped are new ones holding
// their group's value; a record hidden before the grouping lay in no group
// and gets its own cell back, ReadOnly mark and all.
void putBackGroupedField(Model& model, bool renew)
{
    Field field = model.grouping.field;
    if (renew) {
        const int old = field.id;
        field.id = model.renewFieldId(old);
        for (int id : model.grouping.aside)
            if (model.recordPos(id) >= 0 && model.record(id).marksReadOnly(old))
                model.record(id).readOnly.push_back(field.id);
    }
    field.calc = FooterCalc::None;
    const int place = std::min(model.grouping.place, int(model.fields.size()));
    model.fields.insert(model.fields.begin() + place, field);
    model.grouping = {};
}

QString unGroupGrid(ModelGrid& mg, Model& model)
{
    putBackGroupedField(model, true);
    mg.grid->UnGroup();
    model.withdrawUnplayableSteps();
    return {};
}

QString highlightOn(const Act& act, ModelGrid& mg, Model& model)
{
    mg.grid->HilightInGrid(false, act.b != 0, highlightTexts()[act.a]);
    model.highlighted = true;
    return {};
}

// An edit ended by Enter is one step of the history.
void writeEdit(Model& model, int record, int field, const QString& before, const QString& after)
{
    model.record(record).setText(field, after);
    model.recordStep({{record, field, before, after}});
}

// F2 opens the editor on the current cell, End leaves the selection, the
// text is typed and Enter writes it.
QString editCell(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    focusGrid(grid);
    const int record = model.records[size_t(model.shownRecords()[size_t(act.b)])].id;
    const int field = model.fields[size_t(act.a)].id;
    grid.SetRow(act.b + model.titleRows);
    grid.SetCol(shownColumnOf(model, act.a));
    QApplication::processEvents();
    if (grid.Col() != shownColumnOf(model, act.a) || grid.Row() != act.b + model.titleRows)
        return QStringLiteral("the current cell is (%1,%2), not the one to edit").arg(grid.Col()).arg(grid.Row());
    if (!model.mayWrite(record, field)) {
        // F2 opens no editor on a cell the edit check refuses, and what is
        // typed there writes nothing; Enter ends nothing
        testsupport::TypeKey(grid, Qt::Key_F2);
        testsupport::TypeText(grid, typedTexts()[act.c]);
        if (act.d != 1)
            testsupport::TypeKey(grid, Qt::Key_Return);
        QApplication::processEvents();
        return {};
    }
    testsupport::TypeKey(grid, Qt::Key_F2);
    testsupport::TypeKey(grid, Qt::Key_End);
    testsupport::TypeText(grid, typedTexts()[act.c]);
    const QString before = model.record(record).text(field);
    const QString typed = before + typedTexts()[act.c];
    if (act.d == 1) {
        // left open: the cell follows the editor's text while later acts
        // run, and the user has not ended the edit
        model.edit = {true, record, field, before, typed};
        model.record(record).setText(field, typed);
        return {};
    }
    testsupport::TypeKey(grid, Qt::Key_Return);
    QApplication::processEvents();
    writeEdit(model, record, field, before, typed);
    return {};
}

// Enter writes what the editor holds, the cell's text as the editor took it
// and what was typed, whatever code wrote into other cells meanwhile, as one
// step; Escape gives the cell its text back.
QString endEdit(const Act& act, ModelGrid& mg, Model& model)
{
    const Model::OpenEdit edit = model.edit;
    model.edit = {};
    testsupport::TypeKey(*mg.grid, act.a == 0 ? Qt::Key_Return : Qt::Key_Escape);
    QApplication::processEvents();
    if (act.a == 0)
        writeEdit(model, edit.record, edit.field, edit.before, edit.text);
    else
        model.record(edit.record).setText(edit.field, edit.before);
    return {};
}

// An open edit the grid drops with itself leaves the cell's text as it was.
void dropEdit(Model& model)
{
    if (model.edit.open)
        model.record(model.edit.record).setText(model.edit.field, model.edit.before);
    model.edit = {};
}

// While an editor is open, code may write other cells and switch the
// highlighting, and the grid may be deleted; the user ends the edit, or code
// that reshapes the rows or columns ends it first.
bool allowedWhileEditing(const Act& act, const Model& model)
{
    if (endsOpenEdit(act.kind))
        return true;
    switch (act.kind) {
    case ActKind::EndEdit:
    case ActKind::HighlightOn:
    case ActKind::HighlightOff:
    case ActKind::RebuildGrid:
        return true;
    case ActKind::SetCell: {
        const std::vector<int> shown = model.shownRecords();
        if (!inside(act.a, int(model.fields.size())) || !inside(act.b, int(shown.size())))
            return false;
        return model.records[size_t(shown[size_t(act.b)])].id != model.edit.record ||
               model.fields[size_t(act.a)].id != model.edit.field;
    }
    default:
        return false;
    }
}

// The grid goes, as a caller that builds a page again deletes it: with an
// edit typed but not ended, and as a child of a window; a new grid holds the
// records.
QString rebuildGrid(const Act& act, ModelGrid& mg, Model& model)
{
    std::unique_ptr<QWidget> window;
    if (act.b > 0) {
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 640, 460);
        mg.grid->setParent(window.get());
        mg.grid->setGeometry(0, 0, 600, 420);
        window->show();
        QApplication::processEvents();
    }
    if ((act.a & 1) && !model.edit.open) {
        // the editor of the cell: the plain edit, a list, an editable list or
        // the rich edit
        static const TEditorType kinds[] = {edNormal, edComboList, edComboEdit, edRichEdit};
        const TEditorType kind = kinds[(act.a >> 1) & 3];
        mg.grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& type) { type = kind; };
        mg.grid->EditCombo()->Items().Assign(QStringList{QStringLiteral("zz"), QStringLiteral("pump")});
        focusGrid(*mg.grid);
        mg.grid->SetCol(act.c);
        mg.grid->SetRow(act.d + model.titleRows);
        testsupport::TypeKey(*mg.grid, Qt::Key_F2);
        testsupport::TypeText(*mg.grid, QStringLiteral("zz"));
    }
    mg.grid->SetUndoRedo(nullptr);
    // a window built again deletes the grid with itself, as its child
    if (act.b == 2)
        static_cast<void>(mg.grid.release());
    mg.grid.reset();
    window.reset();
    QApplication::processEvents();
    mg.grid = std::make_unique<TExStringGrid>();
    mg.undo->Reset();
    mg.grid->SetUndoRedo(mg.undo.get());

    if (model.grouping.active)
        putBackGroupedField(model, false);
    for (Record& record : model.records) {
        record.hidden = false;
        record.filtered = false;
    }
    for (Field& field : model.fields) {
        field.hidden = false;
        field.calc = FooterCalc::None;
    }
    model.merges.clear();
    model.dropHistory();
    model.filterActive = false;
    model.filterRecord = -1;
    model.filterMatchesNone = false;
    model.openLevels = 0;
    model.firstOrder.clear();
    model.orderUnknown = false;
    model.highlighted = false;
    dropEdit(model);
    // the new grid's footer counts hidden rows, as a grid does at first
    model.calcHidden = true;
    // a layout saved on the old grid names its column order
    ++model.columnSet;
    writeGrid(*mg.grid, model);
    // the caller building the page again marks its read-only cells again
    markReadOnly(mg, model);
    return {};
}

// The Delete or Insert key on shown record `shownRecord`: the key switches
// the filter off around its row, as FilterOffForKey in the grid does.
void filterKey(ModelGrid& mg, const Model& model, int shownRecord, Qt::Key Key)
{
    TExStringGrid& grid = *mg.grid;
    focusGrid(grid);
    grid.SetRow(shownRecord + model.titleRows);
    QApplication::processEvents();
    grid.Navigation()->SetAllowDeleteRow(Key == Qt::Key_Delete);
    grid.Navigation()->SetAllowInsertRow(Key == Qt::Key_Insert);
    testsupport::TypeKey(grid, Key);
    QApplication::processEvents();
    grid.Navigation()->SetAllowDeleteRow(false);
    grid.Navigation()->SetAllowInsertRow(false);
}

// Off and on, by code (a: 0), or around the Delete key (1) or the Insert key
// (2) on shown record b: the condition, which follows the identity field,
// hides its record again wherever the field went. The rows the user hid
// stay hidden. The Delete key takes its record; the Insert key puts a new
// one in before it, which the user then names.
QString filterAgain(const Act& act, ModelGrid& mg, Model& model)
{
    const int id = act.a == 0 ? -1 : model.records[size_t(model.shownRecords()[size_t(act.b)])].id;
    if (act.a == 2) {
        // the Insert key leaves the records shown and hidden as they were,
        // a record shown again by hand too, and its new row shows
        filterKey(mg, model, act.b, Qt::Key_Insert);
        model.normalizeMerges();
        Record record{model.newRecordId(), {}, false, false};
        record.setText(stateIdentity, QStringLiteral("#%1").arg(record.id));
        mg.grid->SetCells(model.fieldPos(stateIdentity), mg.grid->Row(), record.text(stateIdentity));
        mg.grid->CalcFooter(-1);
        model.records.insert(model.records.begin() + model.recordPos(id), std::move(record));
        return {};
    }
    if (act.a == 0) {
        mg.grid->SetFilterActive(false);
        mg.grid->SetFilterActive(true);
    } else {
        filterKey(mg, model, act.b, Qt::Key_Delete);
    }
    for (Record& record : model.records)
        if (record.filtered) {
            record.filtered = false;
            record.hidden = false;
        }
    // with the filter off its row shows: a range over rows around the
    // filtered one is split then, before the filter hides the row again
    model.normalizeMerges();
    if (act.a == 1) {
        model.records.erase(model.records.begin() + model.recordPos(id));
    }
    // a filter that matches none hides every record shown again
    if (model.filterMatchesNone)
        for (Record& record : model.records)
            if (!record.hidden) {
                record.hidden = true;
                record.filtered = true;
            }
    // the filter hides its record again where it shows: one the user hid
    // stays hidden by the user
    if (model.recordPos(model.filterRecord) >= 0 && !model.record(model.filterRecord).hidden) {
        Record& record = model.record(model.filterRecord);
        record.hidden = true;
        record.filtered = true;
    }
    return {};
}

} // namespace

void contractAll(ModelGrid& mg, Model& model)
{
    // the contraction hides the groups' rows as one filter level, which
    // ExpandAll, showing them node by node, does not close; with a row
    // hidden already they join the level that row is at
    const bool anyHidden = std::ranges::any_of(model.records, [](const Record& r) { return r.hidden; });
    mg.grid->ContractAll();
    model.grouping.contracted = true;
    model.grouping.headlessOpen.clear();
    if (!anyHidden)
        ++model.openLevels;
}

void expandAll(ModelGrid& mg, Model& model)
{
    mg.grid->ExpandAll();
    model.grouping.contracted = false;
}

bool endsOpenEdit(ActKind kind)
{
    switch (kind) {
    case ActKind::HideRow:
    case ActKind::UnHideRow:
    case ActKind::UnHideRowsAll:
    case ActKind::HideColumn:
    case ActKind::UnHideColumn:
    case ActKind::UnHideColumnsAll:
    case ActKind::InsertRows:
    case ActKind::RemoveRows:
    case ActKind::AddRow:
    case ActKind::MoveRow:
    case ActKind::SwapRows:
    case ActKind::MoveColumn:
    case ActKind::SwapColumns:
    case ActKind::InsertCols:
    case ActKind::RemoveCols:
    case ActKind::MergeCells:
    case ActKind::SplitCells:
    case ActKind::Sort:
    case ActKind::Undo:
    case ActKind::Redo:
    case ActKind::MergeCols:
    case ActKind::FilterOn:
    case ActKind::FilterOff:
    case ActKind::ResetColumnOrder:
    case ActKind::RestoreColumnStates:
    case ActKind::RowSet:
        return true;
    default:
        return false;
    }
}

void commitOpenEdit(Model& model)
{
    const Model::OpenEdit edit = model.edit;
    model.edit = {};
    if (edit.open && edit.text != edit.before)
        writeEdit(model, edit.record, edit.field, edit.before, edit.text);
}

bool isStateAct(ActKind kind)
{
    switch (kind) {
    case ActKind::Group:
    case ActKind::UnGroup:
    case ActKind::ContractAll:
    case ActKind::ExpandAll:
    case ActKind::HighlightOn:
    case ActKind::HighlightOff:
    case ActKind::EditCell:
    case ActKind::EndEdit:
    case ActKind::RebuildGrid:
    case ActKind::FilterAgain:
        return true;
    default:
        return false;
    }
}

bool drawStateAct(Act& act, ByteSource& source, const Model& model)
{
    const int fields = int(model.fields.size());
    const int shown = int(model.shownRecords().size());
    switch (act.kind) {
    case ActKind::Group:
        act.a = source.pick(fields);
        act.b = source.pick(3);
        act.c = source.pick(4);
        act.d = source.pick(std::max(fields - 1, 1));
        break;
    case ActKind::HighlightOn:
        act.a = source.pick(int(highlightTexts().size()));
        act.b = source.pick(2);
        break;
    case ActKind::EditCell:
        act.a = source.pick(fields);
        act.b = source.pick(std::max(shown, 1));
        act.c = source.pick(int(typedTexts().size()));
        act.d = source.pick(3) == 2 ? 1 : 0;
        break;
    case ActKind::EndEdit:
        act.a = source.pick(2);
        break;
    case ActKind::RebuildGrid:
        act.a = source.pick(8);
        act.b = source.pick(3);
        act.c = source.pick(std::max(int(model.shownFields().size()), 1));
        act.d = source.pick(std::max(shown, 1));
        break;
    case ActKind::FilterAgain:
        act.a = source.pick(3);
        act.b = source.pick(std::max(shown, 1));
        break;
    default:
        break;
    }
    return stateActFits(act, model);
}

bool stateActFits(const Act& act, const Model& model)
{
    const int fields = int(model.fields.size());
    const std::vector<int> shownRecords = model.shownRecords();
    const int shown = int(shownRecords.size());
    const Model::Grouping& grouping = model.grouping;
    switch (act.kind) {
    case ActKind::Group: {
        // a flat grid of shown columns without ranges or a filter, a column
        // beside the grouped one left; rows the user hid stay hidden in no
        // group
        const bool anyHidden = std::ranges::any_of(model.fields, [](const Field& f) { return f.hidden; });
        return !grouping.active && !model.filterActive && inside(act.a, fields) &&
               model.fields[size_t(act.a)].id != stateIdentity && inside(act.d, fields - 1) && act.b >= 0 &&
               act.b <= 2 && !anyHidden && model.merges.empty() && shown >= 2 && fields >= 2;
    }
    case ActKind::UnGroup:
        return grouping.active;
    case ActKind::ContractAll:
        return grouping.active && !grouping.contracted;
    case ActKind::ExpandAll:
        return grouping.active && grouping.contracted;
    case ActKind::HighlightOn:
        return !model.highlighted && inside(act.a, int(highlightTexts().size()));
    case ActKind::HighlightOff:
        return model.highlighted;
    case ActKind::EditCell: {
        // a cell of its own: the text a covered cell's editor shows is
        // another matter
        if (grouping.active || model.edit.open || act.d < 0 || act.d > 1 || !inside(act.a, fields) ||
            !inside(act.b, shown) ||
            !inside(act.c, int(typedTexts().size())) || model.fields[size_t(act.a)].hidden ||
            model.fields[size_t(act.a)].id == stateIdentity)
            return false;
        // nor one holding markup of its own, which the editor shows without
        // its tags
        const int record = model.records[size_t(shownRecords[size_t(act.b)])].id;
        const int field = model.fields[size_t(act.a)].id;
        return !model.mergeOf(record, field) && !model.record(record).text(field).contains(QLatin1String("</"));
    }
    case ActKind::EndEdit:
        return model.edit.open && (act.a == 0 || act.a == 1);
    case ActKind::RebuildGrid:
        // the editor opens on a shown cell of a record
        return act.a >= 0 && act.a <= 7 && act.b >= 0 && act.b <= 2 &&
               ((act.a & 1) == 0 || (inside(act.c, int(model.shownFields().size())) && inside(act.d, shown) &&
                               !grouping.active));
    case ActKind::FilterAgain:
        // the keys on a record outside every merged range; the Delete key
        // where another record shows (on the only row it clears the row)
        return model.filterActive && model.openLevels == 0 && !grouping.active && act.a >= 0 && act.a <= 2 &&
               (act.a == 0 || (inside(act.b, shown) && model.merges.empty() && !model.highlighted &&
                               (act.a == 2 || shown > 1)));
    default:
        return false;
    }
}

namespace {

bool asideShowFits(const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    if (grouping.aside.empty())
        return true;
    if (!grouping.headless.empty() || !grouping.subHeadless.empty() || !grouping.headlessOpen.empty() ||
        !grouping.unsubbed.empty())
        return false;
    if (!grouping.contracted)
        return true;
    std::set<QString> values;
    for (const Record& record : model.records)
        if (!grouping.aside.count(record.id))
            values.insert(record.text(grouping.field.id));
    return std::ranges::all_of(grouping.aside, [&](int id) {
        return values.count(model.record(id).text(grouping.field.id)) > 0;
    });
}

} // namespace

bool stateAllows(const Act& act, const Model& model)
{
    if (model.edit.open && !allowedWhileEditing(act, model))
        return false;
    if (model.grouping.active) {
        switch (act.kind) {
        case ActKind::UnGroup:
        case ActKind::ContractAll:
        case ActKind::ExpandAll:
        case ActKind::MoveColumn:
        case ActKind::SwapColumns:
        case ActKind::RemoveCols:
        case ActKind::Sort:
        case ActKind::SaveColumnStates:
        case ActKind::RestoreColumnStates:
        case ActKind::RebuildGrid:
        case ActKind::Outline:
        case ActKind::HighlightOn:
        case ActKind::HighlightOff:
            break;
        case ActKind::HideRow:
            // a record of an open group, hidden where it stands
            return !model.grouping.contracted;
        // Showing every hidden row shows the records the user hid, never
        // those of a contracted group: the groups stay contracted, and a
        // record hidden inside one stays hidden with its group's records.
        // A record hidden before the grouping comes into the group of its
        // value as grouping anew would put it (the model knows no group
        // contracted beside one open, nor headers removed then made again).
        case ActKind::UnHideRowsAll:
            if (!asideShowFits(model))
                return false;
            break;
        case ActKind::InsertCols:
            if (int(model.fields.size()) + 1 >= stateMaxFields)
                return false;
            break;
        default:
            return false;
        }
        // the records keep their runs under the sub-headers: a sort inside
        // the groups, or taking the sub-grouped column out, is left out
        if (model.grouping.subField != -1 &&
            (act.kind == ActKind::Sort ||
             (act.kind == ActKind::RemoveCols && model.fieldPos(model.grouping.subField) >= act.a &&
              model.fieldPos(model.grouping.subField) < act.a + act.b)))
            return false;
    }
    // Highlighting is a view: every act runs while it is on, on the cells'
    // own texts, and what it left is compared once it is off.
    return true;
}

QString applyStateAct(const Act& act, ModelGrid& mg, Model& model)
{
    switch (act.kind) {
    case ActKind::Group:
        return groupGrid(act, mg, model);
    case ActKind::UnGroup:
        return unGroupGrid(mg, model);
    case ActKind::ContractAll:
        contractAll(mg, model);
        return {};
    case ActKind::ExpandAll:
        expandAll(mg, model);
        return {};
    case ActKind::HighlightOn:
        return highlightOn(act, mg, model);
    case ActKind::HighlightOff:
        mg.grid->UnHilightInGrid(false);
        model.highlighted = false;
        return {};
    case ActKind::EditCell:
        return editCell(act, mg, model);
    case ActKind::EndEdit:
        return endEdit(act, mg, model);
    case ActKind::RebuildGrid:
        return rebuildGrid(act, mg, model);
    case ActKind::FilterAgain:
        return filterAgain(act, mg, model);
    default:
        return {};
    }
}

int groupedRowOf(TExStringGrid& grid, const Model& model, int record)
{
    const int identityCol = model.fieldPos(stateIdentity);
    const QString identity = QStringLiteral("#%1").arg(record);
    for (int row = model.titleRows; row < grid.TotalRowCount(); ++row)
        if (grid.AllGridCells(identityCol, row) == identity)
            return row;
    return -1;
}

QString readRealOrder(TExStringGrid& grid, Model& model)
{
    const int identityCol = model.fieldPos(stateIdentity);
    const int footer = model.footerRowCount();
    std::vector<Record> order;
    std::set<int> seen;
    for (int row = model.titleRows; row < grid.TotalRowCount() - footer; ++row) {
        const QString text = grid.AllGridCells(identityCol, row);
        bool ok = false;
        const int id = text.mid(1).toInt(&ok);
        if (!text.startsWith(QLatin1Char('#')) || !ok || model.recordPos(id) < 0 || !seen.insert(id).second)
            return QStringLiteral("real row %1 holds \"%2\", no record of its own").arg(row).arg(text);
        order.push_back(model.record(id));
    }
    if (order.size() != model.records.size())
        return QStringLiteral("%1 rows of records, model %2").arg(order.size()).arg(model.records.size());
    model.records = std::move(order);
    return {};
}

// The grid on a screen, its window active and the grid focused, so that keys
// reach it as a person's do.
void focusGrid(TExStringGrid& grid)
{
    if (!grid.isVisible()) {
        grid.setGeometry(0, 0, 600, 420);
        grid.show();
    }
    QApplication::setActiveWindow(grid.window());
    grid.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

} // namespace gridmodel
