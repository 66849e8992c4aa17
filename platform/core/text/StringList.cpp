/*
 * Keeps texts with their object pointers in one vector and reports edits of the items through
 * changed(), which stays silent while an update is open. Add, AddObject and AddStrings meet in
 * AddObject, which asks Find for the place when the list is sorted and applies the duplicates
 * rule. Loading a text, splitting a delimited one and Assign all clear the list and add item by
 * item inside one update, so they follow the same rules and raise OnChange once. Files are read
 * and decoded before the list is touched.
 */
#include "platform/core/text/StringList.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Item {
    QString text;
    TObject* object = nullptr;
};

[[noreturn]] void throwSortedListError()
{
    throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}

// Reads a quoted item starting at the quote at `pos`; a doubled quote stands
// for one. Leaves `pos` after the closing quote (or at the end when the
// quote is never closed).
QString extractQuoted(const QString& text, qsizetype& pos, QChar quote)
{
    QString out;
    ++pos;
    while (pos < text.size()) {
        // After a doubled quote pos stands on the second one, which is then appended as text; any
        // other quote ends the item.
        if (text[pos] == quote) {
            ++pos;
            if (pos >= text.size() || text[pos] != quote)
                break;
        }
        out += text[pos++];
    }
    return out;
}

QString quoted(const QString& s, QChar quote)
{
    QString doubled = s;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

struct DelimiterSettings {
    QChar delimiter;
    QChar quote;
    bool strict;
};

QString joinDelimited(const std::vector<Item>& items, const DelimiterSettings& ds)
{
    // A single empty item would join to an empty text, which splitDelimited reads as no items at
    // all; the two quotes keep it.
    if (items.size() == 1 && items[0].text.isEmpty())
        return QString(2, ds.quote);
    QString out;
    for (size_t i = 0; i < items.size(); ++i) {
        const QString& s = items[i].text;
        const bool needsQuote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == ds.quote || c == ds.delimiter || c.unicode() == 0 || (!ds.strict && platform::isBlank(c));
        });
        if (i > 0)
            out += ds.delimiter;
        out += needsQuote ? quoted(s, ds.quote) : s;
    }
    return out;
}

