/*
 * Builds and runs the options dialog, which edits settings shared with the rest of the program.
 * FormCreate labels the controls and needs SW_Code and Lang_Texts to be filled already; FormShow
 * then loads the shared values into them. Check box states stay in the controls until Btn_OKClick
 * copies them back, whereas a confirmed language click reloads the program's texts at once and
 * leaves only the stored name for OK. The language tab pages through SL_Languages six files at a
 * time, with Show_Page tying a clicked slot to its file.
 */
#include "app/shell/dialogs/USoftOptions.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/WebPage.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/panels/Image.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/LinkLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTabWidget>

TFSoftOptions* FSoftOptions = nullptr;

namespace {

// Must equal the size of I_L and L_L in the class, because the loops below index both arrays up to
// this bound.
constexpr int Slots_Per_Page = 6;
constexpr int Flag_Size = 48;

struct SlotPlace {
    int imageLeft, imageTop, labelLeft, labelTop;
};
// The places run down the left column and then the right, so the fourth file of a page stands at
// the top right.
const SlotPlace Slot_Places[Slots_Per_Page] = {
    {24, 40, 80, 56}, {26, 94, 80, 110}, {24, 148, 80, 164},
    {254, 40, 310, 56}, {254, 94, 310, 110}, {254, 148, 310, 164},
};

// The flag shown when neither the language's own picture nor a default flag
// file exists: a plain framed field.
QImage PlaceholderFlag()
{
    QImage image(Flag_Size, Flag_Size, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    // With a one-pixel pen drawRect covers one pixel more than the given size. The 39 by 27 given
    // here paints columns 4 to 43 and rows 10 to 37, leaving 4 pixels free at both sides and 10
    // above and below.
    painter.drawRect(QRect(4, 10, Flag_Size - 9, Flag_Size - 21));
    return image;
}

// Tries the language's own picture first, then the shared default. A file that exists but cannot
// be decoded gives a null image, and the search goes on to the next one.
QImage FlagOf(const QString& language)
{
    for (const QString& name : {language + QLatin1String(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = Path_Language + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile()) {
            QImage picture(path);
            if (!picture.isNull())
                return picture;
        }
    }
    return PlaceholderFlag();
}

// Read-only files and links are not offered as languages.
bool Listable(const QFileInfo& file)
{
    return file.isFile() && !file.isSymLink() && (file.permissions() & QFileDevice::WriteOwner);
}

TCheckBox* MakeCheckBox(QWidget* page, const char* name, int top)
{
    auto* box = new TCheckBox(page);
    box->SetName(QLatin1String(name));
    box->SetBounds(24, top, 440, 20);
    return box;
}

TLbButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* button = new TLbButton(parent);
    button->SetName(QLatin1String(name));
    button->SetBounds(left, top, width, 28);
    return button;
}

} // namespace

TFSoftOptions::TFSoftOptions(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(509);
    SetClientHeight(373);
    const TDialogTitle title = Make_Dialog_Title(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    const TDialogButtons buttons = Make_Dialog_Buttons(this, 509);
    P_Button = buttons.P_Button;
    Btn_OK = buttons.Btn_OK;
    Btn_Cancel = buttons.Btn_Cancel;
    Btn_OK->OnClick = [this](TObject* Sender) { Btn_OKClick(Sender); };

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 70, 493, 250);
    // The pages get no parent here because addTab hands them to the tab widget, which then owns
    // them. Set_Lang fills in the empty tab texts.
    TS_Language = new QWidget;
    TS_Con_Options = new QWidget;
    TS_Soft_Settings = new QWidget;
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    L_Sel_Lang = new TLabel(TS_Language);
    L_Sel_Lang->SetName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->SetBounds(24, 12, 300, 16);
    L_Page_Lang = new TLabel(TS_Language);
    L_Page_Lang->SetName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->SetBounds(200, 196, 100, 16);
    for (int k = 0; k < Slots_Per_Page; ++k) {
        const SlotPlace& place = Slot_Places[k];
        I_L[k] = new TImage(TS_Language);
        I_L[k]->SetName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->SetBounds(place.imageLeft, place.imageTop, Flag_Size, Flag_Size);
        I_L[k]->SetStretch(true);
        I_L[k]->setCursor(Qt::PointingHandCursor);
        I_L[k]->OnClick = [this](TObject* Sender) { LangClick(Sender); };
        L_L[k] = new TLabel(TS_Language);
        L_L[k]->SetName(QStringLiteral("L_L%1").arg(k + 1));
        L_L[k]->SetLeft(place.labelLeft);
        L_L[k]->SetTop(place.labelTop);
        L_L[k]->setCursor(Qt::PointingHandCursor);
        L_L[k]->OnClick = [this](TObject* Sender) { LangClick(Sender); };
    }
    Btn_Prev = MakeButton(TS_Language, "Btn_Prev", 24, 190, 88);
    Btn_Next = MakeButton(TS_Language, "Btn_Next", 372, 190, 88);
    Btn_Prev->OnClick = [this](TObject* Sender) { Btn_NextClick(Sender); };
    Btn_Next->OnClick = [this](TObject* Sender) { Btn_NextClick(Sender); };

    CB_En_Con = MakeCheckBox(TS_Con_Options, "CB_En_Con", 24);
    CB_Update = MakeCheckBox(TS_Con_Options, "CB_Update", 56);
    Btn_Check_Update = MakeButton(TS_Con_Options, "Btn_Check_Update", 24, 96, 200);
    Btn_Check_Update->OnClick = [this](TObject* Sender) { Btn_Check_UpdateClick(Sender); };
    LL_Check_Update = new TLinkLabel(TS_Con_Options);
    LL_Check_Update->SetName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->SetBounds(24, 140, 440, 16);
    LL_Check_Update->OnLinkClick = [this](TObject* Sender, const QString& Link, TSysLinkType LinkType) {
        LL_Check_UpdateLinkClick(Sender, Link, int(LinkType));
    };
    CB_Soft_Set_Jump_Table = MakeCheckBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 24);
    CB_DoubleClick_Auto_Size = MakeCheckBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 56);
    for (TCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        box->OnClick = [this](TObject* Sender) { CB_En_ConClick(Sender); };
}

