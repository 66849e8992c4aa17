#pragma once

// The rule of the DMX default values: each channel's value, as typed, is a
// whole number 0..255.

#include <QStringList>

// The channel (from 1) of the first value that is not one, 0 when all are.
int DMX_First_Bad_Value(const QStringList& values);
