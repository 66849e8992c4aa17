/*
 * Checks one row of the variables table and returns the text number of the first rule it breaks,
 * or 0; the order of the tests decides which fault is reported.
 */
#include "app/tables/network/iec61850/UIEC61850_VariablesChecks.h"

#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

namespace {

// Grid column numbers, with column 0 counted.
enum VariableColumn {
    Type = 3,
    Length = 4,
    Position = 6,
    StartBit = 7,
    Conversion = 8,
    MultiplicationFactor = 9,
};

constexpr int Text_Length = 5041;
constexpr int Text_Start_Bit = 5038;
constexpr int Text_Variable_Conversion = 5039;
constexpr int Text_Factor = 5040;

} // namespace

int IEC61850_Variable_Fault(const QStringList& cells, int nbyte, QChar separator)
{
    if (Outside(Typed_Int(cells.value(Length)), 1, 4))
        return Text_Length;
    // With nbyte 1438, position 1437 passes and 1438 fails.
    if (Outside(Typed_Int(cells.value(Position)), 0, nbyte - 1))
        return IEC61850_Position_Fault;
    // Other types may leave the start bit empty.
    if (cells.value(Type) == QLatin1String("Digital (Bit)") && Trim(cells.value(StartBit)).isEmpty())
        return Text_Start_Bit;
    if (Trim(cells.value(Conversion)).isEmpty())
        return Text_Variable_Conversion;
    if (!Valid_Factor(cells.value(MultiplicationFactor), separator))
        return Text_Factor;
    return 0;
}
