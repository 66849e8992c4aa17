/*
 * Extends the Qt month calendar with a line for today's date and a ring painted over today's cell.
 * SetMarks applies all three switches together, and the constructor calls it for the starting
 * state. The ring is drawn in paintCell from a stored flag, while the line is a child label.
 */
#include "grid/cells/editors/controls/PickerCalendar.h"

#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilText.h"
#include "platform/ui/controls/DateTimePicker.h"

#include <QtCore/QDate>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <cmath>

TPickerCalendar::TPickerCalendar(QWidget* AOwner) : QCalendarWidget(AOwner), todayLine_(new QLabel(this))
{
    todayLine_->setAlignment(Qt::AlignCenter);
    if (auto* column = qobject_cast<QBoxLayout*>(layout()))
        column->addWidget(todayLine_);
    SetMarks(true, true, false);
}

void TPickerCalendar::SetMarks(bool ShowToday, bool ShowTodayCircle, bool WeekNumbers)
{
    // The text is renewed only here, so a calendar kept past midnight needs another call.
    todayLine_->setText(TodayLineText());
    todayLine_->setVisible(ShowToday);
    todayCircle_ = ShowTodayCircle;
    setVerticalHeaderFormat(WeekNumbers ? ISOWeekNumbers : NoVerticalHeader);
    // The base class knows nothing of todayCircle_, so the cells must be told to repaint.
    updateCells();
}

// Not being hidden holds even while the calendar itself is closed, when isVisible would be false.
bool TPickerCalendar::TodayLineShown() const { return !todayLine_->isHidden(); }

QString TPickerCalendar::TodayLineText() const
{
    // The whole part is the day: 45000.75 becomes 45000.
    const TDateTime today = std::floor(platform::NowValue());
    return QStringLiteral("Today: ") + FormatDateTimeText(LocaleShortDateFormat(), today);
}

void TPickerCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    if (!todayCircle_ || date != QDate::currentDate())
        return;
    // The painter is shared between cells, so the red pen must not leak into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(255, 0, 0), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(rect.adjusted(1, 1, -2, -2));
    painter->restore();
}
