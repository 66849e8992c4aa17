// The visual-properties file: one key=value line per colour, switch, number,
// font part or look of the grid, in a fixed order, in the ANSI code page. The
// writer and the reader walk one table of the properties, so that both keep
// the same keys; the reader finds names without regard to case, and a
// missing or empty colour reads as clNone.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextEncoding.h"

#include <functional>
#include <vector>

namespace {

// Only Enum changes the flow: LoadVisualProps skips an empty value for it, while a value of the
// other kinds reaches its setter even when empty. The other kinds just say what form the text has.
enum class Kind { Color, Bool, Int, Font, Enum };

// One row of the table: a key and the two conversions between the property and its text. Both
// functions are given the grid on each call and keep none of their own, so one table serves every
// grid. The key is a bare pointer that the row does not own, so its characters must live as long
// as the table; string literals do, and AddFont keeps its composed keys in a static list.
struct VisualProp {
    const char* key;
    Kind kind;
    std::function<QString(TExStringGrid&)> get;
    std::function<void(TExStringGrid&, const QString&)> set;
    const char* enumNames = nullptr; // comma list, Kind::Enum only
};

// Readers of one value form; set through the property's own setter.
TColor ReadColor(const QString& Value) { return Value.isEmpty() ? clNone : StringToColor(Value); }
// Only the word "true", in any case, gives true; "1", "yes" or an empty text gives false. A file
// without the key therefore switches the property off instead of leaving it as it was.
bool ReadBool(const QString& Value) { return Value.toUpper() == QLatin1String("TRUE"); }
// Writes the word that ReadBool looks for, so a saved switch reads back the same; changing the
// word here needs the same change there.
QString BoolText(bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); }

// Puts the text conversion around a typed getter and setter, so that the table rows deal in TColor
// only. BoolProp and IntProp work the same way for their types.
VisualProp ColorProp(const char* key, std::function<TColor(TExStringGrid&)> get,
                     std::function<void(TExStringGrid&, TColor)> set)
{
    // The accessors are captured by value because the parameters are gone once this function
    // returns, while the lambdas stay in the table and are called later.
    return {key, Kind::Color, [get](TExStringGrid& g) { return ColorToString(get(g)); },
            [set](TExStringGrid& g, const QString& v) { set(g, ReadColor(v)); }};
}

// Saving goes through BoolText and loading through ReadBool. An empty text is passed to the setter
// as false, not skipped.
VisualProp BoolProp(const char* key, std::function<bool(TExStringGrid&)> get,
                    std::function<void(TExStringGrid&, bool)> set)
{
    return {key, Kind::Bool, [get](TExStringGrid& g) { return BoolText(get(g)); },
            [set](TExStringGrid& g, const QString& v) { set(g, ReadBool(v)); }};
}

// The text goes to StrToInt as it stands; unlike ReadColor and ReadBool, there is no substitute
// here for an empty one. Any limit on the number has to come from the row's own setter.
VisualProp IntProp(const char* key, std::function<int(TExStringGrid&)> get, std::function<void(TExStringGrid&, int)> set)
{
    return {key, Kind::Int, [get](TExStringGrid& g) { return QString::number(get(g)); },
            [set](TExStringGrid& g, const QString& v) { set(g, StrToInt(v)); }};
}

// An enumeration by its names; an unknown name leaves the property alone,
// and an empty name is written for a value without one.
VisualProp EnumProp(const char* key, const char* names, std::function<int(TExStringGrid&)> get,
                    std::function<void(TExStringGrid&, int)> set)
{
    // A name's place in the list is the number of its value, so the names must stand in the order
    // of the enumeration, counted from 0 without gaps. The split keeps blanks, so the list must
    // have none around its commas. Each lambda holds its own copy of the list.
    const QStringList list = QString::fromLatin1(names).split(u',');
    return {key, Kind::Enum,
            [list, get](TExStringGrid& g) {
                const int i = get(g);
                // A value past the names is written as "key=" with nothing after it.
                // LoadVisualProps skips an empty Enum value, so loading such a file keeps the look
                // the grid has at that time.
                return i >= 0 && i < list.size() ? list[i] : QString();
            },
            [list, set](TExStringGrid& g, const QString& v) {
                // Both sides are put in upper case before comparing, so "csflat" finds csFlat at
                // place 1 and the setter gets 1. The first match ends the search.
                for (int i = 0; i < list.size(); ++i)
                    if (list[i].toUpper() == v.toUpper()) {
                        set(g, i);
                        return;
                    }
            },
            names};
}

