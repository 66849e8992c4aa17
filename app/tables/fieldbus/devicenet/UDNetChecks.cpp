/*
 * Tests a slave row's cells from left to right and returns the text number of the first one out of
 * range.
 */
#include "app/tables/fieldbus/devicenet/UDNetChecks.h"

namespace {

enum { ID = 1, NB_IN, NB_OUT };

} // namespace

TFieldFault DNet_Row_Fault(const QStringList& cells)
{
    if (Field_Outside(cells, ID, 0, 63))
        return {3824};
    if (Field_Outside(cells, NB_IN, 0, 65535))
        return {3825};
    if (Field_Outside(cells, NB_OUT, 0, 65535))
        return {3826};
    return {};
}
