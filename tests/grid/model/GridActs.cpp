#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/TransferActs.h"
#include "tests/grid/model/PaintCheck.h"
#include "tests/grid/model/RowMoveActs.h"
#include "tests/grid/model/RowSetActs.h"
#include "tests/grid/model/StateActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/services/find/ExGridFindScan.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <set>
#include <exception>
#include <optional>

namespace gridmodel {

namespace {

// The comment a Decorate act gives: it names its act, so that a comment
// found on another record's cell tells where it came from.
QString decorationComment(const Act& act)
{
    return QStringLiteral("note %1.%2").arg(act.a).arg(act.b);
}

constexpr int identityField = 0;
constexpr int maxRecords = 14;
constexpr int maxFields = 8;
// Grids up to this many rows take each cell's text from the source.
constexpr int sourcedRows = 100;

const char* actName(ActKind kind)
{
    switch (kind) {
    case ActKind::SetCell: return "SetCell";
    case ActKind::HideRow: return "HideRow";
    case ActKind::UnHideRow: return "UnHideRow";
    case ActKind::UnHideRowsAll: return "UnHideRowsAll";
    case ActKind::HideRows: return "HideRows";
    case ActKind::HideColumn: return "HideColumn";
    case ActKind::UnHideColumn: return "UnHideColumn";
    case ActKind::UnHideColumnsAll: return "UnHideColumnsAll";
    case ActKind::InsertRows: return "InsertRows";
    case ActKind::RemoveRows: return "RemoveRows";
    case ActKind::AddRow: return "AddRow";
    case ActKind::MoveRow: return "MoveRow";
    case ActKind::SwapRows: return "SwapRows";
    case ActKind::MoveColumn: return "MoveColumn";
    case ActKind::SwapColumns: return "SwapColumns";
    case ActKind::InsertCols: return "InsertCols";
    case ActKind::RemoveCols: return "RemoveCols";
    case ActKind::MergeCells: return "MergeCells";
    case ActKind::SplitCells: return "SplitCells";
    case ActKind::Sort: return "Sort";
    case ActKind::Cut: return "Cut";
    case ActKind::Undo: return "Undo";
    case ActKind::Redo: return "Redo";
    case ActKind::MergeCols: return "MergeCols";
    case ActKind::FilterOn: return "FilterOn";
    case ActKind::FilterOff: return "FilterOff";
    case ActKind::GroupRoundTrip: return "GroupRoundTrip";
    case ActKind::SetFooterCalc: return "SetFooterCalc";
    case ActKind::ResetColumnOrder: return "ResetColumnOrder";
    case ActKind::SaveColumnStates: return "SaveColumnStates";
    case ActKind::RestoreColumnStates: return "RestoreColumnStates";
    case ActKind::FindAll: return "FindAll";
    case ActKind::Transfer: return "Transfer";
    case ActKind::Group: return "Group";
    case ActKind::UnGroup: return "UnGroup";
    case ActKind::ContractAll: return "ContractAll";
    case ActKind::ExpandAll: return "ExpandAll";
    case ActKind::HighlightOn: return "HighlightOn";
    case ActKind::HighlightOff: return "HighlightOff";
    case ActKind::EditCell: return "EditCell";
    case ActKind::RebuildGrid: return "RebuildGrid";
    case ActKind::EndEdit: return "EndEdit";
    case ActKind::FilterAgain: return "FilterAgain";
    case ActKind::Outline: return "Outline";
    case ActKind::RowSet: return "RowSet";
    case ActKind::Numbering: return "Numbering";
    case ActKind::Decorate: return "Decorate";
    case ActKind::KeyAppend: return "KeyAppend";
    case ActKind::Count: break;
    }
    return "?";
}

// The units a second title row shows over the fields: no record's text, no
// text a find or the highlighting looks for.
const QStringList& unitTexts()
{
    static const QStringList units = {QStringLiteral("kg"),  QStringLiteral("bar"), QStringLiteral("°C"),
                                      QStringLiteral("Hz"),  QStringLiteral("mA"),  QStringLiteral("ppm"),
                                      QStringLiteral("m³"), QStringLiteral("dB")};
    return units;
}

// Texts that sort, sum and search differently: words, numbers, markup.
const QStringList& vocabulary()
{
    static const QStringList words = {QStringLiteral("pump"), QStringLiteral("valve"), QStringLiteral("120"),
                                      QStringLiteral("40"), QStringLiteral("7"), QString(),
                                      QStringLiteral("<b>bold</b> pump"), QStringLiteral("50.5"),
                                      QStringLiteral("a&b pump"), QStringLiteral("pump \"q\" high")};
    return words;
}

int shownCount(const Model& model) { return int(model.shownRecords().size()); }

// Texts a find looks for: words, parts of numbers and of the cells' own texts.
const QStringList& soughtTexts()
{
    static const QStringList texts = {QStringLiteral("pump"), QStringLiteral("40"), QStringLiteral("r1"),
                                      QStringLiteral("5"),    QStringLiteral("VALVE"), QStringLiteral("w"),
                                      QStringLiteral("hi")};
    return texts;
}

// The hits a find from the first cell to the last reports: each shown cell
// whose shown text holds the sought one (in any case), a merged range once.
std::set<std::pair<int, int>> expectedFindHits(const Model& model, const QString& sought)
{
    std::set<std::pair<int, int>> hits;
    for (int r : model.shownRecords())
        for (int f : model.shownFields()) {
            const int record = model.records[size_t(r)].id;
            const int field = model.fields[size_t(f)].id;
            if (model.shownText(record, field).contains(sought, Qt::CaseInsensitive))
                hits.insert(model.baseOf(record, field));
        }
    return hits;
}

// The footer rows below the records.
int footerRows(const Model& model) { return model.footerRowCount(); }

bool freeOfMerges(const Model& model, const std::vector<int>& records, const std::vector<int>& fields)
{
    for (int r : records)
        for (int f : fields)
            if (model.mergeOf(r, f))
                return false;
    return true;
}

} // namespace

QString identityText(int record) { return QStringLiteral("#%1").arg(record); }

int identityColumn(const Model& model) { return model.fieldPos(identityField); }

void filterOut(TExStringGrid& grid, const Model& model, int record)
{
    grid.Filter()->Clear();
    grid.Filter()->ColumnFilter(identityColumn(model))->SetCondition(QStringLiteral("!") + identityText(record));
    grid.SetFilterActive(true);
}

void placeRecord(Model& model, Record record, int to)
{
    const std::vector<int> shown = model.shownRecords();
    if (to < int(shown.size()))
        model.records.insert(model.records.begin() + shown[size_t(to)], std::move(record));
    else
        model.records.push_back(std::move(record));
}

QString Act::describe() const
{
    if (kind == ActKind::Transfer)
        return describeTransfer(*this);
    if (kind == ActKind::Outline)
        return describeOutline(*this);
    if (kind == ActKind::RowSet)
        return describeRowSet(*this);
    QString args = QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
    if (kind == ActKind::SetCell)
        args += QStringLiteral(",\"%1\"").arg(text);
    return QStringLiteral("%1(%2)").arg(QLatin1String(actName(kind)), args);
}

QString PlayResult::describe() const
{
    QStringList lines;
    for (const Act& act : acts)
        lines << act.describe();
    return QStringLiteral("acts:\n  %1\nfailure:\n%2").arg(lines.join(QStringLiteral("\n  ")), failure);
}

ModelGrid::ModelGrid() : grid(std::make_unique<TExStringGrid>()), undo(std::make_unique<TExGridUndoRedo>())
{
    grid->SetUndoRedo(undo.get());
}

ModelGrid::~ModelGrid()
{
    grid->SetUndoRedo(nullptr);
}

void writeGrid(TExStringGrid& grid, const Model& model)
{
    grid.SetColCount(int(model.fields.size()));
    grid.SetRowCount(int(model.records.size()) + model.titleRows + footerRows(model));
    grid.SetFixedRows(model.titleRows);
    grid.SetFixedCols(0);
    grid.SetOptions(grid.Options() | goEditing);
    if (model.footer)
        grid.FloatingFooter()->SetVisible(true);
    for (size_t r = 0; r < model.records.size(); ++r)
        for (size_t c = 0; c < model.fields.size(); ++c)
            grid.SetCells(int(c), int(r) + model.titleRows, model.records[r].text(model.fields[c].id));
    for (int k = 0; k < int(model.titles.size()); ++k)
        grid.SetCells(identityColumn(model), k, model.titles[k]);
    const int firstFooter = model.titleRows + int(model.records.size());
    for (int k = 0; k < int(model.footerTitles.size()); ++k)
        grid.SetCells(identityColumn(model), firstFooter + k, model.footerTitles[k]);
    if (!model.footerTitles.isEmpty())
        grid.SetFixedFooters(model.footerRowCount());
}

void markReadOnly(ModelGrid& mg, const Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const Model* live = &model;
    grid.OnCanEditCell = [live](TObject*, int, int ACol, bool& CanEdit) {
        if (ACol >= 0 && ACol < int(live->fields.size()) && live->fields[size_t(ACol)].readOnly)
            CanEdit = false;
    };
    for (size_t r = 0; r < model.records.size(); ++r)
        for (int field : model.records[r].readOnly)
            if (const int c = model.fieldPos(field); c >= 0)
                grid.SetReadOnly(c, int(r) + model.titleRows, true);
}

// The footer rows: none, the calculated one, a row of texts above it, or
// one or two rows of texts alone.
void drawFooterTitles(ByteSource& source, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    static const QStringList titles = {QStringLiteral("Total"), QStringLiteral("Units")};
    const int textRows = model.footer ? source.pick(2) : source.pick(3);
    if (textRows > 0) {
        const int firstFooter = model.titleRows + int(model.records.size());
        grid.InsertRows(firstFooter, textRows);
        for (int k = 0; k < textRows; ++k) {
            model.footerTitles << titles[k];
            grid.SetCells(identityColumn(model), firstFooter + k, titles[k]);
        }
        grid.SetFixedFooters(model.footerRowCount());
    }
}

// One field of five read-only for the application's edit check, and a few
// cells marked ReadOnly.
void drawReadOnlyMarks(ByteSource& source, ModelGrid& mg, Model& model)
{
    const int fields = int(model.fields.size());
    if (source.chance(50))
        model.fields[size_t(1 + source.pick(fields - 1))].readOnly = true;
    for (int cells = source.chance(50) ? source.between(1, 3) : 0; cells > 0; --cells) {
        Record& record = model.records[size_t(source.pick(int(model.records.size())))];
        const int field = model.fields[size_t(1 + source.pick(fields - 1))].id;
        if (!record.marksReadOnly(field))
            record.readOnly.push_back(field);
    }
    markReadOnly(mg, model);
}

void setUp(ModelGrid& mg, Model& model, ByteSource& source, int rows, int cols, bool mayHaveFooter, int titleRows)
{
    model.reset(rows, cols);
    model.titleRows = titleRows;
    // A grid of thousands of rows takes its texts from one choice of the
    // source: a choice per cell would leave none for the acts.
    std::optional<SeededSource> manyTexts;
    if (rows > sourcedRows)
        manyTexts.emplace(uint32_t(source.pick(1 << 30)), rows * cols * 2);
    ByteSource& texts = manyTexts ? *manyTexts : source;
    for (Record& record : model.records) {
        record.setText(identityField, identityText(record.id));
        for (const Field& field : model.fields) {
            if (field.id == identityField)
                continue;
            const QString text = texts.chance(50) ? QStringLiteral("r%1f%2").arg(record.id).arg(field.id)
                                                  : QString::number(10 * texts.between(1, 50));
            record.setText(field.id, text);
        }
    }
    model.footer = mayHaveFooter && source.chance(60);
    writeGrid(*mg.grid, model);
}

const char* startStateName(StartState state)
{
    switch (state) {
    case StartState::AsSetUp: return "as set up";
    case StartState::HiddenByHand: return "every record hidden by hand";
    case StartState::HiddenBySelection: return "every record selected and hidden";
    case StartState::FilteredOut: return "every record filtered out";
    case StartState::Count: break;
    }
    return "";
}

// Half the seeds play from the grid as set up; the others from a grid whose
// records are all out of sight, which only a row shown again, a row put in,
// the filter off or Undo brings back.
StartState drawStartState(ByteSource& source, ModelGrid& mg, Model& model)
{
    const auto state = source.chance(50) ? StartState::AsSetUp
                                         : StartState(1 + source.pick(int(StartState::Count) - 1));
    TExStringGrid& grid = *mg.grid;
    const int records = int(model.records.size());
    // a second title row, of units, holds a text over every column
    static const QStringList titles = {QStringLiteral("id"), QStringLiteral("unit")};
    model.titles = titles.mid(0, model.titleRows);
    grid.SetCells(identityColumn(model), 0, model.titles[0]);
    for (int c = 0; c < grid.ColCount() && model.titleRows > 1; ++c)
        grid.SetCells(c, 1, c == identityColumn(model) ? model.titles[1] : unitTexts()[c % unitTexts().size()]);
    // marks and footer texts are chosen while every record is still shown
    drawFooterTitles(source, mg, model);
    drawReadOnlyMarks(source, mg, model);
    switch (state) {
    case StartState::AsSetUp:
    case StartState::Count:
        return state;
    case StartState::HiddenByHand:
        grid.HideRows(model.titleRows, model.titleRows + records - 1);
        break;
    case StartState::HiddenBySelection:
        grid.SetSelection(TGridRect{0, model.titleRows, grid.ColCount() - 1, model.titleRows + records - 1});
        grid.HideSelectedRows();
        break;
    case StartState::FilteredOut:
        grid.Filter()->Clear();
        grid.Filter()->ColumnFilter(identityColumn(model))->SetCondition(QStringLiteral("#none"));
        grid.SetFilterActive(true);
        model.filterActive = true;
        model.filterMatchesNone = true;
        break;
    }
    for (Record& record : model.records) {
        record.hidden = true;
        record.filtered = state == StartState::FilteredOut;
    }
    grid.CalcFooter(-1);
    return state;
}

namespace {
bool actFits(const Act& act, const Model& model);
bool actFitsHere(const Act& act, const Model& model) { return actFits(act, model); }
} // namespace

namespace {

Act drawPlainAct(ByteSource& source, const Model& model)
{
    const int shown = shownCount(model);
    const int fields = int(model.fields.size());
    const int shownCols = int(model.shownFields().size());
    const int records = int(model.records.size());
    for (;;) {
        Act act;
        if (source.empty())
            return act;
        act.kind = ActKind(source.pick(int(ActKind::Numbering)));
        switch (act.kind) {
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
            if (!drawStateAct(act, source, model))
                continue;
            return act;
        case ActKind::Count:
        case ActKind::Numbering:
        case ActKind::Decorate:
        case ActKind::KeyAppend:
            continue;
        case ActKind::SetCell: {
            act.a = source.pick(fields);
            act.b = source.pick(shown);
            if (model.fields[size_t(act.a)].id == identityField || shown == 0)
                continue;
            if (model.titleRows > 1 && source.chance(20)) {
                act.kind = ActKind::Numbering;
                act.b = source.pick(3);
                act.c = 10 * source.pick(2);
                act.d = source.pick(2);
                return act;
            }
            act.text = source.chance(30) ? QStringLiteral("w%1").arg(source.pick(1000))
                                         : vocabulary()[source.pick(int(vocabulary().size()))];
            return act;
        }
        case ActKind::HideRow:
            if (shown <= 1)
                continue;
            act.a = model.shownRecords()[size_t(source.pick(shown))];
            return act;
        case ActKind::HideRows:
            if (shown <= 1)
                continue;
            act.a = source.pick(records);
            act.b = 1 + source.pick(records - act.a);
            return act;
        case ActKind::UnHideRow: {
            std::vector<int> hidden;
            for (int i = 0; i < records; ++i)
                if (model.records[size_t(i)].hidden)
                    hidden.push_back(i);
            if (hidden.empty())
                continue;
            act.a = hidden[size_t(source.pick(int(hidden.size())))];
            return act;
        }
        case ActKind::UnHideRowsAll:
        case ActKind::UnHideColumnsAll:
        case ActKind::Undo:
        case ActKind::Redo:
        case ActKind::ResetColumnOrder:
        case ActKind::SaveColumnStates:
            return act;
        case ActKind::FindAll:
            act.a = source.pick(int(soughtTexts().size()));
            return act;
        case ActKind::RestoreColumnStates:
            act.a = source.pick(int(model.savedLayouts.size()));
            if (!actFitsHere(act, model))
                continue;
            return act;
        case ActKind::HideColumn:
            if (shownCols <= 1)
                continue;
            act.a = model.shownFields()[size_t(source.pick(shownCols))];
            return act;
        case ActKind::UnHideColumn: {
            std::vector<int> hidden;
            for (int i = 0; i < fields; ++i)
                if (model.fields[size_t(i)].hidden)
                    hidden.push_back(i);
            if (hidden.empty())
                continue;
            act.a = hidden[size_t(source.pick(int(hidden.size())))];
            return act;
        }
        case ActKind::InsertRows:
            if (records >= maxRecords)
                continue;
            act.a = source.pick(shown + 1);
            act.b = source.between(1, 2);
            return act;
        case ActKind::AddRow:
            if (records >= maxRecords)
                continue;
            return act;
        case ActKind::RemoveRows:
            if (shown <= 1)
                continue;
            act.a = source.pick(shown);
            act.b = std::min(source.between(1, 2), shown - act.a);
            if (act.b >= shown)
                continue;
            return act;
        case ActKind::MoveRow:
        case ActKind::SwapRows:
            if (shown < 2)
                continue;
            act.a = source.pick(shown);
            act.b = source.pick(shown);
            if (act.a == act.b)
                continue;
            return act;
        case ActKind::MoveColumn:
            if (shownCols < 2)
                continue;
            act.a = source.pick(shownCols);
            act.b = source.pick(shownCols);
            if (act.a == act.b)
                continue;
            return act;
        case ActKind::SwapColumns:
            act.a = source.pick(fields);
            act.b = source.pick(fields);
            if (act.a == act.b)
                continue;
            return act;
        case ActKind::InsertCols:
            if (fields >= maxFields)
                continue;
            act.a = source.pick(fields);
            act.b = 1;
            return act;
        case ActKind::RemoveCols: {
            act.a = source.pick(fields);
            act.b = std::min(source.between(1, 2), fields - act.a);
            const int identity = model.fieldPos(identityField);
            if (identity >= act.a && identity < act.a + act.b)
                continue;
            // a shown column stays
            int shownLeft = 0;
            for (int i = 0; i < fields; ++i)
                if (!model.fields[size_t(i)].hidden && (i < act.a || i >= act.a + act.b))
                    ++shownLeft;
            if (shownLeft == 0)
                continue;
            return act;
        }
        case ActKind::MergeCells: {
            if (shown == 0)
                continue;
            act.a = source.pick(fields);
            act.b = source.pick(shown);
            act.c = std::min(source.between(1, 3), fields - act.a);
            act.d = std::min(source.between(1, 3), shown - act.b);
            if (act.c * act.d < 2)
                continue;
            std::vector<int> recs;
            std::vector<int> flds;
            for (int i = 0; i < act.d; ++i)
                recs.push_back(model.records[size_t(model.shownRecords()[size_t(act.b + i)])].id);
            for (int i = 0; i < act.c; ++i)
                flds.push_back(model.fields[size_t(act.a + i)].id);
            if (std::count(flds.begin(), flds.end(), identityField) || !freeOfMerges(model, recs, flds))
                continue;
            return act;
        }
        case ActKind::SplitCells:
            if (shown == 0)
                continue;
            act.a = source.pick(fields);
            act.b = source.pick(shown);
            return act;
        case ActKind::Sort:
            if (shown < 2)
                continue;
            act.a = source.pick(fields);
            act.b = source.pick(2);
            return act;
        case ActKind::MergeCols:
            act.a = source.pick(fields);
            act.b = source.pick(fields);
            act.text = QStringLiteral(" ");
            if (!actFitsHere(act, model))
                continue;
            return act;
        case ActKind::FilterOn:
            act.a = source.pick(shown);
            if (!actFitsHere(act, model))
                continue;
            return act;
        case ActKind::FilterOff:
            if (!model.filterActive)
                continue;
            return act;
        case ActKind::GroupRoundTrip:
            act.a = source.pick(fields);
            act.b = source.pick(3);
            act.c = source.pick(8);
            act.d = source.pick(fields - 1);
            if (!actFitsHere(act, model))
                continue;
            return act;
        case ActKind::SetFooterCalc:
            if (!model.footer)
                continue;
            act.a = source.pick(fields);
            act.b = source.pick(3);
            act.c = source.pick(2);
            return act;
        case ActKind::Transfer:
            if (!drawTransferAct(act, source, model))
                continue;
            return act;
        case ActKind::Outline:
            if (!drawOutlineAct(act, source, model))
                continue;
            return act;
        case ActKind::RowSet:
            if (!drawRowSetAct(act, source, model))
                continue;
            return act;
        case ActKind::Cut: {
            if (shown == 0)
                continue;
            act.a = source.pick(shownCols);
            act.b = source.pick(shown);
            act.c = std::min(source.between(1, 2), shownCols - act.a);
            act.d = std::min(source.between(1, 2), shown - act.b);
            std::vector<int> recs;
            std::vector<int> flds;
            for (int i = 0; i < act.d; ++i)
                recs.push_back(model.records[size_t(model.shownRecords()[size_t(act.b + i)])].id);
            for (int i = 0; i < act.c; ++i)
                flds.push_back(model.fields[size_t(model.shownFields()[size_t(act.a + i)])].id);
            if (std::count(flds.begin(), flds.end(), identityField) || !freeOfMerges(model, recs, flds))
                continue;
            return act;
        }
        }
    }
}

} // namespace

// Acts drawn for a state they do not fit (a column act on the node column
// while grouped is drawn, and refused by the grid) are drawn again.
Act drawAct(ByteSource& source, const Model& model)
{
    for (;;) {
        const Act act = drawPlainAct(source, model);
        if (source.empty() || actFitsHere(act, model))
            return act;
    }
}

namespace {

QString applyToGrid(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    switch (act.kind) {
    case ActKind::SetCell:
        // Cells written by code leave the footer to the caller, as the grid
        // has it: only its own edits, loads and row acts calculate it.
        grid.SetCells(act.a, act.b + model.titleRows, act.text);
        grid.CalcFooter(-1);
        break;
    case ActKind::Decorate: {
        const int row = act.a + model.titleRows;
        if (act.c == 3)
            grid.AddCheckBoxColumn(act.b);
        else if (act.c == 2)
            grid.AddComment(act.b, row, decorationComment(act));
        else
            grid.AddCheckBox(act.b, row, act.c == 1, false);
        break;
    }
    case ActKind::Numbering:
        grid.SetAutoNumberStart(act.b);
        grid.SetAutoNumberOffset(act.c);
        grid.SetAutoNumberDirection(act.d == 1 ? sdDescending : sdAscending);
        grid.AutoNumberCol(act.a);
        grid.SetAutoNumberStart(0);
        grid.SetAutoNumberOffset(0);
        grid.SetAutoNumberDirection(sdAscending);
        grid.CalcFooter(-1);
        break;
    case ActKind::HideRow:
        grid.HideRow(model.grouping.active ? groupedRowOf(grid, model, model.records[size_t(act.a)].id)
                                           : act.a + model.titleRows);
        break;
    case ActKind::HideRows:
        grid.HideRows(act.a + model.titleRows, act.a + act.b - 1 + model.titleRows);
        break;
    case ActKind::UnHideRow:
        grid.UnHideRow(act.a + model.titleRows);
        break;
    case ActKind::UnHideRowsAll:
        grid.UnHideRowsAll();
        break;
    case ActKind::HideColumn:
        grid.HideColumn(act.a);
        break;
    case ActKind::UnHideColumn:
        grid.UnHideColumn(act.a);
        break;
    case ActKind::UnHideColumnsAll:
        grid.UnHideColumnsAll();
        break;
    case ActKind::InsertRows:
        grid.InsertRows(act.a + model.titleRows, act.b);
        break;
    case ActKind::AddRow:
        grid.AddRow();
        break;
    case ActKind::RemoveRows:
        grid.RemoveRows(act.a + model.titleRows, act.b);
        break;
    case ActKind::MoveRow:
        grid.MoveRow(act.a + model.titleRows, act.b + model.titleRows);
        break;
    case ActKind::SwapRows:
        grid.SwapRows(act.a + model.titleRows, act.b + model.titleRows);
        break;
    case ActKind::MoveColumn:
        if (act.c == 1)
            dragHeader(grid, act.a, act.b);
        else
            grid.MoveColumn(act.a, act.b);
        break;
    case ActKind::SwapColumns:
        grid.SwapColumns(act.a, act.b);
        break;
    case ActKind::InsertCols:
        grid.InsertCols(act.a, act.b);
        break;
    case ActKind::RemoveCols:
        grid.RemoveCols(act.a, act.b);
        break;
    case ActKind::MergeCells:
        // merging and splitting by code leave the footer to the caller too
        grid.MergeCells(act.a, act.b + model.titleRows, act.c, act.d);
        grid.CalcFooter(-1);
        break;
    case ActKind::SplitCells:
        grid.SplitCells(act.a, act.b + model.titleRows);
        grid.CalcFooter(-1);
        break;
    case ActKind::Sort:
        grid.Sort(act.a, act.b ? sdDescending : sdAscending);
        break;
    case ActKind::Cut:
        grid.SetSelection({act.a, act.b + model.titleRows, act.a + act.c - 1, act.b + act.d - 1 + model.titleRows});
        grid.CutSelectionToClipboard();
        break;
    // the footer follows what Undo and Redo put back by itself: the user
    // who presses Ctrl+Z calculates nothing
    case ActKind::Undo:
        mg.undo->Undo();
        break;
    case ActKind::Redo:
        mg.undo->Redo();
        break;
    case ActKind::MergeCols:
        grid.MergeCols(act.a, act.b, act.text);
        break;
    case ActKind::FilterOn:
        filterOut(grid, model, model.records[size_t(model.shownRecords()[size_t(act.a)])].id);
        break;
    case ActKind::FilterOff:
        grid.SetFilterActive(false);
        break;
    case ActKind::GroupRoundTrip: {
        // While grouped the footer counts the records, never the header and
        // summary rows; contracted, the records are hidden rows.
        const auto groupedFooter = [&](bool contracted) {
            Model grouped = model;
            grouped.fields.erase(grouped.fields.begin() + act.a);
            for (Record& record : grouped.records)
                record.hidden = contracted;
            const QString failure = checkFooter(grid, grouped);
            return failure.isEmpty() ? failure
                                     : QStringLiteral("grouped%1: %2")
                                           .arg(contracted ? QStringLiteral(" and contracted") : QString(), failure);
        };
        // a units row below the titles, one more fixed row, keeps every
        // cell through the round trip, the grouped column's too
        const bool units = act.c & 4;
        const int unitsRow = model.titleRows;
        QStringList unitTexts;
        if (units) {
            grid.InsertRows(unitsRow, 1);
            grid.SetFixedRows(unitsRow + 1);
            for (int c = 0; c < grid.ColCount(); ++c) {
                unitTexts << QStringLiteral("units%1").arg(c);
                grid.SetCells(c, unitsRow, unitTexts.back());
            }
        }
        grid.Grouping()->SetMergeHeader(act.c & 1);
        grid.Group(act.a);
        if (act.b == 1)
            grid.GroupSum(act.d);
        else if (act.b == 2)
            grid.GroupCount(act.d);
        QString failure = units ? QString() : groupedFooter(false);
        if (act.c & 2) {
            grid.ContractAll();
            if (failure.isEmpty() && !units)
                failure = groupedFooter(true);
            grid.ExpandAll();
        }
        grid.UnGroup();
        for (int c = 0; c < unitTexts.size() && failure.isEmpty(); ++c)
            if (grid.Cells(c, unitsRow) != unitTexts[c])
                failure = QStringLiteral("the units row's cell %1 holds \"%2\" after UnGroup, not \"%3\"")
                              .arg(c).arg(grid.Cells(c, unitsRow), unitTexts[c]);
        if (units) {
            grid.SetFixedRows(unitsRow);
            grid.RemoveRows(unitsRow, 1);
        }
        return failure;
    }
    case ActKind::ResetColumnOrder:
        grid.ResetColumnOrder();
        break;
    case ActKind::FindAll: {
        const QString& sought = soughtTexts()[act.a];
        const size_t expected = expectedFindHits(model, sought).size();
        QStringList hits;
        for (TPoint hit = grid.FindFirst(sought, TFindParams()); !isFindMiss(hit) && size_t(hits.size()) <= expected;
             hit = grid.FindNext())
            hits << QStringLiteral("(%1,%2)").arg(hit.X).arg(hit.Y);
        if (size_t(hits.size()) != expected)
            return QStringLiteral("finding \"%1\" gave %2 hits %3, model %4")
                .arg(sought)
                .arg(hits.size())
                .arg(hits.join(QLatin1Char(' ')))
                .arg(expected);
        break;
    }
    case ActKind::SaveColumnStates:
        model.savedLayouts.push_back({grid.ColumnStatesToString(), model.fields, model.firstOrder, model.columnSet});
        break;
    case ActKind::RestoreColumnStates:
        grid.StringToColumnStates(model.savedLayouts[size_t(act.a)].text);
        break;
    case ActKind::SetFooterCalc:
        grid.FloatingFooter()->SetCalculateHiddenRows(act.c == 1);
        grid.FloatingFooter()->SetColumnCalc(act.a, act.b == 1   ? acSUM
                                                    : act.b == 2 ? acCOUNT
                                                    : act.b == 3 ? acDISTINCT
                                                                 : acNONE);
        grid.CalcFooter(-1);
        break;
    case ActKind::Transfer: // applied to both by applyTransferAct
    case ActKind::Outline:
    case ActKind::RowSet:   // and by applyRowSetAct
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
    case ActKind::KeyAppend: // applied to both by applyKeyAppend
    case ActKind::Count:
        break;
    }
    return {};
}

// The order of the shown records as the grid's identity column tells it.
QString readSortedOrder(TExStringGrid& grid, Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    const int identityCol = model.fieldPos(identityField);
    std::vector<int> ids;
    for (size_t i = 0; i < shown.size(); ++i) {
        const QString text = grid.GridCells(identityCol, int(i) + model.titleRows);
        bool ok = false;
        const int id = text.mid(1).toInt(&ok);
        if (!text.startsWith(QLatin1Char('#')) || !ok || model.recordPos(id) < 0 || model.record(id).hidden)
            return QStringLiteral("after the sort, shown row %1 holds \"%2\", no shown record").arg(i).arg(text);
        ids.push_back(id);
    }
    std::vector<int> sortedIds = ids;
    std::sort(sortedIds.begin(), sortedIds.end());
    if (std::adjacent_find(sortedIds.begin(), sortedIds.end()) != sortedIds.end())
        return QStringLiteral("after the sort, a record shows twice");
    std::vector<Record> moved;
    for (int id : ids)
        moved.push_back(model.record(id));
    for (size_t i = 0; i < shown.size(); ++i)
        model.records[size_t(shown[i])] = moved[i];
    return {};
}

// A sort orders the shown records by the texts the user sees in its column:
// where every one of them is a whole number, by their values (equal values in
// any order). Highlighting around some of them changes nothing.
QString checkNumberOrder(const Model& model, int field, bool descending)
{
    std::vector<qlonglong> values;
    const int id = model.fields[size_t(field)].id;
    for (int pos : model.shownRecords()) {
        const Record& record = model.records[size_t(pos)];
        // a cell of a range shows its base's text, a matter of its own
        if (model.mergeOf(record.id, id))
            return {};
        const QString text = record.text(id);
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            return {};
        values.push_back(value);
    }
    for (size_t i = 1; i < values.size(); ++i)
        if (descending ? values[i] > values[i - 1] : values[i] < values[i - 1])
            return QStringLiteral("after the sort of real column %1, shown row %2 holds %3 after %4")
                .arg(field)
                .arg(i)
                .arg(values[i])
                .arg(values[i - 1]);
    return {};
}

// The first move or swap of a column records the order before it as the
// first one.
void recordFirstOrder(Model& model)
{
    if (model.firstOrder.empty())
        for (const Field& field : model.fields)
            model.firstOrder.push_back(field.id);
}

void applyToModel(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    switch (act.kind) {
    case ActKind::SetCell: {
        const int record = model.records[size_t(model.shownRecords()[size_t(act.b)])].id;
        model.write(record, model.fields[size_t(act.a)].id, act.text);
        // the caller calculates the footer after the write
        model.edit.footerCounted = model.edit.open;
        break;
    }
    // Each shown record, past the first b, takes its place among the shown
    // records counted from 1 (from the far end with d), plus the offset: the
    // title rows and the footer rows are never numbered, hidden records keep
    // their texts.
    // A check box or comment given by code sits on the record's cell and
    // replaces what the cell held beside its text; a check-box column gives
    // every shown record an unchecked box.
    case ActKind::Decorate: {
        const int field = model.fields[size_t(act.b)].id;
        const std::vector<int> shown = model.shownRecords();
        const QString look = act.c == 2 ? decorationComment(act) : act.c == 1 ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        if (act.c == 3)
            for (const int pos : shown)
                model.records[size_t(pos)].looks[field] = look;
        else
            model.records[size_t(shown[size_t(act.a)])].looks[field] = look;
        break;
    }
    case ActKind::Numbering: {
        const std::vector<int> shown = model.shownRecords();
        const int count = int(shown.size());
        for (int i = act.b; i < count; ++i) {
            const int place = act.d == 1 ? count - 1 - i : i;
            model.write(model.records[size_t(shown[size_t(place)])].id, model.fields[size_t(act.a)].id,
                        QString::number(i + 1 + act.c));
        }
        break;
    }
    case ActKind::HideRow:
        model.records[size_t(act.a)].hidden = true;
        break;
    // Hiding a range of rows hides each of them still shown; a row hidden
    // already, by hand or by the filter, stays as it was.
    case ActKind::HideRows:
        for (int i = act.a; i < act.a + act.b; ++i)
            model.records[size_t(i)].hidden = true;
        break;
    case ActKind::UnHideRow:
        model.records[size_t(act.a)].hidden = false;
        model.records[size_t(act.a)].filtered = false;
        break;
    case ActKind::UnHideRowsAll:
        for (Record& record : model.records) {
            record.hidden = false;
            record.filtered = false;
        }
        break;
    case ActKind::HideColumn:
        model.fields[size_t(act.a)].hidden = true;
        break;
    case ActKind::UnHideColumn:
        model.fields[size_t(act.a)].hidden = false;
        break;
    case ActKind::UnHideColumnsAll:
        for (Field& field : model.fields)
            field.hidden = false;
        break;
    case ActKind::InsertRows:
        for (int i = 0; i < act.b; ++i) {
            Record record{model.newRecordId(), {}, false, false};
            const int id = record.id;
            placeRecord(model, std::move(record), act.a + i);
            model.record(id).setText(identityField, identityText(id));
            grid.SetCells(model.fieldPos(identityField), act.a + i + model.titleRows, identityText(id));
        }
        grid.CalcFooter(-1);
        break;
    case ActKind::AddRow: {
        Record record{model.newRecordId(), {}, false, false};
        const int id = record.id;
        placeRecord(model, std::move(record), shownCount(model));
        model.record(id).setText(identityField, identityText(id));
        grid.SetCells(model.fieldPos(identityField), grid.RowCount() - 1 - footerRows(model), identityText(id));
        grid.CalcFooter(-1);
        break;
    }
    case ActKind::RemoveRows: {
        const std::vector<int> shown = model.shownRecords();
        std::vector<int> ids;
        for (int i = 0; i < act.b; ++i)
            ids.push_back(model.records[size_t(shown[size_t(act.a + i)])].id);
        for (int id : ids)
            model.records.erase(model.records.begin() + model.recordPos(id));
        break;
    }
    case ActKind::MoveRow: {
        // The moved record leaves its place and goes where a record put in
        // at the target would go: before the shown record standing there
        // (moving up) or after the target one (moving down), after the
        // hidden records before that one. Every other record, hidden ones
        // included, keeps its neighbours, as MoveRows keeps them.
        if (act.a == act.b)
            break;
        const std::vector<int> shown = model.shownRecords();
        const size_t from = size_t(shown[size_t(act.a)]);
        const int before = act.b < act.a                      ? model.records[size_t(shown[size_t(act.b)])].id
                           : size_t(act.b) + 1 < shown.size() ? model.records[size_t(shown[size_t(act.b) + 1])].id
                                                              : -1;
        Record moved = model.records[from];
        model.records.erase(model.records.begin() + std::ptrdiff_t(from));
        const auto at = before < 0 ? model.records.end() : model.records.begin() + model.recordPos(before);
        model.records.insert(at, std::move(moved));
        break;
    }
    case ActKind::SwapRows: {
        const std::vector<int> shown = model.shownRecords();
        std::swap(model.records[size_t(shown[size_t(act.a)])], model.records[size_t(shown[size_t(act.b)])]);
        break;
    }
    case ActKind::MoveColumn: {
        model.orderUnknown = model.orderUnknown || model.grouping.active;
        // The moved column takes the real place of the shown column at the
        // target, with its hidden mark; hidden columns keep their order.
        const std::vector<int> shown = model.shownFields();
        const int from = shown[size_t(act.a)];
        const int to = shown[size_t(act.b)];
        recordFirstOrder(model);
        const Field field = model.fields[size_t(from)];
        model.fields.erase(model.fields.begin() + from);
        model.fields.insert(model.fields.begin() + to, field);
        break;
    }
    case ActKind::SwapColumns:
        model.orderUnknown = model.orderUnknown || model.grouping.active;
        // the swapped fields keep their first places
        recordFirstOrder(model);
        std::swap(model.fields[size_t(act.a)], model.fields[size_t(act.b)]);
        break;
    case ActKind::InsertCols:
        // columns added or removed end the recorded first order; while
        // grouped the grid keeps it, of the other columns
        model.orderUnknown = model.grouping.active;
        model.firstOrder.clear();
        ++model.columnSet;
        for (int i = 0; i < act.b; ++i)
            model.fields.insert(model.fields.begin() + act.a, Field{model.newFieldId(), false});
        break;
    case ActKind::RemoveCols: {
        model.orderUnknown = model.grouping.active;
        std::vector<int> ids;
        for (int i = 0; i < act.b; ++i)
            ids.push_back(model.fields[size_t(act.a + i)].id);
        model.removeFields(ids);
        break;
    }
    case ActKind::MergeCells: {
        Merge merge;
        const std::vector<int> shown = model.shownRecords();
        for (int i = 0; i < act.d; ++i)
            merge.records.insert(model.records[size_t(shown[size_t(act.b + i)])].id);
        for (int i = 0; i < act.c; ++i)
            merge.fields.insert(model.fields[size_t(act.a + i)].id);
        model.merges.push_back(merge);
        break;
    }
    case ActKind::SplitCells: {
        const int record = model.records[size_t(model.shownRecords()[size_t(act.b)])].id;
        const int field = model.fields[size_t(act.a)].id;
        std::erase_if(model.merges, [&](const Merge& merge) {
            return merge.records.count(record) && merge.fields.count(field);
        });
        break;
    }
    case ActKind::Sort:
        // A sort splits the ranges over more than one row first (rows move
        // one by one); ranges all of whose records are hidden stay.
        std::erase_if(model.merges, [&](const Merge& merge) {
            const bool shown = std::any_of(merge.records.begin(), merge.records.end(),
                                           [&](int id) { return !model.record(id).hidden; });
            return shown && merge.records.size() > 1;
        });
        break;
    case ActKind::Cut: {
        std::vector<Change> step;
        const std::vector<int> shown = model.shownRecords();
        const std::vector<int> shownFields = model.shownFields();
        for (int r = 0; r < act.d; ++r)
            for (int c = 0; c < act.c; ++c) {
                const int record = model.records[size_t(shown[size_t(act.b + r)])].id;
                const int field = model.fields[size_t(shownFields[size_t(act.a + c)])].id;
                // the cut is the user's: a cell the edit check refuses keeps its text
                if (!model.mayWrite(record, field))
                    continue;
                step.push_back({record, field, model.record(record).text(field), QString()});
                model.record(record).setText(field, QString());
            }
        model.recordStep(std::move(step));
        break;
    }
    case ActKind::Undo:
        model.undo();
        break;
    case ActKind::Redo:
        model.redo();
        break;
    case ActKind::MergeCols: {
        // every record's own texts join, hidden records' too
        const int into = model.fields[size_t(act.a)].id;
        const int from = model.fields[size_t(act.b)].id;
        // The joined texts are written anew: an edit of either column made
        // before can no longer be undone (or redone) without losing what the
        // join wrote, so it is no longer offered, hidden records' edits too,
        // which an Undo finds once they are shown again; the edits of other
        // columns stay.
        model.dropStepsOnFields(into, from);
        for (Record& record : model.records)
            record.setText(into, (record.text(into) + act.text + record.text(from)).trimmed());
        model.fields.erase(model.fields.begin() + act.b);
        // the joined-in column then goes as a removed column goes: a drag's
        // rows carry every column's text, that column's too, so a drag
        // before the join can no longer be undone or redone, and is no
        // longer offered, as after a removal of that column
        if (!model.grouping.active)
            model.withdrawUnplayableSteps();
        model.firstOrder.clear();
        model.orderUnknown = false;
        ++model.columnSet;
        break;
    }
    case ActKind::FilterOn: {
        Record& record = model.records[size_t(model.shownRecords()[size_t(act.a)])];
        record.hidden = true;
        record.filtered = true;
        model.filterActive = true;
        model.filterRecord = record.id;
        break;
    }
    case ActKind::FilterOff:
        // Switching the filter off shows what the filter hid, nothing more:
        // the rows the user hid (HideRow) stay hidden until shown by hand.
        for (Record& record : model.records)
            if (record.filtered) {
                record.filtered = false;
                record.hidden = false;
            }
        model.filterActive = false;
        model.filterMatchesNone = false;
        break;
    case ActKind::GroupRoundTrip: {
        // Grouping takes the column out and ungrouping puts a new one in with
        // the same texts; the history of the old column's cells follows it.
        if (act.c & 2)
            ++model.openLevels;
        // GroupSum and GroupCount put their calculation into the footer
        if (model.footer && act.b > 0)
            model.fields[size_t(act.d < act.a ? act.d : act.d + 1)].calc =
                act.b == 1 ? FooterCalc::Sum : FooterCalc::Count;
        Field& field = model.fields[size_t(act.a)];
        // the grouping's own taking out and putting back keeps the column's
        // place in the first order and in the saved layouts
        field.id = model.renewFieldId(field.id);
        // the ungrouping leaves the steps it made unplayable out, one by one,
        // as an ungrouping of its own does
        model.withdrawUnplayableSteps();
        break;
    }
    case ActKind::ResetColumnOrder: {
        // every field is shown again at its first place, which is recorded
        for (Field& field : model.fields)
            field.hidden = false;
        std::stable_sort(model.fields.begin(), model.fields.end(), [&](const Field& x, const Field& y) {
            return std::ranges::find(model.firstOrder, x.id) < std::ranges::find(model.firstOrder, y.id);
        });
        model.firstOrder.clear();
        recordFirstOrder(model);
        break;
    }
    case ActKind::SaveColumnStates:
    case ActKind::FindAll:
        break;
    case ActKind::RestoreColumnStates: {
        // the fields stand and hide as they did when the layout was saved,
        // which names the same first order
        const Model::SavedLayout& saved = model.savedLayouts[size_t(act.a)];
        if (saved.fields.size() != model.fields.size())
            break;
        std::vector<Field> fields;
        for (const Field& then : saved.fields) {
            Field now = model.fields[size_t(model.fieldPos(then.id))];
            now.hidden = then.hidden;
            fields.push_back(now);
        }
        model.fields = std::move(fields);
        model.firstOrder = saved.firstOrder;
        break;
    }
    case ActKind::SetFooterCalc:
        model.calcHidden = act.c == 1;
        model.fields[size_t(act.a)].calc = FooterCalc(act.b);
        break;
    case ActKind::Transfer:
    case ActKind::Outline:
    case ActKind::RowSet:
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
    case ActKind::KeyAppend: // applied to both by applyKeyAppend
    case ActKind::Count:
        break;
    }
}

// Whether the act fits the model's present state: a list of acts shrunk by
// dropping some may name rows or columns that are no longer there.
bool actFits(const Act& act, const Model& model)
{
    const int shown = shownCount(model);
    const int fields = int(model.fields.size());
    const int shownCols = int(model.shownFields().size());
    const int records = int(model.records.size());
    auto in = [](int v, int count) { return v >= 0 && v < count; };
    if (!stateAllows(act, model))
        return false;
    switch (act.kind) {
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
        return stateActFits(act, model);
    case ActKind::Count:
        return false;
    case ActKind::SetCell:
        return in(act.a, fields) && in(act.b, shown) && model.fields[size_t(act.a)].id != identityField;
    case ActKind::Numbering:
        return in(act.a, fields) && model.fields[size_t(act.a)].id != identityField;
    case ActKind::KeyAppend:
        return !model.grouping.active && !model.edit.open && !model.highlighted && records < maxRecords &&
               (act.a == 0 ? shown > 0 : act.a == 1 && shown == 0);
    case ActKind::Decorate:
        return in(act.a, shown) && act.b >= 1 && act.b < fields && model.fields[size_t(act.b)].id != identityField &&
               act.c >= 0 && act.c <= 3 && !model.grouping.active;
    case ActKind::HideRow:
        return in(act.a, records) && !model.records[size_t(act.a)].hidden && shown > 1;
    case ActKind::UnHideRow:
        return in(act.a, records) && model.records[size_t(act.a)].hidden;
    case ActKind::HideRows: {
        // a shown row stays outside the range
        if (!in(act.a, records) || act.b <= 0 || act.a + act.b > records)
            return false;
        const std::vector<int> left = model.shownRecords();
        return std::ranges::any_of(left, [&act](int i) { return i < act.a || i >= act.a + act.b; });
    }
    case ActKind::HideColumn:
        return in(act.a, fields) && !model.fields[size_t(act.a)].hidden && shownCols > 1;
    case ActKind::UnHideColumn:
        return in(act.a, fields) && model.fields[size_t(act.a)].hidden;
    case ActKind::InsertRows:
        return act.a >= 0 && act.a <= shown && act.b > 0;
    case ActKind::RemoveRows:
        return in(act.a, shown) && act.b > 0 && act.a + act.b <= shown && act.b < shown;
    case ActKind::MoveRow:
    case ActKind::SwapRows:
        return in(act.a, shown) && in(act.b, shown) && act.a != act.b;
    case ActKind::MoveColumn:
        return in(act.a, shownCols) && in(act.b, shownCols) && act.a != act.b;
    case ActKind::SwapColumns:
        return in(act.a, fields) && in(act.b, fields) && act.a != act.b;
    case ActKind::InsertCols:
        return in(act.a, fields) && act.b > 0;
    case ActKind::RemoveCols: {
        if (!in(act.a, fields) || act.b <= 0 || act.a + act.b > fields)
            return false;
        const int identity = model.fieldPos(identityField);
        int shownLeft = 0;
        for (int i = 0; i < fields; ++i)
            if (!model.fields[size_t(i)].hidden && (i < act.a || i >= act.a + act.b))
                ++shownLeft;
        return shownLeft > 0 && (identity < act.a || identity >= act.a + act.b);
    }
    case ActKind::MergeCells: {
        if (!in(act.a, fields) || !in(act.b, shown) || act.c < 1 || act.d < 1 || act.a + act.c > fields ||
            act.b + act.d > shown || act.c * act.d < 2)
            return false;
        std::vector<int> recs;
        std::vector<int> flds;
        for (int i = 0; i < act.d; ++i)
            recs.push_back(model.records[size_t(model.shownRecords()[size_t(act.b + i)])].id);
        for (int i = 0; i < act.c; ++i)
            flds.push_back(model.fields[size_t(act.a + i)].id);
        return !std::count(flds.begin(), flds.end(), identityField) && freeOfMerges(model, recs, flds);
    }
    case ActKind::SplitCells:
        return in(act.a, fields) && in(act.b, shown);
    case ActKind::Sort:
        return in(act.a, fields) && shown >= 2;
    case ActKind::Cut: {
        if (!in(act.a, shownCols) || !in(act.b, shown) || act.c < 1 || act.d < 1 || act.a + act.c > shownCols ||
            act.b + act.d > shown)
            return false;
        std::vector<int> recs;
        std::vector<int> flds;
        for (int i = 0; i < act.d; ++i)
            recs.push_back(model.records[size_t(model.shownRecords()[size_t(act.b + i)])].id);
        for (int i = 0; i < act.c; ++i)
            flds.push_back(model.fields[size_t(model.shownFields()[size_t(act.a + i)])].id);
        return !std::count(flds.begin(), flds.end(), identityField) && freeOfMerges(model, recs, flds);
    }
    case ActKind::MergeCols: {
        const int identity = model.fieldPos(identityField);
        if (!in(act.a, fields) || !in(act.b, fields) || act.a == act.b || act.a == identity || act.b == identity)
            return false;
        int shownLeft = 0;
        for (int i = 0; i < fields; ++i)
            if (!model.fields[size_t(i)].hidden && i != act.b)
                ++shownLeft;
        return shownLeft > 0;
    }
    case ActKind::FilterOn:
        return !model.filterActive && in(act.a, shown) && shown > 1;
    case ActKind::FilterOff:
        return model.filterActive;
    case ActKind::GroupRoundTrip: {
        // a flat grid of shown rows without ranges: the grouping's own rows
        // and ranges come and go with it
        const bool anyHidden = std::any_of(model.records.begin(), model.records.end(),
                                           [](const Record& record) { return record.hidden; });
        // ... and a shown column beside the grouped one
        return in(act.a, fields) && act.a != model.fieldPos(identityField) && in(act.d, fields - 1) &&
               act.b >= 0 && act.b <= 2 && !anyHidden && model.merges.empty() && shown >= 2 &&
               !model.fields[size_t(act.a)].hidden && shownCols >= 2;
    }
    case ActKind::RestoreColumnStates: {
        // a layout of another number of columns is not applied, whatever
        // state the grid is in; one of the same number only when it is of
        // the same columns (saved since columns were last added or removed)
        if (!in(act.a, int(model.savedLayouts.size())))
            return false;
        if (model.savedLayouts[size_t(act.a)].fields.size() != model.fields.size())
            return true;
        if (model.grouping.active || model.orderUnknown || model.savedLayouts[size_t(act.a)].columnSet != model.columnSet)
            return false;
        std::vector<int> then;
        std::vector<int> now;
        for (const Field& field : model.savedLayouts[size_t(act.a)].fields)
            then.push_back(field.id);
        for (const Field& field : model.fields)
            now.push_back(field.id);
        std::ranges::sort(then);
        std::ranges::sort(now);
        return then == now;
    }
    case ActKind::SetFooterCalc:
        return model.footer && in(act.a, fields) && act.b >= 0 && act.b <= 3 && (act.c == 0 || act.c == 1);
    case ActKind::Transfer:
        return transferActFits(act, model);
    case ActKind::Outline:
        return outlineActFits(act, model);
    case ActKind::RowSet:
        return rowSetActFits(act, model);
    case ActKind::ResetColumnOrder:
        return !model.orderUnknown;
    case ActKind::AddRow:
    case ActKind::UnHideRowsAll:
    case ActKind::UnHideColumnsAll:
    case ActKind::Undo:
    case ActKind::Redo:
    case ActKind::SaveColumnStates:
        return true;
    case ActKind::FindAll:
        return in(act.a, int(soughtTexts().size()));
    }
    return false;
}

} // namespace

bool fits(const Act& act, const Model& model)
{
    return actFits(act, model);
}

namespace {

// Whether the Undo or Redo plays a change of the grouped field (which the
// records keep while the grid shows their groups) or of the sub-grouped one.
bool undoRegroups(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    if (!grouping.active || (act.kind != ActKind::Undo && act.kind != ActKind::Redo))
        return false;
    const bool undo = act.kind == ActKind::Undo;
    if (undo ? model.undoLevel == 0 : model.undoLevel >= model.history.size())
        return false;
    const size_t step = undo ? model.undoLevel - 1 : model.undoLevel;
    if (model.rowSteps[step])
        return false;
    return std::ranges::any_of(model.history[step], [&](const Change& change) {
        return change.field == grouping.field.id || (grouping.subField != -1 && change.field == grouping.subField);
    });
}

// Rule, as the user sees it: Undo (or Redo) of an edit of the grouped or the
// sub-grouped field puts the record into the group of the value it gives
// back, as grouping anew would: every record under the header of its value
// (headers the user removed are made again), the sums again, the groups
// contracted as they were (a group that did not stand before contracted
// when every group was). Where the record stands among its group's records
// is the grouping's sort: the model takes that order.
// Records hidden before the grouping was made come into the group of their
// own value the same way when they are shown again; two groups of one value
// become one.
void regroupedByUndo(TExStringGrid& grid, Model& model)
{
    Model::Grouping& grouping = model.grouping;
    grouping.headless.clear();
    grouping.subHeadless.clear();
    grouping.headlessOpen.clear();
    grouping.unsubbed.clear();
    grouping.twins.clear();
    std::erase_if(grouping.aside, [&model](int id) { return !model.record(id).hidden; });
    takeGroupedOrder(grid, model);
}

// Whether the act shows records hidden before the grouping was made.
bool showsAside(const Act& act, const Model& model)
{
    return act.kind == ActKind::UnHideRowsAll && model.grouping.active && !model.grouping.aside.empty();
}

} // namespace

QString applyAct(const Act& act, ModelGrid& mg, Model& model)
{
    if (!actFits(act, model))
        return {};
    return applyActAsStep(act, mg, model);
}

QString applyActAsStep(const Act& act, ModelGrid& mg, Model& model)
{
    QString failure;
    try {
        // The order a sort or a grouping chose is read from the grid: ranges
        // over rows are split in the model before, so the identity column
        // holds every record's own id.
        // While grouped a sort moves records inside their groups only: the
        // model takes the order the groups now give, so that a row moved
        // after it is put back where it stood in the grid.
        const bool reorders = (act.kind == ActKind::Sort && !model.grouping.active) || act.kind == ActKind::GroupRoundTrip;
        // a layout of another number of columns is not applied: nothing
        // changes, and the user's edit stays open
        const bool layoutRefused = act.kind == ActKind::RestoreColumnStates &&
                                   model.savedLayouts[size_t(act.a)].fields.size() != model.fields.size();
        // a row-set act that takes no row changes nothing
        const bool nothingTaken = act.kind == ActKind::RowSet && !rowSetTakesRows(act, model);
        if (model.edit.open && endsOpenEdit(act.kind) && !layoutRefused && !nothingTaken)
            commitOpenEdit(model);
        const bool regroups = undoRegroups(act, model) || showsAside(act, model);
        const std::unordered_set<int> reachable = model.reachableRecords();
        if (act.kind == ActKind::KeyAppend) {
            failure = applyKeyAppend(act, mg, model);
        } else if (act.kind == ActKind::Transfer) {
            failure = applyTransferAct(act, mg, model);
        } else if (act.kind == ActKind::Outline) {
            failure = applyOutlineAct(act, mg, model);
        } else if (act.kind == ActKind::RowSet) {
            failure = applyRowSetAct(act, mg, model);
        } else if (isStateAct(act.kind)) {
            failure = applyStateAct(act, mg, model);
            // ungrouping leaves the records in the order the groups gave,
            // hidden ones included
            if (failure.isEmpty() && act.kind == ActKind::UnGroup)
                failure = readRealOrder(*mg.grid, model);
        } else {
            if (reorders)
                applyToModel(act, mg, model);
            failure = applyToGrid(act, mg, model);
            if (!reorders)
                applyToModel(act, mg, model);
            else if (failure.isEmpty())
                failure = readSortedOrder(*mg.grid, model);
            if (failure.isEmpty() && act.kind == ActKind::Sort && model.grouping.active)
                takeGroupedOrder(*mg.grid, model);
            if (failure.isEmpty() && act.kind == ActKind::Sort && reorders)
                failure = checkNumberOrder(model, act.a, act.b != 0);
            if (failure.isEmpty() && regroups)
                regroupedByUndo(*mg.grid, model);
        }
        // records removed take the steps of the history on them along
        model.dropStepsOnRemoved(reachable);
    } catch (const std::exception& e) {
        failure = QStringLiteral("threw: %1").arg(QString::fromUtf8(e.what()));
    }
    model.normalizeMerges();
    return failure;
}

// The title rows stay first, fixed and shown, and keep their texts, also
// while every record is hidden or the records are grouped.
QString checkTitleRows(TExStringGrid& grid, const Model& model)
{
    FaultList fault;
    const int identity = identityColumn(model);
    // a grid keeps a row below its fixed rows: with no row below the title
    // rows, they stand lowered as fewer fixed rows until records show again
    const bool lowered = grid.RowCount() <= model.titleRows && grid.FixedRows() < grid.RowCount();
    if (grid.FixedRows() != model.titleRows && !lowered)
        fault(QStringLiteral("%1 fixed rows, model %2 title rows").arg(grid.FixedRows()).arg(model.titleRows));
    for (int k = 0; k < int(model.titles.size()) && identity >= 0; ++k) {
        if (grid.AllGridCells(identity, k) != model.titles[k])
            fault(QStringLiteral("title row %1 over the identity field holds \"%2\", model \"%3\"")
                      .arg(k).arg(grid.AllGridCells(identity, k), model.titles[k]));
        else if (grid.Cells(identity, k) != model.titles[k])
            fault(QStringLiteral("shown row %1 over the identity field holds \"%2\", not its title \"%3\"")
                      .arg(k).arg(grid.Cells(identity, k), model.titles[k]));
    }
    // over the other fields the first title row is empty, a units row holds
    // a unit or nothing (a column put in later): no act writes a record's
    // text there
    for (int k = 0; k < int(model.titles.size()) && identity >= 0; ++k)
        for (int c = 0; c < grid.TotalColCount(); ++c) {
            const QString text = grid.AllGridCells(c, k);
            if (c != identity && !text.isEmpty() && (k == 0 || !unitTexts().contains(text)))
                fault(QStringLiteral("title row %1 over real column %2 holds \"%3\"").arg(k).arg(c).arg(text));
        }
    return fault.text();
}

namespace {

// The check box or comment a shown cell holds, against its record's.
QString checkLook(TExStringGrid& grid, int Col, int Row, const Record& record, int field)
{
    bool state = false;
    // the box's state is read at the real row, the box at the shown one
    const bool box = grid.HasCheckBox(Col, Row) && grid.GetCheckBoxState(Col, grid.RealRowIndex(Row), state);
    const QString look = box ? (state ? QStringLiteral("[x]") : QStringLiteral("[ ]")) : grid.GetComment(Col, Row);
    if (look == record.look(field))
        return {};
    return QStringLiteral("cell (%1,%2) of record %3 field %4 holds \"%5\" beside its text, model \"%6\"")
        .arg(Col).arg(Row).arg(record.id).arg(field).arg(look, record.look(field));
}

} // namespace

QString checkGrid(TExStringGrid& grid, const Model& model)
{
    // An editor stands over a cell only while the user's edit is open: code
    // that reshaped the rows or columns has ended it.
    if (grid.EditMode() != model.edit.open)
        return model.edit.open ? QStringLiteral("the editor closed while the user's edit is open")
                               : QStringLiteral("an editor is open on (%1,%2), the model has no edit open")
                                     .arg(grid.Col())
                                     .arg(grid.Row());
    if (const QString titles = checkTitleRows(grid, model); !titles.isEmpty())
        return titles;
    if (model.grouping.active)
        return checkGrouped(grid, model);
    FaultList fault;
    const int identity = identityColumn(model);
    const std::vector<int> shownRecords = model.shownRecords();
    const std::vector<int> shownFields = model.shownFields();
    if (grid.ColCount() != int(shownFields.size()))
        fault(QStringLiteral("ColCount %1, model shows %2 fields").arg(grid.ColCount()).arg(shownFields.size()));
    if (grid.TotalColCount() != int(model.fields.size()))
        fault(QStringLiteral("TotalColCount %1, model has %2 fields").arg(grid.TotalColCount()).arg(model.fields.size()));
    const int otherRows = model.titleRows + footerRows(model);
    if (grid.RowCount() - otherRows != int(shownRecords.size()))
        fault(QStringLiteral("%1 data rows shown, model shows %2").arg(grid.RowCount() - otherRows).arg(shownRecords.size()));
    if (grid.TotalRowCount() - otherRows != int(model.records.size()))
        fault(QStringLiteral("%1 data rows in all, model has %2").arg(grid.TotalRowCount() - otherRows).arg(model.records.size()));
    // the current cell stands on a record the user sees, or, with no record
    // shown, outside the cells: never on the title row or the footer row,
    // whichever act (an Undo or Redo too) took the records away
    if (const int row = grid.Row(); row < grid.RowCount() && (row < model.titleRows || row >= grid.RowCount() - footerRows(model)))
        fault(QStringLiteral("the current cell stands on row %1 of %2, no record row").arg(row).arg(grid.RowCount()));
    // the footer rows of texts stay last, above the calculated one
    if (grid.FixedFooters() != footerRows(model) && !model.footerTitles.isEmpty())
        fault(QStringLiteral("%1 footer rows, model %2").arg(grid.FixedFooters()).arg(footerRows(model)));
    for (int k = 0; k < int(model.footerTitles.size()) && identity >= 0; ++k) {
        const int row = grid.TotalRowCount() - footerRows(model) + k;
        if (grid.AllGridCells(identity, row) != model.footerTitles[k])
            fault(QStringLiteral("footer row %1 over the identity field holds \"%2\", model \"%3\"")
                      .arg(k).arg(grid.AllGridCells(identity, row), model.footerTitles[k]));
    }
    // while highlighted the cells hold the grid's markup: their texts are
    // compared once it is off
    if (!fault.isEmpty() || model.highlighted)
        return fault.text();
    for (size_t c = 0; c < model.fields.size(); ++c)
        if (grid.IsHiddenColumn(int(c)) != model.fields[c].hidden)
            fault(QStringLiteral("real column %1 hidden %2, model %3").arg(c).arg(grid.IsHiddenColumn(int(c))).arg(model.fields[c].hidden));
    for (size_t j = 0; j < shownFields.size(); ++j)
        if (grid.RealColIndex(int(j)) != shownFields[j])
            fault(QStringLiteral("shown column %1 is real %2, model %3").arg(j).arg(grid.RealColIndex(int(j))).arg(shownFields[j]));
    // Every shown cell shows its own record's field or its merge's base.
    const std::vector<int> shownPlaces = model.shownPlaces();
    for (size_t i = 0; i < shownRecords.size(); ++i) {
        const Record& record = model.records[size_t(shownRecords[i])];
        for (size_t c = 0; c < model.fields.size(); ++c) {
            const int field = model.fields[c].id;
            const int row = int(i) + model.titleRows;
            const QString expected = model.shownText(record.id, field);
            const QString shown = grid.Cells(int(c), row);
            if (shown != expected)
                fault(QStringLiteral("cell (%1,%2) of record %3 field %4 shows \"%5\", model \"%6\"")
                          .arg(c).arg(row).arg(record.id).arg(field).arg(shown, expected));
            if (model.looksTracked)
                fault(checkLook(grid, int(c), row, record, field));
            if (grid.ReadOnly(int(c), row) != record.marksReadOnly(field))
                fault(QStringLiteral("cell (%1,%2) of record %3 field %4 is marked read-only %5, model %6")
                          .arg(c).arg(row).arg(record.id).arg(field)
                          .arg(grid.ReadOnly(int(c), row)).arg(record.marksReadOnly(field)));
            const Merge* merge = model.mergeOf(record.id, field);
            if (!merge) {
                if (grid.IsMergedCell(int(c), row))
                    fault(QStringLiteral("cell (%1,%2) is merged, model has no range").arg(c).arg(row));
                continue;
            }
            const auto [baseRecord, baseField] = model.baseOf(record.id, field);
            const int basePos = model.recordPos(baseRecord);
            const int basePlace = basePos < 0 ? -1 : shownPlaces[size_t(basePos)];
            const int baseRow = basePlace < 0 ? -1 : basePlace + model.titleRows;
            const TPoint base = grid.BaseCell(int(c), row);
            if (base.X != model.fieldPos(baseField) || base.Y != baseRow)
                fault(QStringLiteral("cell (%1,%2) has base (%3,%4), model (%5,%6)")
                          .arg(c).arg(row).arg(base.X).arg(base.Y).arg(model.fieldPos(baseField)).arg(baseRow));
        }
    }
    // Every stored text, hidden rows included, is the record's own.
    for (size_t p = 0; p < model.records.size(); ++p)
        for (size_t c = 0; c < model.fields.size(); ++c) {
            const QString stored = grid.AllGridCells(int(c), int(p) + model.titleRows);
            const QString expected = model.records[p].text(model.fields[c].id);
            if (stored != expected)
                fault(QStringLiteral("real cell (%1,%2) of record %3 field %4 holds \"%5\", model \"%6\"")
                          .arg(c).arg(p + model.titleRows).arg(model.records[p].id).arg(model.fields[c].id).arg(stored, expected));
        }
    if (fault.isEmpty())
        fault(checkPaint(grid, model));
    if (fault.isEmpty())
        return checkFooter(grid, model);
    return fault.text();
}

// The footer sums what the cells held when it was last calculated: an editor
// left open has written nothing yet (its cell shows the typing, the footer
// follows at the end of the edit, as after every change of cells), unless
// code calculated the footer meanwhile, when the cell held the typing.
QString checkFooter(TExStringGrid& grid, const Model& editing)
{
    if (!editing.footer)
        return {};
    // the model is copied only to take an open edit's typing back out
    std::optional<Model> beforeEdit;
    if (editing.edit.open && !editing.edit.footerCounted) {
        beforeEdit = editing;
        beforeEdit->record(editing.edit.record).setText(editing.edit.field, editing.edit.before);
    }
    const Model& model = beforeEdit ? *beforeEdit : editing;
    QStringList faults;
    for (size_t c = 0; c < model.fields.size(); ++c) {
        const Field& field = model.fields[c];
        if (field.calc == FooterCalc::None)
            continue;
        const QString shown = grid.Cells(int(c), grid.RowCount() - 1);
        bool ok = false;
        const double value = shown.toDouble(&ok);
        const double expected = model.footerValue(field);
        if (!ok || std::abs(value - expected) > 0.006)
            faults << QStringLiteral("footer of real column %1 (%2, hidden rows %3) shows \"%4\", model %5")
                          .arg(c)
                          .arg(field.calc == FooterCalc::Sum     ? QStringLiteral("SUM")
                               : field.calc == FooterCalc::Count ? QStringLiteral("COUNT")
                                                                 : QStringLiteral("DISTINCT"))
                          .arg(model.calcHidden)
                          .arg(shown)
                          .arg(expected);
    }
    return faults.join(QLatin1Char('\n'));
}

QString applyAndCheck(const Act& act, ModelGrid& grid, Model& model)
{
    const QString failure = applyAct(act, grid, model);
    return failure.isEmpty() ? checkGrid(*grid.grid, model) : failure;
}

bool PlayResult::step(const Act& act, ModelGrid& grid, Model& model)
{
    acts.push_back(act);
    failure = applyAndCheck(act, grid, model);
    return failure.isEmpty();
}

PlayResult playActList(const std::vector<Act>& acts, ModelGrid& grid, Model& model)
{
    PlayResult result;
    for (const Act& act : acts) {
        if (!result.step(act, grid, model))
            break;
    }
    return result;
}

PlayResult playAlternating(ByteSource& source, ModelGrid& grid, Model& model,
                           bool (*DrawOwn)(Act&, ByteSource&, const Model&), const std::vector<Act>& First)
{
    PlayResult result = playActList(First, grid, model);
    if (!result.failure.isEmpty())
        return result;
    bool own = false;
    while (!source.empty()) {
        Act act = drawAct(source, model);
        own = !own;
        if (own) {
            while (!source.empty() && !DrawOwn(act, source, model)) {
            }
            if (source.empty())
                break;
        }
        if (!result.step(act, grid, model))
            break;
    }
    return result;
}

PlayResult playActs(ByteSource& source, ModelGrid& grid, Model& model)
{
    PlayResult result;
    while (!source.empty()) {
        const Act act = drawAct(source, model);
        if (!result.step(act, grid, model))
            break;
    }
    return result;
}

std::vector<Act> shrinkActs(std::vector<Act> acts, const std::function<void(ModelGrid&, Model&)>& start)
{
    auto fails = [&](const std::vector<Act>& list) {
        ModelGrid grid;
        Model model;
        start(grid, model);
        return !playActList(list, grid, model).failure.isEmpty();
    };
    // drop chunks, halving their size down to single acts
    for (size_t chunk = std::max<size_t>(acts.size() / 2, 1);; chunk /= 2) {
        for (size_t i = 0; i < acts.size();) {
            std::vector<Act> fewer = acts;
            fewer.erase(fewer.begin() + long(i), fewer.begin() + long(std::min(i + chunk, acts.size())));
            if (fails(fewer))
                acts = std::move(fewer);
            else
                i += chunk;
        }
        if (chunk == 1)
            break;
    }
    return acts;
}

std::string shrunkFailure(const PlayResult& result, const std::function<void(ModelGrid&, Model&)>& start)
{
    const std::vector<Act> smallest = shrinkActs(result.acts, start);
    ModelGrid grid;
    Model model;
    start(grid, model);
    const PlayResult shrunk = playActList(smallest, grid, model);
    return "shrunk from " + std::to_string(result.acts.size()) + " acts\n" + shrunk.describe().toStdString();
}

std::string alternatingSeedFailure(uint32_t Seed, int Acts, int Rows, bool MayHaveFooter,
                                   bool (*DrawOwn)(Act&, ByteSource&, const Model&), const std::vector<Act>& First,
                                   bool StartStates)
{
    const auto start = [=](ModelGrid& g, Model& m) {
        SeededSource again(Seed, Acts * 8);
        setUp(g, m, again, Rows, 5, MayHaveFooter);
        if (StartStates)
            drawStartState(again, g, m);
    };
    SeededSource source(Seed, Acts * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, Rows, 5, MayHaveFooter);
    if (StartStates)
        drawStartState(source, grid, model);
    const PlayResult result = playAlternating(source, grid, model, DrawOwn, First);
    if (result.failure.isEmpty())
        return {};
    return "seed " + std::to_string(Seed) + ", " + shrunkFailure(result, start);
}

} // namespace gridmodel
