#pragma once

// The name dialog of the GSDML export: a fixed first part, a part the user
// types and the date part, taken once when the window is created. OK
// composes Name_File_XML; a user part holding a character no file name may
// hold is refused with a message and the window stays open.

#include "platform/ui/window/Form.h"

class TEdit;
class TLabel;
class TLbButton;
class TPanel;

class TFProfinetFileName : public TForm {
public:
    explicit TFProfinetFileName(QWidget* parent = nullptr);
    ~TFProfinetFileName() override;

    void Set_Lang();
    void Btn_OK_Click(TObject* Sender);

    QString Name_File_XML;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* L_Select_Name;
    TLabel* L_FixPart_1;
    TLabel* L_UsedPart;
    TLabel* L_FixPart_2;
    TLabel* L_XML_Fix1;
    TEdit* E_XML_User;
    TLabel* L_XML_Fix2;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
};

// The name of a user part and a date part; false when the user part holds
// \ / : * ? " < > | or a control character.
bool Compose_GSDML_Name(const QString& user, const QString& datePart, QString& name);

extern TFProfinetFileName* FProfinetFileName;
