#pragma once

// The dialog in which a topic or template cell of the MQTT editor is written
// in a larger, multi-line text box, with a list of the keywords it may hold
// below a splitter. The caller fills RE_TopicTemplate, says whether a
// Template cell is edited (TopicTemplate) and takes the text back on OK.

#include "platform/ui/window/Form.h"

#include <QStringList>

class TExStringGrid;
class TLabel;
class TLbButton;
class TPanel;
class TRichEdit;
class TSplitter;

class TFTopicTemplate : public TForm {
public:
    explicit TFTopicTemplate(QWidget* parent = nullptr);
    ~TFTopicTemplate() override;

    void Set_Lang();
    // One row per keyword, the keyword editable and its description not; one
    // empty row when there is none.
    void Laod_Keywords();

    int TopicTemplate = 0; // non-zero: a Template cell is edited
    int Working_Mode = 1;
    int Pub_Sub = 0; // 0 publish, 1 subscribe
    QStringList Keywords;
    QStringList Keyword_Descriptions;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TRichEdit* RE_TopicTemplate;
    TSplitter* Splitter1;
    TPanel* P_Legend;
    TLabel* L_List_Keywords;
    TExStringGrid* ESG_Keywords;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
};

extern TFTopicTemplate* FTopicTemplate;
