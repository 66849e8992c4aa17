#pragma once

// The month calendar a date picker drops down: besides the toolkit's month it
// can show a line naming today's date under the month, a red ring around
// today's day and the week numbers before the weeks.

#include <QtWidgets/QCalendarWidget>

class QLabel;

class TPickerCalendar : public QCalendarWidget {
public:
    explicit TPickerCalendar(QWidget* AOwner = nullptr);

    void SetMarks(bool ShowToday, bool ShowTodayCircle, bool WeekNumbers);
    bool TodayLineShown() const;
    bool TodayCircleShown() const { return todayCircle_; }
    // The line under the month: "Today: " and the date in the user's format.
    QString TodayLineText() const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QLabel* todayLine_;
    bool todayCircle_ = true;
};
