/*
 * Defines the virtual destructor out of line, in this one unit.
 */
#include "platform/core/runtime/TObject.h"

TObject::~TObject() = default;
