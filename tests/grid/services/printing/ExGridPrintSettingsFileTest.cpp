/*
 * Checks how a grid's print settings travel to and from a section of an ini file.
 * SavePrintSettings is judged by reading the written file with TMemIniFile, LoadPrintSettings by
 * feeding it a missing file or handwritten text and asking the settings afterwards, and a last
 * test sends values through both into a second grid. The tests share one path, print.ini in the
 * test folder, so each must write or save the file before it relies on its contents. Key names,
 * their order and the text form of each value count as a file format that must not change.
 */
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Font.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

QString IniPath() { return testsupport::TestFolder() + QStringLiteral("/print.ini"); }

// Writes raw bytes rather than going through the ini class, so the loader meets values that saving
// would not produce.
void WriteIni(const QByteArray& Text) { testsupport::WriteFileBytes(IniPath(), Text); }

QStringList KeysInOrder(const QString& Path, const QString& Section)
{
    // A new reader each time sees the file as it stands on disk, not what an earlier object still
    // holds.
    return TMemIniFile(Path).ReadSection(Section);
}

} // namespace

TEST(ExGridPrintSettingsFile, SavesTheKeysInOrderWithTheirTexts)
{
    TExStringGrid grid;
    TPrintSettings& s = *grid.PrintSettings();
    s.SetCentered(false);
    s.SetRepeatFixedRows(true);
    s.SetBorders(pbAroundVertical);
    s.SetBorderColor(clBtnFace);
    s.SetDate(ppBottomLeft);
    s.Font()->SetStyle(fsBold | fsUnderline);
    s.TitleLines()->Add(QStringLiteral("A"));
    s.TitleLines()->Add(QStringLiteral("B"));
    // The job name, the page number offset and NoAutoSizeRow are set although the list below has
    // no key for them: they must stay out of the file.
    s.SetJobName(QStringLiteral("job"));
    s.SetPageNumberOffset(4);
    s.SetNoAutoSizeRow(true);
    grid.SavePrintSettings(IniPath(), QStringLiteral("Print"));

    // Compared as a whole, so a new key fails the test until it is entered at its place. The
    // spellings, such as UseDisplFont, are what the file holds.
    const QStringList expected = {
        "ColumnSpacing", "RowSpacing", "TitleSpacing", "FixedHeight", "FixedWidth", "Centered", "NoAutoSize",
        "UseFixedHeight", "UseFixedWidth", "RepeatFixedRows", "RepeatFixedCols", "UseDisplFont", "UseDefOrientation",
        "Borders", "BorderColor", "BorderStyle", "Date", "PageNr", "Title", "Time", "DateFormat", "TitleText",
        "FooterSize", "HeaderSize", "LeftSize", "RightSize", "FitToPage", "FontName", "FontSize", "FontStyle",
        "FontColor", "HeaderFontName", "HeaderFontSize", "HeaderFontStyle", "HeaderFontColor", "FooterFontName",
        "FooterFontSize", "FooterFontStyle", "FooterFontColor", "PageNumSep", "PageSuffix", "PagePrefix",
        "Orientation", "TitleLines", "PrintGraphics"};
    EXPECT_EQ(KeysInOrder(IniPath(), "Print"), expected);
    const TMemIniFile ini(IniPath());
    // The fallback text tells an absent key from one that is present but empty.
    auto value = [&](const char* Key) { return ini.ReadString("Print", Key, "<missing>"); };
    EXPECT_EQ(value("Centered"), "N");
    EXPECT_EQ(value("RepeatFixedRows"), "Y");
    EXPECT_EQ(value("Borders"), "6");
    // Colours are written as signed decimal numbers, hence the cast: a colour with its top bit set
    // is stored negative.
    EXPECT_EQ(value("BorderColor"), QString::number(qint32(clBtnFace)));
    EXPECT_EQ(value("Date"), "4");
    // Styles are added up as bits: bold 1 and underline 4.
    EXPECT_EQ(value("FontStyle"), "5");
    // An ini value is a single line, so the break between title lines is written as a backslash
    // and an n.
    EXPECT_EQ(value("TitleLines"), "A\\nB");
    EXPECT_EQ(value("PageNumSep"), "/");
}

