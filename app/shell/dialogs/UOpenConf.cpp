#include "app/shell/dialogs/UOpenConf.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/controls/lists/ListBox.h"

#include <QDir>

TFOpenConf* FOpenConf = nullptr;

TFOpenConf::TFOpenConf(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(377);
    SetClientHeight(351);
    const TDialogTitle title = Make_Dialog_Title(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = new TLabel(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetBounds(12, 72, 350, 16);
    ListBox1 = new TListBox(this);
    ListBox1->SetName(QStringLiteral("ListBox1"));
    ListBox1->SetBounds(12, 90, 353, 205);
    ListBox1->SetShowHint(true);
    ListBox1->OnClick = [this](TObject* Sender) { ListBox1Click(Sender); };
    const TDialogButtons buttons = Make_Dialog_Buttons(this, 377);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_OK->SetModalResult(mrOk);
    // Enter in the list reaches OK as the default button; a double click on
    // an entry chooses it and opens it at once.
    Btn_OK->SetDefault(true);
    ListBox1->OnDblClick = [this](TObject* Sender) {
        if (ListBox1->ItemIndex() < 0)
            return;
        ListBox1Click(Sender);
        Btn_OK->Click();
    };
}

TFOpenConf::~TFOpenConf()
{
    if (FOpenConf == this)
        FOpenConf = nullptr;
}

void TFOpenConf::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(377);
    SetClientHeight(351);
    Set_Lang();
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL.Clear();
    for (const QString& name : List_Configurations())
        SL.Add(name);
}

// The folder of that very name first: on a file system that tells letter
// case apart, "plant a1" beside the open "Plant A1" is another gateway's
// configuration. A name in another case is found only where no folder has
// the name exactly.
int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    for (int i = 0; i < SL.Count(); ++i)
        if (SL[i] == snc)
            return i;
    for (int i = 0; i < SL.Count(); ++i)
        if (SL[i].compare(snc, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TFOpenConf::FormShow(TObject*)
{
    Load_Existing_Configuration();
    ListBox1->clear();
    for (int i = 0; i < SL.Count(); ++i)
        ListBox1->addItem(SL[i]);
    QString open;
    if (!Path_Project.isEmpty() && Path_Project.startsWith(Path_Projects + QLatin1Char('/')))
        open = Path_Project.mid(Path_Projects.size() + 1);
    int index = Search_Open_Conf(open);
    if (index < 0 && SL.Count() > 0)
        index = 0;
    ListBox1->SetItemIndex(index);
    Name_Conf = index >= 0 ? SL[index] : QString();
    // The keys work in the list from the start, on the configuration now
    // open, whatever held the focus when the dialog last closed.
    if (ListBox1->CanFocus())
        ListBox1->SetFocus();
}

void TFOpenConf::ListBox1Click(TObject*)
{
    const int index = ListBox1->ItemIndex();
    if (index >= 0)
        Name_Conf = ListBox1->item(index)->text();
}

void TFOpenConf::Set_Lang()
{
    SetCaption(Lang_Texts[200]);
    L_SW_Desc->SetCaption(Lang_Texts[201]);
    Label1->SetCaption(Lang_Texts[202]);
    Btn_OK->SetCaption(Lang_Texts[203]);
    Btn_OK->SetHint(Lang_Texts[206]);
    Btn_Cancel->SetCaption(Lang_Texts[204]);
    Btn_Cancel->SetHint(Lang_Texts[207]);
    ListBox1->SetHint(Lang_Texts[205]);
}
