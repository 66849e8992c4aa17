#pragma once

// The shapes, pictures and charts drawn over a worksheet's cells, by the
// cell each is anchored to. An export that moves records asks whether a
// record leaves the row of one, as a spreadsheet's own sort would take the
// drawing along.

#include "platform/office/package/ZipPackage.h"

namespace platform::office {

struct WorkSheet;

// The drawings of the worksheet whose part is Part, added to Sheet.Shapes:
// each anchored to the cell of its top left corner (a two-cell or one-cell
// anchor) and reaching down to the row of its other corner (for one
// anchored at one cell: its height over rows of the default height), named
// by its own name ("the shape \"Pfeil Muttern\""; "a shape"
// without one). One placed at a fixed position on the page (an absolute
// anchor, or a two-cell anchor kept absolute) is tied to no cell and left
// out, as is a drawing part that cannot be read.
void ReadSheetShapes(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet);

} // namespace platform::office
