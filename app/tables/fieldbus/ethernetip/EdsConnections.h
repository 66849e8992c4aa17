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
//
// A path is walked segment by segment: each logical segment's byte, the pad
// byte of a 16-bit or 32-bit one, then its value, low byte first (25 00 LL
// HH, 2D 00 LL HH, 26/2E 00 and four bytes), so a value byte that looks like
// a segment (2C, 24, ...) is always read as the value it is. A piece
// "[ParamN]" stands for the whole value, the default of ParamN of the file's
// "[Params]" section. The walk stops at a segment it cannot read (cut short,
// or of a kind whose length it does not know); a path whose points lie at or
// beyond that place gives no connection. A path with one
// connection point (an input-only or listen-only connection) gives that point
// to both directions, as one application path serves both. A path without
// any connection point segment after its configuration instance (20 04 24 97
// 24 64) names the points by instance segments, O > T first: for the
// Assembly class an instance and a connection point are the same number.

#include <QHash>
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
    quint32 InstanceTO;
    quint32 ConnPointTO;
    quint32 InstanceOT;
    quint32 ConnPointOT;
};

// The default values of the "[Params]" section by parameter number.
using TEdsParamDefaults = QHash<int, qint64>;

// Decodes one gathered entry (the text after "Connection<n> ="); false when
// it yields no connection, also when its path names a parameter that
// `params` has not or a value too wide for its segment. `ConnIndex` is left
// to the caller.
bool Decode_Connection_Entry(const QString& ConnStr, TConnData& data, const TEdsParamDefaults& params = {});

// The default values of the parameters of the lines of an EDS file: field 12
// of each "ParamN" entry of "[Params]" that is a number.
TEdsParamDefaults Read_EDS_Param_Defaults(const QStringList& lines);

// The connections of the lines of an EDS file, in file order, numbered from 1.
QList<TConnData> Read_EDS_Connections(const QStringList& lines);
