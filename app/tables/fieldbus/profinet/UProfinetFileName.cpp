/*
 * Composes the file name of a GSDML export from a fixed start, the user's text and a date part,
 * and runs the dialog that asks for that text. Compose_GSDML_Name does this without touching the
 * window. The date part is kept only in the caption of L_XML_Fix2: FormCreate writes it and
 * Btn_OK_Click reads it back, so FormCreate has to run before OK can yield a full name.
 */
#include "app/tables/fieldbus/profinet/UProfinetFileName.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

#include <QDateTime>

TFProfinetFileName* FProfinetFileName = nullptr;

namespace {

constexpr int Text_Bad_User_Part = 4809;
const QString First_Part = QStringLiteral("GSDML-V2.25-Telvor-");

// An empty text passes, as it has no character to refuse; Compose_GSDML_Name deals with that case
// itself.
bool FitsFileName(const QString& user)
{
    for (const QChar c : user) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace

bool Compose_GSDML_Name(const QString& user, const QString& datePart, QString& name)
{
    if (!FitsFileName(user))
        return false;
    // Both "abc" and "_abc" give the fixed start, "_abc" and the date part, because a leading
    // underscore is not doubled. Trim only decides whether the text counts as blank; any other
    // text goes in as typed.
    if (Trim(user).isEmpty())
        name = First_Part + datePart;
    else if (user.startsWith(u'_'))
        name = First_Part + user + datePart;
    else
        name = First_Part + QStringLiteral("_") + user + datePart;
    return true;
}

TFProfinetFileName::TFProfinetFileName(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FProfinetFileName"));
    Setup_Table_Window(this, 540, 205);
    SetBorderStyle(bsSingle);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    L_Select_Name = Make_Auto_Label(this, 16, 80);
    L_FixPart_1 = Make_Auto_Label(this, 16, 104);
    L_UsedPart = Make_Auto_Label(this, 179, 104);
    L_FixPart_2 = Make_Auto_Label(this, 447, 104);
    L_XML_Fix1 = Make_Auto_Label(this, 16, 127, First_Part);
    E_XML_User = new TEdit(this);
    E_XML_User->SetName(QStringLiteral("E_XML_User"));
    E_XML_User->SetBounds(179, 124, 262, 21);
    L_XML_Fix2 = Make_Auto_Label(this, 447, 127);
    const TDialogButtons buttons = Make_Dialog_Buttons(this, 540);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_OK->OnClick = [this](TObject* s) { Btn_OK_Click(s); };
}

TFProfinetFileName::~TFProfinetFileName() = default;

void TFProfinetFileName::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    Setup_Table_Window(this, 540, 205);
    // The date of the program's start names every file of this run.
    L_XML_Fix2->SetCaption(QStringLiteral("-") + Now().date().toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral(".xml"));
    Set_Lang();
}

// Leaves L_XML_Fix1 and L_XML_Fix2 alone: they show pieces of the file name, which do not change
// with the language.
void TFProfinetFileName::Set_Lang()
{
    SetCaption(Lang_Texts[4800]);
    L_SW_Desc->SetCaption(Lang_Texts[4801]);
    L_Select_Name->SetCaption(Lang_Texts[4802]);
    L_FixPart_1->SetCaption(Lang_Texts[4803]);
    L_UsedPart->SetCaption(Lang_Texts[4804]);
    L_FixPart_2->SetCaption(Lang_Texts[4805]);
    Btn_OK->SetCaption(Lang_Texts[4806]);
    Btn_Cancel->SetCaption(Lang_Texts[4807]);
}

void TFProfinetFileName::Btn_OK_Click(TObject*)
{
    QString name;
    // A refusal returns before Name_File_XML and the modal result are touched, so an earlier name
    // stays.
    if (!Compose_GSDML_Name(E_XML_User->Text(), L_XML_Fix2->Caption(), name)) {
        MessageDlg(Lang_Texts[Text_Bad_User_Part], mtError, mbOK, 0);
        return;
    }
    // Stored before the modal result, so the name is in place once mrOk is set.
    Name_File_XML = name;
    SetModalResult(mrOk);
}