// Adds four rows for one font, with the keys made from its base name: "FixedFont" gives
// FixedFont.Color, .Style, .Size and .Name. The font function is called anew in each getter and
// setter and returns a reference, so the setters change the grid's own font and not a copy.
void AddFont(std::vector<VisualProp>& props, const char* key, std::function<TFont&(TExStringGrid&)> font)
{
    // The rows point into these byte arrays. Growth of the vector moves the QByteArray objects but
    // not their characters, which lie on the heap, so pointers taken for an earlier font stay
    // valid. The list is first built while the table in Props is being built, so it is also
    // destroyed after the table.
    static std::vector<QByteArray> keys; // the four keys of each font live as long as the table
    const QByteArray base(key);
    keys.push_back(base + ".Color");
    keys.push_back(base + ".Style");
    keys.push_back(base + ".Size");
    keys.push_back(base + ".Name");
    // The place of this font's first key: 0 for the first font, 4 for the second, when the list
    // holds eight. The offsets 0 to 3 below must follow the order of the four push_back calls
    // above.
    const size_t k = keys.size() - 4;
    props.push_back(ColorProp(keys[k].constData(), [font](TExStringGrid& g) { return font(g).Color(); },
                              [font](TExStringGrid& g, TColor c) { font(g).SetColor(c); }));
    // The style has no helper of its own because it is a set: its text is a comma list of style
    // names, empty when no style is on.
    props.push_back({keys[k + 1].constData(), Kind::Font,
                     [font](TExStringGrid& g) {
                         QStringList styles;
                         // Place i in FontStyleNames stands for the bit 1 << i, that is 1, 2, 4
                         // and 8. A font with bits 1 and 4 set is written as the names at places 0
                         // and 2. The reader below uses the same pairing, so the names and the
                         // bits must keep the same order.
                         for (int i = 0; i < 4; ++i)
                             if (font(g).Style().testFlag(TFontStyle(1u << i)))
                                 styles.append(gridfiles::FontStyleNames[i]);
                         return styles.join(u',');
                     },
                     [font](TExStringGrid& g, const QString& v) {
                         // Starts from no style, so the text replaces the font's styles instead of
                         // adding to them; an empty or missing value clears them all.
                         TFontStyles styles;
                         // Looks for each name anywhere in the text, so the order and the
                         // separators do not matter. The case does, unlike in the names read by
                         // EnumProp.
                         for (int i = 0; i < 4; ++i)
                             if (v.contains(gridfiles::FontStyleNames[i]))
                                 styles |= TFontStyle(1u << i);
                         font(g).SetStyle(styles);
                     }});
    props.push_back(IntProp(keys[k + 2].constData(), [font](TExStringGrid& g) { return font(g).Size(); },
                            [font](TExStringGrid& g, int v) { font(g).SetSize(v); }));
    // The name is text already and passes both ways unchanged.
    props.push_back({keys[k + 3].constData(), Kind::Font, [font](TExStringGrid& g) { return font(g).Name(); },
                     [font](TExStringGrid& g, const QString& v) { font(g).SetName(v); }});
}

