#pragma once

// The rules both Modbus master editors share: the checks of a read or a write
// row from the Slave ID on. The TCP rows hold the slave's address and port
// before the Slave ID, so its columns stand `offset` places further right.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// The fault texts of one table, in the order of its checks.
struct TModbusTexts {
    int slave, type, address, npoint, poll, maxError, position, bit, lastByte, topic;
};

struct TModbusTable {
    bool write = false;
    int offset = 0;         // 0 for RTU rows, 2 for TCP rows
    TModbusTexts texts{};
    bool topicShown = false; // the read table's Topic must be chosen while its column shows
};

// The first fault of an enabled row; `nbyte` is the size of the data area
// its Position addresses. A bit row's Start Bit must read as 0..7.
TFieldFault Modbus_Row_Fault(const QStringList& cells, const TModbusTable& table, int nbyte);
