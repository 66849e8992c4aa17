#pragma once

// The DeviceNet offset editor: for each slave of the saved network file, and
// for each of its input and output bytes, the position in the gateway's data
// area ("None" or 0..1439) that the byte is copied to or taken from, with a
// description; stored in "DNETM_DefOff.xml", one "Nodo_DNET" per slave in
// network order, bound to its slave by position only.
//
// The slave list stands on top; the byte tables below show the selected
// slave, and what is typed there reaches the slave when another one is
// selected or OK is pressed. OK refuses two output bytes on one position and
// any position outside the data area. A network or offset file that cannot
// be read whole is reported at show; what was read before the fault is
// shown, and OK asks before the offset file is replaced.

#include "app/shell/FirstShowBuild.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/ui/window/Form.h"

#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class XmlDocument;
}

class TExColumnGrid;
class TExPageControl;
class TExTabSheet;
class TLabel;
class TLbButton;
class TPanel;
class TSplitter;

// One slave of the network file with the offsets and descriptions of its bytes.
class TSlave_DN {
public:
    TSlave_DN() = default;

    quint8 ID = 0;
    quint16 ByteIN = 0;
    quint16 ByteOUT = 0;
    QStringList SL_ByteIN;
    QStringList SL_ByteIN_M;
    QStringList SL_ByteOUT;
    QStringList SL_ByteOUT_M;
};

constexpr int DN_Data_Bytes = 1440;
// Per position of the output data area: the slave ID and the byte that use it.
using TByteOffsetArray = std::array<std::pair<int, int>, DN_Data_Bytes>;

class TFDefOffset : public TForm {
public:
    explicit TFDefOffset(QWidget* parent = nullptr);
    ~TFDefOffset() override;

    void Set_Lang();
    void ACG_DN_SlavesClick(TObject* Sender);
    void Load_Slave_DN();
    void Load_Offset_Slave_DN();
    void Select_First();
    void Update_Slave_DN();
    bool Save_Data_ByteIN_ByteOUT();
    void Reset_Array_Check();
    bool Check_Data();
    // False, with the reason, when the file could not be written.
    bool Save_Offset_Slave_DN(QString& error);
    void bitbtn1Click(TObject* Sender);

    std::vector<std::unique_ptr<TSlave_DN>> List_Slaves_DN;
    int Slave_Before_Select = -1;
    int MAX_BYTE_IN = DN_Data_Bytes;
    int MAX_BYTE_OUT = DN_Data_Bytes;
    TByteOffsetArray Check_Byte_Offset{};

    // The three grids are built at the first showing or the first use of one
    // of them (FirstShowBuild.h).
    TFirstShowBuild Grids_Build{this, [this] { buildGrids(); }};
    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* Panel1;
    TLabel* Label1;
    TBuiltLate<TExColumnGrid> ACG_DN_Slaves{Grids_Build};
    TSplitter* Splitter1;
    TPanel* Panel3;
    TLabel* Label2;
    TLabel* Label3;
    TExPageControl* PageControl1;
    TExTabSheet* TabSheet1;
    TExTabSheet* TabSheet2;
    TBuiltLate<TExColumnGrid> ACG_ByteIN{Grids_Build};
    TBuiltLate<TExColumnGrid> ACG_ByteOUT{Grids_Build};
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

private:
    void buildSlavePanel();
    void buildBytePanel();
    void buildGrids();
    void setGridTexts();
    TExColumnGrid* buildByteGrid(TExTabSheet* sheet, const QString& name);
    void reportUnreadable(const QString& path, const QString& error);
    // The network file did not read: its slaves were not shown, so OK asks
    // before it writes offsets for none of them.
    bool unreadable_ = false;
    // The offset file as the showing read it: OK writes the offsets back
    // into it, keeping what the window does not show, and asks before it
    // writes over a file that did not read or another program changed.
    std::unique_ptr<platform::XmlDocument> offsets_;
    platform::FileReadBack offsetFile_;
    bool loading_ = false;
};

extern TFDefOffset* FDefOffset;

// True when the offset file at `path` reads (XML of the offset file's root).
bool Offset_File_Reads(const QString& path);
