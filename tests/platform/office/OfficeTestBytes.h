#pragma once

// Little-endian numbers as bytes, for the binary files the office tests build
// by hand.

#include <QtCore/QByteArray>

#include <cstdint>

namespace officetest {

inline QByteArray le16(int Value) { return QByteArray(1, char(Value & 0xFF)) + char((Value >> 8) & 0xFF); }

inline QByteArray le32(uint32_t Value) { return le16(int(Value & 0xFFFF)) + le16(int(Value >> 16)); }

} // namespace officetest
