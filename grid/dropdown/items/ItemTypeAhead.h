#pragma once

// The type-ahead of the item pickers: keys typed within 500 ms of the first
// one of a search build a text that selects the first item whose caption
// begins with it. The search adds the character a key types, upper-cased;
// a key that types nothing (Enter, Shift, an arrow, a function key) adds
// nothing, so it cannot spoil a search with a stray code.

#include "platform/ui/controls/InputTypes.h"

#include <QtCore/QString>

#include <memory>

class TExCustomItemSelector;
class TTimer;

// The character a key with this code types, upper-cased; null when it types none.
QChar SearchCharOfKey(Word Key);

class TItemTypeAhead {
public:
    TItemTypeAhead();
    ~TItemTypeAhead();

    // Adds the key's character and looks the text up in Selector; the timer
    // starts with the first character and is not restarted by the next ones.
    // False when the key types nothing.
    bool Type(Word Key, TExCustomItemSelector* Selector);
    // The timer's end: the search is over.
    void Tick();
    QString Search() const { return search_; }
    TTimer* Timer() const { return timer_.get(); }

private:
    QString search_;
    std::unique_ptr<TTimer> timer_;
};
