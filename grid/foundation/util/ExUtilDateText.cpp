// The month step of date editors.

#include "grid/foundation/util/ExUtilDate.h"

#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QDate>

#include <cmath>

// Adds the months to the first of the month, which exists everywhere, then limits the day: 31
// January plus 1 gives 28 or 29 February. If encoding fails, Value is returned unchanged.
TDateTime IncMonth(TDateTime Value, int Months)
{
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(Value, year, month, day);
    const QDate moved = QDate(year, month, 1).addMonths(Months);
    const int lastDay = moved.daysInMonth();
    TDateTime date = 0;
    if (!platform::TryEncodeDate(moved.year(), moved.month(), std::min(day, lastDay), date))
        return Value;
    return date + (Value - std::floor(Value));
}
