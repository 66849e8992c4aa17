#pragma once

// The check Update Device runs before the bank images are built: every table
// the images take ("LoRaWAN_SetAccess.xml", "SNMP_Trap.xml") is checked as its
// editor's OK checks it under the communication parameters in force, so that
// a table checked under other parameters (a lower payload size, the other
// FPort mode) never reaches the gateway. A payload size the image cannot hold
// is refused first.

#include <QString>

// True when every table passes or is missing; otherwise false with the
// message its editor shows for the first fault.
bool Check_Bank_Tables(QString& message);
