// The filter drop-down of the header cells: a column's list of values, the
// list a click on the filter button opens, and the conditions a pick or the
// checks of the check list write into Filter.
//
// An entry of FilterList is "friendly name=condition", or one text that is
// both. Automatic entries are the column's values; a value with a blank is
// written as value="value", so that its blanks count. A value the condition
// language would read as operators or a comparison ("=", "*", "?", "!", "<",
// ">", "&", "|", ";", "^", "(", ")", a double quote) cannot be written as an
// expression that passes exactly its own cells, so its entry is the value
// alone with a literal mark as the entry's object: picking or checking it
// writes an fmLiteral condition. Entries an OnGetColumnFilter handler adds
// carry no mark and keep the friendly=condition form.
//
// The list is built again at every paint of a filter-row cell, at the opening
// and at every pick, so the entries a pick reads are the ones it was offered
// as long as the column's values have not changed in between.

#include "grid/engine/ExGridPrivate.h"
#include "grid/services/filter/ExGridFilterDropDown.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

// The system's 3-D border of a list box, in pixels, on each side.
constexpr int EdgeWidth = 2;
constexpr int EdgeHeight = 2;
// Room beside the widest friendly name.
constexpr int EntryPadding = 8;
// The list opens this far below the cell's top and this far left of its
// right edge, under the button.
constexpr int ListOffset = 16;

const QString LiteralOnlyChars = QStringLiteral("=*?!<>&|;^()\"");

// The object that marks an entry whose value is matched literally.
TObject* literalMark()
{
    static TObject mark;
    return &mark;
}

bool needsLiteral(const QString& Value)
{
    return std::any_of(Value.begin(), Value.end(), [](QChar c) { return LiteralOnlyChars.contains(c); });
}

void addValueEntry(TStringList& List, const QString& Value)
{
    if (needsLiteral(Value))
        List.AddObject(Value, literalMark());
    else if (Value.contains(u' '))
        List.Add(Value + QStringLiteral("=\"") + Value + QChar(u'"'));
    else
        List.Add(Value);
}

struct TFilterEntry {
    QString friendlyName;
    QString condition;
    bool literal = false;
};

TFilterEntry filterEntry(const TStringList& List, int Index)
{
    const QString entry = List.Strings(Index);
    if (List.Objects(Index) == literalMark())
        return {entry, entry, true};
    const int eq = entry.indexOf(u'=');
    if (eq < 0)
        return {entry, entry, false};
    return {entry.left(eq), entry.mid(eq + 1), false};
}

// Whether a condition of the column is the one the entry writes, so that the
// check list shows it checked again.
bool entryIsChecked(const TFilter& Filter, int Column, const TFilterEntry& Entry)
{
    const QString stored = !Entry.literal && Entry.friendlyName.contains(u' ')
                               ? QChar(u'"') + Entry.friendlyName + QChar(u'"')
                               : Entry.friendlyName;
    for (int i = 0; i < Filter.Count(); ++i) {
        const TFilterData& condition = *Filter.Items(i);
        if (condition.Column() == Column && condition.Condition() == stored &&
            (!Entry.literal || condition.Method() == fmLiteral))
            return true;
    }
    return false;
}

} // namespace

// ---- the lists ----------------------------------------------------------------------------

namespace filterdrop {

CancelOnPressOutside::CancelOnPressOutside(QWidget& List, std::function<void()> Cancel)
    : list_(List), cancel_(std::move(Cancel))
{
    list_.installEventFilter(this);
}

bool CancelOnPressOutside::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &list_) {
        // the application's presses matter only while the list is shown
        if (Event->type() == QEvent::Show)
            qApp->installEventFilter(this);
        else if (Event->type() == QEvent::Hide)
            qApp->removeEventFilter(this);
        return false;
    }
    if (Event->type() != QEvent::MouseButtonPress || !list_.isVisible())
        return false;
    const auto* widget = qobject_cast<QWidget*>(Watched);
    if (widget && (widget == &list_ || list_.isAncestorOf(widget)))
        return false;
    const QPoint at = list_.mapFromGlobal(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
    if (!list_.rect().contains(at)) {
        list_.hide();
        cancel_();
    }
    return false;
}

} // namespace filterdrop

TDropList::TDropList(QWidget* Parent)
    : TListBox(Parent), closer_(*this, [this] {
          if (OnCancel)
              OnCancel(this);
      })
{
}