// The table is built on the first call and shared by all later ones; C++ makes the first building
// of a local static happen once even with several threads. Its order is the order of the lines in
// the file and also the order in which a load calls the setters, so where a setter also touches
// another property, the row further down has the last word.
const std::vector<VisualProp>& Props()
{
    static const std::vector<VisualProp> props = [] {
        using G = TExStringGrid;
        std::vector<VisualProp> v;
        // Each row names its property three times, as key, getter and setter, and the compiler
        // cannot tell when they disagree. The key is the file format: after a key is added or
        // renamed, a file without it sets that colour to clNone or that switch to false when
        // loaded.
        v.push_back(ColorProp("Color", [](G& g) { return g.Color(); }, [](G& g, TColor c) { g.SetColor(c); }));
        v.push_back(ColorProp("HintColor", [](G& g) { return g.HintColor(); }, [](G& g, TColor c) { g.SetHintColor(c); }));
        v.push_back(ColorProp("SelectionColor", [](G& g) { return g.SelectionColor(); },
                              [](G& g, TColor c) { g.SetSelectionColor(c); }));
        v.push_back(ColorProp("SelectionColorTo", [](G& g) { return g.SelectionColorTo(); },
                              [](G& g, TColor c) { g.SetSelectionColorTo(c); }));
        v.push_back(ColorProp("SelectionMirrorColor", [](G& g) { return g.SelectionMirrorColor(); },
                              [](G& g, TColor c) { g.SetSelectionMirrorColor(c); }));
        v.push_back(ColorProp("SelectionMirrorColorTo", [](G& g) { return g.SelectionMirrorColorTo(); },
                              [](G& g, TColor c) { g.SetSelectionMirrorColorTo(c); }));
        v.push_back(ColorProp("SelectionTextColor", [](G& g) { return g.SelectionTextColor(); },
                              [](G& g, TColor c) { g.SetSelectionTextColor(c); }));
        v.push_back(ColorProp("URLColor", [](G& g) { return g.URLColor(); }, [](G& g, TColor c) { g.SetURLColor(c); }));
        v.push_back(BoolProp("URLShow", [](G& g) { return g.URLShow(); }, [](G& g, bool b) { g.SetURLShow(b); }));
        v.push_back(BoolProp("URLShowInText", [](G& g) { return g.URLShowInText(); },
                             [](G& g, bool b) { g.SetURLShowInText(b); }));
        v.push_back(ColorProp("ScrollColor", [](G& g) { return g.ScrollColor(); },
                              [](G& g, TColor c) { g.SetScrollColor(c); }));
        v.push_back(ColorProp("ActiveRowColor", [](G& g) { return g.ActiveRowColor(); },
                              [](G& g, TColor c) { g.SetActiveRowColor(c); }));
        v.push_back(BoolProp("ActiveRowShow", [](G& g) { return g.ActiveRowShow(); },
                             [](G& g, bool b) { g.SetActiveRowShow(b); }));
        v.push_back(BoolProp("ActiveCellShow", [](G& g) { return g.ActiveCellShow(); },
                             [](G& g, bool b) { g.SetActiveCellShow(b); }));
        // The return type must be written out: a lambda without it would return the font by value,
        // which does not fit the reference AddFont asks for. The four font rows land at this place
        // in the file.
        AddFont(v, "Font", [](G& g) -> TFont& { return g.Font(); });
        v.push_back(ColorProp("ActiveCellColor", [](G& g) { return g.ActiveCellColor(); },
                              [](G& g, TColor c) { g.SetActiveCellColor(c); }));
        v.push_back(ColorProp("ActiveCellColorTo", [](G& g) { return g.ActiveCellColorTo(); },
                              [](G& g, TColor c) { g.SetActiveCellColorTo(c); }));
        AddFont(v, "ActiveCellFont", [](G& g) -> TFont& { return *g.ActiveCellFont(); });
        AddFont(v, "FixedFont", [](G& g) -> TFont& { return *g.FixedFont(); });
        // Written as the property is named, read under the name the reader
        // always used; names are found without regard to case either way.
        v.push_back(ColorProp("Balloon.BackgroundColor", [](G& g) { return g.Balloon()->BackgroundColor(); },
                              [](G& g, TColor c) { g.Balloon()->SetBackgroundColor(c); }));
        v.push_back(ColorProp("Balloon.TextColor", [](G& g) { return g.Balloon()->TextColor(); },
                              [](G& g, TColor c) { g.Balloon()->SetTextColor(c); }));
        // The mask keeps the low eight bits, so the setter gets 0 to 255. Numbers outside wrap and
        // are not clamped: 300 becomes 44 and -1 becomes 255.
        v.push_back(IntProp("Balloon.Transparency", [](G& g) { return g.Balloon()->Transparency(); },
                            [](G& g, int i) { g.Balloon()->SetTransparency(i & 0xFF); }));
        // The dot is just part of the key; the file has no sections, and the whole text before the
        // equals sign is looked up.
        v.push_back(ColorProp("Bands.PrimaryColor", [](G& g) { return g.Bands()->PrimaryColor(); },
                              [](G& g, TColor c) { g.Bands()->SetPrimaryColor(c); }));
        v.push_back(ColorProp("Bands.SecondaryColor", [](G& g) { return g.Bands()->SecondaryColor(); },
                              [](G& g, TColor c) { g.Bands()->SetSecondaryColor(c); }));
        // A switch is a row apart from the colours it goes with, so a file that lists only the two
        // band colours still turns the bands off.
        v.push_back(BoolProp("Bands.Active", [](G& g) { return g.Bands()->Active(); },
                             [](G& g, bool b) { g.Bands()->SetActive(b); }));
        v.push_back(ColorProp("SortSettings.IndexColor", [](G& g) { return g.SortSettings()->IndexColor(); },
                              [](G& g, TColor c) { g.SortSettings()->SetIndexColor(c); }));
        v.push_back(ColorProp("FloatingFooter.Color", [](G& g) { return g.FloatingFooter()->Color(); },
                              [](G& g, TColor c) { g.FloatingFooter()->SetColor(c); }));
        v.push_back(IntProp("ControlLook.CheckSize", [](G& g) { return g.ControlLook()->CheckSize(); },
                            [](G& g, int i) { g.ControlLook()->SetCheckSize(i); }));
        v.push_back(ColorProp("ControlLook.Color", [](G& g) { return g.ControlLook()->Color(); },
                              [](G& g, TColor c) { g.ControlLook()->SetColor(c); }));
        v.push_back(ColorProp("ControlLook.CommentColor", [](G& g) { return g.ControlLook()->CommentColor(); },
                              [](G& g, TColor c) { g.ControlLook()->SetCommentColor(c); }));
        // The names count from csClassic as 0 to csTheme as 6, and the number found is cast
        // straight to TControlStyle. A new style needs its name at the matching place.
        v.push_back(EnumProp("ControlLook.ControlStyle", "csClassic,csFlat,csWinXP,csBorland,csStudio,csGlyph,csTheme",
                             [](G& g) { return int(g.ControlLook()->ControlStyle()); },
                             [](G& g, int i) { g.ControlLook()->SetControlStyle(TControlStyle(i)); }));
        v.push_back(ColorProp("ControlLook.FixedGradientFrom", [](G& g) { return g.ControlLook()->FixedGradientFrom(); },
                              [](G& g, TColor c) { g.ControlLook()->SetFixedGradientFrom(c); }));
        v.push_back(ColorProp("ControlLook.FixedGradientTo", [](G& g) { return g.ControlLook()->FixedGradientTo(); },
                              [](G& g, TColor c) { g.ControlLook()->SetFixedGradientTo(c); }));
        v.push_back(IntProp("ControlLook.RadioSize", [](G& g) { return g.ControlLook()->RadioSize(); },
                            [](G& g, int i) { g.ControlLook()->SetRadioSize(i); }));
        v.push_back(BoolProp("ControlLook.FlatButton", [](G& g) { return g.ControlLook()->FlatButton(); },
                             [](G& g, bool b) { g.ControlLook()->SetFlatButton(b); }));
        v.push_back(ColorProp("ControlLook.ProgressBorderColor",
                              [](G& g) { return g.ControlLook()->ProgressBorderColor(); },
                              [](G& g, TColor c) { g.ControlLook()->SetProgressBorderColor(c); }));
        v.push_back(BoolProp("ControlLook.ProgressXP", [](G& g) { return g.ControlLook()->ProgressXP(); },
                             [](G& g, bool b) { g.ControlLook()->SetProgressXP(b); }));
        // Here glStandard is 0 and glOffice2007 is 8; a look numbered 9 or more is saved without a
        // name and left alone on loading. The control look rows above are applied before this one,
        // the search footer and grouping rows after it.
        v.push_back(EnumProp("Look", "glStandard,glSoft,glClassic,glStudio,glXP,glListView,glVista,glWin7,glOffice2007",
                             [](G& g) { return int(g.Look()); }, [](G& g, int i) { g.SetLook(TGridLook(i)); }));
        v.push_back(ColorProp("SearchFooter.Color", [](G& g) { return g.SearchFooter()->Color(); },
                              [](G& g, TColor c) { g.SearchFooter()->SetColor(c); }));
        v.push_back(ColorProp("SearchFooter.ColorTo", [](G& g) { return g.SearchFooter()->ColorTo(); },
                              [](G& g, TColor c) { g.SearchFooter()->SetColorTo(c); }));
        v.push_back(ColorProp("Grouping.HeaderColor", [](G& g) { return g.Grouping()->HeaderColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetHeaderColor(c); }));
        v.push_back(ColorProp("Grouping.HeaderColorTo", [](G& g) { return g.Grouping()->HeaderColorTo(); },
                              [](G& g, TColor c) { g.Grouping()->SetHeaderColorTo(c); }));
        v.push_back(ColorProp("Grouping.HeaderTextColor", [](G& g) { return g.Grouping()->HeaderTextColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetHeaderTextColor(c); }));
        v.push_back(BoolProp("Grouping.HeaderUnderline", [](G& g) { return g.Grouping()->HeaderUnderline(); },
                             [](G& g, bool b) { g.Grouping()->SetHeaderUnderline(b); }));
        v.push_back(ColorProp("Grouping.HeaderLineColor", [](G& g) { return g.Grouping()->HeaderLineColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetHeaderLineColor(c); }));
        v.push_back(IntProp("Grouping.HeaderLineWidth", [](G& g) { return g.Grouping()->HeaderLineWidth(); },
                            [](G& g, int i) { g.Grouping()->SetHeaderLineWidth(i); }));
        v.push_back(ColorProp("Grouping.SummaryColor", [](G& g) { return g.Grouping()->SummaryColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetSummaryColor(c); }));
        v.push_back(ColorProp("Grouping.SummaryColorTo", [](G& g) { return g.Grouping()->SummaryColorTo(); },
                              [](G& g, TColor c) { g.Grouping()->SetSummaryColorTo(c); }));
        v.push_back(ColorProp("Grouping.SummaryTextColor", [](G& g) { return g.Grouping()->SummaryTextColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetSummaryTextColor(c); }));
        v.push_back(BoolProp("Grouping.SummaryLine", [](G& g) { return g.Grouping()->SummaryLine(); },
                             [](G& g, bool b) { g.Grouping()->SetSummaryLine(b); }));
        v.push_back(ColorProp("Grouping.SummaryLineColor", [](G& g) { return g.Grouping()->SummaryLineColor(); },
                              [](G& g, TColor c) { g.Grouping()->SetSummaryLineColor(c); }));
        v.push_back(IntProp("Grouping.SummaryLineWidth", [](G& g) { return g.Grouping()->SummaryLineWidth(); },
                            [](G& g, int i) { g.Grouping()->SetSummaryLineWidth(i); }));
        v.push_back(ColorProp("GridLineColor", [](G& g) { return g.GridLineColor(); },
                              [](G& g, TColor c) { g.SetGridLineColor(c); }));
        v.push_back(ColorProp("GridFixedLineColor", [](G& g) { return g.GridFixedLineColor(); },
                              [](G& g, TColor c) { g.SetGridFixedLineColor(c); }));
        v.push_back(IntProp("BackGround.Top", [](G& g) { return g.BackGround()->Top(); },
                            [](G& g, int i) { g.BackGround()->SetTop(i); }));
        v.push_back(IntProp("BackGround.Left", [](G& g) { return g.BackGround()->Left(); },
                            [](G& g, int i) { g.BackGround()->SetLeft(i); }));
        // The names stand for 0 to 3; "bdFixed" in a file becomes 1 and is cast to
        // TBackGroundDisplay.
        v.push_back(EnumProp("BackGround.Display", "bdTile,bdFixed,bdGradientHorz,bdGradientVert",
                             [](G& g) { return int(g.BackGround()->Display()); },
                             [](G& g, int i) { g.BackGround()->SetDisplay(TBackGroundDisplay(i)); }));
        v.push_back(EnumProp("BackGround.Cells", "bcNormal,bcFixed,bcAll", [](G& g) { return int(g.BackGround()->Cells()); },
                             [](G& g, int i) { g.BackGround()->SetCells(TBackGroundCells(i)); }));
        v.push_back(ColorProp("BackGround.Color", [](G& g) { return g.BackGround()->Color(); },
                              [](G& g, TColor c) { g.BackGround()->SetColor(c); }));
        v.push_back(ColorProp("BackGround.ColorTo", [](G& g) { return g.BackGround()->ColorTo(); },
                              [](G& g, TColor c) { g.BackGround()->SetColorTo(c); }));
        return v;
    }();
    return props;
}

} // namespace

