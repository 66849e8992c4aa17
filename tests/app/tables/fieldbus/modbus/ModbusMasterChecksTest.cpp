// The rules of the Modbus RTU and TCP master tables: each case runs on the
// RTU row and on the TCP row (its columns two places further right, after
// the slave's address and port), each table with its own text indexes.

#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_AccessChecks.h"
#include "app/tables/fieldbus/modbus/USetAccessChecks.h"

#include <gtest/gtest.h>

namespace {

// RTU rows from column 0, passing every check: a Holding Register read at
// 0 and a Holding Register write at 0.
QStringList ReadRow()
{
    return {"1", "Y", "1", "Holding Register", "0", "1", "1000", "0", "0", "", "N", "N", "", "r"};
}

QStringList WriteRow()
{
    return {"1", "Y", "1", "Holding Register", "0", "1", "0", "N", "N", "0", "0", "", "N", "N", "w"};
}

QStringList TcpRow(QStringList rtu)
{
    rtu.insert(2, "502");
    rtu.insert(2, "192.168.1.125");
    return rtu;
}

// Columns of an RTU row; a TCP row's are two further right.
enum { Slave = 2, Type = 3, Address = 4, NPoint = 5, Poll = 6, RMaxError = 7, RPosition = 8, RBit = 9,
       WMaxError = 9, WPosition = 10, WBit = 11 };

struct ModbusCase {
    bool write;
    QList<std::pair<int, QString>> cells; // RTU columns
    int rtu;                              // fault texts, 0: passes
    int tcp;
    QString tail;
};

TEST(ModbusMasterChecks, RowsOfBothEditorsInBothTables)
{
    const ModbusCase cases[] = {
        {false, {{Type, "Holding Register"}, {RPosition, "1490"}, {NPoint, "5"}}, 0, 0, ""},
        {false, {{Type, "Holding Register"}, {RPosition, "1490"}, {NPoint, "6"}}, 3077, 3149, ""},
        {false, {{Type, "Coil Status"}, {RPosition, "1499"}, {RBit, "7"}, {NPoint, "1"}}, 0, 0, ""},
        {false, {{Type, "Coil Status"}, {RPosition, "1499"}, {RBit, "7"}, {NPoint, "2"}}, 3077, 3149, ""},
        {false, {{Type, " input status "}, {RPosition, "1499"}, {RBit, "0"}, {NPoint, "8"}}, 0, 0, ""},
        {false, {{Type, "Input Register"}, {NPoint, "126"}}, 3072, 3144, "125"},
        {false, {{Type, "Input Register"}, {NPoint, "125"}}, 0, 0, ""},
        {false, {{Type, "Coil Status"}, {RBit, "0"}, {NPoint, "2001"}}, 3072, 3144, "2000"},
        {true, {{Type, "Holding Register"}, {NPoint, "124"}}, 3082, 3155, "123"},
        {true, {{Type, "Coil Status"}, {WBit, "0"}, {NPoint, "1968"}}, 0, 0, ""},
        {true, {{Type, "Coil Status"}, {WBit, "0"}, {NPoint, "1969"}}, 3082, 3155, "1968"},
        // an Input Status is no bit row of the write table
        {true, {{Type, "Input Status"}, {NPoint, "124"}}, 3082, 3155, "123"},
        {false, {{Poll, "0"}}, 3073, 3199, ""},
        {true, {{Poll, "0"}}, 0, 0, ""},
        {true, {{Poll, "100000001"}}, 3083, 3156, ""},
        {false, {{Type, "Coil Status"}, {RBit, ""}}, 3076, 3148, ""},
        {true, {{Type, "Coil Status"}, {WBit, ""}}, 3086, 3159, ""},
        {false, {{RBit, ""}}, 0, 0, ""},
        // a bit row's Start Bit must be a bit
        {false, {{Type, "Coil Status"}, {RBit, "9"}}, 3076, 3148, ""},
        {false, {{Type, "Input Status"}, {RBit, "abc"}}, 3076, 3148, ""},
        {true, {{Type, "Coil Status"}, {WBit, "8"}}, 3086, 3159, ""},
        {true, {{Type, "Coil Status"}, {WBit, "-1"}}, 3086, 3159, ""},
        {false, {{RBit, "9"}}, 0, 0, ""},
        {false, {{Slave, "0"}}, 3069, 3141, ""},
        {false, {{Slave, "248"}}, 3069, 3141, ""},
        {true, {{Slave, "x"}}, 3079, 3152, ""},
        {false, {{Slave, "$F7"}}, 0, 0, ""},
        {false, {{Type, ""}}, 3070, 3142, ""},
        {true, {{Type, ""}}, 3080, 3153, ""},
        {false, {{Address, "65536"}}, 3071, 3143, ""},
        {true, {{Address, "-1"}}, 3081, 3154, ""},
        {false, {{RMaxError, ""}}, 3074, 3146, ""},
        {true, {{WMaxError, "100000001"}}, 3084, 3157, ""},
        {false, {{RPosition, "1500"}}, 3075, 3147, "1499"},
        {true, {{WPosition, "1500"}}, 3085, 3158, "1499"},
        {true, {{WPosition, "1498"}, {NPoint, "2"}}, 3087, 3160, ""},
        // the first failing check speaks
        {false, {{Slave, "0"}, {Address, "-1"}}, 3069, 3141, ""},
    };
    for (const ModbusCase& c : cases) {
        QStringList rtu = c.write ? WriteRow() : ReadRow();
        for (const auto& [column, text] : c.cells)
            rtu[column] = text;
        SCOPED_TRACE(rtu.join('|').toStdString());
        EXPECT_EQ(SetAccess_Row_Fault(rtu, c.write, 1500), (TFieldFault{c.rtu, c.tail}));
        EXPECT_EQ(Modbus_TCP_Row_Fault(TcpRow(rtu), c.write, 1500), (TFieldFault{c.tcp, c.tail}));
    }
}

// The read table asks for a Topic only while its column shows.
TEST(ModbusMasterChecks, TopicWhileItsColumnShows)
{
    EXPECT_EQ(SetAccess_Row_Fault(ReadRow(), false, 1500, true), TFieldFault{3078});
    EXPECT_EQ(Modbus_TCP_Row_Fault(TcpRow(ReadRow()), false, 1500, true), TFieldFault{3198});
    QStringList row = ReadRow();
    row[12] = " t ";
    EXPECT_EQ(SetAccess_Row_Fault(row, false, 1500, true), TFieldFault{});
    EXPECT_EQ(SetAccess_Row_Fault(WriteRow(), true, 1500, true), TFieldFault{});
}

TEST(ModbusMasterChecks, IPAddresses)
{
    const struct {
        QString text;
        bool invalid;
    } cases[] = {
        {"192.168.1.125", false}, {"0.0.0.0", false}, {"255.255.255.255", false}, {"192.168.1", true},
        {"192.168.1.256", true}, {"192.168.1.1.5", true}, {"192.168..1", true}, {"", true},
        {"192.168.1.", true}, {".168.1.1", true}, {"a.b.c.d", true},
        // a blank after a part is read as one before it: taken
        {"192.168.1.1 ", false}, {" 192.168.1.1", false}, {"192.168.1.1x", true},
        {"192.168.1.-1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check_IP_Address(c.text), c.invalid) << c.text.toStdString();
}

TEST(ModbusMasterChecks, TcpAddressAndPortComeFirst)
{
    const struct {
        bool write;
        int column;
        QString text;
        int fault;
    } cases[] = {
        {false, 2, "192.168.1", 3139}, {true, 2, "192.168.1.256", 3150}, {false, 3, "65536", 3140},
        {true, 3, "65536", 3151}, {false, 3, "", 3140}, {false, 3, "65535", 0}, {true, 3, "0", 0},
    };
    for (const auto& c : cases) {
        QStringList row = TcpRow(c.write ? WriteRow() : ReadRow());
        row[c.column] = c.text;
        row[4] = "0"; // a Slave ID fault would come later
        EXPECT_EQ(Modbus_TCP_Row_Fault(row, c.write, 1500).text, c.fault ? c.fault : (c.write ? 3152 : 3141))
            << c.text.toStdString();
    }
}

} // namespace
