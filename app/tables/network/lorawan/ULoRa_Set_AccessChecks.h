#pragma once

// The rules of the LoRaWAN access table, over the rows its OK writes: the
// editor's check and the check before Update Device both run them, under the
// communication parameters in force when they run.

#include "app/tables/common/TableFileCheck.h"

// What the rules take from "ParGen.xml": the payload size (0 when it is not
// set) and the FPort mode (fixed unless "LoRa_FPort" says "VARIABLE"). A
// file that exists but cannot be read gives the defaults and, in `unreadable`,
// why it could not be read.
struct LoRa_Parameters {
    int MaxPayloadSize = 0;
    bool FPortFixed = true;
};
LoRa_Parameters Read_LoRa_Parameters(QString* unreadable = nullptr);
// The entries of each table: 256 with a fixed FPort, 223 with a variable one.
int LoRa_Table_Entries_For(const LoRa_Parameters& parameters);
// The first fault of the uplink rows, then of the downlink rows (sections in
// file order); rows whose Enable is not "Y" are not checked.
TableFault LoRa_Access_Fault(const TableRows& rows, const LoRa_Parameters& parameters);
// Update Device's first check: whether every enabled uplink row's byte count
// lies from 0 to the payload size less 2.
bool LoRa_Uplink_Fits(const TableRows& rows, const LoRa_Parameters& parameters);
// The table file checked as the editor, shown now, would check it.
bool Check_LoRa_Access_File(QString& message);
