#pragma once

// A stand-in for the gateway in configuration mode with a Telit or a
// RadioCrafts radio module: "OK\r" to every AT command, or the prompt ">"
// to every byte, the 257-byte answer to "0"; requests listed in `wrong` get
// "ERROR\r".

#include "tests/app/mbus/scan/ScriptedGateway.h"

namespace mbustest {

struct WirelessModel {
    bool telit = true;
    QList<QByteArray> wrong;
    QByteArray zeroAnswer = QByteArray(256, 'x') + '>';
    bool answersDisable = true;

    std::optional<QByteArray> answer(const QByteArray& r) const
    {
        if (wrong.contains(r))
            return QByteArray("ERROR\r");
        if (r == "Telvor_Enable_Configuration_Mode")
            return QByteArray("\n\rConfiguration_Mode Enabled!\n\r");
        if (r == "Telvor_Type_Radio_Module")
            return QByteArray(telit ? "\n\rTELIT\n\r" : "\n\rRADIOCRAFTS\n\r");
        if (r == "Telvor_Disable_Configuration_Mode")
            return answersDisable ? std::optional(QByteArray("\n\rConfiguration_Mode Disabled!\n\r")) : std::nullopt;
        if (telit)
            return QByteArray("OK\r");
        if (r == "0")
            return zeroAnswer;
        return QByteArray(">");
    }
};

// A byte text of the values, for comparing request lists.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(quint8(v));
    return out;
}

} // namespace mbustest
