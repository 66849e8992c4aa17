// The column text widths of the lookup pop-ups are DrawText's single-line
// widths, measured once or remembered, in each font.

#include "grid/dropdown/base/ColumnTextMeasure.h"

#include "tests/grid/dropdown/base/DrawTextWidth.h"

#include <gtest/gtest.h>

using dropdowntest::DrawTextWidth;

namespace {

TEST(ColumnTextMeasure, LineWidthIsDrawTextsSingleLineWidthInEachFont)
{
    TFont small, large;
    small.SetName(QStringLiteral("Tahoma"));
    small.SetSize(8);
    large.SetName(QStringLiteral("Tahoma"));
    large.SetSize(14);
    // The list mixes an empty text, a tab, ampersands, outer spaces, a line break and non-ASCII
    // letters.
    const QString texts[] = {QString(), QStringLiteral("Berlin 12"), QStringLiteral("a\tb"),
                             QStringLiteral("&Save"), QStringLiteral("Salt && pepper"), QStringLiteral("  wide  "),
                             QStringLiteral("two\nlines"), QStringLiteral("\u00e4\u00f6\u00fc \u20ac")};
    TColumnTextMeasure measure;
    // The small font comes round again after the large one, so a width remembered under one font
    // and answered under another would fail here.
    for (const TFont* font : {&small, &large, &small}) {
        measure.SetFont(*font);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(measure.LineWidth(text), DrawTextWidth(*font, text));
            EXPECT_EQ(measure.LineWidth(text), DrawTextWidth(*font, text)) << "remembered";
        }
    }
    // This checks the reference alone: a single ampersand marks a prefix and a doubled one is
    // drawn, so a reference that measured both literally would not go unnoticed.
    EXPECT_LT(DrawTextWidth(small, QStringLiteral("&Save")), DrawTextWidth(small, QStringLiteral("&&Save")))
        << "the prefix is taken out";
}

}  // namespace
