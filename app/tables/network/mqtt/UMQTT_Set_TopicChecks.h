#pragma once

// The rules of the MQTT topic rows, apart from the window. A row is given by
// its cells from column 0 on (real columns, hidden ones included) and by which
// columns are shown: a rule on a column runs only while that column is shown,
// except the publish timer rule, which always runs. Each answers the text
// index of the first fault (0 when the row passes); a position fault is
// followed in the message by the last valid position.

#include <QString>
#include <QStringList>

#include <functional>

// An odd number of "$" leaves a keyword open.
bool Error_In_Topic_Template(const QString& text);

using MQTT_Column_Shown = std::function<bool(int column)>;

constexpr int MQTT_Publish_Position_Fault = 5256;
constexpr int MQTT_Subscribe_Position_Fault = 5261;

int MQTT_Publish_Fault(const QStringList& cells, const MQTT_Column_Shown& shown, int Byte_IN);
int MQTT_Subscribe_Fault(const QStringList& cells, const MQTT_Column_Shown& shown, int Byte_OUT);
