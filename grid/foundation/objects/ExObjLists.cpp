/*
 * Implements an integer list with change events, a sort-state list built on it, and a list of
 * controls keyed by cell. The sort list packs column and direction into one integer and does its
 * reads and writes through the base list, so range checks and events come from there. Index lists
 * passed to the bulk operations must be ascending, because each is walked once alongside the
 * items. A bad index raises EListError before anything is changed.
 */
#include "grid/foundation/objects/ExObjLists.h"

#include "platform/core/text/Format.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>

namespace {

// Unsigned, so that the bit operations on the top bit do not work on a negative int.
constexpr quint32 DescendingBit = 0x80000000u;

[[noreturn]] void raiseIndexError(int Index)
{
    throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {Index}));
}

} // namespace

TIntList::TIntList(int Col, int Row) : m_col(Col), m_row(Row) {}

void TIntList::changed()
{
    if (OnChange)
        OnChange(this, m_col, m_row);
}

// Count is passed in rather than read from the list, so an insert can allow one position more than
// a read.
void TIntList::checkIndex(int Index, int Count) const
{
    if (Index < 0 || Index >= Count)
        raiseIndexError(Index);
}

int TIntList::Count() const
{
    return m_items.size();
}

int TIntList::GetInteger(int Index) const
{
    checkIndex(Index, m_items.size());
    return m_items[Index];
}

void TIntList::SetInteger(int Index, int Value)
{
    // The event follows even when the new value equals the old one.
    checkIndex(Index, m_items.size());
    m_items[Index] = Value;
    changed();
}

int TIntList::Add(int Value)
{
    m_items.append(Value);
    changed();
    return m_items.size() - 1;
}

void TIntList::Insert(int Index, int Value) { Insert(Index, 1, Value); }

void TIntList::Insert(int Index, int Count, int Value)
{
    // The extra position lets Index equal the count, which appends. The index is checked even when
    // Count is zero or negative and nothing is inserted.
    checkIndex(Index, m_items.size() + 1);
    if (Count > 0)
        m_items.insert(Index, Count, Value);
}

void TIntList::InsertAt(const std::vector<int>& Indexes, int Value)
{
    QList<int> items;
    items.reserve(m_items.size() + qsizetype(Indexes.size()));
    qsizetype from = 0;
    // The limit grows by one for each value already inserted. With items 10, 20, 30, indexes 1 and
    // 3 and value 0, the result is 10, 0, 20, 0, 30. An index equal to the current length ends the
    // loop, so this never appends as Insert can.
    for (size_t i = 0; i < Indexes.size() && Indexes[i] < m_items.size() + qsizetype(i); ++i) {
        while (items.size() < Indexes[i])
            items.append(m_items[from++]);
        items.append(Value);
    }
    items.append(m_items.mid(from));
    m_items = std::move(items);
}

void TIntList::Delete(int Index)
{
    checkIndex(Index, m_items.size());
    m_items.removeAt(Index);
    changed();
}

void TIntList::DeleteIndexes(const std::vector<int>& Indexes)
{
    qsizetype kept = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Waits for one index at a time, so a repeated or out-of-order index would block all later
        // ones. Items 5, 6, 7, 8 with indexes 1 and 2 leave 5, 8.
        if (next < Indexes.size() && Indexes[next] == i) {
            ++next;
            continue;
        }
        // The write position never passes the read position, so compacting in place loses no
        // unread item.
        m_items[kept++] = m_items[i];
    }
    if (kept == m_items.size())
        return;
    m_items.resize(kept);
    changed();
}

void TIntList::Clear()
{
    m_items.clear();
}

bool TIntList::HasValue(int Value) const
{
    return m_items.contains(Value);
}

int TIntList::IndexOf(int Value) const
{
    return m_items.indexOf(Value);
}

void TIntList::DeleteValue(int Value)
{
    const int i = IndexOf(Value);
    if (i >= 0)
        Delete(i);
}

void TIntList::Sort(const std::function<int(int, int)>& Compare)
{
    // Stable, so items that compare equal keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), [&](int a, int b) { return Compare(a, b) < 0; });
}

QString TIntList::StrValue() const
{
    QStringList parts;
    for (int v : m_items)
        parts.append(QString::number(v));
    return parts.join(u',');
}

