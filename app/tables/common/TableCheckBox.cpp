/*
 * Converts between check-box states and their "Y" or "N" texts, reading leniently and writing
 * strictly.
 */
#include "app/tables/common/TableCheckBox.h"

#include "platform/core/text/SysUtils.h"

bool Check_Box_Ticked(const QString& text)
{
    return Trim(text).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QString Check_Box_Text(bool ticked)
{
    return ticked ? QStringLiteral("Y") : QStringLiteral("N");
}