TEST(ExGridPrintSettingsFile, AbsentFileLoadsDefaultsAndLeavesAnEmptyFile)
{
    TExStringGrid grid;
    TPrintSettings& s = *grid.PrintSettings();
    // Changed beforehand so that the Arial 10 found below can only come from the load resetting
    // the font.
    s.Font()->SetName(QStringLiteral("Tahoma"));
    s.Font()->SetSize(14);
    grid.LoadPrintSettings(IniPath(), QStringLiteral("Print"));
    EXPECT_EQ(s.LeftSize(), 100);
    EXPECT_EQ(s.RightSize(), 100);
    EXPECT_EQ(s.HeaderSize(), 100);
    EXPECT_EQ(s.FooterSize(), 100);
    EXPECT_EQ(s.ColumnSpacing(), 20);
    EXPECT_EQ(s.RowSpacing(), 20);
    EXPECT_EQ(s.TitleSpacing(), 20);
    EXPECT_TRUE(s.Centered());
    EXPECT_FALSE(s.UseDisplayFont());
    for (TFont* font : {s.Font(), s.HeaderFont(), s.FooterFont()}) {
        EXPECT_EQ(font->Name(), "Arial");
        EXPECT_EQ(font->Size(), 10);
        EXPECT_EQ(font->Color(), clBlack);
    }
    EXPECT_EQ(s.DateFormat(), "");
    EXPECT_EQ(s.PageNumSep(), "");
    ASSERT_TRUE(QFileInfo::exists(IniPath()));
    // Loading creates the file but writes no defaults into it.
    EXPECT_EQ(QFileInfo(IniPath()).size(), 0);
}

TEST(ExGridPrintSettingsFile, LoadRulesForOddValues)
{
    WriteIni("[Print]\r\nCentered=y\r\nNoAutoSize=Y\r\nBorders=9\r\nDate=7\r\nPageNr=6\r\nFitToPage=5\r\n"
             "BorderStyle=-1\r\nOrientation=1\r\nFontStyle=1\r\nFontSize=abc\r\nTitleLines=A\\nB\r\n");
    TExStringGrid grid;
    TPrintSettings& s = *grid.PrintSettings();
    // These differ from what the file says, which lets the checks tell a setting that is kept from
    // one that is reset.
    s.SetBorders(pbAround);
    s.SetDate(ppTopLeft);
    s.SetFitToPage(fpShrink);
    s.SetBorderStyle(psDot);
    s.Font()->SetStyle(fsItalic);
    grid.LoadPrintSettings(IniPath(), QStringLiteral("Print"));
    // Only a capital Y means yes; the small one reads as no.
    EXPECT_FALSE(s.Centered());
    EXPECT_TRUE(s.NoAutoSize());
    // Out of range numbers are treated in two ways: Borders, FitToPage and BorderStyle keep the
    // earlier setting, while Date falls to ppNone instead of keeping ppTopLeft.
    EXPECT_EQ(s.Borders(), pbAround);
    EXPECT_EQ(s.Date(), ppNone);
    EXPECT_EQ(s.PageNr(), ppBottomCenter);
    EXPECT_EQ(s.FitToPage(), fpShrink);
    EXPECT_EQ(s.BorderStyle(), psDot);
    EXPECT_EQ(s.Orientation(), poLandscape);
    // The loaded style replaces the old one, so the italic set above is gone and not combined with
    // bold.
    EXPECT_EQ(s.Font()->Style(), TFontStyles(fsBold));
    // A size that is no number gives the default of 10.
    EXPECT_EQ(s.Font()->Size(), 10);
    ASSERT_EQ(s.TitleLines()->Count(), 2);
    EXPECT_EQ(s.TitleLines()->Strings(0), "A");
    EXPECT_EQ(s.TitleLines()->Strings(1), "B");
}

TEST(ExGridPrintSettingsFile, SavedSettingsLoadBackIntoAnotherGrid)
{
    TExStringGrid grid;
    TPrintSettings& s = *grid.PrintSettings();
    s.SetFitToPage(fpAlways);
    s.SetTitle(ppTopCenter);
    s.SetTitleText(QStringLiteral("Report"));
    s.HeaderFont()->SetName(QStringLiteral("Courier New"));
    s.HeaderFont()->SetColor(clRed);
    s.SetPagePrefix(QStringLiteral("Page"));
    s.SetPrintGraphics(true);
    s.SetUseDisplayFont(true);
    grid.SavePrintSettings(IniPath(), QStringLiteral("Print"));

    // A fresh grid, so the values found in it must have come through the file.
    TExStringGrid other;
    other.LoadPrintSettings(IniPath(), QStringLiteral("Print"));
    const TPrintSettings& o = *other.PrintSettings();
    EXPECT_EQ(o.FitToPage(), fpAlways);
    EXPECT_EQ(o.Title(), ppTopCenter);
    EXPECT_EQ(o.TitleText(), "Report");
    EXPECT_EQ(o.HeaderFont()->Name(), "Courier New");
    EXPECT_EQ(o.HeaderFont()->Color(), clRed);
    EXPECT_EQ(o.PagePrefix(), "Page");
    // Never set above: saving writes the separator a new grid starts with, and loading brings it
    // back.
    EXPECT_EQ(o.PageNumSep(), "/");
    EXPECT_TRUE(o.PrintGraphics());
    EXPECT_TRUE(o.UseDisplayFont());
}
