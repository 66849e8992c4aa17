// The spectrum picture with the colour under the mouse and the chosen colour.

#include "grid/dropdown/color/ExColorSelectorPanels.h"

#include "platform/ui/paint/Canvas.h"

#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

namespace {

// Shows a hue and brightness picture and lets the mouse pick a colour from it. The picture sits in
// a child widget whose mouse events the panel watches through an event filter: a move sets the hot
// colour, a press makes it the selected colour and raises OnSelect, and a release raises
// FOnShouldHide. Colours are read from the same shared image that is painted, so the choice
// matches the pixel shown. Layout must run before the panel is shown, as it places the picture and
// the two colour boxes.
constexpr int PictureSize = 128;

// Hue runs across, brightness falls from full at the top to nearly black at
// the bottom, at full saturation.
QImage makeSpectrum()
{
    QImage image(PictureSize, PictureSize, QImage::Format_RGB32);
    // At x = 127 the hue is 127 * 360 / 128 = 357, below the limit of 359 that fromHsv accepts; at
    // y = 127 the value is 255 - 254 = 1.
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(x * 360 / PictureSize, 255, 255 - y * 2));
    return image;
}

// A thin cross with a white halo, so that it shows on dark and light colours.
QCursor pointerCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(16, 4, 16, 12);
    p.drawLine(16, 20, 16, 28);
    p.drawLine(4, 16, 12, 16);
    p.drawLine(20, 16, 28, 16);
    // The same four arms again, thinner and on top, which leaves the wide white lines visible as
    // an edge. The arms stop short of the centre, so the pixel at the hot spot (16, 16) stays
    // uncovered.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 4, 16, 12);
    p.drawLine(16, 20, 16, 28);
    p.drawLine(4, 16, 12, 16);
    p.drawLine(20, 16, 28, 16);
    p.end();
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

class SpectrumImageWidget : public QWidget {
public:
    explicit SpectrumImageWidget(QWidget* parent) : QWidget(parent)
    {
        resize(PictureSize, PictureSize);
        // Without tracking, Qt sends moves only while a button is held, and the hot colour would
        // not follow the pointer.
        setMouseTracking(true);
        setCursor(pointerCursor());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, SpectrumPicture());
    }
};

}  // namespace

const QImage& SpectrumPicture()
{
    // Built on the first call and then shared, so the returned reference stays good until the
    // program ends.
    static const QImage picture = makeSpectrum();
    return picture;
}

struct TExColorSpectrumPanel::Data {
    // Owned by the panel as its Qt parent; this is a plain pointer.
    SpectrumImageWidget* image = nullptr;
};

TExColorSpectrumPanel::TExColorSpectrumPanel(QWidget* AOwner)
    : TExCustomColorSelectorPanel(AOwner), d(std::make_unique<Data>())
{
    d->image = new SpectrumImageWidget(this);
    d->image->installEventFilter(this);
}

TExColorSpectrumPanel::~TExColorSpectrumPanel() = default;

QWidget* TExColorSpectrumPanel::SpectrumImage() const { return d->image; }

// The picture lands at x = (150 - 128) / 2 = 11 and ends at y = 138. The selected box is then 10
// to 73 across and the hot box 77 to 140, both from 146 to 166 down. The hot colour is dropped,
// the selected one kept.
void TExColorSpectrumPanel::Layout()
{
    resize(150, 174);
    QWidget* image = d->image;
    image->move((width() - image->width()) / 2, 10);
    const int left = image->x(), b = image->y() + image->height();
    selectedRect_ = TRect{left - 1, b + 8, left + image->width() / 2 - 2, b + 28};
    hotRect_ = TRect{selectedRect_.Right + 4, selectedRect_.Top, left + image->width() + 1, selectedRect_.Bottom};
    hotColor_ = clNone;
    update();
}

void TExColorSpectrumPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    const QRect img = d->image->geometry();
    canvas.Brush()->SetStyle(bsClear);
    canvas.Pen()->SetColor(clWhite);
    // QRect::right() is left + width - 1, here 138, so + 2 gives 140, the same right coordinate as
    // the hot box.
    canvas.Rectangle(img.left() - 1, img.top() - 1, img.right() + 2, img.bottom() + 2);
    canvas.Pen()->SetColor(clGray);
    canvas.Rectangle(img.left() - 2, img.top() - 2, img.right() + 3, img.bottom() + 3);
    const auto drawBox = [&](const TRect& r, TColor color) {
        // Cleared for each box, since the one before may have left a solid brush; a box with
        // clNone then gets its outlines alone.
        canvas.Brush()->SetStyle(bsClear);
        canvas.Pen()->SetColor(clGray);
        canvas.Rectangle(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        canvas.Pen()->SetColor(clWhite);
        if (color != clNone) {
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(color);
        }
        canvas.Rectangle(r);
    };
    drawBox(selectedRect_, selectedColor_);
    drawBox(hotRect_, hotColor_);
}

void TExColorSpectrumPanel::imageMouseMove(int X, int Y)
{
    const QImage& picture = SpectrumPicture();
    // While a button is held, Qt reports moves outside the picture too; these keep the last hot
    // colour.
    if (!picture.valid(X, Y))
        return;
    hotColor_ = FromQColor(picture.pixelColor(X, Y));
    update(hotRect_.Left - 1, hotRect_.Top - 1, hotRect_.Width() + 2, hotRect_.Height() + 2);
}

// A press takes the colour under it even when no move came before.
void TExColorSpectrumPanel::imageMouseDown(int X, int Y)
{
    imageMouseMove(X, Y);
    selectedColor_ = hotColor_;
    update();
    if (OnSelect)
        OnSelect(this);
}

bool TExColorSpectrumPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != d->image)
        return TExCustomColorSelectorPanel::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(e)->pos();
        imageMouseMove(at.x(), at.y());
        break;
    }
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(e)->pos();
        imageMouseDown(at.x(), at.y());
        break;
    }
    case QEvent::MouseButtonRelease:
        if (FOnShouldHide)
            FOnShouldHide(this);
        break;
    default:
        break;
    }
    // The events are only watched, so the picture still handles them itself.
    return false;
}
