// The picture cache, the picture container with its items, and the worker of
// remote loads.

#include "grid/foundation/pictures/PictureContainer.h"

#include "platform/core/runtime/Exceptions.h"

#include <thread>
#include <vector>

namespace {

// Throws unless index names an existing element. With endAllowed the index may also equal the
// count, the position just behind the last element that an insertion needs. For a list of 3,
// indexes 0 to 2 pass, 3 passes only with endAllowed, and -1 and 4 throw either way.
template <class List>
void checkIndex(const List& list, int index, bool endAllowed = false)
{
    const int count = static_cast<int>(list.size());
    if (index < 0 || index > count || (index == count && !endAllowed))
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

// The cache owns its pictures through pointers, so the addresses that AddPicture and GetPicture
// hand out stay valid while the vector grows.
struct THTMLPictureCache::Data {
    std::vector<std::unique_ptr<THTMLPicture>> pictures;
};

THTMLPictureCache::THTMLPictureCache() : d(std::make_unique<Data>()) {}

THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

THTMLPicture* THTMLPictureCache::AddPicture()
{
    d->pictures.push_back(std::make_unique<THTMLPicture>());
    return d->pictures.back().get();
}

// Compares the ID exactly, including case, and returns the first match in the order of adding, so
// a later picture with the same ID is not reached.
THTMLPicture* THTMLPictureCache::FindPicture(const QString& ID) const
{
    for (const auto& picture : d->pictures) {
        if (picture->ID() == ID)
            return picture.get();
    }
    return nullptr;
}

int THTMLPictureCache::Count() const { return static_cast<int>(d->pictures.size()); }

THTMLPicture* THTMLPictureCache::GetPicture(int Index) const
{
    checkIndex(d->pictures, Index);
    return d->pictures[Index].get();
}

// Takes ownership of Value and destroys the picture that held the slot, so pointers to the old
// picture obtained earlier must no longer be used.
void THTMLPictureCache::SetPicture(int Index, std::unique_ptr<THTMLPicture> Value)
{
    checkIndex(d->pictures, Index);
    d->pictures[Index] = std::move(Value);
}

void THTMLPictureCache::ClearPictures() { d->pictures.clear(); }

// Steps every picture without stopping at the first that advances, because Step also counts the
// tick for its own picture. The result tells whether at least one now shows another frame.
bool THTMLPictureCache::Animate()
{
    bool advanced = false;
    for (const auto& picture : d->pictures) {
        if (picture && picture->Step())
            advanced = true;
    }
    return advanced;
}

// The picture is a direct member, so Picture returns the same address for the item's whole life
// and SetPicture changes the contents behind it.
struct TPictureItem::Data {
    THTMLPicture picture;
    QString name;
    int tag = 0;
};

TPictureItem::TPictureItem() : d(std::make_unique<Data>()) {}

TPictureItem::~TPictureItem() = default;

THTMLPicture* TPictureItem::Picture() const { return &d->picture; }

void TPictureItem::SetPicture(const THTMLPicture* Value) { d->picture.Assign(Value); }

QString TPictureItem::Name() const { return d->name; }

void TPictureItem::SetName(const QString& Value) { d->name = Value; }

int TPictureItem::Tag() const { return d->tag; }

void TPictureItem::SetTag(int Value) { d->tag = Value; }

// A null Source fails the cast too and raises the same exception as an object of another type.
void TPictureItem::Assign(const TObject* Source)
{
    const auto* source = dynamic_cast<const TPictureItem*>(Source);
    if (!source)
        throw Exception(QStringLiteral("Invalid class typecast"));
    if (source == this)
        return;
    d->name = source->d->name;
    d->tag = source->d->tag;
    d->picture.Assign(&source->d->picture);
}

struct TPictureCollection::Data {
    TPictureContainer* owner = nullptr;
    std::vector<std::unique_ptr<TPictureItem>> items;
};

TPictureCollection::TPictureCollection(TPictureContainer* AOwner) : d(std::make_unique<Data>())
{
    d->owner = AOwner;
}

TPictureCollection::~TPictureCollection() = default;

TPictureItem* TPictureCollection::Add() { return Insert(Count()); }

// Index may equal Count, which is how Add appends. Only the owning pointers shift inside the
// vector, so the addresses of the other items stay valid.
TPictureItem* TPictureCollection::Insert(int Index)
{
    checkIndex(d->items, Index, true);
    auto item = d->items.insert(d->items.begin() + Index, std::make_unique<TPictureItem>());
    return item->get();
}

int TPictureCollection::Count() const { return static_cast<int>(d->items.size()); }

TPictureItem* TPictureCollection::Items(int Index) const
{
    checkIndex(d->items, Index);
    return d->items[Index].get();
}

// Copies Value into the item already at Index; the item keeps its address and nothing is inserted.
void TPictureCollection::SetItems(int Index, const TPictureItem* Value) { Items(Index)->Assign(Value); }

void TPictureCollection::Delete(int Index)
{
    checkIndex(d->items, Index);
    d->items.erase(d->items.begin() + Index);
}

void TPictureCollection::Clear() { d->items.clear(); }

TPictureContainer* TPictureCollection::GetOwner() const { return d->owner; }

bool TPictureCollection::Animate()
{
    bool advanced = false;
    for (const auto& item : d->items) {
        if (item->Picture()->Step())
            advanced = true;
    }
    return advanced;
}

TPictureContainer::TPictureContainer() : m_items(std::make_unique<TPictureCollection>(this)) {}

TPictureContainer::~TPictureContainer() = default;

TPictureCollection* TPictureContainer::Items() const { return m_items.get(); }

// Replaces the items with copies of those in Value. The test for the container's own collection
// must come before Clear, which would otherwise empty the source before it is read.
void TPictureContainer::SetItems(const TPictureCollection* Value)
{
    if (!Value || Value == m_items.get())
        return;
    m_items->Clear();
    for (int i = 0; i < Value->Count(); ++i)
        m_items->Add()->Assign(Value->Items(i));
}

// Ignores case by comparing upper-case forms, so "Logo" finds "LOGO". The lowest index wins among
// equal names.
THTMLPicture* TPictureContainer::FindPicture(const QString& Name) const
{
    const QString wanted = Name.toUpper();
    for (int i = 0; i < m_items->Count(); ++i) {
        TPictureItem* item = m_items->Items(i);
        if (item->Name().toUpper() == wanted)
            return item->Picture();
    }
    return nullptr;
}

// The worker object lives on the new thread's stack and is destroyed there once Execute returns.
// The thread is detached, so the caller neither waits for it nor gets a handle to join.
void TDownLoadThread::Start(THTMLPicture* Picture)
{
    std::thread([Picture] {
        TDownLoadThread worker(Picture);
        worker.Execute();
    }).detach();
}

void TDownLoadThread::Execute() {}
