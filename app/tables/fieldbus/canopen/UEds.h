#pragma once

// The CANopen EDS export: the electronic data sheet by which a master's
// configuration tool knows the gateway as a CANopen node. It reads the PDO
// table ("PDO_CANopen.xml") and the SDO server table ("SDO_Server_CANopen.xml")
// as their editors describe them, and writes the identity, the fixed
// communication objects, per PDO its communication and mapping parameters
// and data object, and per server index one manufacturer object.
//
// A file the tables cannot give a sound EDS from (not XML, a server value
// that is no whole number or outside the manufacturer range, an Index and
// SubIndex used twice, more than 30 PDOs or a length outside 1 .. 8) stops
// the export with its reason; the text is built whole before the file is
// written, so nothing is written then and an older file stays.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QDate;
class QDateTime;
class QTime;

struct TPDO_Entry {
    qint32 COB_ID = 0;
    qint32 Dimension = 0; // the PDO's length in bytes
};

struct SDO_Sub_Type {
    quint8 Sub = 0;
    quint8 Quantity = 0; // the row's N Byte
    bool Readonly = false; // a row of "SDO_Read"
};

struct SDO_Index {
    quint16 Index = 0;
    QList<SDO_Sub_Type> Sub_Indexs;
};

// The PDOs a direction holds, the rows the PDO editor writes.
constexpr int PDO_Per_Direction = 30;

// Receive PDOs from entry 0, transmit PDOs from entry 30, in file order.
extern std::array<TPDO_Entry, 2 * PDO_Per_Direction> PDO_Table;
extern qint32 Num_RX_PDO;
extern qint32 Num_TX_PDO;
// The server's objects in the order their indexes first appear.
extern QList<SDO_Index> SDO_Index_List;

// The names of the data sub-entries of PDO n's data object are entry n - 1
// followed by the sub-index.
extern const std::array<const char*, PDO_Per_Direction> RPDO_Var_Names;
extern const std::array<const char*, PDO_Per_Direction> TPDO_Var_Names;

// Builds the EDS and saves it under FileName (the registered command
// "Write_EDS_File"); false with the reason when nothing was written.
bool Write_EDS_File(const QString& FileName, QString& error);

// The steps of the export, for its tests.
bool Load_PDO_Table(QString& error);
bool Load_SDO_Server_Table(QString& error);
int Find_SDO_Index(int Index);
void Sort_SDO_Sub_Indexs();
// The lines of the EDS of the loaded tables, stamped with `time`.
QStringList EDS_Lines(const QDateTime& time);
// "03:07PM"; hour 0 is "12:..AM", hour 12 "12:..PM".
QString EDS_Time_Text(const QTime& time);
// "03-07-2025": month, day, year.
QString EDS_Date_Text(const QDate& date);
