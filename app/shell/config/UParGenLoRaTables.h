#pragma once

#include <QString>
#include <QStringList>

// The LoRaWAN data rates that each RF band offers and the largest application
// payload that each band and data rate allow. The item texts are compared and
// stored whole, separators included, so they are reproduced exactly.

// The RF bands in the order the band list offers them.
QStringList LoRa_RF_Bands();
// The data-rate items of a band (exact band text, letter case counts); an
// empty list for any other text.
QStringList LoRa_DataRate_Items(const QString& band);
// The largest payload in bytes for the band and the exact data-rate item
// text; 0 when the band or the item is not in the tables.
quint8 LoRa_Max_Payload(const QString& band, const QString& dataRateItem);

// How a stored data-rate text is read, by the parameter form and by the image
// alike, as the other lists are: the band's item that the text names,
// trimmed, letter case ignored and any run of blanks and tabs taken as one
// blank; -1 when it names none (the form then shows no rate, and the check
// refuses it). The number of an item is the text before its first "-",
// trimmed (0 without a "-" or a number).
int LoRa_DataRate_Number(const QString& text);
int LoRa_DataRate_Index(const QString& band, const QString& text);
int LoRa_DataRate_Of(const QString& band, const QString& text);
