#pragma once

// The owned, index-addressed item lists of the item pickers (detail items,
// image items): typed Add and Insert, range-checked access, copying, and the
// change notice an item raises when a value the pop-up shows changes. Adding
// or deleting items notifies nobody, as the pickers refill their pop-up at
// each opening anyway.

#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

template <class Item, class Owner>
class TItemCollection : public TObject {
public:
    explicit TItemCollection(Owner* AOwner) : owner_(AOwner) {}
    Owner* GetOwner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    Item* Add() { return Insert(Count()); }
    Item* Insert(int Index)
    {
        if (Index < 0 || Index > Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
        auto item = std::make_unique<Item>();
        item->NotifyChange = [this] { DoChange(); };
        Item* raw = item.get();
        items_.insert(items_.begin() + Index, std::move(item));
        return raw;
    }
    void Delete(int Index)
    {
        GetItem(Index);
        items_.erase(items_.begin() + Index);
    }
    void Clear() { items_.clear(); }
    // Raises EListError outside the range.
    Item* GetItem(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
        return items_[size_t(Index)].get();
    }
    void SetItem(int Index, const Item* Value) { GetItem(Index)->Assign(Value); }
    void Assign(const TItemCollection& Source)
    {
        if (&Source == this)
            return;
        items_.clear();
        for (int i = 0; i < Source.Count(); ++i)
            Add()->Assign(Source.GetItem(i));
        DoChange();
    }
    void DoChange()
    {
        if (OnChange)
            OnChange(this);
    }

    TNotifyEvent OnChange;

private:
    Owner* owner_;
    std::vector<std::unique_ptr<Item>> items_;
};
