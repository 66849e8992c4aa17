#pragma once

// What a scan finds: the wired slaves that answered (TSlave_MBus), the
// wireless meters that were heard (TSlave_wMBus), each owning its decoded
// data records (TVariable_MBus). The shell's List_Slave_MBus and
// List_Slave_wMBus own the slaves; whoever reads or changes a list, a slave
// in it or the slave's records holds that list's Lock().

#include "app/shell/TObjectList.h"

#include <QString>

#include <array>
#include <map>
#include <utility>

class QTreeWidgetItem;

// One decoded data record of a meter's answer.
class TVariable_MBus : public TObject {
public:
    qint32 dato_A = 0; // data bytes 0 to 3, little-endian
    qint32 dato_B = 0; // data bytes 4 to 7; later bytes add onto it
    quint8 dimension = 0; // data field code
    quint16 function_fild = 0;
    qint64 storage_number = 0;
    quint16 tarif = 0;
    quint16 device = 0; // subunit
    quint16 type_data = 0; // VIF kind code; 65535 when the VIF names none
    quint16 scale = 0;
    bool errata = false;
    QString sterror;
    qint32 nbyte = 0;
    QString descdim;
    qint32 numdife = 0;
    qint32 numvife = 0;
    qint32 vifvalue = -1;
    qint32 PrinVIFE = 0;
    quint8 casovif = 0; // 0 primary, 1 after FDh, 2 after FBh, 100 manufacturer, 101 plain text
    qint32 numdato = 0;
    quint8 VIF = 0;
    QString VIFE;
    QString DIF;
    QString DIFE;
    QString totdati;
    QString VIF_ASCII;
    QString Description;
    QString datagiorno;
    QString tempo;
    QString icon;
    qint32 Type_Data_Vife = 0; // VIFE kind code, 0 when none
    QString Desc_Type_Data;
    QString ValueStr;
    QString FunctionFieldStr;
    QString DataFieldStr;
    bool Enable = true;
    bool Real_Wireless_Var = false;
    bool Is_BCD = false;
    QTreeWidgetItem* Node = nullptr; // not owned; null until shown
};

// One wired slave, from the fixed header of its first answer.
class TSlave_MBus : public TObject {
public:
    quint16 Primary_Addresss = 0;
    QString Secondary_Addresss;
    qint32 Manufacture = 0;
    qint32 Version = 0;
    qint32 Medium = 0;
    qint32 Status = 0;
    QString descManufacture;
    QString descmedium;
    QString description;
    TObjectList List_Var; // of TVariable_MBus
    QTreeWidgetItem* Node = nullptr;

    // Frees the records, last first.
    void Destry();
};

// The user's tick on one of a wireless meter's records, with the tree node
// that shows the record.
struct TRecordChoice {
    bool Enable = true;
    QTreeWidgetItem* Node = nullptr;
};

// One wireless meter; the wireless telegram decoder fills it.
//
// Each telegram read replaces the meter's records, but what the user ticked
// or unticked stays: the meter keeps every record's tick by the record's
// identity (its DIF, DIFE, VIF, VIFE and plain-text unit, and how many
// records of the same codes stand before it) for as long as it is listened
// to, so that a record comes back as the user left it whatever telegrams
// without it came between.
class TSlave_wMBus : public TObject {
public:
    quint8 Message_Type = 0;
    quint16 LLA_Manufacturer = 0;
    QString LLA_Manu_str;
    qint32 LLA_Address = 0;
    quint8 LLA_Version = 0;
    quint8 LLA_DeviceType = 0;
    quint16 ALA_Manufacturer = 0;
    QString ALA_Manu_str;
    qint32 ALA_Address = 0;
    quint8 ALA_Version = 0;
    quint8 ALA_DeviceType = 0;
    qint8 RSSI = 0;
    double DateTime = 0;
    bool Cripted = false;
    bool Enable = true;
    bool Enable_Key = false;
    std::array<quint8, 16> Key{};
    qint32 RadioCrafts_Ind_Tab_Decript = 0;
    TObjectList List_Var; // of TVariable_MBus
    QTreeWidgetItem* Node = nullptr;

