// The calculator drop-down: the first bytes choose Precision, MaxLength, the
// thousands separator and the locale's separators, the rest is a script of
// button clicks, typed characters, key-downs and openings and closings of
// the pop-up, run as a person's clicks and keys would run them. After every
// step the text is "Error" or reads as a finite number (empty as 0).

#include "fuzz/FuzzSupport.h"

#include "grid/dropdown/base/DropDownTypedText.h"
#include "grid/dropdown/values/ButtonPanel.h"
#include "grid/dropdown/values/CalculatorDropDown.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cmath>
#include <cstdlib>

namespace {

// The script starts after these bytes, and an input shorter than this is dropped before any window
// is made.
constexpr size_t settingsSize = 3;

// Text that does not parse as a number passes the first test, but TextToFloat must still give a
// finite value for it. Only "Error" is let off both.
void check(TExCalculatorDropdown& c)
{
    const QString text = c.Text();
    if (text == QLatin1String("Error"))
        return;
    double v = 0;
    const QString plain = StripThousandSeparators(text);
    if (!plain.isEmpty() && TryStrToFloat(plain, v) && !std::isfinite(v))
        std::abort();
    if (!std::isfinite(c.TextToFloat()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < settingsSize)
        return 0;
    fuzz::EnsureApplication();
    static const QChar separators[][2] = {{u'.', u','}, {u',', u'.'}};
    TFormatSettings settings = FormatSettings();
    // Bit 1 picks the pair, so the two separators always differ; bit 0 is left for showing the
    // thousands one. A byte of 3 gives "1.234,5" style with separators shown.
    settings.DecimalSeparator = separators[(data[2] >> 1) % 2][0];
    settings.ThousandSeparator = separators[(data[2] >> 1) % 2][1];
    const platform::ScopedFormatSettings scoped(settings);

    static QWidget* window = [] {
        auto* w = new QWidget;
        w->resize(400, 300);
        w->show();
        return w;
    }();
    // The window outlives the inputs, but the calculator is new for each, so no text or pending
    // sum carries over.
    TExCalculatorDropdown calculator(window);
    calculator.show();
    calculator.SetPrecision(int(data[0] % 5) - 1);
    calculator.SetMaxLength(data[1] % 16);
    calculator.SetShowThousandSeparator(data[2] & 1);
    check(calculator);

    static const char typed[] = "0123456789.,+-*/%=cCx\r\b\x1b";
    static const Word keys[] = {VK_BACK, VK_DELETE, VK_TAB, VK_F4, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_END};
    size_t pos = settingsSize;
    // Each step takes two bytes; an odd last byte is ignored.
    while (pos + 1 < size) {
        const uint8_t op = data[pos++];
        const uint8_t arg = data[pos++];
        const bool open = calculator.DroppedDown();
        switch (op % 5) {
        case 0:
            calculator.HandleButtonClick(calculator.ButtonPanel(), arg % 30);
            break;
        case 1: {
            // The high bit selects an Arabic-Indic digit: 0x85 is 133, so 133 % 10 gives U+0663.
            // Otherwise the table is indexed without its closing NUL.
            QChar key = arg & 0x80 ? QChar(char16_t(0x0660 + arg % 10)) : QChar(typed[arg % (sizeof typed - 1)]);
            if (open)
                calculator.PopupKeyPress(key);
            else
                calculator.PerformChar(key);
            break;
        }
        case 2: {
            Word key = keys[arg % 8];
            if (open)
                calculator.PopupKeyDown(key, TShiftState());
            else
                calculator.PerformKeyDown(key, TShiftState());
            break;
        }
        case 3:
            if (open)
                calculator.HideDropDown(arg & 1);
            else
                calculator.ShowDropDown();
            break;
        case 4:
            // The exponent runs from 0 to 31 and the sign comes from arg: op 84 with arg 0xFF sets
            // -1e10.
            calculator.SetValue(double(qint8(arg)) * std::pow(10.0, double(op >> 3)));
            break;
        }
        check(calculator);
    }
    // Close the pop-up and run queued events while the calculator still exists, so none spill into
    // the next input.
    calculator.HideDropDown(false);
    QApplication::processEvents();
    return 0;
}
