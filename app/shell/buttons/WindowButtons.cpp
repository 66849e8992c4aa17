#include "app/shell/buttons/WindowButtons.h"

#include "app/shell/buttons/LbButton.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Form.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>

void Configure_Window_Button(TLbButton* button)
{
    button->SetStyle(bsEncarta);
    button->SetColor(Window_Button_Color);
    button->SetColorWhenDown(Window_Button_Down_Color);
    button->SetHotTrackColor(clYellow);
    button->SetLightColor(clGray);
    button->SetUseHotTrackFont(false);
    button->SetSlowDecease(false);
    // Escape reaches every window alike: the button that closes its window
    // with Cancel is the window's cancel button.
    if (button->ModalResult() == mrCancel)
        button->SetCancel(true);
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

namespace {

// Sees the Escape that no control of the window kept for itself.
class EscapeCloser : public QObject {
public:
    explicit EscapeCloser(TForm* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        form_->Close();
        return true;
    }

private:
    TForm* form_;
};

} // namespace

void Close_On_Escape(TForm* form)
{
    form->installEventFilter(new EscapeCloser(form));
}

int Caption_Fit_Width(TLbButton& button)
{
    // The face leaves 4 pixels on each side of the caption, and a glyph
    // beside it takes its frame and 4 more.
    constexpr int Margins = 8;
    constexpr int Glyph_Gap = 4;
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.Font()->Assign(button.Font());
    canvas.Font()->SetStyle(canvas.Font()->Style() | fsBold);
    const int frames = button.NumGlyphs();
    const int glyph = frames > 0 && !button.Glyph().isNull() ? button.Glyph().width() / frames + Glyph_Gap : 0;
    return canvas.TextWidth(button.Caption()) + Margins + glyph;
}

QImage Blank_Button_Glyph(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    return image;
}
