#pragma once

// The agreement driver of the configuration files: from a configuration the
// program writes, it generates hand edits of "ParGen.xml",
// "LoRaWAN_SetAccess.xml" and "SNMP_Trap.xml" (letter case, blanks and tabs,
// separators, "0x" and "$" prefixes, numbers one past each end, empty and
// missing values, non-numbers, items of other bands, extra rows), then asks
// every reader: Set Communication and the two table editors (what they
// show), the check before Update Device, the bank image builder and the MIB
// export. The invariant: the windows show V, the check passes, the banks hold
// V and the MIB names V; or the check refuses naming the element or table.
//
// The model's rules are plain code of their own, written from what each
// window shows and what each image field means; no program rule is called to
// compute an expectation.

#include "tests/grid/model/ByteSource.h"

#include <QString>
#include <QStringList>

namespace agreement {

// Sets up the configuration folder and the windows once (the caller has set
// the executable folder); every Play works on the same folder.
void Prepare(const QString& folder);
// Plays one generated configuration; the empty text when every reader
// agrees, otherwise what disagreed. `log` receives the edits made.
// The choices come from a seeded generator in the tests, from the fuzzer's
// input in the fuzz target (the grid model's byte sources).
QString Play(gridmodel::ByteSource& source, QStringList& log);
// The files of the last configuration played, for a failure report.
QString Files_Played();
// Closes the windows Prepare made.
void Finish();

} // namespace agreement
