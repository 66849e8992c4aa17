/*
 * Turns the stored PDO and SDO server tables into the lines of an EDS file and saves them.
 * Write_EDS_File drives the whole path: it empties the object list, loads both tables into the
 * globals below, sorts the sub-indexes, and only then builds and writes the lines. The globals are
 * shared state that each run overwrites, so their content counts only after both loads have
 * succeeded.
 */
#include "app/tables/fieldbus/canopen/UEds.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/StringList.h"

#include <QDateTime>

// The first half holds the RX entries from 0, the second half the TX entries from
// PDO_Per_Direction. Entries past the matching count may be left from an earlier load, so readers
// must stop at Num_RX_PDO or Num_TX_PDO.
std::array<TPDO_Entry, 2 * PDO_Per_Direction> PDO_Table{};
qint32 Num_RX_PDO = 0;
qint32 Num_TX_PDO = 0;
QList<SDO_Index> SDO_Index_List;

namespace {

constexpr int Text_PDO_Unreadable = 3592;
constexpr int Text_Too_Many_PDOs = 3593;
constexpr int Text_Bad_Dimension = 3594;
constexpr int Text_Server_Unreadable = 3595;
constexpr int Text_Server_Not_Number = 3596;
constexpr int Text_Server_Index_Range = 3597;
constexpr int Text_Server_Pair_Twice = 3598;
constexpr int Text_Not_Written = 3599;

// Columns of the table files as their editors read them (from column 1).
constexpr int PDO_COB_ID = 0;
constexpr int PDO_Dimension = 1;
constexpr int SDO_Index_Cell = 0;
constexpr int SDO_SubIndex_Cell = 1;
constexpr int SDO_NByte_Cell = 2;

// Where a fault of a table file lies, as its messages name it.
QString Place(const TableSection& section, int row)
{
    return section.name + QStringLiteral(", ") + QString::number(row);
}

bool Load_PDO_Section(const TableSection& section, const QList<QStringList>& rows, int first, qint32& count,
                      QString& error)
{
    // Checked before anything is stored, since a surplus RX row would run into the TX half and a
    // surplus TX row past the end of the array.
    if (rows.size() > PDO_Per_Direction) {
        error = Lang_Texts[Text_Too_Many_PDOs] + section.name;
        return false;
    }
    // Set before the rows are checked, so after a bad Dimension the count covers rows that were
    // not loaded.
    count = qint32(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        TPDO_Entry& entry = PDO_Table[first + i];
        entry.COB_ID = Typed_Hex_Int(rows[i].value(PDO_COB_ID), 0);
        // An unreadable Dimension falls back to 8, a full frame, whereas a readable 0 or 9 is
        // refused below.
        entry.Dimension = Typed_Hex_Int(rows[i].value(PDO_Dimension), 8);
        if (Outside(entry.Dimension, 1, 8)) {
            error = Lang_Texts[Text_Bad_Dimension] + Place(section, i + 1);
            return false;
        }
    }
    return true;
}

// Adds one server row; false with the reason when it cannot become an object.
bool Add_SDO_Entry(const TableSection& section, int row, const QStringList& cells, bool readonly, QString& error)
{
    int index = 0;
    int sub = 0;
    int quantity = 0;
    // The strict conversion throws where the plain one would fall back, so a bad cell is reported
    // instead of turning into some other object.
    try {
        index = Typed_Hex_Int_Strict(cells.value(SDO_Index_Cell));
        sub = Typed_Hex_Int_Strict(cells.value(SDO_SubIndex_Cell));
        quantity = Typed_Hex_Int_Strict(cells.value(SDO_NByte_Cell));
    } catch (const EConvertError& e) {
        error = Lang_Texts[Text_Server_Not_Number] + Place(section, row) + QStringLiteral(": ") + e.Message();
        return false;
    }
    // Outside the manufacturer range an object would stand in for one of
    // the fixed or PDO objects, and the EDS would hold that section twice.
    if (Outside(index, 0x2000, 0x5FFF)) {
        error = Lang_Texts[Text_Server_Index_Range] + Place(section, row);
        return false;
    }
    const SDO_Sub_Type entry{quint8(sub), quint8(quantity), readonly};
    // Rows with the same index share one object: 0x2000 sub 1 and 0x2000 sub 2 give one record
    // with two entries, while a second 0x2000 sub 1 is refused, even when it comes from the other
    // server table.
    const int found = Find_SDO_Index(index);
    if (found < 0) {
        SDO_Index_List.append({quint16(index), {entry}});
        return true;
    }
    QList<SDO_Sub_Type>& subs = SDO_Index_List[found].Sub_Indexs;
    for (const SDO_Sub_Type& other : subs) {
        if (other.Sub == entry.Sub) {
            error = Lang_Texts[Text_Server_Pair_Twice] + Place(section, row);
            return false;
        }
    }
    subs.append(entry);
    return true;
}

} // namespace

