#pragma once

// The reader of an EtherNet/IP adapter's Electronic Data Sheet as far as the
// scanner table needs it: the connections of its "[Connection Manager]"
// section, each decoded into the instances, connection points and real-time
// header formats of its path. It works on text alone, so that the chooser
// window, the tests and the fuzz target share it.
//
// Only a line beginning "Connection", a number and "=" starts an entry;
// further lines of an entry are joined to it with one blank, and a "$" starts
// a comment only outside double quotes. Fields are split at commas outside
// double quotes, so a name holding a comma keeps the fields after it in place.

#include <QList>
#include <QString>
#include <QStringList>

// One connection found in an EDS file.
class TConnData {
public:
    TConnData();

    qint32 ConnIndex; // 1-based, in the order found
    QString ConnName; // trimmed, its double quotes kept
    QString HelpStr;
    quint8 DimHeaderTO;
    quint8 DimHeaderOT;
    quint8 NumClass;
    quint8 InstanceTO;
    quint8 ConnPointTO;
    quint8 InstanceOT;
    quint8 ConnPointOT;
};

// Decodes one gathered entry (the text after "Connection<n> ="); false when
// it yields no connection. `ConnIndex` is left to the caller.
bool Decode_Connection_Entry(const QString& ConnStr, TConnData& data);

// The byte values of a connection path text: blank-separated hexadecimal
// pieces; pieces that are no byte value are skipped.
QList<int> Connection_Path_Bytes(const QString& path);

// The connections of the lines of an EDS file, in file order, numbered from 1.
QList<TConnData> Read_EDS_Connections(const QStringList& lines);
