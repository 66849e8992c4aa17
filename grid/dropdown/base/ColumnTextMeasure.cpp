#include "grid/dropdown/base/ColumnTextMeasure.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

// Enough for the texts of a few large lists; past it the widths are measured
// anew rather than kept without end.
constexpr qsizetype kRememberedWidths = 200000;

}  // namespace

struct TColumnTextMeasure::Data {
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter{&image};
    TCanvas canvas{&painter};
    std::unique_ptr<TFont> font = std::make_unique<TFont>();
    QString fontKey;
    // The canvas takes the font only when a text must be measured.
    bool canvasHasFont = false;
    QHash<QString, QHash<QString, int>> widths;
    // The widths of the current font, found once per font rather than per text.
    QHash<QString, int>* known = nullptr;
    qsizetype remembered = 0;

    TCanvas& measuring()
    {
        if (!canvasHasFont) {
            canvas.SetFont(*font);
            canvasHasFont = true;
        }
        return canvas;
    }
    QHash<QString, int>& knownWidths()
    {
        if (!known)
            known = &widths[fontKey];
        return *known;
    }
};

TColumnTextMeasure::TColumnTextMeasure() : d(std::make_unique<Data>()) {}
TColumnTextMeasure::~TColumnTextMeasure() = default;

void TColumnTextMeasure::SetFont(const TFont& Font)
{
    const QString key = Font.ToQFont().key();
    if (key == d->fontKey)
        return;
    d->font->Assign(Font);
    d->fontKey = key;
    d->canvasHasFont = false;
    d->known = nullptr;
}

// A text without "&" has no prefix for DrawText to take out: its single line
// is as wide as the font's advance over it, which is what DrawText would give.
int TColumnTextMeasure::LineWidth(const QString& Text)
{
    QHash<QString, int>& known = d->knownWidths();
    if (const auto found = known.constFind(Text); found != known.constEnd())
        return found.value();
    int width = 0;
    if (!Text.contains(QLatin1Char('&'))) {
        width = d->measuring().fontMetrics().horizontalAdvance(Text);
    } else {
        TRect r{0, 0, 1000, 500};
        DrawText(d->measuring(), Text, r, DT_CALCRECT | DT_SINGLELINE);
        width = r.Width();
    }
    if (d->remembered >= kRememberedWidths) {
        d->widths.clear();
        d->known = nullptr;
        d->remembered = 0;
    }
    d->knownWidths().insert(Text, width);
    ++d->remembered;
    return width;
}

int TColumnTextMeasure::WrappedHeight(const QString& Text, int Width)
{
    TRect r{0, 0, Width, 500};
    DrawText(d->measuring(), Text, r, DT_CALCRECT | DT_WORDBREAK);
    return r.Height();
}
