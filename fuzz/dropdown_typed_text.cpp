// The typed text of a drop-down's edit: the first bytes choose the settings
// and separators, the rest is a script of typed characters, key-downs,
// pastes, caret moves, selections, value writes and focus changes, run on
// the model as a person's keys would run it.

#include "fuzz/FuzzSupport.h"

#include "grid/dropdown/base/DropDownTypedText.h"
#include "platform/core/locale/FormatSettings.h"

#include <cstdlib>

namespace {

// Seven setting bytes come first: byte 0 is the edit type, 1 the precision, 2 the flags, 3 the
// length limit, 4 and 5 the prefix and suffix lengths, 6 the separators. The script starts at byte
// 7.
constexpr size_t settingsSize = 7;

// Text and TextToFloat are called only to run them on the current state; their results are not
// judged.
void checkState(const TDropDownTypedText& t)
{
    const int size = int(t.EditText().size());
    if (t.Cursor() < 0 || t.Cursor() > size || t.Anchor() < 0 || t.Anchor() > size)
        std::abort(); // the caret and the selection stay inside the text
    (void)t.Text();
    (void)t.TextToFloat();
    const int kind = ClassifyText(t.Text());
    if (kind != tkInteger && kind != tkFloat && kind != tkOther && kind != tkHex)
        std::abort();
}

// Takes one length byte, then up to seven characters, one byte each (U+0000 to U+00FF). Input that
// ends early gives a shorter text, and pos moves past what was read.
QString textAt(const uint8_t* data, size_t size, size_t& pos)
{
    const size_t length = pos < size ? data[pos++] % 8 : 0;
    QString out;
    for (size_t i = 0; i < length && pos < size; ++i)
        out += QChar(char16_t(data[pos++]));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < settingsSize)
        return 0;
    static const QChar separators[][2] = {{u'.', u','}, {u',', u'.'}, {u',', u' '}, {u'.', u'\''}};
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = separators[data[6] % 4][0];
    settings.ThousandSeparator = separators[data[6] % 4][1];
    // Declared before the model, so it outlives it and the chosen separators hold for the whole
    // run.
    const platform::ScopedFormatSettings scoped(settings);

    TDropDownTypedText t;
    const uint8_t flags = data[2];
    t.SetSigned(flags & 1);
    t.SetAllowNumericNullValue(flags & 2);
    t.SetAutoThousandSeparator(flags & 4);
    t.SetExcelStyleDecimalSeparator(flags & 8);
    t.SetReadOnly(flags & 16);
    t.SetMaxLength(flags & 32 ? 12 : 0);
    t.SetLengthLimit(data[3] % 8);
    t.SetPrefix(QString(data[4] % 3, u'$'));
    t.SetSuffix(QStringLiteral("USD").left(data[5] % 4));
    t.SetValidChars(QStringLiteral("0123456789abc-"));
    t.SetEditType(TDropDownEditType(data[0] % 12));
    // The signed cast lets negative precisions through: byte 0xFF gives -1.
    t.SetPrecision(qint8(data[1]));
    checkState(t);

    static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_RETURN, VK_TAB};
    size_t pos = settingsSize;
    // Each step needs two bytes, so a lone last byte is ignored.
    while (pos + 1 < size) {
        const uint8_t op = data[pos++];
        const uint8_t arg = data[pos++];
        switch (op % 10) {
        case 0:
            // The high bits of op are spare for flags: op 30 (0x1E) picks this case with the first
            // flag true and the second false.
            t.Char(QChar(char16_t(arg)), op & 0x10, op & 0x20);
            break;
        case 1: {
            Word key = keys[arg % 8];
            const TShiftState shift = (arg & 0x10) ? TShiftState(ssShift) : TShiftState();
            t.KeyDown(key, shift, [arg](Word& k) {
                if (arg & 0x80)
                    k = 0;
            });
            break;
        }
        case 2:
            // Steps back so that arg is also the length byte: 0x45 pastes up to five characters,
            // and its bit 0x40 makes the callback return false.
            --pos;
            t.Paste(textAt(data, size, pos), [arg](const QString&) { return (arg & 0x40) == 0; });
            break;
        case 3:
            t.SetSelection(arg % 24, 0);
            break;
        case 4:
            // For example, op 84 (0x54) picks this case and selects length 5.
            t.SetSelection(arg % 24, (op >> 4) % 8);
            break;
        case 5:
            --pos;
            t.SetText(textAt(data, size, pos));
            break;
        case 6:
            if (arg & 1)
                t.FocusIn(arg & 2);
            else
                t.FocusOut();
            break;
        case 7:
            if (arg & 1)
                (void)t.Cut({});
            else
                (void)t.Copy({});
            break;
        case 8:
            if (arg & 1)
                t.SetIntValue(int(qint8(arg)) * 1000003);
            else
                t.SetFloatValue(double(qint8(arg)) / 7.0 * 1e6);
            break;
        case 9:
            if (arg & 1) {
                // arg is odd here, so only odd edit types are reached; even ones come from byte 0.
                t.SetEditType(TDropDownEditType(arg % 12));
            } else {
                (void)t.MousePress(arg % 24, true);
                t.MouseRelease(arg % 24);
                t.AfterMouseRelease();
            }
            break;
        }
        // Checked after each step, so an abort points at the step that broke the state.
        checkState(t);
    }
    return 0;
}
