#pragma once

// Watches the days of a date picker's dropped calendar for a pick: a click on
// a day, or Enter or Space on one. Moving through the days with the arrow
// keys moves the picker's date as well, but picks nothing; the cell editors
// give such a date back when the calendar closes without a pick.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class QCalendarWidget;

class TCalendarPickWatch : public QObject {
public:
    explicit TCalendarPickWatch(QCalendarWidget* Calendar);

    // Called as a pick arrives, before the calendar closes on it.
    std::function<void()> OnPicked;
    // Whether a day was picked since the last Reset (the calendar dropping).
    bool Picked() const { return picked_; }
    void Reset() { picked_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Compared by address and reached through their meta-object only: the
    // calendar's parts may be going away when an event arrives.
    QPointer<QObject> days_;
    QObject* dayCells_ = nullptr;
    bool picked_ = false;
};