void TDropList::pick()
{
    Hide();
    if (OnSelect)
        OnSelect(this, ItemIndex());
}

void TDropList::keyPressEvent(QKeyEvent* Event)
{
    TListBox::keyPressEvent(Event);
    // the list has the keys to itself, as a drop-down does
    Event->accept();
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        pick();
}

void TDropList::mouseReleaseEvent(QMouseEvent* Event)
{
    TListBox::mouseReleaseEvent(Event);
    pick();
}

TDropCheckList::TDropCheckList(QWidget* Parent)
    : TCheckListBox(Parent), closer_(*this, [this] {
          if (OnCancel)
              OnCancel(this);
      })
{
}

void TDropCheckList::keyPressEvent(QKeyEvent* Event)
{
    TCheckListBox::keyPressEvent(Event);
    Event->accept();
}

void TDropCheckList::ClickCheck()
{
    TCheckListBox::ClickCheck();
    if (OnSelect)
        OnSelect(this, -1);
}

// ---- the grid's part ----------------------------------------------------------------------

GRID_STORED_PROPERTY(bool, bool, FilterDropDownCheck, filterDropDownCheck)

int TExStringGrid::FilterCol() const { return p->filterCol; }

void TExStringGrid::SetFilterCol(int Value) { p->filterCol = Value; }

void TExStringGrid::createFilterLists()
{
    auto* list = new TDropList(this);
    list->SetBounds(0, 0, 0, 0);
    list->Hide();
    list->OnSelect = [this](TObject* Sender, int ItemIndex) { ApplyFilterDropDownSelection(Sender, ItemIndex); };
    list->OnCancel = [this](TObject*) { p->filterCol = -1; };
    p->dropList = list;
    auto* checkList = new TDropCheckList(this);
    checkList->SetBounds(0, 0, 0, 0);
    checkList->Hide();
    checkList->OnSelect = [this](TObject* Sender, int ItemIndex) { ApplyFilterCheckList(Sender, ItemIndex); };
    checkList->OnCancel = [this](TObject*) { p->filterCol = -1; };
    p->dropCheckList = checkList;
}

bool TExStringGrid::BuildColumnFilterList(int ACol)
{
    TStringList& list = *p->filterList;
    list.Clear();
    if (p->filterDropDownAuto && (ACol >= FixedCols() || p->filterDropDownColumns == fdAll)) {
        list.SetDuplicates(dupIgnore);
        list.SetSorted(true);
        for (int r = titleRows(); r < dataRowEnd(); ++r)
            addValueEntry(list, Trim(textWithoutTags(Cells(ACol, r))));
        // the values the current filter hides stay on offer, trimmed as the
        // filter reads them
        if (!p->filterIncremental)
            for (int record = 0; record < NumHiddenRows(); ++record)
                addValueEntry(list, Trim(hiddenRowText(record, ACol)));
        list.SetSorted(false);
        if (!p->filterDropDownClear.isEmpty())
            list.Insert(0, p->filterDropDownClear);
    }
    if (OnGetColumnFilter)
        OnGetColumnFilter(this, ACol, &list);
    return list.Count() > 0;
}

void TExStringGrid::closeFilterList()
{
    if (p->dropList && p->dropList->isVisible())
        p->dropList->Hide();
    if (p->dropCheckList && p->dropCheckList->isVisible())
        p->dropCheckList->Hide();
    p->filterCol = -1;
}

// A release on the filter button of a column other than the one whose list
// is open opens that column's list; any other release closes the list.
void TExStringGrid::releaseOnFilterRow(int X, int Y)
{
    const TGridCoord hit = MouseCoord(X, Y);
    if (hit.X < 0 || hit.Y < 0 || hit.Y != FilterDropDownRow() || RealColIndex(hit.X) == p->filterCol) {
        closeFilterList();
        return;
    }
    const TRect R = CellRect(hit.X, hit.Y);
    if (!onFilterButton(R, X, Y) || !BuildColumnFilterList(RealColIndex(hit.X))) {
        closeFilterList();
        return;
    }
    openFilterList(hit.X, R);
}

