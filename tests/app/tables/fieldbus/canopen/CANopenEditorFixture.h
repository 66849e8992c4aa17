#pragma once

// A CANopen table editor in a project folder of the test's own: its two
// tables filled from column 1 on, OK pressed, and the boxes OK showed.

#include "app/tables/fieldbus/canopen/CANopenTableEditor.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"

template <class Editor>
class CANopenEditorTest : public FieldbusEditorTest<Editor> {
protected:
    // Shows the editor, fills both tables, presses OK: the boxes shown.
    QStringList PressOK(const QList<QStringList>& first, const QList<QStringList>& second, bool fault)
    {
        return FieldbusEditorTest<Editor>::PressOK({first, second}, fault);
    }

public:
    // The same, for helpers outside the fixture.
    QStringList PressOKFor(const QList<QStringList>& first, const QList<QStringList>& second, bool fault)
    {
        return PressOK(first, second, fault);
    }
};
