#include "app/shell/dialogs/UNew_Project.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"

#include <QDir>

#include <cerrno>

TFNew_Project* FNew_Project = nullptr;

namespace {

constexpr int Text_Not_Valid = 105;
constexpr int Text_Exists = 106;
constexpr int Text_Empty = 107;

void ShowError(const QString& text)
{
    MessageDlg(text, mtError, mbOK, 0);
}

void ShowError(int text)
{
    ShowError(Lang_Texts[text]);
}

// Causes that lie in the name itself, or in an entry of that name that is
// no folder: the name is not valid here.
bool NameRefused(int errorNumber)
{
    return errorNumber == EINVAL || errorNumber == ENAMETOOLONG || errorNumber == EILSEQ || errorNumber == EEXIST;
}

// Makes the configuration's folder and its "bin" folder, and PROJECTS first
// where the start could not. The text of the error box when a folder cannot
// be made, empty when all are there: text 105 for a name the file system
// refuses, otherwise the folder and the system's cause, which no other name
// would mend (a program folder the user may not write, a full disk).
QString MakeConfigurationFolders(const QString& folder)
{
    int error = 0;
    QString fault;
    if (!DirectoryExists(Path_Projects) && !platform::MakeFolder(Path_Projects, error, &fault))
        return fault;
    if (!platform::MakeFolder(folder, error, &fault))
        return NameRefused(error) ? Lang_Texts[Text_Not_Valid] : fault;
    if (!platform::MakeFolder(folder + QLatin1String("/bin"), error, &fault)) {
        QDir(folder).removeRecursively();
        return fault;
    }
    return QString();
}

} // namespace

int Check_New_Project_Name(const QString& name)
{
    if (Trim(name).isEmpty())
        return Text_Empty;
    // A folder name with outer blanks is one that file managers and the update
    // program's command line mishandle, and trimming it would create a name
    // other than the one typed.
    if (Trim(name) != name)
        return Text_Not_Valid;
    // A name beginning with a dot makes a hidden folder, which Open does not
    // list: the configuration could never be opened again.
    if (name.startsWith(QLatin1Char('.')))
        return Text_Not_Valid;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return Text_Not_Valid;
    return 0;
}

TFNew_Project::TFNew_Project(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("FNew_Project"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(331);
    SetClientHeight(162);
    const TDialogTitle title = Make_Dialog_Title(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = new TLabel(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetBounds(12, 72, 300, 16);
    E_New_Proj = new TEdit(this);
    E_New_Proj->SetName(QStringLiteral("E_New_Proj"));
    E_New_Proj->SetBounds(12, 90, 307, 22);
    E_New_Proj->SetShowHint(true);
    // Enter in the name field confirms, as OK does.
    QObject::connect(E_New_Proj, &QLineEdit::returnPressed, this, [this] { Btn_OKClick(E_New_Proj); });
    const TDialogButtons buttons = Make_Dialog_Buttons(this, 331);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_OK->OnClick = [this](TObject* Sender) { Btn_OKClick(Sender); };
}

TFNew_Project::~TFNew_Project()
{
    if (FNew_Project == this)
        FNew_Project = nullptr;
}

void TFNew_Project::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(331);
    SetClientHeight(162);
    Set_Lang();
}

void TFNew_Project::FormShow(TObject*)
{
    E_New_Proj->SetText(QString());
    if (E_New_Proj->CanFocus())
        E_New_Proj->SetFocus();
}

void TFNew_Project::Btn_OKClick(TObject*)
{
    const QString name = E_New_Proj->Text();
    if (const int refused = Check_New_Project_Name(name)) {
        ShowError(refused);
        return;
    }
    const QString folder = Path_Projects + QLatin1Char('/') + name;
    if (Project_Name_Taken(name)) {
        ShowError(Text_Exists);
        return;
    }
    if (const QString fault = MakeConfigurationFolders(folder); !fault.isEmpty()) {
        ShowError(fault);
        return;
    }
    Name_Project = name;
    Path_Project = folder;
    Set_Files();
    SetModalResult(mrOk);
}

void TFNew_Project::Set_Lang()
{
    SetCaption(Lang_Texts[100]);
    L_SW_Desc->SetCaption(Lang_Texts[101]);
    Label1->SetCaption(Lang_Texts[102]);
    Btn_OK->SetCaption(Lang_Texts[103]);
    Btn_OK->SetHint(Lang_Texts[109]);
    Btn_Cancel->SetCaption(Lang_Texts[104]);
    Btn_Cancel->SetHint(Lang_Texts[110]);
    E_New_Proj->SetHint(Lang_Texts[108]);
}
