#pragma once

// The start-register dialog of the scan window: when a scan's result is added
// to an existing M-Bus network file, the user gives the first Modbus register
// of the added meters (1 to 65535), kept in StartModAdd after OK.

#include "platform/ui/window/Form.h"

class TEdit;
class TLabel;
class TLbButton;
class TPanel;

class TFScanModbusStart : public TForm {
public:
    explicit TFScanModbusStart(QWidget* parent = nullptr);
    ~TFScanModbusStart() override;

    void Set_Lang();
    void Btn_OKClick(TObject* Sender);

    qint32 StartModAdd = 0;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* L_StartModAdd;
    TEdit* E_StartModAdd;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
};

extern TFScanModbusStart* FScanModbusStart;
