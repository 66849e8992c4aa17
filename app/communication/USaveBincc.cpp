// The image builder's entry points (build and save), its shared state and the
// file reading and byte helpers its steps share.

#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccState.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/shell/ULanguage.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/core/files/Files.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace savebin {

BuilderState& State()
{
    static BuilderState state;
    return state;
}

bool Read_Project_Table(const TableFile& file, const QString& path, TableRows& rows, QString& error)
{
    rows = TableRows(file.sections.size());
    const auto keep = [&rows](int g, int, const QStringList& cells, const platform::XmlElement&) { rows[g] << cells; };
    QString reason;
    if (Visit_Table_File(file, path, keep, reason, Sections::Required))
        return true;
    error = File_Fault(path, reason);
    return false;
}

void StoreText(quint8* field, int size, const QString& text)
{
    std::fill_n(field, size, quint8(0));
    const int count = std::min<int>(text.size(), size);
    for (int i = 0; i < count; ++i)
        field[i] = quint8(text.at(i).unicode() & 0xFF);
}

void Put8(quint8* at, quint8 value)
{
    at[0] = value;
}

void Put16(quint8* at, quint16 value)
{
    at[0] = quint8(value);
    at[1] = quint8(value >> 8);
}

void Put32(quint8* at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = quint8(value >> (8 * i));
}

quint32 Get32(const quint8* at)
{
    return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
}

} // namespace savebin

using namespace savebin;

bool Compile_Bin_Banks(QString& error)
{
    BuilderState& state = State();
    state.bank1Buffer.clear();
    state.bank2Buffer.clear();

    Init_Bank1_Defaults();
    Init_LoRa_Defaults();
    Init_SNMP_Trap_Tables();
    if (!Read_ParGen_For_Bank(error))
        return false;
    Put32(&state.bank1[0x65C], Bank2_Device_Address);
    Put32(&state.bank1[0x1E8], SNMP_Trap_Read_Device_Address);
    if (!Read_SNMP_Trap_For_Bank(error))
        return false;
    if (!Read_LoRa_Access_For_Bank(Get32(&state.bank1[0x65C]), error))
        return false;

    QByteArray bank1(Bank1_Size, '\0');
    Write_Bank1(0, bank1);
    QByteArray bank2(Bank2_Size, '\0');
    const int pos = Write_LoRa_Block(0, bank2);
    Write_SNMP_Trap_Tables(pos, bank2);
    state.bank1Buffer = bank1;
    state.bank2Buffer = bank2;
    return true;
}

namespace {

constexpr int Text_Banks_Kept = 2941;

} // namespace

// The two banks are one configuration: each is written whole under a new
// name beside its file first, and both are put in place only when both are
// written. Should the second not go in place after the first did, the first
// gets its old content back. A failure names the file and says that both
// keep what they held.
bool Save_Bin_Files(QString& error)
{
    const QString bin = Path_Project + QDir::separator() + "bin" + QDir::separator();
    const QString paths[2] = {bin + "bank1.bin", bin + "bank2.bin"};
    const QByteArray* data[2] = {&State().bank1Buffer, &State().bank2Buffer};
    QString reason;
    const auto fail = [&](int bank) {
        error = File_Fault(paths[bank], reason) + Lang_Texts[Text_Banks_Kept];
        return false;
    };
    for (int bank = 0; bank < 2; ++bank) {
        if (data[bank]->isEmpty()) {
            reason = QStringLiteral("no image built");
            return fail(bank);
        }
    }
    platform::FileReplacement first(paths[0]), second(paths[1]);
    platform::FileReplacement* replacements[2] = {&first, &second};
    for (int bank = 0; bank < 2; ++bank)
        if (!replacements[bank]->Begin(reason) || !replacements[bank]->Write(*data[bank], reason))
            return fail(bank);
    QFile old(first.TargetPath());
    const bool hadOld = old.exists();
    const QByteArray oldContent = hadOld && old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    old.close();
    if (!first.Commit(reason))
        return fail(0);
    if (second.Commit(reason))
        return true;
    QString ignored;
    if (hadOld)
        platform::ReplaceFile(paths[0], oldContent, ignored);
    else
        QFile::remove(first.TargetPath());
    return fail(1);
}

const std::array<quint8, Bank1_Size>& Bank1_Image()
{
    return State().bank1;
}

const TLoRaWAN_Block& LoRaWAN_Block()
{
    return State().loRa;
}

const QByteArray& Bank1_Buffer()
{
    return State().bank1Buffer;
}

const QByteArray& Bank2_Buffer()
{
    return State().bank2Buffer;
}
