#pragma once

// How the lookup-column pop-ups (the multi-column list and the grid
// drop-down's grid) measure their column texts for automatic sizes: the box
// DrawText gives a single line in a 1000 x 500 area, and the height of
// word-wrapped lines as wide as the column. Single-line widths are remembered
// per font and text, so that an opening measures only the texts it has not
// measured before; the result is the same as measuring every text again.

#include <QtCore/QString>

#include <memory>

class TFont;

class TColumnTextMeasure {
public:
    TColumnTextMeasure();
    ~TColumnTextMeasure();
    TColumnTextMeasure(const TColumnTextMeasure&) = delete;
    TColumnTextMeasure& operator=(const TColumnTextMeasure&) = delete;

    // The font of the measures that follow.
    void SetFont(const TFont& Font);
    int LineWidth(const QString& Text);
    int WrappedHeight(const QString& Text, int Width);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
