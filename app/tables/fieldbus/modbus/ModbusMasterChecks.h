#pragma once

// The rules both Modbus master editors share: the checks of a read or a write
// row from the Slave ID on. The TCP rows hold the slave's address and port
// before the Slave ID, so its columns stand `offset` places further right.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// The columns of an RTU row; a TCP row's stand `offset` further right.
namespace modbus_columns {
enum : int {
    Slave_ID = 2,
    Type = 3,
    Address = 4,
    NPoint = 5,
    PollTime = 6,
    Read_MaxError = 7,
    Read_Position = 8,
    Read_Bit = 9,
    Read_Topic = 12,
    Write_MaxError = 9,
    Write_Position = 10,
    Write_Bit = 11,
};
} // namespace modbus_columns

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
