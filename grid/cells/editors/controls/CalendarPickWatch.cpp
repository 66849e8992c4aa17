/*
 * Filters the events of a calendar's day view and of its viewport, notes a pick and reports it,
 * then lets the event go on to the calendar.
 */
#include "grid/cells/editors/controls/CalendarPickWatch.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCalendarWidget>

TCalendarPickWatch::TCalendarPickWatch(QCalendarWidget* Calendar) : QObject(Calendar)
{
    if (auto* days = Calendar->findChild<QAbstractItemView*>()) {
        days_ = days;
        dayCells_ = days->viewport();
        days->installEventFilter(this);
        dayCells_->installEventFilter(this);
    }
}

bool TCalendarPickWatch::eventFilter(QObject* watched, QEvent* e)
{
    bool pick = false;
    if (days_ && watched == days_.data() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        pick = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    } else if (days_ && watched == dayCells_ && e->type() == QEvent::MouseButtonRelease) {
        // A release off the items has no valid index and so picks nothing.
        if (auto* days = qobject_cast<QAbstractItemView*>(days_.data()))
            pick = days->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid();
    }
    if (pick) {
        // Set before the call, so that Picked() already answers true inside OnPicked.
        picked_ = true;
        if (OnPicked)
            OnPicked();
    }
    return QObject::eventFilter(watched, e);
}