TFSoftOptions::~TFSoftOptions()
{
    // Only the instance the global pointer names may clear it; another one going away must leave
    // it alone.
    if (FSoftOptions == this)
        FSoftOptions = nullptr;
}

void TFSoftOptions::FormCreate(TObject*)
{
    SL_Languages.Clear();
    L_SW_Code->SetCaption(SW_Code);
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

void TFSoftOptions::FormShow(TObject*)
{
    // Each showing starts again from the shared settings, so choices left in the controls by an
    // earlier cancel are overwritten. Language_In_Use must be set before Create_Lang_List, whose
    // page update puts it into the caption.
    Language_In_Use = Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->Hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->SetChecked(Enable_Internet);
    CB_Update->SetChecked(Enable_Update);
    CB_Soft_Set_Jump_Table->SetChecked(Enable_Jump_Field);
    CB_DoubleClick_Auto_Size->SetChecked(Enable_Auto_Size);
}

int TFSoftOptions::pageCount() const
{
    // Rounds up: 6 files give (6 + 5) / 6 = 1 page, 7 files give 12 / 6 = 2, and an empty list
    // gives 0.
    return (SL_Languages.Count() + Slots_Per_Page - 1) / Slots_Per_Page;
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages.Clear();
    const QDir folder(Path_Language);
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System))
        if (Listable(file))
            SL_Languages.Add(file.fileName());
    SL_Languages.Sort();
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int pages = pageCount();
    L_Sel_Lang->SetCaption(Lang_Texts[304] + Language_In_Use);
    L_Page_Lang->SetCaption(Lang_Texts[305] + QString::number(Num_Page) + Lang_Texts[306] + QString::number(pages));
    Btn_Prev->SetVisible(Num_Page != 1);
    Btn_Next->SetVisible(Num_Page != pages);
    const int first = (Num_Page - 1) * Slots_Per_Page;
    // With 8 files, page 2 starts at index 6 and shows min(6, 2) = 2 slots. An empty list gives 0,
    // so no slot reads from it.
    const int shown = qMin(Slots_Per_Page, SL_Languages.Count() - first);
    for (int k = 0; k < Slots_Per_Page; ++k) {
        const bool visible = k < shown;
        I_L[k]->SetVisible(visible);
        L_L[k]->SetVisible(visible);
        if (!visible)
            continue;
        // The name filter ensures a four-character ending, so English.lng becomes English, which
        // FlagOf also uses to find the picture.
        const QString name = SL_Languages[first + k].chopped(4);
        L_L[k]->SetCaption(name);
        I_L[k]->SetPicture(FlagOf(name));
    }
}