void TExStringGrid::openFilterList(int ACol, const TRect& R)
{
    p->dropList->Hide();
    p->dropCheckList->Hide();
    const int column = RealColIndex(ACol);
    p->filterCol = column;
    TListBox* list = p->filterDropDownCheck ? static_cast<TListBox*>(p->dropCheckList) : p->dropList;
    list->SetColor(p->filterDropDown->Color());
    list->Font().Assign(*p->filterDropDown->Font());
    list->Items().Clear();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    const TStringList& entries = *p->filterList;
    for (int i = 0; i < entries.Count(); ++i) {
        const TFilterEntry entry = filterEntry(entries, i);
        list->Items().Add(entry.friendlyName);
        if (p->filterDropDownCheck)
            p->dropCheckList->SetChecked(i, entryIsChecked(*p->filter, column, entry));
        widest = std::max(widest, metrics.horizontalAdvance(entry.friendlyName) + EntryPadding);
    }
    if (!p->filterDropDownCheck)
        p->dropList->SetItemIndex(0);

    int width = p->filterDropDown->Width();
    int height = p->filterDropDown->Height();
    if (p->filterDropDown->AutoSize()) {
        height = entries.Count() * list->ItemHeight() + 2 * EdgeHeight;
        width = widest + 2 * EdgeWidth;
    }
    int left = R.Right - ListOffset;
    if (p->filterDropDown->ColumnWidth()) {
        width = R.Right - R.Left;
        left = R.Left;
    }
    // the cell rectangles are the viewport's; the list is the grid's child
    const QPoint origin = viewport()->geometry().topLeft();
    if (origin.x() + left + width > this->width())
        left = std::max(0, CellRect(ACol, 0).Right - width);
    list->SetBounds(origin.x() + left, origin.y() + R.Top + ListOffset, width, height);
    list->Show();
    list->raise();
    list->SetFocus();
}

void TExStringGrid::ApplyPickedFilter()
{
    SetFilterActive(true);
    placeCurrentOnRecord(titleRows());
    FireFilterDone();
}

void TExStringGrid::ApplyFilterDropDownSelection(TObject*, int ItemIndex)
{
    setFocus();
    const int column = p->filterCol;
    if (column >= 0 && column < TotalColCount() && ItemIndex >= 0 && ItemIndex < p->dropList->count()) {
        BuildColumnFilterList(column);
        if (ItemIndex < p->filterList->Count()) {
            const TFilterEntry entry = filterEntry(*p->filterList, ItemIndex);
            if (p->autoFilterUpdate)
                SetFilterActive(false);
            QString condition = !entry.literal && entry.condition == p->filterDropDownClear ? QString() : entry.condition;
            if (OnFilterSelect)
                OnFilterSelect(this, column, ItemIndex, entry.friendlyName, condition);
            if (condition.isEmpty()) {
                p->filter->RemoveColumnFilter(column);
            } else {
                TFilterData* data = p->filter->ColumnFilter(column);
                data->SetCondition(condition);
                // a handler's own condition is an expression again
                data->SetMethod(entry.literal && condition == entry.condition ? fmLiteral : fmExpression);
            }
            if (p->autoFilterUpdate) {
                SetFixedRowAlways(true);
                ApplyPickedFilter();
            }
        }
    }
    p->filterCol = -1;
}

void TExStringGrid::ApplyFilterCheckList(TObject*, int)
{
    const int column = p->filterCol;
    if (column < 0 || column >= TotalColCount())
        return;
    BuildColumnFilterList(column);
    if (p->autoFilterUpdate)
        SetFilterActive(false);
    // the checks of one column make the whole filter
    p->filter->Clear();
    TCheckListBox& checks = *p->dropCheckList;
    const int count = std::min(checks.count(), p->filterList->Count());
    for (int i = 0; i < count; ++i) {
        if (!checks.Checked(i))
            continue;
        const TFilterEntry entry = filterEntry(*p->filterList, i);
        QString condition = !entry.literal && entry.condition == p->filterDropDownClear ? QString() : entry.condition;
        if (OnFilterCheck)
            OnFilterCheck(this, column, i, entry.friendlyName, condition, &checks);
        TFilterData* data = p->filter->Add();
        data->SetCondition(condition);
        data->SetColumn(column);
        data->SetOperation(p->filter->Count() == 1 ? foNONE : foOR);
        if (entry.literal && condition == entry.condition)
            data->SetMethod(fmLiteral);
    }
    SetFilterActive(true);
    checks.update();
}
