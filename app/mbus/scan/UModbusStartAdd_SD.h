#pragma once

// The start-address dialog of the scan window: one row per found meter, its
// M-Bus identification in the fixed column and the first Modbus register of
// its variables in column 1 (1 to 59999), with two node options. The scan
// window fills the grid, and reads column 1 and the two boxes when it saves.

#include "platform/ui/window/Form.h"

class TCheckBox;
class TExColumnGrid;
class TLabel;
class TLbButton;
class TPanel;

class TFModbusStartAdd_SD : public TForm {
public:
    explicit TFModbusStartAdd_SD(QWidget* parent = nullptr);
    ~TFModbusStartAdd_SD() override;

    void Set_Lang();
    // Every data row has a start address from 1 to 59999; the first that has
    // not is shown in an error box.
    bool Check_Data();
    void Btn_OKClick(TObject* Sender);

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Options;
    TCheckBox* CB_En_NodeState;
    TCheckBox* CB_En_IndNum;
    TExColumnGrid* sga;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
};

extern TFModbusStartAdd_SD* FModbusStartAdd_SD;
