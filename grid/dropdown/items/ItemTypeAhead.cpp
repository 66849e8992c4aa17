/*
 * Turns key codes into a growing search text, has the selector look it up after each character and
 * drops it on the timer's tick.
 */
#include "grid/dropdown/items/ItemTypeAhead.h"

#include "grid/dropdown/items/ItemSelector.h"
#include "platform/ui/window/Timer.h"

QChar SearchCharOfKey(Word Key)
{
    const int qt = platform::QtKeyFromVirtualKey(Key);
    if (qt < Qt::Key_Space || qt > Qt::Key_AsciiTilde)
        return QChar();
    return QChar(qt).toUpper();
}

TItemTypeAhead::TItemTypeAhead() : timer_(std::make_unique<TTimer>())
{
    timer_->SetEnabled(false);
    timer_->SetInterval(500);
    timer_->OnTimer = [this](TObject*) { Tick(); };
}

TItemTypeAhead::~TItemTypeAhead() { timer_->SetEnabled(false); }

bool TItemTypeAhead::Type(Word Key, TExCustomItemSelector* Selector)
{
    const QChar c = SearchCharOfKey(Key);
    if (c.isNull())
        return false;
    search_ += c;
    // A null selector or a failed lookup still keeps the character, so the next key extends the
    // same text.
    if (Selector)
        Selector->LookupItem(search_);
    timer_->SetEnabled(true);
    return true;
}

void TItemTypeAhead::Tick()
{
    timer_->SetEnabled(false);
    search_.clear();
}
