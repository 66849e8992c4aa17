#pragma once

// What the .xlsx writer and the .xlsx editor share: the cells and sheets as
// the program writes them.

#include "platform/office/OleAutomation.h"
#include "platform/office/workbook/Workbook.h"

#include <QtCore/QByteArray>

#include <pugixml.hpp>

namespace platform::office {

// The value of a cell element: its type attribute and value (a text as an
// inline string). A date is its serial number; its style is the caller's.
void SetXlsxCellValue(pugi::xml_node Cell, const OleVariant& Value, bool Date1904);
// A worksheet part with the sheet's cells. OwnStyles: the package's styles
// are the writer's, whose style 1 shows dates.
QByteArray XlsxSheetPart(const WorkSheet& Sheet, bool Active, bool Date1904, bool OwnStyles);

} // namespace platform::office
