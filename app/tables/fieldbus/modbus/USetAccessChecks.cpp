/*
 * Ties the shared Modbus row check to RTU rows, with offset 0 and the texts of the read or the
 * write table; the write table's topic text is 0 because it has no Topic column.
 */
#include "app/tables/fieldbus/modbus/USetAccessChecks.h"

#include "app/tables/fieldbus/modbus/ModbusMasterChecks.h"

namespace {

constexpr TModbusTexts RTU_Read_Texts{3069, 3070, 3071, 3072, 3073, 3074, 3075, 3076, 3077, 3078};
constexpr TModbusTexts RTU_Write_Texts{3079, 3080, 3081, 3082, 3083, 3084, 3085, 3086, 3087, 0};

} // namespace

TFieldFault SetAccess_Row_Fault(const QStringList& cells, bool write, int nbyte, bool topicShown)
{
    return Modbus_Row_Fault(cells, {write, 0, write ? RTU_Write_Texts : RTU_Read_Texts, topicShown}, nbyte);
}