std::vector<QString> splitDelimited(const QString& text, const DelimiterSettings& ds)
{
    std::vector<QString> parts;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (!ds.strict && pos < n && platform::isBlank(text[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < n) {
        if (text[pos] == ds.quote) {
            parts.push_back(extractQuoted(text, pos, ds.quote));
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != ds.delimiter && (ds.strict || !platform::isBlank(text[pos])))
                ++pos;
            parts.push_back(text.mid(start, pos - start));
        }
        skipBlanks();
        if (pos < n && text[pos] == ds.delimiter) {
            ++pos;
            // The loop stops at the end of the text, so the empty part after a final delimiter has
            // to be added here: "a," gives a and an empty text.
            if (pos == n)
                parts.emplace_back();
            skipBlanks();
        }
    }
    return parts;
}

// Runs `change` as one update: OnChange is raised once at the end, also
// when the change fails half-way.
template <class Change>
void asOneUpdate(TStringList& list, Change&& change)
{
    list.BeginUpdate();
    try {
        change();
    } catch (...) {
        // Without this the count would stay raised and OnChange would stay silent from then on.
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

void replaceWithParts(TStringList& list, const std::vector<QString>& parts)
{
    asOneUpdate(list, [&] {
        list.Clear();
        for (const QString& part : parts)
            list.Add(part);
    });
}

} // namespace

struct TStringList::Private {
    std::vector<Item> items;
    bool sorted = false;
    // Consulted only while the list is sorted.
    TDuplicates duplicates = dupIgnore;
    bool ownsObjects = false;
    QChar delimiter = u',';
    QChar quoteChar = u'"';
    bool strictDelimiter = false;
    QChar nameValueSeparator = u'=';
    int updateCount = 0;

    // The pointer is cleared before the object's destructor runs. An owning list must hold an
    // object in one item only, as each item deletes its own.
    void deleteOwned(std::vector<Item>& removed) const
    {
        if (!ownsObjects)
            return;
        for (Item& item : removed)
            delete std::exchange(item.object, nullptr);
    }
};

TStringList::TStringList()
    : d(std::make_unique<Private>())
{
}

TStringList::~TStringList()
{
    if (d)
        d->deleteOwned(d->items);
}

// The source gets a fresh Private and so stays usable as an empty list with default settings. That
// allocation can throw, so the constructor is not noexcept.
TStringList::TStringList(TStringList&& other)
    : OnChange(std::move(other.OnChange))
    , d(std::exchange(other.d, std::make_unique<Private>()))
{
}

// Swaps rather than frees: this list's former items, and any objects it owned, live on in other
// until that list is cleared or destroyed.
TStringList& TStringList::operator=(TStringList&& other) noexcept
{
    std::swap(d, other.d);
    std::swap(OnChange, other.OnChange);
    return *this;
}

void TStringList::changed()
{
    if (d->updateCount == 0 && OnChange)
        OnChange(this);
}

void TStringList::checkIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Sort, Find and the searches by text and name share this one comparison. Sort and Find must agree
// on it, or the binary search would miss items that are present.
int TStringList::compareStrings(const QString& a, const QString& b) const
{
    return AnsiCompareText(a, b);
}

int TStringList::Count() const
{
    return int(d->items.size());
}

QString TStringList::Strings(int index) const
{
    checkIndex(index, Count());
    return d->items[size_t(index)].text;
}

const QString TStringList::operator[](int index) const
{
    return Strings(index);
}

void TStringList::SetStrings(int index, const QString& s)
{
    if (d->sorted)
        throwSortedListError();
    checkIndex(index, Count());
    d->items[size_t(index)].text = s;
    changed();
}

void TStringList::SetStrings(int index, QString&& s)
{
    if (d->sorted)
        throwSortedListError();
    checkIndex(index, Count());
    d->items[size_t(index)].text = std::move(s);
    changed();
}

// The item and its object stay in place, so no index shifts. An emptied text would be out of order
// in a sorted list, hence the refusal.
QString TStringList::TakeString(int index)
{
    if (d->sorted)
        throwSortedListError();
    checkIndex(index, Count());
    QString text = std::exchange(d->items[size_t(index)].text, QString());
    changed();
    return text;
}

TObject* TStringList::Objects(int index) const
{
    checkIndex(index, Count());
    return d->items[size_t(index)].object;
}

// Allowed on a sorted list, since objects play no part in the order. The object replaced is not
// deleted, even by an owning list.
void TStringList::SetObjects(int index, TObject* object)
{
    checkIndex(index, Count());
    d->items[size_t(index)].object = object;
    changed();
}

int TStringList::Add(const QString& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const QString& s, TObject* object)
{
    int index = Count();
    // On an unsorted list Find is not called and index stays at the end. On a sorted one Find sets
    // index in either case, to the match or to the place for the new item.
    if (d->sorted && Find(s, index)) {
        // The given object is not stored in this case, so its ownership stays with the caller.
        if (d->duplicates == dupIgnore)
            return index;
        if (d->duplicates == dupError)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
    }
    insertItem(index, s, object);
    return index;
}

// Objects are copied as pointers, so the two lists must not both own them.
void TStringList::AddStrings(const TStringList& source)
{
    // Copied first so that adding a list to itself sees its old content.
    const std::vector<Item> items = source.d->items;
    asOneUpdate(*this, [&] {
        for (const Item& item : items)
            AddObject(item.text, item.object);
    });
}

void TStringList::Insert(int index, const QString& s)
{
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const QString& s, TObject* object)
{
    if (d->sorted)
        throwSortedListError();
    checkIndex(index, Count() + 1);
    insertItem(index, s, object);
}

void TStringList::SetCapacity(int capacity)
{
    if (capacity > 0)
        d->items.reserve(size_t(capacity));
}

// Checks nothing: callers must pass an index from 0 to Count and, on a sorted list, the one Find
// gave.
void TStringList::insertItem(int index, const QString& s, TObject* object)
{
    d->items.insert(d->items.begin() + index, Item{s, object});
    changed();
}

void TStringList::Delete(int index)
{
    checkIndex(index, Count());
    // The item leaves the list before its object is deleted, so a destructor that looks at the
    // list finds it already consistent. Clear follows the same order.
    std::vector<Item> removed{std::move(d->items[size_t(index)])};
    d->items.erase(d->items.begin() + index);
    d->deleteOwned(removed);
    changed();
}

void TStringList::Clear()
{
    if (d->items.empty())
        return;
    std::vector<Item> removed = std::exchange(d->items, {});
    d->deleteOwned(removed);
    changed();
}

void TStringList::Exchange(int index1, int index2)
{
    checkIndex(index1, Count());
    checkIndex(index2, Count());
    std::swap(d->items[size_t(index1)], d->items[size_t(index2)]);
    changed();
}

void TStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    if (d->sorted)
        throwSortedListError();
    checkIndex(curIndex, Count());
    checkIndex(newIndex, Count());
    auto& items = d->items;
    // Rotating by one place keeps the order of the items between: with a, b, c, d, moving 0 to 2
    // gives b, c, a, d, so newIndex is the position after the move.
    if (curIndex < newIndex)
        std::rotate(items.begin() + curIndex, items.begin() + curIndex + 1, items.begin() + newIndex + 1);
    else
        std::rotate(items.begin() + newIndex, items.begin() + curIndex, items.begin() + curIndex + 1);
    changed();
}

int TStringList::IndexOf(const QString& s) const
{
    if (d->sorted) {
        int index = -1;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (compareStrings(d->items[size_t(i)].text, s) == 0)
            return i;
    }
    return -1;
}

// Searches from the start even in a sorted list, whose order follows whole items and not names.
// The name ends at the first separator, so a=b=c has the name a.
int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = d->items[size_t(i)].text;
        const qsizetype p = s.indexOf(d->nameValueSeparator);
        if (p >= 0 && compareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (d->items[size_t(i)].object == object)
            return i;
    }
    return -1;
}