bool Load_PDO_Table(QString& error)
{
    // Cleared first, so that a file that cannot be read leaves no PDOs counted.
    Num_RX_PDO = 0;
    Num_TX_PDO = 0;
    const TableFile& file = PDO_CANopen_File();
    TableRows rows;
    QString reason;
    if (!Read_Table_File(file, File_PDO_CANopen, rows, reason)) {
        error = Lang_Texts[Text_PDO_Unreadable] + reason;
        return false;
    }
    // The TX section is loaded only when the RX section passed; otherwise Num_TX_PDO stays 0.
    return Load_PDO_Section(file.sections[0], rows[0], 0, Num_RX_PDO, error)
        && Load_PDO_Section(file.sections[1], rows[1], PDO_Per_Direction, Num_TX_PDO, error);
}

// Adds to SDO_Index_List without clearing it. The caller has to empty the list first, or a second
// load would meet its own entries as duplicates.
bool Load_SDO_Server_Table(QString& error)
{
    const TableFile& file = SDO_Server_CANopen_File();
    TableRows rows;
    QString reason;
    if (!Read_Table_File(file, File_SDO_Server_CANopen, rows, reason)) {
        error = Lang_Texts[Text_Server_Unreadable] + reason;
        return false;
    }
    for (int g = 0; g < rows.size(); ++g) {
        for (int r = 0; r < rows[g].size(); ++r) {
            // Rows of the first section become read-only entries, those of the second do not; row
            // numbers in messages count from 1.
            if (!Add_SDO_Entry(file.sections[g], r + 1, rows[g][r], g == 0, error))
                return false;
        }
    }
    return true;
}

// Gives the position in the list, not the object's index, and -1 when there is none.
int Find_SDO_Index(int Index)
{
    for (int i = 0; i < SDO_Index_List.size(); ++i) {
        if (SDO_Index_List[i].Index == Index)
            return i;
    }
    return -1;
}

// Orders the entries within each object only; the objects themselves stay in the order in which
// their index first appeared.
void Sort_SDO_Sub_Indexs()
{
    for (SDO_Index& record : SDO_Index_List) {
        // A stable sort: entries of one sub-index keep their order.
        std::stable_sort(record.Sub_Indexs.begin(), record.Sub_Indexs.end(),
                         [](const SDO_Sub_Type& a, const SDO_Sub_Type& b) { return a.Sub < b.Sub; });
    }
}

bool Write_EDS_File(const QString& FileName, QString& error)
{
    SDO_Index_List.clear();
    // Both tables are loaded before the target is touched, so a fault in them leaves an existing
    // EDS file as it was.
    if (!Load_PDO_Table(error) || !Load_SDO_Server_Table(error))
        return false;
    Sort_SDO_Sub_Indexs();
    TStringList EDS_Lines_List;
    for (const QString& line : EDS_Lines(Now()))
        EDS_Lines_List.Add(line);
    try {
        EDS_Lines_List.SaveToFile(FileName, TEncoding::ANSI);
    } catch (const Exception& e) {
        error = Lang_Texts[Text_Not_Written] + e.Message();
        return false;
    }
    return true;
}
