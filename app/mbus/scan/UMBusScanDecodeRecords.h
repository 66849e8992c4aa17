#pragma once

// The decoder of the variable data structure of M-Bus user data: a block of
// data records (DIF, up to ten DIFEs, VIF, up to ten VIFEs, data), each made
// into one TVariable_MBus with its raw codes as texts, storage number,
// tariff and subunit, the data field wordings, the quantity and unit, the
// value as text and the two kind codes the network file stores.
//
// The decoder reads only inside the block it is given. A record that would
// pass the block's end, or has a tenth DIFE or VIFE still extended, ends the
// walk without a record; so do DIF 3Fh to 7Fh, data field code 8 and VIF
// 7Eh/FEh. Every call keeps its own working state, so wired and wireless
// decodings may run at the same time.

#include <QtGlobal>

class QChar;
class QString;
class TObjectList;
class TVariable_MBus;

// The most DIFEs, and the most VIFEs, that one record has.
inline constexpr int MBus_Max_Extensions = 10;

// The data field and VIFEs of the record being decoded, handed from the walk
// to the value decoding; what was not received is zero.
struct TDecodeHandOver {
    quint8 App_Data_Val[256] = {};
    quint8 App_Vife_Val[16] = {};
};

// Decodes Block[0..LastIndex] and appends the records to List (holding its
// Lock()); LastIndex below 0 is an empty block. False when a DIF 1Fh
// announced more records in a further telegram. In wireless mode a DIF 2Fh
// idle filler becomes a record with Real_Wireless_Var false.
bool Decode_Data_Records(TObjectList& List, int LastIndex, const quint8* Block, bool Wireless);

// Fills type_data, Type_Data_Vife, Desc_Type_Data and ValueStr of Var from
// the hand-over areas; a number is written with the user's decimal separator.
void Decode_VIF_Value(const TDecodeHandOver& HandOver, quint8 VIF, quint8 FirstVIFE, TVariable_MBus& Var, int NByte,
                      quint8 LVAR, quint8 DataField);
// The same with the decimal separator given (the walk takes it once per
// block).
void Decode_VIF_Value(const TDecodeHandOver& HandOver, quint8 VIF, quint8 FirstVIFE, TVariable_MBus& Var, int NByte,
                      quint8 LVAR, quint8 DataField, QChar Decimal);

// The BCD number of the first n bytes, least significant first; a high
// nibble Fh in the last byte makes it negative.
qint64 BCD_To_Int64(const quint8* Data, int n);
// 10 to the power n as a whole number: 0 for negative n, wrapping past 64 bits.
qint64 PowerOfTen64(int n);
// "7" becomes "07"; longer texts stay.
QString Two_Digit_Str(int n);