// Writes a line for each row of the table, even when the value is empty. The text is put together
// in memory first, so a getter that raises does so before the file is written.
void TExStringGrid::SaveVisualProps(const QString& FileName)
{
    TStringList lines;
    for (const VisualProp& prop : Props())
        lines.Add(QString::fromLatin1(prop.key) + u'=' + prop.get(*this));
    QString error;
    // The write reports failure by its result, which is turned into an exception here so that the
    // caller cannot miss it; the message is the text handed back in error.
    if (!gridfiles::WriteGridFile(*this, FileName, platform::EncodeText(lines.Text(), TEncoding::ANSI), error))
        throw Exception(error);
}

// Walks the table and not the file, so the order of the lines does not matter and keys the table
// does not know are ignored. Every property but an enumeration is set, whether or not the file
// names it, so a short file resets what it leaves out instead of changing only what it lists.
void TExStringGrid::LoadVisualProps(const QString& FileName)
{
    // Needs its name: an unnamed object would end with this statement, while this one lasts until
    // the function is left, over both the reading and the setters, also when one of them raises.
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::VisualProps);
    QByteArray bytes;
    // The file is read whole before the first setter runs, so a file that cannot be read leaves
    // the properties as they were.
    if (!platform::ReadRegularFile(FileName, 16 * 1024 * 1024, bytes))
        throw Exception(QStringLiteral("Cannot open file ") + FileName);
    TStringList lines;
    lines.SetText(platform::DecodeText(bytes));
    for (const VisualProp& prop : Props()) {
        const QString key = QString::fromLatin1(prop.key);
        const QString value = lines.Values(key);
        // A missing key and a key with nothing after the equals sign both arrive as an empty text.
        // For an enumeration that means keep the present value, as the writer leaves the text
        // empty for a value without a name. Other kinds go on: a colour becomes clNone, a switch
        // false, a font loses its styles.
        if (prop.kind == Kind::Enum && value.isEmpty())
            continue;
        prop.set(*this, value);
    }
    // Asks for the repaint after the last setter, so that it shows all the loaded values together.
    Invalidate();
}
