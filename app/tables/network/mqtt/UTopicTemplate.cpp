/*
 * Builds the window for writing one topic or template text: a title band, the text box, a keyword
 * grid under a splitter and the two buttons. The constructor makes the controls, FormCreate gives
 * size and texts, and FormShow then fits the heading to the kind of cell and refills the grid from
 * Keywords and Keyword_Descriptions. TopicTemplate and both lists must therefore be set before the
 * window is shown.
 */
#include "app/tables/network/mqtt/UTopicTemplate.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/engine/ExGrid.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Splitter.h"

TFTopicTemplate* FTopicTemplate = nullptr;

namespace {

constexpr int Topic_Template_Client_Width = 635;
constexpr int Topic_Template_Client_Height = 396;
constexpr int Legend_Height = 120;

} // namespace

TFTopicTemplate::TFTopicTemplate(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FTopicTemplate"));
    Setup_Table_Window(this, Topic_Template_Client_Width, Topic_Template_Client_Height);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetBounds(16, 6, 110, 28);
    Btn_OK->SetModalResult(mrOk);
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetBounds(134, 6, 110, 28);
    Btn_Cancel->SetModalResult(mrCancel);

    // bottom-aligned parts are ordered by their places: legend, then the bar above it
    P_Legend = new TPanel(this);
    // The top is 396 - 40 - 120 = 236; the splitter further down takes 236 - 3 = 233 and so lies
    // directly on the legend's upper edge.
    P_Legend->SetBounds(0, Topic_Template_Client_Height - 40 - Legend_Height, Topic_Template_Client_Width, Legend_Height);
    P_Legend->SetAlign(alBottom);
    L_List_Keywords = Make_Auto_Label(P_Legend, 16, 4);
    ESG_Keywords = new TExStringGrid(P_Legend);
    ESG_Keywords->setGeometry(16, 22, Topic_Template_Client_Width - 32, Legend_Height - 28);
    ESG_Keywords->SetName(QStringLiteral("ESG_Keywords"));
    ESG_Keywords->SetColCount(2);
    ESG_Keywords->SetRowCount(2);
    ESG_Keywords->SetFixedCols(0);
    ESG_Keywords->SetFixedRows(1);
    ESG_Keywords->SetDefaultRowHeight(22);
    ESG_Keywords->SetOptions(ESG_Keywords->Options() | goEditing | goColSizing);
    ESG_Keywords->Loaded();
    ESG_Keywords->SetColWidths(0, 200);
    ESG_Keywords->SetColWidths(1, 380);

    Splitter1 = new TSplitter(this);
    Splitter1->SetBounds(0, Topic_Template_Client_Height - 40 - Legend_Height - 3, Topic_Template_Client_Width, 3);
    Splitter1->SetAlign(alBottom);
    RE_TopicTemplate = new TRichEdit(this);
    RE_TopicTemplate->SetAlign(alClient);
}

TFTopicTemplate::~TFTopicTemplate()
{
    // The global is cleared only while it points at this window; destroying another instance
    // leaves it alone.
    if (FTopicTemplate == this)
        FTopicTemplate = nullptr;
}

void TFTopicTemplate::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(Topic_Template_Client_Width);
    SetClientHeight(Topic_Template_Client_Height);
    Set_Lang();
}

void TFTopicTemplate::Set_Lang()
{
    // Caption and description are first set for a topic cell; FormShow replaces them when
    // TopicTemplate is non-zero.
    SetCaption(Lang_Texts[5300]);
    L_SW_Desc->SetCaption(Lang_Texts[5302]);
    L_List_Keywords->SetCaption(Lang_Texts[5304]);
    ESG_Keywords->SetCells(0, 0, Lang_Texts[5305]);
    ESG_Keywords->SetCells(1, 0, Lang_Texts[5306]);
    Btn_OK->SetCaption(Lang_Texts[5307]);
    Btn_Cancel->SetCaption(Lang_Texts[5308]);
}

void TFTopicTemplate::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    SetCaption(Lang_Texts[TopicTemplate ? 5301 : 5300]);
    L_SW_Desc->SetCaption(Lang_Texts[TopicTemplate ? 5303 : 5302]);
    Laod_Keywords();
    if (RE_TopicTemplate->CanFocus())
        RE_TopicTemplate->SetFocus();
}

void TFTopicTemplate::Laod_Keywords()
{
    // Row 0 holds the headers, so three keywords give four rows. With no keywords one row stays,
    // and value() yields empty strings for it instead of reading past the end; a description list
    // shorter than the keywords is covered in the same way.
    const int rows = int(qMax<qsizetype>(1, Keywords.size()));
    ESG_Keywords->SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        ESG_Keywords->SetCells(0, r, Keywords.value(r - 1));
        ESG_Keywords->SetCells(1, r, Keyword_Descriptions.value(r - 1));
        // Read-only is set cell by cell, so it is applied again for the rows of each new list.
        ESG_Keywords->CellProperties(0, r)->SetReadOnly(false);
        ESG_Keywords->CellProperties(1, r)->SetReadOnly(true);
    }
}
