#pragma once

// The rules of the Modbus TCP master tables: the slave's address and port,
// then the rules the RTU rows follow, each with its own text.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// True when the text is no IPv4 address: exactly four dot-separated parts,
// none empty, each a typed number 0..255.
bool Check_IP_Address(const QString& text);

TFieldFault Modbus_TCP_Row_Fault(const QStringList& cells, bool write, int nbyte, bool topicShown = false);
