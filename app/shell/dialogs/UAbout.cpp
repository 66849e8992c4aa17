/*
 * Builds the about box in its constructor and fills in the product texts and the version at each
 * showing, the labels for them staying empty until then. The logo and the underlined line at the
 * bottom share one click handler, which opens the maker's product page. The destructor clears the
 * global pointer to the box.
 */
#include "app/shell/dialogs/UAbout.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/buttons/WindowButtons.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/WebPage.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Image.h"
#include "platform/ui/panels/Label.h"

#include <QPainter>

TFAbout* FAbout = nullptr;

namespace {

// The maker's logo: a plain lettered plate, as no logo picture is shipped.
QImage Logo()
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 70, 120));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, not points, so that the lettering keeps its proportion to the 120-pixel
    // plate whatever the screen's resolution.
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Telvor"));
    return image;
}

TLabel* MakeAboutLabel(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    auto* label = new TLabel(parent);
    label->SetName(QLatin1String(name));
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

} // namespace

TFAbout::TFAbout(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("FAbout"));
    Close_On_Escape(this); // the box has OK only
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(QStringLiteral("About..."));
    SetClientWidth(425);
    SetClientHeight(148);
    Image2 = new TImage(this);
    Image2->SetName(QStringLiteral("Image2"));
    Image2->SetBounds(8, 8, 100, 100);
    // The plate is drawn 120 pixels square and has to be scaled to the 100 by 100 control.
    Image2->SetStretch(true);
    Image2->SetPicture(Logo());
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->OnClick = [this](TObject* Sender) { Label4Click(Sender); };
    Label1 = MakeAboutLabel(this, "Label1", 124, 8, QStringLiteral("Software Marquell "));
    Label1->Font().SetStyle(fsBold);
    Label2 = MakeAboutLabel(this, "Label2", 124, 28, QString());
    Label3 = MakeAboutLabel(this, "Label3", 124, 52, QStringLiteral("Version :"));
    Label6 = MakeAboutLabel(this, "Label6", 124, 70, QStringLiteral("Software Code : "));
    Label8 = MakeAboutLabel(this, "Label8", 124, 88, QStringLiteral("Document Code :"));
    // The values share their captions' tops, not their number order: Label10 at 52 belongs to
    // Label3, Label9 at 70 to Label6, Label12 at 88 to Label8.
    Label10 = MakeAboutLabel(this, "Label10", 250, 52, QString());
    Label9 = MakeAboutLabel(this, "Label9", 250, 70, QString());
    Label12 = MakeAboutLabel(this, "Label12", 250, 88, QString());
    Label4 = MakeAboutLabel(this, "Label4", 124, 118, Maker_Web_Caption);
    Label4->Font().SetStyle(fsUnderline);
    Label4->Font().SetColor(clBlue);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->OnClick = [this](TObject* Sender) { Label4Click(Sender); };
    LbButton1 = new TLbButton(this);
    LbButton1->SetName(QStringLiteral("LbButton1"));
    // Leaves 8 pixels to the right and bottom edges: 337 + 80 = 417 of 425, 112 + 28 = 140 of 148.
    LbButton1->SetBounds(337, 112, 80, 28);
    LbButton1->SetKind(bkOK);
    LbButton1->SetCaption(QStringLiteral("OK"));
}

TFAbout::~TFAbout()
{
    // Another instance may be the one the global names; its pointer must survive this one's end.
    if (FAbout == this)
        FAbout = nullptr;
}

void TFAbout::FormShow(TObject*)
{
    Label2->SetCaption(QStringLiteral("SNMP Agent / LoRaWAN - Converter"));
    Label9->SetCaption(QStringLiteral("SVX91"));
    Label10->SetCaption(Program_Version);
    Label12->SetCaption(QStringLiteral("DocVX91"));
    // The same size as in the constructor; a change to one needs the other.
    SetClientWidth(425);
    SetClientHeight(148);
}

void TFAbout::Label4Click(TObject*)
{
    Open_Web_Page(Maker_Product_Page);
}
