// The checks that OK runs before the parameter file is written, and the
// character filters of the address and hexadecimal edits.

#include "app/communication/UParGenPrivate.h"
#include "app/shell/ULanguage.h"
#include "app/shell/config/UParGenValues.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/window/Beep.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"

#include <QtGui/QValidator>

#include <algorithm>

namespace {

// A refusal at a paste or a key is said once the field has undone the
// change: a message box shown while the field checks the change takes the
// keys from it, and on a window system the field would then go on with the
// refused text (and check it again, saying it twice).
void Refusal_After_The_Edit(QObject* field, const QString& message)
{
    QMetaObject::invokeMethod(
        field, [message] { MessageDlg(message, mtError, mbOK, 0); }, Qt::QueuedConnection);
}

// Filters what a user edit inserts into the text, then lets the edit's own
// validator (letter case, length limit) do its part, so that the length
// limit counts only the characters that are kept.
class PasteFilter : public QValidator {
public:
    PasteFilter(TEdit& edit, bool (*passes)(QChar), const bool* loading)
        : QValidator(&edit)
        , inner_(edit.validator())
        , passes_(passes)
        , loading_(loading)
        , previous_(edit.text())
    {
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!*loading_)
            filterInserted(input, pos);
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    // The inserted part is what lies between the parts that the old and the
    // new text have in common at their start and at their end.
    void filterInserted(QString& input, int& pos) const
    {
        const qsizetype limit = std::min(input.size(), previous_.size());
        qsizetype head = 0;
        while (head < limit && input[head] == previous_[head])
            ++head;
        qsizetype tail = 0;
        while (tail < limit - head && input[input.size() - 1 - tail] == previous_[previous_.size() - 1 - tail])
            ++tail;
        for (qsizetype i = input.size() - tail - 1; i >= head; --i)
            if (!passes_(input[i])) {
                input.remove(i, 1);
                if (i < pos)
                    --pos;
            }
    }

    const QValidator* inner_;
    bool (*passes_)(QChar);
    const bool* loading_;
    QString previous_;
};

// What a change put into a text: what lies between the parts that the old
// and the new text have in common at their start and end.
QString InsertedPart(const QString& before, const QString& after)
{
    const qsizetype limit = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < limit && after[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < limit - head && after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    return after.mid(head, after.size() - head - tail);
}

qsizetype InsertedLength(const QString& before, const QString& after)
{
    return InsertedPart(before, after).size();
}

// The one reading of keys applied to each change of a key edit's text.
class KeyReader : public QValidator {
public:
    KeyReader(TEdit& edit, int digits, const bool* loading)
        : QValidator(&edit)
        , digits_(digits)
        , loading_(loading)
        , previous_(edit.text())
    {
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
        connect(&edit, &QLineEdit::editingFinished, this, [&edit] {
            QString digits;
            if (LoRa_Key_Read(edit.text(), digits) == LoRa_Key_Form::Key && digits != edit.text())
                edit.setText(digits);
        });
    }

    State validate(QString& input, int& pos) const override
    {
        const QString asWritten = input; // a refusal names what it holds as written
        input = input.toUpper();
        // What the program sets (a file's value) is shown as it stands, for
        // OK's verdict to name.
        if (*loading_)
            return Acceptable;
        QString digits;
        QString decimal;
        const LoRa_Key_Form form = LoRa_Key_Read(input, digits, &decimal);
        // A deletion is always taken: a stored value the field would refuse
        // is corrected by deleting, and OK still names what is no key. The
        // text as it stands (asked on leaving the field) is no change.
        if (input.size() <= previous_.size() && InsertedLength(previous_, input) == 0)
            return form == LoRa_Key_Form::Key ? Acceptable : Intermediate;
        if (form == LoRa_Key_Form::Two_Readings) {
            Refusal_After_The_Edit(parent(), LoRa_Two_Readings_Text(decimal, digits));
            return Invalid;
        }
        // A paste (more than one character at once) is a whole key or
        // nothing; typing may pass through the start of a longer form.
        const bool pasted = InsertedLength(previous_, input) > 1;
        // A separator typed after a group of an odd number of digits would
        // leave every digit after it refused: it is refused itself.
        const bool closesOddGroup = !pasted && pos > 0 && LoRa_Key_Closes_Odd_Group(input, pos - 1);
        if (form == LoRa_Key_Form::None || digits.size() > digits_ || (pasted && form == LoRa_Key_Form::Partial)
            || closesOddGroup) {
            // A paste is told why; a key typed beeps.
            if (pasted)
                Refusal_After_The_Edit(parent(), LoRa_Key_Refusal(asWritten, digits_));
            platform::MessageBeep();
            return Invalid;
        }
        if (form == LoRa_Key_Form::Partial)
            return Intermediate;
        // A paste shows the key it reads.
        if (pasted && digits != input) {
            input = digits;
            pos = int(input.size());
        }
        return Acceptable;
    }

private:
    int digits_;
    const bool* loading_;
    QString previous_;
};

// A text edit takes what is typed or pasted whole or not at all: composed
// (a letter and its mark as the letter they show), in the edit's letter
// case, and refused with a beep when it would not fit the field (a paste
// also says so), never cut into another text. A line break, a tab or a
// character that shows nothing is refused where it is put in, naming it: the
// field would show a blank or nothing where the gateway holds that character.
class TextReader : public QValidator {
public:
    TextReader(TEdit& edit, const bool* loading)
        : QValidator(&edit)
        , edit_(edit)
        , loading_(loading)
        , previous_(edit.text())
    {
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!*loading_ && !edit_.SettingText()) {
            const QString unseen = ParGen_Unseen_Character(InsertedPart(previous_, input));
            if (!unseen.isEmpty()) {
                Refusal_After_The_Edit(parent(), Lang_Format(Text_Unseen_Character, {unseen}));
                return Invalid;
            }
        }
        const QString composed = platform::ComposedText(input);
        if (edit_.CharCase() == ecLowerCase)
            input = platform::LowerCaseKept(composed);
        else if (edit_.CharCase() == ecUpperCase)
            input = platform::UpperCaseKept(composed);
        else
            input = composed;
        pos = std::min(pos, int(input.size()));
        if (*loading_ || edit_.SettingText() || edit_.MaxLength() <= 0 || input.size() <= edit_.MaxLength())
            return Acceptable;
        // A paste is told why; a key typed beeps.
        if (InsertedLength(previous_, input) > 1)
            Refusal_After_The_Edit(parent(), Lang_Format(Text_Longer_Than_Field, {edit_.MaxLength()}));
        platform::MessageBeep();
        return Invalid;
    }

private:
    static constexpr int Text_Unseen_Character = 2943;
    static constexpr int Text_Longer_Than_Field = 2936;
    TEdit& edit_;
    const bool* loading_;
    QString previous_;
};

// The first of the texts of what a field can hold, which name no field.
constexpr int Text_First_Field_Rule = 2935;

} // namespace

