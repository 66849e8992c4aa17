/*
 * Scans the typed channel values in order and stops at the first outside 0..255.
 */
#include "app/tables/fieldbus/dmx/UDMXDefValChecks.h"

#include "app/tables/common/TableEditorFrame.h"

int DMX_First_Bad_Value(const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (Outside(Typed_Hex_Int(values[i]), 0, 255))
            return i + 1;
    }
    return 0;
}
