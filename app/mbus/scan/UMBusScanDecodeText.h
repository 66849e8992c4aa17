#pragma once

// The texts of the record decoder, made without a clock, locale or format
// lookup per record: the hex codes and data bytes from a prepared digit
// table, the dates and times of the records from prepared digit pairs, the
// values with the decimal separator taken once per block, and the time of
// decoding prepared once per second of the wall clock.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QtGlobal>

namespace mbustext {

// What one block's records share: the time of decoding in the user's short
// date and long time formats and the decimal separator of their values.
struct TDecodeStamp {
    QString date;
    QString time;
    QChar decimal;
};

// The stamp of a block decoded now. Its texts are those of Now() in the
// user's formats, prepared again when the second of the wall clock, the
// format settings' override or the test source of Now changes (and at every
// call while a test source replaces Now); each thread keeps its own.
const TDecodeStamp& DecodeStamp();

// "$" and the byte in two upper-case hex digits ("$0C").
const QString& DollarHex(quint8 b);
// Every code as "$" + two hex digits + " ".
QString CodeList(const quint8* codes, int count);
// Two upper-case hex digits a byte, no separator.
QString HexBytes(const quint8* bytes, int count);

// The decimal text of n with a "0" before a single character, written at
// out; returns the end ("7" gives "07", "-1" stays).
char16_t* TwoDigits(char16_t* out, int n);

// FloatToStr's text for Raw x 10^Exponent as the decoder computes it (the raw
// number as an extended-precision number, multiplied or divided by the
// power of ten, then taken as a double), made from the digits of Raw alone
// where they decide it.
QString ScaledNumberText(qint64 Raw, int Exponent, QChar decimal);
// The same text for a whole number given by its decimal digits (most
// significant first, any count): exact up to 15 significant digits, rounded
// to 15 past them, as FloatToStr shows every value.
QString ScaledDigitsText(bool Negative, const QByteArray& Digits, int Exponent, QChar decimal);
// Value x 10^Exponent in extended precision, as the decoder scales values.
long double ScaledValue(long double Value, int Exponent);

} // namespace mbustext
