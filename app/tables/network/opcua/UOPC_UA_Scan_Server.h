#pragma once

// The window that lists the variables an OPC UA server offers, for the user
// to tick those the gateway reads and those it writes. The caller fills
// `Server` and shows the window; at the first tick of Timer_Scan (so that
// the window is drawn first) the browse library is loaded from beside the
// executable, asked for the server's variables and released again. The
// window takes nothing over itself: after OK the caller reads List_Var and
// the ticks of ACG_OPC_UA_Scan_Var. A showing for a server without address
// shows the last result again without a browse.

#include "app/tables/network/opcua/UOPC_UA_Browse_List.h"
#include "platform/ui/window/Form.h"

#include <QStringList>

class TExColumnGrid;
class TLabel;
class TLbButton;
class TPanel;
class TTimer;

class TFOPC_UA_Scan_Server : public TForm {
public:
    explicit TFOPC_UA_Scan_Server(QWidget* parent = nullptr);
    ~TFOPC_UA_Scan_Server() override;

    void Set_Lang();
    void Timer_ScanTimer(TObject* Sender);
    void Show_Variables_List();
    void Erase_Table();
    void Btn_SelectAllReadClick(TObject* Sender);
    void Btn_ClearAllReadClick(TObject* Sender);

    opcua_server_to_discover Server{};
    TOPC_UA_Browse_List List_Var;
    QStringList Hint_ACG;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* LWaiting;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLbButton* Btn_SelectAllRead;
    TLbButton* Btn_ClearAllRead;
    TLbButton* Btn_SelectAllWrite;
    TLbButton* Btn_ClearAllWrite;
    TExColumnGrid* ACG_OPC_UA_Scan_Var;
    TTimer* Timer_Scan;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

private:
    void tickAll(TObject* Sender, const char* text);
};

extern TFOPC_UA_Scan_Server* FOPC_UA_Scan_Server;
