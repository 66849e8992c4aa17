#pragma once

// The OPC UA client table: the servers the gateway connects to and, per
// server, the variables it reads from it and writes to it, each tied to a
// byte position of the gateway's data array. The model (the server list) is
// the truth between the grids and "OPC_UA_Client.xml": the variable grids
// show the selected server's lists and are stored back into the server they
// were shown for (Ind_Server) when they lose the focus, after a row button,
// and before any action that reads or replaces the model. Servers are added
// and changed in FOPC_UA_Add_Server and browsed in FOPC_UA_Scan_Server.
//
// A list longer than the 1024 rows of a grid shows its first 1024 with a
// warning and keeps the others; a file not readable whole shows its complete
// servers, names the fault and is replaced on OK only after a question.

#include "app/shell/FirstShowBuild.h"
#include "platform/core/files/FileReadBack.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessModel.h"
#include "platform/ui/window/Form.h"
#include "platform/xml/XmlDocument.h"

#include <QStringList>

class TExColumnGrid;
class TExPageControl;
class TExTabSheet;
class TLabel;
class TLbButton;
class TPanel;
class TSplitter;

class TFOPC_UA_Client_Access : public TForm {
public:
    explicit TFOPC_UA_Client_Access(QWidget* parent = nullptr);
    ~TFOPC_UA_Client_Access() override;

    void Set_Lang();
    bool Controllo_Dati();
    void Btn_OKClick(TObject* Sender);

    // Servers
    void ACG_OPC_UA_ServerClickCell(TObject* Sender, int ARow, int ACol);
    void ACG_OPC_UA_ServerDblClickCell(TObject* Sender, int ARow, int ACol);
    void Add_Server();
    void Modify_Server();
    void Delete_Server();
    void Scan_Server();
    void Show_OPC_UA_Server_List();
    void Delete_Server_Var_OPC_UA();
    // The server of the server grid's current row; -1 when none.
    int Selected_Server() const;

    // Variables
    void ACG_OPC_UA_Var_Enter(TObject* Sender);
    void ACG_OPC_UA_Var_Exit(TObject* Sender);
    void Show_OPC_UA_Var_List();
    void Erase_OPC_UA_Var_R_List();
    void Erase_OPC_UA_Var_W_List();
    void Save_Variable_in_Read();
    void Save_Variable_in_Write();
    void Add_Variables_In_Read();
    void Add_Variables_In_Write();
    void Btn_DelRowClick(TObject* Sender);
    void Btn_InsRowClick(TObject* Sender);
    void Btn_CopyRowClick(TObject* Sender);
    void Btn_PasteRowClick(TObject* Sender);
    void Btn_AutoPositionClick(TObject* Sender);
    // Stores the variable grid being edited (its open cell edit too) into
    // the server it shows.
    void Store_Edited_Grid();

    // The grids, and the page control the variable grids stand on, are built
    // at the first showing or the first use of one of them (FirstShowBuild.h).
    TFirstShowBuild Grids_Build{this, [this] { buildGrids(); }};
    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_OPC_UA_Server_List;
    TLabel* L_Server_List_Title;
    TBuiltLate<TExColumnGrid> ACG_OPC_UA_Server{Grids_Build};
    TLbButton* Btn_Add_Server;
    TLbButton* Btn_Modify_Server;
    TLbButton* Btn_Delete_Server;
    TLbButton* Btn_Scan_Server;
    TSplitter* Splitter1;
    TPanel* P_OPC_UA_Var_List;
    TLabel* L_Variables_List_Title;
    TBuiltLate<TExPageControl> PC_OPC_UA_Vars{Grids_Build};
    TBuiltLate<TExTabSheet> TS_OPC_UA_Var_Read{Grids_Build};
    TBuiltLate<TExTabSheet> TS_OPC_UA_Var_Write{Grids_Build};
    TBuiltLate<TExColumnGrid> ACG_OPC_UA_Var_R{Grids_Build};
    TBuiltLate<TExColumnGrid> ACG_OPC_UA_Var_W{Grids_Build};
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLbButton* Btn_DelRow;
    TLbButton* Btn_InsRow;
    TLbButton* Btn_CopyRow;
    TLbButton* Btn_PasteRow;
    TLbButton* Btn_AutoPosition;

    QStringList Hint_Server_List;
    QStringList Hint_Var_R_List;
    QStringList Hint_Var_W_List;
    bool Do_Copy_Read = false;
    bool Do_Copy_Write = false;
    OPC_UA_Servers OPC_UA_Server_List;
    int Ind_Server = -1;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

private:
    void buildWindow();
    void buildServerPanel();
    void buildVariablePanel();
    void buildGrids();
    void buildServerGrid();
    void buildVariablePages();
    void setGridTexts();
    void gridHint(TObject* Sender, int ARow, int ACol, QString& hint) const;
    TExColumnGrid* activeGrid() const;
    void storeGrid(TExColumnGrid* grid, int server);
    void storeIntoShown(TExColumnGrid* grid);
    void fillGrid(TExColumnGrid* grid, const OPC_UA_Variables& list, bool read);
    QList<platform::XmlElement>& rowsFrom(TExColumnGrid* grid);
    void rowsShifted(TExColumnGrid* grid, int row, bool inserted);
    void takeBrowsed(OPC_UA_Variables& list, int column);
    void serverToDialog(const TOPC_UA_Server& server);
    void dialogToServer(TOPC_UA_Server& server) const;

    TExColumnGrid* editedGrid_ = nullptr; // the variable grid with the focus
    int shownServer_ = -1;                // the server the variable grids show
    // The file as the showing read it: OK asks before it writes over a file
    // that did not read whole or that another program changed since.
    platform::FileReadBack file_;
    // The file as read, which OK writes the servers back into.
    platform::XmlDocument document_;
    // Per variable grid, by row, the element of the variable the row shows
    // (null where none was read: a row inserted, or filled where there was
    // none). It moves with its row when a row button moves rows, so that a
    // variable goes back into its own element whatever stood at its place.
    QList<platform::XmlElement> readRowsFrom_;
    QList<platform::XmlElement> writeRowsFrom_;
};

extern TFOPC_UA_Client_Access* FOPC_UA_Client_Access;