bool TStringList::Find(const QString& s, int& index) const
{
    bool found = false;
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compareStrings(d->items[size_t(mid)].text, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Setting low ends the search at once. With dupAccept it goes on to the left
                // instead: for b in a, b, b, c it hits 1, then tries 0 and ends with index 1, the
                // first of the equals.
                if (d->duplicates != dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::Sort()
{
    std::stable_sort(d->items.begin(), d->items.end(),
                     [this](const Item& a, const Item& b) { return compareStrings(a.text, b.text) < 0; });
    changed();
}

bool TStringList::Sorted() const
{
    return d->sorted;
}

void TStringList::SetSorted(bool sorted)
{
    if (d->sorted == sorted)
        return;
    // Sorts before the flag is set, so an OnChange handler run by Sort still sees Sorted as false.
    // Duplicates already in the list are kept.
    if (sorted)
        Sort();
    d->sorted = sorted;
}

TDuplicates TStringList::Duplicates() const
{
    return d->duplicates;
}

void TStringList::SetDuplicates(TDuplicates duplicates)
{
    d->duplicates = duplicates;
}

bool TStringList::OwnsObjects() const
{
    return d->ownsObjects;
}

void TStringList::SetOwnsObjects(bool owns)
{
    d->ownsObjects = owns;
}

QString TStringList::Text() const
{
    qsizetype size = 0;
    for (const Item& item : d->items)
        size += item.text.size() + 2;
    QString out;
    out.reserve(size);
    for (const Item& item : d->items) {
        out += item.text;
        out += QLatin1String("\r\n");
    }
    return out;
}

void TStringList::SetText(const QString& text)
{
    asOneUpdate(*this, [&] {
        Clear();
        qsizetype start = 0;
        const qsizetype n = text.size();
        // A line end closes an item rather than separating two: a text ending in CR LF gives no
        // extra empty item, while an empty line in the middle does give one.
        while (start < n) {
            qsizetype end = start;
            while (end < n && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            Add(text.mid(start, end - start));
            if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
    });
}

QString TStringList::DelimitedText() const
{
    return joinDelimited(d->items, {d->delimiter, d->quoteChar, d->strictDelimiter});
}

void TStringList::SetDelimitedText(const QString& text)
{
    replaceWithParts(*this, splitDelimited(text, {d->delimiter, d->quoteChar, d->strictDelimiter}));
}

QString TStringList::CommaText() const
{
    // Uses fixed settings, so the list's own delimiter, quote and strict mode have no effect here.
    return joinDelimited(d->items, {u',', u'"', false});
}

void TStringList::SetCommaText(const QString& text)
{
    replaceWithParts(*this, splitDelimited(text, {u',', u'"', false}));
}

QChar TStringList::Delimiter() const
{
    return d->delimiter;
}

void TStringList::SetDelimiter(QChar delimiter)
{
    d->delimiter = delimiter;
}

QChar TStringList::QuoteChar() const
{
    return d->quoteChar;
}

void TStringList::SetQuoteChar(QChar quote)
{
    d->quoteChar = quote;
}

bool TStringList::StrictDelimiter() const
{
    return d->strictDelimiter;
}

void TStringList::SetStrictDelimiter(bool strict)
{
    d->strictDelimiter = strict;
}

QChar TStringList::NameValueSeparator() const
{
    return d->nameValueSeparator;
}

void TStringList::SetNameValueSeparator(QChar separator)
{
    d->nameValueSeparator = separator;
}

QString TStringList::Names(int index) const
{
    const QString s = Strings(index);
    const qsizetype p = s.indexOf(d->nameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStringList::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStringList::SetValues(const QString& name, const QString& value)
{
    int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const QString item = name + d->nameValueSeparator + value;
    // Replacing changes the text alone, so the item keeps its position and its object; on a sorted
    // list SetStrings refuses it.
    if (index < 0)
        Add(item);
    else
        SetStrings(index, item);
}

QString TStringList::ValueFromIndex(int index) const
{
    // An item without the separator has no value (not its text minus one
    // character).
    const QString s = Strings(index);
    const qsizetype p = s.indexOf(d->nameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStringList::SetValueFromIndex(int index, const QString& value)
{
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0)
        index = Add(QString());
    SetStrings(index, Names(index) + d->nameValueSeparator + value);
}

namespace {

QByteArray readWholeFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    // Throws before the callers reach SetText, so the old items survive a failed read.
    if (!platform::ReadRegularFile(path, platform::File_Read_Limit, bytes, &error))
        throw EFOpenError(error);
    return bytes;
}

} // namespace

void TStringList::LoadFromFile(const QString& path) { SetText(platform::DecodeText(readWholeFile(path))); }

void TStringList::LoadFromForeignFile(const QString& path)
{
    SetText(platform::DecodeForeignText(readWholeFile(path)));
}

void TStringList::SaveToFile(const QString& path, TEncoding encoding) const
{
    platform::SaveTextFile(path, Text(), encoding);
}

void platform::SaveTextFile(const QString& path, QString text, TEncoding encoding)
{
    QString error;
    if (!WriteFileAtomic(path, EncodeText(std::move(text), encoding), &error))
        throw EFCreateError(error);
}

void TStringList::Assign(const TStringList& source)
{
    // Clear would otherwise empty the source before it is read.
    if (&source == this)
        return;
    // The sort state, duplicates rule, ownership flag and OnChange of this list stay as they are.
    // AddStrings opens a nested update, which raises nothing because the outer one is still open.
    asOneUpdate(*this, [&] {
        Clear();
        d->delimiter = source.d->delimiter;
        d->quoteChar = source.d->quoteChar;
        d->strictDelimiter = source.d->strictDelimiter;
        d->nameValueSeparator = source.d->nameValueSeparator;
        AddStrings(source);
    });
}

void TStringList::BeginUpdate()
{
    ++d->updateCount;
}

void TStringList::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored, so the count never goes below 0.
    if (d->updateCount == 0)
        return;
    // Lowered first, as changed() raises nothing while the count is above 0. OnChange comes even
    // when nothing was changed in between.
    if (--d->updateCount == 0)
        changed();
}
