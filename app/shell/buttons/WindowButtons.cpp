#include "app/shell/buttons/WindowButtons.h"

#include "app/shell/buttons/LbButton.h"
#include "platform/ui/window/Form.h"

#include <QtGui/QImage>

void Configure_Window_Button(TLbButton* button)
{
    button->SetStyle(bsEncarta);
    button->SetColor(Window_Button_Color);
    button->SetColorWhenDown(Window_Button_Down_Color);
    button->SetHotTrackColor(clYellow);
    button->SetLightColor(clGray);
    button->SetUseHotTrackFont(false);
    button->SetSlowDecease(false);
    // The windows show one picture per button: a preset kind's strip of a
    // normal and a disabled frame keeps its first frame.
    if (const int frames = button->NumGlyphs(); frames > 1) {
        const QImage& strip = button->Glyph();
        button->SetGlyph(strip.copy(0, 0, strip.width() / frames, strip.height()));
    }
    button->SetNumGlyphs(1);
}

void Configure_Window_Buttons(QWidget* window)
{
    for (TLbButton* button : window->findChildren<TLbButton*>())
        Configure_Window_Button(button);
}

void Install_Window_Button_Configuration()
{
    platform::SetFormCreatedHook([](TForm& form) { Configure_Window_Buttons(&form); });
}

QImage Blank_Button_Glyph(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    return image;
}
