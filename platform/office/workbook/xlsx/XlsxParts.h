#pragma once

// What the .xlsx writer and the .xlsx editor share: the cells and sheets as
// the program writes them.

#include "platform/office/OleAutomation.h"
#include "platform/office/workbook/Workbook.h"

#include <QtCore/QByteArray>

#include <functional>

#include <pugixml.hpp>

namespace platform::office {

// The value of a cell element: its type attribute and value (a text as an
// inline string). A date is its serial number (Serial when given: the one
// the cell was read with); its style is the caller's.
void SetXlsxCellValue(pugi::xml_node Cell, const OleVariant& Value, bool Date1904, const double* Serial = nullptr);
// A row element's number: its own, else the one after the row before.
int XlsxRowNumber(const pugi::xml_node& Row, int Previous);
// A cell element's column: its reference's, else the one after the cell before.
int XlsxColumnOf(const pugi::xml_node& Cell, int Previous);

// A worksheet part with the sheet's cells, each of the style StyleOf gives
// its value (none when empty).
QByteArray XlsxSheetPart(const WorkSheet& Sheet, bool Active, bool Date1904, const std::function<QString(const OleVariant&)>& StyleOf);

} // namespace platform::office
