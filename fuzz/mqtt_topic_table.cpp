// The reader of "MQTT_Set_Topic.xml": the editor shows the file as at every showing,
// checks the shown columns as OK does and saves; what it saved reads back as it held.
// Every template text also goes through the keyword rule and the template dialog's
// text box.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/network/mqtt/UMQTT_Set_Topic.h"
#include "app/tables/network/mqtt/UMQTT_Set_TopicChecks.h"
#include "app/tables/network/mqtt/UTopicTemplate.h"
#include "platform/ui/controls/RichEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFMQTT_Set_Topic>(data, size, QStringLiteral("MQTT_Set_Topic.xml"), MQTT_Set_Topic_File());
    static TFTopicTemplate* dialog = platform::CreateForm<TFTopicTemplate>();
    TableRows rows;
    QString error;
    if (!Read_Table_File(MQTT_Set_Topic_File(), Path_Project + QStringLiteral("/MQTT_Set_Topic.xml"), rows, error))
        return 0;
    const int templates[] = {MQTT_Pub_Template_Column, MQTT_Sub_Template_Column};
    for (int g = 0; g < rows.size(); ++g) {
        for (const QStringList& row : rows[g]) {
            const QString text = row.value(templates[g] - 1);
            (void)Error_In_Topic_Template(text);
            dialog->RE_TopicTemplate->SetText(text);
            (void)Error_In_Topic_Template(dialog->RE_TopicTemplate->toPlainText());
            dialog->Laod_Keywords();
        }
    }
    return 0;
}
