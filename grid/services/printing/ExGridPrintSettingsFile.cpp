// TExStringGrid: the print settings kept as one section of an INI file.
// Booleans are "Y" and "N" (only "Y" reads true); enumerations out of range
// keep the setting or fall back as each key says; the file is written back
// whole after loading as well, so that loading from an absent file leaves an
// empty one.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/foundation/util/ExUtilClipboard.h"

#include "platform/core/files/IniFile.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Font.h"

namespace {

// Flags are stored through this one spelling, and readYes compares against the same "Y", so the
// two must change together.
QString yesNo(bool Value) { return Value ? QStringLiteral("Y") : QStringLiteral("N"); }

// The default is turned into "Y" or "N" first, so a missing key and a stored one go through the
// same comparison. The comparison is case-sensitive: a stored "y" or "1" reads false even where
// Default is true.
bool readYes(const TMemIniFile& Ini, const QString& Section, const QString& Key, bool Default)
{
    return Ini.ReadString(Section, Key, yesNo(Default)) == QLatin1String("Y");
}

// A colour as the signed number of its 32 bits (system colours are negative).
int colorValue(TColor Color) { return static_cast<qint32>(Color); }
// Reverses colorValue by going through the unsigned 32-bit type, so the bit pattern survives the
// sign: 0xFF000005 is stored as -16777211 and comes back as 0xFF000005.
TColor toColor(int Value) { return static_cast<TColor>(static_cast<quint32>(Value)); }

// A value of 0..Last, or Fallback for anything else.
int inRange(int Value, int Last, int Fallback) { return Value >= 0 && Value <= Last ? Value : Fallback; }

// Unlike the enumerations read through inRange, a position never keeps the current setting: a
// missing key, 0, a negative number or one past ppBottomCenter all give ppNone.
TPrintPosition readPosition(const TMemIniFile& Ini, const QString& Section, const QString& Key)
{
    const int v = Ini.ReadInteger(Section, Key, 0);
    return static_cast<TPrintPosition>(v >= 1 && v <= ppBottomCenter ? v : ppNone);
}

// Prefix keeps several fonts apart within one section: "HeaderFont" gives HeaderFontName,
// HeaderFontSize and so on. readFont builds the same keys, so a suffix changed here must change
// there too.
void writeFont(TMemIniFile& Ini, const QString& Section, const QString& Prefix, const TFont& Font)
{
    Ini.WriteString(Section, Prefix + QStringLiteral("Name"), Font.Name());
    Ini.WriteInteger(Section, Prefix + QStringLiteral("Size"), Font.Size());
    Ini.WriteInteger(Section, Prefix + QStringLiteral("Style"), static_cast<int>(Font.Style().toInt()));
    Ini.WriteInteger(Section, Prefix + QStringLiteral("Color"), colorValue(Font.Color()));
}

// Changes the caller's font in place. Each missing key sets a fixed default (Arial, 10, no style,
// colour 0), so nothing of the font's earlier look survives a load.
void readFont(const TMemIniFile& Ini, const QString& Section, const QString& Prefix, TFont& Font)
{
    Font.SetName(Ini.ReadString(Section, Prefix + QStringLiteral("Name"), QStringLiteral("Arial")));
    Font.SetSize(Ini.ReadInteger(Section, Prefix + QStringLiteral("Size"), 10));
    // The mask keeps only the low four bits, so a stored number with other bits set cannot bring
    // in unknown styles: 19 becomes 3.
    Font.SetStyle(TFontStyles::fromInt(Ini.ReadInteger(Section, Prefix + QStringLiteral("Style"), 0) & 0xF));
    Font.SetColor(toColor(Ini.ReadInteger(Section, Prefix + QStringLiteral("Color"), 0)));
}

// The title lines as one value: lines joined by line breaks, each written as
// backslash and n.
QString titleLinesValue(const TStringList& Lines)
{
    QString text;
    for (int i = 0; i < Lines.Count(); ++i) {
        // The break goes between lines and not after the last, so loading does not gain an empty
        // line at the end.
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += Lines.Strings(i);
    }
    // An INI value occupies one line of the file, so a raw line break inside it would cut the
    // value short.
    return LineBreaksToEscapes(text);
}

void readTitleLines(const QString& Value, TStringList& Lines)
{
    Lines.Clear();
    // Splitting an empty string gives one empty part, which would add a blank title line;
    // returning here leaves the list empty.
    if (Value.isEmpty())
        return;
    // The split keeps empty parts, so a blank line between two others is preserved.
    for (const QString& line : EscapesToLineBreaks(Value).split(QLatin1Char('\r')))
        Lines.Add(line);
}

} // namespace

