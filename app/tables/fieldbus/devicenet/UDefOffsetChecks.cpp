/*
 * Walks the slaves and their bytes once and returns the message of the first fault, built from
 * language texts, the slave ID and the byte number. Inputs are only tested against the end of the
 * data area. Outputs are also entered in `check`, one entry per position, so a second use is found
 * by a single lookup.
 */
#include "app/tables/fieldbus/devicenet/UDefOffsetChecks.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"

namespace {

constexpr int Text_Same_Output = 3921;
constexpr int Text_Input_Outside = 3926;
constexpr int Text_Output_Outside = 3927;
constexpr int Text_Slave_Id = 3928;

const QString Line_Break = QStringLiteral("\n\r");

QString Outside_Message(int text, int id, int byte)
{
    return Lang_Texts[text] + Line_Break + Lang_Texts[Text_Slave_Id] + QString::number(id) + Lang_Texts[3923]
        + QString::number(byte) + QStringLiteral(")");
}

// `first` is the slave and byte already holding the position; `id` and `byte` are the later ones
// that ask for it.
QString Clash_Message(const std::pair<int, int>& first, int id, int byte)
{
    return Lang_Texts[Text_Same_Output] + Line_Break + QStringLiteral("( ") + Lang_Texts[3922]
        + QString::number(first.first) + Lang_Texts[3923] + QString::number(first.second) + Lang_Texts[3924]
        + QString::number(id) + Lang_Texts[3925] + QString::number(byte) + QStringLiteral(")");
}

// "None" and an empty cell read as -1 and name no position.
int OffsetPosition(const QStringList& offsets, int byte)
{
    return Typed_Hex_Int(offsets.value(byte));
}

} // namespace

QString DefOffset_Fault(const std::vector<std::unique_ptr<TSlave_DN>>& slaves, TByteOffsetArray& check)
{
    check.fill({-1, -1});
    for (const auto& slave : slaves) {
        for (int i = 0; i < slave->ByteIN; ++i) {
            if (OffsetPosition(slave->SL_ByteIN, i) >= DN_Data_Bytes)
                return Outside_Message(Text_Input_Outside, slave->ID, i);
        }
        for (int i = 0; i < slave->ByteOUT; ++i) {
            const int position = OffsetPosition(slave->SL_ByteOUT, i);
            if (position < 0)
                continue;
            // This test must stand before the lookup, as `position` is the array index: 1439 is
            // the last valid one and 1440 is refused.
            if (position >= DN_Data_Bytes)
                return Outside_Message(Text_Output_Outside, slave->ID, i);
            if (check[position].first != -1)
                return Clash_Message(check[position], slave->ID, i);
            // Example: if byte 0 of slave 5 takes position 10, `check[10]` becomes {5, 0}, and a
            // later output byte naming 10 is reported against it.
            check[position] = {slave->ID, i};
        }
    }
    return {};
}
