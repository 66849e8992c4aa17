#pragma once

// The key dialog of the scan window: a borderless strip in which the user
// types the AES-128 key of an encrypted wireless meter as 32 hexadecimal
// characters. Letters turn upper case as they are typed; OK passes only a
// key of exactly 32 characters from 0-9 and A-F. The scan window places the
// strip at the mouse and reads E_Key after OK.

#include "platform/ui/window/Form.h"

class TEdit;
class TLabel;
class TLbButton;
class TShape;

class TFInsertKeyWireless : public TForm {
public:
    explicit TFInsertKeyWireless(QWidget* parent = nullptr);
    ~TFInsertKeyWireless() override;

    void Set_Lang();
    // Every character is 0-9 or A-F (upper case only); the empty text passes.
    static bool Check_Data(const QString& Text);
    void Btn_OKClick(TObject* Sender);

    TShape* Shape1;
    TLabel* L_InsKey;
    TEdit* E_Key;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
};

extern TFInsertKeyWireless* FInsertKeyWireless;