bool Hex_Digit(QChar key)
{
    const char16_t c = key.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The control keys (Backspace among them) pass; a blank is no digit: the
// image builder would have to drop it or read it as a zero.
bool Hex_Key_Passes(QChar key)
{
    return key.unicode() < 32 || Hex_Digit(key);
}

void pargen::Install_Paste_Filter(TEdit* edit, bool (*passes)(QChar), const bool* loading)
{
    edit->setValidator(new PasteFilter(*edit, passes, loading));
}

void pargen::Install_Text_Reader(TEdit* edit, const bool* loading)
{
    edit->setValidator(new TextReader(*edit, loading));
}

void pargen::Install_Key_Reader(TEdit* edit, int digits, const bool* loading)
{
    // The reader holds the field's length in digits: the edit's own limit
    // would cut a key written with its separators.
    edit->SetMaxLength(0);
    edit->setValidator(new KeyReader(*edit, digits, loading));
}

// The label of the field an element is typed or chosen in, for the faults
// whose text does not say the field itself.
QString TFParGen::Field_Caption(const QString& element) const
{
    const QHash<QString, TLabel*> labels = {
        {QStringLiteral("Eth_Conn_Device_Name"), L_EthConn_Device_Name},
        {QStringLiteral("LoRa_Network_Type"), L_LoRa_Network_Type},
        {QStringLiteral("LoRa_Transmission_Type"), L_LoRa_Transmission_Type},
        {QStringLiteral("LoRa_Activation_Method"), L_LoRa_Activation_Method},
        {QStringLiteral("LoRa_Device_Address"), L_LoRa_Device_Address},
        {QStringLiteral("LoRa_JoinEUI"), L_LoRa_JoinEUI},
        {QStringLiteral("LoRa_Network_Session_Key"), L_LoRa_Network_Session_Key},
        {QStringLiteral("LoRa_Application_Session_Key"), L_LoRa_Application_Session_Key},
        {QStringLiteral("LoRa_Application_Key"), L_LoRa_Application_Key},
        {QStringLiteral("LoRa_FPort"), L_LoRa_FPort},
        {QStringLiteral("LoRa_Frequency_SubBand"), L_LoRa_FrequencySubBand},
        {QStringLiteral("SNMP_Agent_Name_of_Station"), L_SNMP_Agent_NameStation},
        {QStringLiteral("SNMP_Agent_Contact"), L_SNMP_Agent_Contact},
        {QStringLiteral("SNMP_Agent_Location"), L_SNMP_Agent_Location},
        {QStringLiteral("SNMP_Agent_VER3_USER"), L_SNMP_Agent_User},
        {QStringLiteral("SNMP_Agent_VER3_SECURITY_LEVEL"), L_SNMP_Agent_SecurityLevel},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY"), L_SNMP_Agent_Authority},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY_MODE"), L_SNMP_Agent_AuthorityMode},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY"), L_SNMP_Agent_Privacy},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY_MODE"), L_SNMP_Agent_PrivacyMode},
    };
    const TLabel* label = labels.value(element);
    return label ? Trim(label->Caption()) : element;
}

bool TFParGen::Controllo_Dati()
{
    const ParGen_Fault fault = ParGen_First_Fault(Shown_Values());
    if (fault) {
        // The verdict's own texts of the form name their field; the texts of
        // what a field can hold do not, so the field's label goes first.
        const bool named = fault.text < Text_First_Field_Rule;
        MessageDlg(named ? fault.message : QStringLiteral("\"") + Field_Caption(fault.element) + QStringLiteral("\": ") + fault.message,
                   mtError, mbOK, 0);
    }
    return !fault;
}

// The payload size takes only the characters of a key; the key edits read
// what is typed whole instead (Install_Key_Reader).
void TFParGen::OnKeyPress(TObject*, QChar& Key)
{
    if (!Hex_Key_Passes(Key))
        Key = QChar(0);
}

void TFParGen::KeyPress(TObject* Sender, QChar& Key)
{
    d->addressBoxes.Key_Press(Sender, Key);
}