    void Cancel_Var();
    void Destry();

    // Keeps the tick and node of every record, before a telegram's records
    // replace them.
    void Keep_Choices();
    // Gives every record the tick and node kept for it.
    void Apply_Choices();
    // Sets the tick of the record that the node shows, whether or not the
    // last telegram read carries that record; false when no record has it.
    bool Choose_By_Node(const QTreeWidgetItem* Shown, bool Ticked);
    // Forgets the tree nodes of the meter and its records (the tree is cleared).
    void Forget_Nodes();

private:
    std::map<std::pair<QString, int>, TRecordChoice> choices_;
};

// The medium text of a medium (device type) code; "Other" for unknown ones.
QString Medium_Description(int Medium);
// "A" to "Z" for the codes 65 to 90, "?" for any other.
QString Manufacturer_Letter(int Code);
// The three letters of a 16-bit manufacturer code ("ABC" for 0443h).
QString Trova_Man(int Code);

// Whether the frame is a slave's answer: 68 L L 68, L + 6 bytes, the
// checksum, 16; a C field without the master's bit; a CI a slave answers
// with (70h, 72h, 73h, 76h, 78h, 7Ah) and at least the header that CI
// carries (12 bytes after 72h and 76h, the 16 bytes of the fixed data
// structure after 73h, 4 after 7Ah, none after 78h and 70h).
bool Is_Slave_Answer(const quint8* Frame, int Length);
// Whether the frame is one a master sends, short or long, whole and with
// the master's bit in its C field: a line that echoes the master's frames
// hands them back, and they are no answer.
bool Is_Master_Frame(const quint8* Frame, int Length);
// How many bytes at the start of what the line handed back are whole frames
// a master sends: the echo that such a line may pass on together with the
// reply that follows it. 0 when it begins otherwise.
int Master_Frames_Ahead(const quint8* Frame, int Length);
// The length of the M-Bus frame the bytes begin with: 1 for the single
// character E5h, 5 for a short frame, L + 6 for a long one (68 L L 68); 0
// when they begin no frame or hold too few bytes for it.
int Frame_Length_At(const quint8* Frame, int Length);
// How a reply gathered from a serial line begins: the length of the whole
// frame at its start (E5h, or a short or long frame with its checksum and
// stop byte right), 0 while what came may still become one, -1 when it
// cannot.
int Reply_Start(const quint8* Frame, int Length);
// Where the first short or long frame at or after From begins that is whole,
// or (More_To_Come) may still become whole with the bytes to come; -1 when
// none does. So bytes inside a frame that is still arriving are never taken
// for a frame of their own.
int Next_Frame_Start(const quint8* Frame, int Length, int From, bool More_To_Come);

// Who sent a slave's answer (Is_Slave_Answer): its A field and, from the
// headers that carry one (72h, 76h, 73h), its identification number.
struct TAnswerSender {
    quint8 Address = 0;
    bool Has_Identification = false;
    quint32 Identification = 0;
};
TAnswerSender Answer_Sender(const quint8* Frame, int Length);

// Stores a slave's answer (Is_Slave_Answer; 68 L L 68 C A CI, header, data
// records, checksum, 16) into List_Slave_MBus. Index below 0: a new slave
// from the header, appended; its index is returned. Index 0 or more: the
// records go to that slave and Index is returned. Complete is false when a
// DIF 1Fh announced a further frame. Only Frame[0..Length-1] is read; a
// frame that is no slave's answer, or an Index that names no slave, is
// refused: -1 and Complete true. The header and records are read as the CI
// lays them out (72h the 12-byte header, 7Ah the 4-byte one, 78h none); of
// 76h (most significant byte first), 73h (the fixed structure) and 70h (an
// application error) the records are not decoded, and the slave's
// description says so and why, as it says that a 7Ah or 78h answer names no
// identification.
int Store_Wired_Slave(const quint8* Frame, int Length, int Index, bool& Complete);
