#pragma once

// The chooser of the EDS import: the connections of an adapter's EDS file in
// a grid, one per row; OK takes the selected one. When the file gives none,
// the window says so right after it is shown and closes with Cancel. A
// connection whose instances or points the table cannot hold is not listed;
// the line L_Left_Out below the grid names it.

#include "app/tables/fieldbus/ethernetip/EdsConnections.h"
#include "platform/ui/window/Form.h"

class TExColumnGrid;
class TLabel;
class TLbButton;
class TPanel;
class TTimer;

class TFEtherNEtIP_EDS : public TForm {
public:
    explicit TFEtherNEtIP_EDS(QWidget* parent = nullptr);
    ~TFEtherNEtIP_EDS() override;

    void Set_Lang();
    // Decodes one gathered entry into List_Conn; the result empties the
    // caller's buffer.
    QString DecodeConnStr(const QString& ConnStr);
    void ShowDatainGrid();
    void TCloseTimer(TObject* Sender);

    QString EDS_FileName;
    QList<TConnData> List_Conn;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TExColumnGrid* ACG;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLabel* L_Left_Out;
    TTimer* TClose;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

private:
    void buildGrid();
    void readFile();
};

extern TFEtherNEtIP_EDS* FEtherNEtIP_EDS;
