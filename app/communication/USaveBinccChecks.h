#pragma once

// The checks Update Device runs before the bank images are built. First the
// payload check: every enabled uplink row must fit the payload size that Set
// Communication shows. Then the parameters, by the verdict of Set
// Communication on the values it shows (UParGenValues.h); then every table
// the images take ("LoRaWAN_SetAccess.xml", "SNMP_Trap.xml") is checked as its
// editor's OK checks it under the communication parameters in force, so that
// a table checked under other parameters (a lower payload size, the other
// FPort mode) never reaches the gateway.

#include <QString>

// True when every table passes or is missing; otherwise false with the
// message its editor shows for the first fault.
bool Check_Bank_Tables(QString& message);
// True when every enabled uplink row fits; false with `error` naming the
// file that cannot be read, or the file, table, row and limit of the first
// fault the table's check finds (empty only when it finds none).
bool Check_Config_LoraWAN(QString& error);