void TFSoftOptions::Btn_NextClick(TObject* Sender)
{
    // Sender arrives as a TObject pointer, so the button is cast to the same base before
    // comparing. The bounds are tested here as well as through the buttons' visibility, so
    // Show_Page stays put at either end.
    if (Sender == dynamic_cast<TObject*>(Btn_Next) && pageCount() >= Show_Page + 1)
        ++Show_Page;
    else if (Sender == dynamic_cast<TObject*>(Btn_Prev) && Show_Page - 1 > 0)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(TObject* Sender)
{
    int slot = -1;
    // A flag and its label stand for the same slot, so either one sets it; -1 remains for any
    // other sender.
    for (int k = 0; k < Slots_Per_Page; ++k)
        if (Sender == dynamic_cast<TObject*>(I_L[k]) || Sender == dynamic_cast<TObject*>(L_L[k]))
            slot = k;
    // On page 2, slot 1 gives 1 * 6 + 1 = 7, the eighth file. The index is used only after the
    // guard below, which also rejects a slot past the end of the list.
    const int index = (Show_Page - 1) * Slots_Per_Page + slot;
    if (slot < 0 || index >= SL_Languages.Count())
        return;
    const QString name = SL_Languages[index].chopped(4);
    if (MessageDlg(Lang_Texts[316] + Language_In_Use + Lang_Texts[317] + name + Lang_Texts[318], mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    Language_In_Use = name;
    // The stored language changes only with OK; the texts change now.
    const QString stored = Language_Name;
    // Language_Name is lent to Init_Language for this one call and put back right after, so
    // cancelling the dialog leaves the stored name as it was.
    Language_Name = name;
    Init_Language();
    Language_Name = stored;
    if (FMarquellFirmWare)
        FMarquellFirmWare->Change_Language();
    // Set_Lang writes this caption without the language name, so it is written again after the
    // relabelling.
    L_Sel_Lang->SetCaption(Lang_Texts[304] + Language_In_Use);
}

void TFSoftOptions::Btn_OKClick(TObject*)
{
    Language_Name = Language_In_Use;
    Enable_Internet = CB_En_Con->Checked();
    Enable_Update = CB_Update->Checked();
    // The update choice is stored even when internet access is off, but the timer runs only when
    // both are on.
    if (FMarquellFirmWare)
        FMarquellFirmWare->Set_Update_Timer(Enable_Internet && Enable_Update);
    Enable_Jump_Field = CB_Soft_Set_Jump_Table->Checked();
    Enable_Auto_Size = CB_DoubleClick_Auto_Size->Checked();
    SetModalResult(mrOk);
}

void TFSoftOptions::CB_En_ConClick(TObject*)
{
    Update_CheckBox();
}

void TFSoftOptions::Update_CheckBox()
{
    // The order matters, because the button's state reads the enabled state just set on CB_Update.
    // Without internet access both are disabled, though CB_Update keeps its tick.
    CB_Update->SetEnabled(CB_En_Con->Checked());
    Btn_Check_Update->SetEnabled(CB_Update->Enabled() && CB_Update->Checked());
}

void TFSoftOptions::Btn_Check_UpdateClick(TObject*)
{
    // False also covers a failed request and a check already running from the timer, so text 315
    // appears in those cases too.
    if (Check_Version())
        LL_Check_Update->SetCaption(Version_Link_Markup(Lang_Texts[314]));
    else
        LL_Check_Update->SetCaption(Lang_Texts[315]);
    LL_Check_Update->Show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(TObject*, const QString& Link, int)
{
    Open_Web_Page(Link);
}

void TFSoftOptions::Set_Lang()
{
    SetCaption(Lang_Texts[300]);
    L_SW_Desc->SetCaption(Lang_Texts[301]);
    // Tabs are found by their page rather than by number, so reordering them in the constructor
    // does not mix up the titles.
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), Lang_Texts[302]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), Lang_Texts[303]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), Lang_Texts[319]);
    L_Sel_Lang->SetCaption(Lang_Texts[304]);
    L_Page_Lang->SetCaption(Lang_Texts[305] + QStringLiteral("1") + Lang_Texts[306] + QStringLiteral("1"));
    Btn_Prev->SetCaption(Lang_Texts[307]);
    Btn_Next->SetCaption(Lang_Texts[308]);
    CB_En_Con->SetCaption(Lang_Texts[309]);
    CB_Update->SetCaption(Lang_Texts[310]);
    Btn_Check_Update->SetCaption(Lang_Texts[311]);
    Btn_OK->SetCaption(Lang_Texts[312]);
    Btn_Cancel->SetCaption(Lang_Texts[313]);
    CB_Soft_Set_Jump_Table->SetCaption(Lang_Texts[320]);
    CB_DoubleClick_Auto_Size->SetCaption(Lang_Texts[321]);
}