// Key is the file handed to TMemIniFile, and Section the part of it that is written. Each key name
// here has its counterpart in LoadPrintSettings; one renamed on one side only would load as its
// default.
void TExStringGrid::SavePrintSettings(const QString& Key, const QString& Section)
{
    TMemIniFile ini(Key);
    const TPrintSettings& s = *PrintSettings();
    auto integer = [&](const char* Name, int Value) { ini.WriteInteger(Section, QLatin1String(Name), Value); };
    auto flag = [&](const char* Name, bool Value) { ini.WriteString(Section, QLatin1String(Name), yesNo(Value)); };
    auto text = [&](const char* Name, const QString& Value) { ini.WriteString(Section, QLatin1String(Name), Value); };
    integer("ColumnSpacing", s.ColumnSpacing());
    integer("RowSpacing", s.RowSpacing());
    integer("TitleSpacing", s.TitleSpacing());
    integer("FixedHeight", s.FixedHeight());
    integer("FixedWidth", s.FixedWidth());
    flag("Centered", s.Centered());
    flag("NoAutoSize", s.NoAutoSize());
    flag("UseFixedHeight", s.UseFixedHeight());
    flag("UseFixedWidth", s.UseFixedWidth());
    flag("RepeatFixedRows", s.RepeatFixedRows());
    flag("RepeatFixedCols", s.RepeatFixedCols());
    // The key is shorter than the property's name, as is UseDefOrientation below; both are what
    // the load looks up.
    flag("UseDisplFont", s.UseDisplayFont());
    flag("UseDefOrientation", s.UseDefaultOrientation());
    integer("Borders", s.Borders());
    integer("BorderColor", colorValue(s.BorderColor()));
    integer("BorderStyle", s.BorderStyle());
    integer("Date", s.Date());
    integer("PageNr", s.PageNr());
    integer("Title", s.Title());
    integer("Time", s.Time());
    text("DateFormat", s.DateFormat());
    text("TitleText", s.TitleText());
    integer("FooterSize", s.FooterSize());
    integer("HeaderSize", s.HeaderSize());
    integer("LeftSize", s.LeftSize());
    integer("RightSize", s.RightSize());
    integer("FitToPage", s.FitToPage());
    writeFont(ini, Section, QStringLiteral("Font"), *s.Font());
    writeFont(ini, Section, QStringLiteral("HeaderFont"), *s.HeaderFont());
    writeFont(ini, Section, QStringLiteral("FooterFont"), *s.FooterFont());
    text("PageNumSep", s.PageNumSep());
    text("PageSuffix", s.PageSuffix());
    text("PagePrefix", s.PagePrefix());
    integer("Orientation", s.Orientation());
    text("TitleLines", titleLinesValue(*s.TitleLines()));
    flag("PrintGraphics", s.PrintGraphics());
    // The writes above only change the copy in memory; this call puts them into the file.
    ini.UpdateFile();
}

// Replaces the settings one by one with what the section holds. A missing key generally gives the
// default named here and not the current value, so loading from an empty section resets the
// settings.
void TExStringGrid::LoadPrintSettings(const QString& Key, const QString& Section)
{
    TMemIniFile ini(Key);
    TPrintSettings& s = *PrintSettings();
    auto integer = [&](const char* Name, int Default) { return ini.ReadInteger(Section, QLatin1String(Name), Default); };
    auto flag = [&](const char* Name, bool Default) { return readYes(ini, Section, QLatin1String(Name), Default); };
    // A missing text reads as empty and so clears the current one.
    auto text = [&](const char* Name) { return ini.ReadString(Section, QLatin1String(Name), QString()); };
    s.SetColumnSpacing(integer("ColumnSpacing", 20));
    s.SetRowSpacing(integer("RowSpacing", 20));
    s.SetTitleSpacing(integer("TitleSpacing", 20));
    s.SetFixedHeight(integer("FixedHeight", 0));
    s.SetFixedWidth(integer("FixedWidth", 0));
    // The one flag that is on when its key is missing.
    s.SetCentered(flag("Centered", true));
    s.SetNoAutoSize(flag("NoAutoSize", false));
    s.SetUseFixedHeight(flag("UseFixedHeight", false));
    s.SetUseFixedWidth(flag("UseFixedWidth", false));
    s.SetRepeatFixedRows(flag("RepeatFixedRows", false));
    s.SetRepeatFixedCols(flag("RepeatFixedCols", false));
    s.SetUseDisplayFont(flag("UseDisplFont", false));
    s.SetUseDefaultOrientation(flag("UseDefOrientation", false));
    // Two fallbacks apply: a missing key reads as 0 and selects the value numbered 0, while a
    // stored number outside 0..pbCustom, such as -1, keeps the current borders. BorderStyle,
    // FitToPage and Orientation work the same way with their own last values.
    s.SetBorders(static_cast<TPrintBorders>(inRange(integer("Borders", 0), pbCustom, s.Borders())));
    s.SetBorderColor(toColor(integer("BorderColor", 0)));
    s.SetBorderStyle(static_cast<TPenStyle>(inRange(integer("BorderStyle", 0), psInsideFrame, s.BorderStyle())));
    s.SetDate(readPosition(ini, Section, QStringLiteral("Date")));
    s.SetPageNr(readPosition(ini, Section, QStringLiteral("PageNr")));
    s.SetTitle(readPosition(ini, Section, QStringLiteral("Title")));
    s.SetTime(readPosition(ini, Section, QStringLiteral("Time")));
    s.SetDateFormat(text("DateFormat"));
    s.SetTitleText(text("TitleText"));
    s.SetFooterSize(integer("FooterSize", 100));
    s.SetHeaderSize(integer("HeaderSize", 100));
    s.SetLeftSize(integer("LeftSize", 100));
    s.SetRightSize(integer("RightSize", 100));
    s.SetPageNumSep(text("PageNumSep"));
    s.SetPageSuffix(text("PageSuffix"));
    s.SetPagePrefix(text("PagePrefix"));
    s.SetPrintGraphics(flag("PrintGraphics", false));
    s.SetFitToPage(static_cast<TFitToPage>(inRange(integer("FitToPage", 0), fpCustom, s.FitToPage())));
    // The fonts, like the title lines below, are filled through the pointers the settings return,
    // with no setter called on the settings themselves.
    readFont(ini, Section, QStringLiteral("Font"), *s.Font());
    readFont(ini, Section, QStringLiteral("HeaderFont"), *s.HeaderFont());
    readFont(ini, Section, QStringLiteral("FooterFont"), *s.FooterFont());
    readTitleLines(text("TitleLines"), *s.TitleLines());
    s.SetOrientation(static_cast<TPrinterOrientation>(inRange(integer("Orientation", 0), poLandscape, s.Orientation())));
    // Nothing was written to ini during the load, so the defaults used above do not enter the
    // file.
    ini.UpdateFile();
}
