#pragma once

// The automation servers this program brings, over real files:
// "excel.application" (.xlsx read and written, .xls read), "word.application"
// (.docx) and "ADODB.Connection" / "ADODB.RecordSet" (.mdb, read only).

#include "platform/office/OleAutomation.h"

namespace platform::office {

OleObject CreateExcelApplication();
OleObject CreateWordApplication();
OleObject CreateAdoConnection();
OleObject CreateAdoRecordSet();

} // namespace platform::office