void TIntList::SetStrValue(const QString& Value)
{
    // Clearing is silent, but each Add below raises OnChange, so a handler sees the list while it
    // is partly filled.
    Clear();
    TStringList items;
    items.SetCommaText(Value);
    for (int i = 0; i < items.Count(); ++i)
        Add(StrToInt(items[i]));
}

void TSortIndexList::AddIndex(int ColumnIndex, bool Ascending)
{
    // Column 5 descending is stored as 0x80000005, ascending as plain 5. An existing entry for the
    // column is not looked for, so duplicates are possible.
    Add(Ascending ? ColumnIndex : static_cast<int>(quint32(ColumnIndex) | DescendingBit));
}

int TSortIndexList::FindIndex(int ColumnIndex) const
{
    for (int i = 0; i < Count(); ++i)
        if (SortColumns(i) == (ColumnIndex & 0x7FFFFFFF))
            return i;
    return -1;
}

void TSortIndexList::ToggleIndex(int ColumnIndex)
{
    const int i = FindIndex(ColumnIndex);
    // The exclusive or flips the direction alone; column and priority stay. An absent column is
    // ignored.
    if (i >= 0)
        SetInteger(i, static_cast<int>(quint32(GetInteger(i)) ^ DescendingBit));
}

int TSortIndexList::SortColumns(int Index) const
{
    return GetInteger(Index) & 0x7FFFFFFF;
}

void TSortIndexList::SetSortColumns(int Index, int Value)
{
    // The old direction is kept and the new value masked, so a column write cannot change the sort
    // order.
    const quint32 direction = quint32(GetInteger(Index)) & DescendingBit;
    SetInteger(Index, static_cast<int>(direction | (quint32(Value) & 0x7FFFFFFFu)));
}

bool TSortIndexList::SortDirections(int Index) const
{
    return (quint32(GetInteger(Index)) & DescendingBit) == 0;
}

void TSortIndexList::SetSortDirections(int Index, bool Value)
{
    const quint32 item = quint32(GetInteger(Index));
    SetInteger(Index, static_cast<int>(Value ? item & ~DescendingBit : item | DescendingBit));
}

QString TSortIndexList::SaveToString() const
{
    QStringList entries;
    for (int i = 0; i < Count(); ++i) {
        entries.append((SortDirections(i) ? u'u' : u'd') + QString::number(SortColumns(i)));
    }
    return entries.join(u';');
}

void TSortIndexList::LoadFromString(const QString& s)
{
    Clear();
    if (s.isEmpty())
        return;
    const QStringList entries = s.split(u';');
    for (const QString& entry : entries) {
        if (entry.size() < 2)
            continue;
        // "u2;d5" stores 2 and then 0x80000005, each raising OnChange.
        AddIndex(ReadLeadingInt(entry.mid(1)), entry[0] == u'u');
    }
}

TControlList::~TControlList()
{
    Clear();
}

int TControlList::Count() const
{
    return m_items.size();
}

void TControlList::AddControl(int X, int Y, QWidget* AObject)
{
    m_items.append(new TControlItem(X, Y, AObject));
}

// A linear search; a cell may hold several items, as AddControl does not check for one.
int TControlList::ControlIndex(int X, int Y) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->X == X && m_items[i]->Y == Y)
            return i;
    return -1;
}

TControlItem* TControlList::Control(int Index) const
{
    if (Index < 0 || Index >= m_items.size())
        raiseIndexError(Index);
    return m_items[Index];
}

void TControlList::RemoveControl(int Index)
{
    // Control checks the index first, so a bad one throws before anything is freed.
    delete Control(Index);
    m_items.removeAt(Index);
}

void TControlList::Clear()
{
    // Removing from the end avoids shifting the remaining items.
    while (!m_items.isEmpty())
        RemoveControl(m_items.size() - 1);
}

bool TControlList::HasHandle(const QWidget* Handle) const
{
    // An item may hold a null control, which a null handle would otherwise match.
    if (!Handle)
        return false;
    return std::any_of(m_items.begin(), m_items.end(),
                       [Handle](const TControlItem* item) { return item->Control == Handle; });
}
