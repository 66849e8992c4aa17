/*
 * Builds a borderless strip from fixed pixel positions and reports through its modal result
 * whether a key was accepted. The constructor creates the controls without captions; FormCreate
 * fills them in from the language table through Set_Lang. A click on OK sets mrOk only when the
 * text passes both checks; otherwise it shows an error and leaves the modal result alone, so the
 * entry can be corrected.
 */
#include "app/mbus/scan/UInsertKeyWireless.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Shape.h"
#include "platform/ui/window/Dialogs.h"

TFInsertKeyWireless* FInsertKeyWireless = nullptr;

namespace {

constexpr int Insert_Key_Client_Width = 481;
constexpr int Insert_Key_Client_Height = 47;
// Two hexadecimal characters per byte: 32 give the 16 bytes of the key. Both the edit's limit and
// the check on OK use it.
constexpr int Key_Length = 32;

} // namespace

TFInsertKeyWireless::TFInsertKeyWireless(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FInsertKeyWireless"));
    SetBorderStyle(bsNone);
    // The scan window places it at the mouse.
    SetPosition(poDesigned);
    Font().SetName(QStringLiteral("Verdana"));
    Font().SetHeight(-11);
    SetClientWidth(Insert_Key_Client_Width);
    SetClientHeight(Insert_Key_Client_Height);
    Shape1 = new TShape(this);
    Shape1->SetBounds(0, 0, Insert_Key_Client_Width, Insert_Key_Client_Height);
    Shape1->SetBrushColor(clNone);
    L_InsKey = new TLabel(this);
    L_InsKey->SetBounds(8, 3, 250, 14);
    E_Key = new TEdit(this);
    E_Key->SetName(QStringLiteral("E_Key"));
    E_Key->SetBounds(8, 19, 257, 21);
    // Check_Data refuses a to f, so without this a key typed in lower case would fail on OK.
    E_Key->SetCharCase(ecUpperCase);
    E_Key->SetMaxLength(Key_Length);
    Btn_OK = new TLbButton(this);
    Btn_OK->SetName(QStringLiteral("Btn_OK"));
    Btn_OK->SetBounds(273, 10, 96, 28);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = new TLbButton(this);
    Btn_Cancel->SetName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->SetBounds(377, 10, 96, 28);
    Btn_Cancel->SetModalResult(mrCancel);
}

TFInsertKeyWireless::~TFInsertKeyWireless()
{
    // Another instance may be the one the global points to; its pointer must survive this one's
    // end.
    if (FInsertKeyWireless == this)
        FInsertKeyWireless = nullptr;
}

void TFInsertKeyWireless::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    SetClientWidth(Insert_Key_Client_Width);
    SetClientHeight(Insert_Key_Client_Height);
    Set_Lang();
}

void TFInsertKeyWireless::Set_Lang()
{
    L_InsKey->SetCaption(Lang_Texts[2300]);
    Btn_OK->SetCaption(Lang_Texts[2301]);
    Btn_Cancel->SetCaption(Lang_Texts[2302]);
}

bool TFInsertKeyWireless::Check_Data(const QString& Text)
{
    for (const QChar c : Text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

void TFInsertKeyWireless::Btn_OKClick(TObject*)
{
    const QString key = E_Key->Text();
    // The length goes first because Check_Data passes an empty text. 31 digits bring text 2304; 32
    // characters with a G among them bring 2303.
    if (key.size() != Key_Length)
        MessageDlg(Lang_Texts[2304], mtError, mbOK, 0);
    else if (!Check_Data(key))
        MessageDlg(Lang_Texts[2303], mtError, mbOK, 0);
    else
        SetModalResult(mrOk);
}
