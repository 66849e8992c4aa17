/*
 * Turns the text of a cell with HTML-like markup into plain runs, recognised tags and typed
 * attribute values, without drawing anything. The whole text first goes through
 * PreprocessMarkupText; after that a run is measured and decoded, or a tag is recognised, cut out
 * as tag text and given to the parser for its kind. The attribute parsers rest on one search that
 * runs on an upper-cased copy and returns indexes, so a value can be read either upper-cased or as
 * written. Malformed input ends in an absent value, a default or MarkupTag::Unknown, not in an
 * error. The two highlight colours are the only state kept between calls.
 */
#include "grid/foundation/markup/EsgHTMLESyntax.h"

#include "grid/foundation/markup/EsgHTMLEUtilEntities.h"
#include "platform/core/text/SysUtils.h"

#include <array>
#include <climits>

namespace {

// Changes only a to z, by the fixed distance of 32 between the cases (97 for "a" becomes 65 for
// "A"), so recognising a tag does not depend on the locale.
QChar upperAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// The character at i upper-cased, or a null character past the end.
QChar upperAt(const QString& text, qsizetype i)
{
    // The null character equals no letter and no ">", so the tag switches can look ahead in a
    // cut-off tag without checking the length first.
    return i < text.size() ? upperAscii(text[i]) : QChar();
}

// Name searched in an upper-cased text (Name given in upper case); the value is
// between the first double quote after the name and the next one.
std::optional<MarkupAttributeSpan> findAttributeSpan(const QString& upperText, QStringView upperName)
{
    // Only the first occurrence of the name counts, wherever it stands, even inside a longer word.
    // Callers that need a stricter match put a blank or an equals sign into the name.
    const qsizetype at = upperText.indexOf(upperName);
    if (at < 0)
        return std::nullopt;
    MarkupAttributeSpan span;
    span.NameStart = at;
    // For HREF="ab" the name is at 0, the opening quote at 5 and the closing one at 8, which gives
    // ValueStart 6 and ValueLength 2. What stands between the name and the quote is not examined.
    const qsizetype open = upperText.indexOf(MarkupQuoteChar, at + upperName.size());
    const qsizetype close = open < 0 ? -1 : upperText.indexOf(MarkupQuoteChar, open + 1);
    // Without a closing quote ValueStart stays -1, so the name counts as found but has no quoted
    // value.
    if (close >= 0) {
        span.ValueStart = open + 1;
        span.ValueLength = close - open - 1;
    }
    return span;
}

// The value of a found span; empty when it is not quoted.
QString spanValue(const QString& text, const MarkupAttributeSpan& span)
{
    // The text may be the upper-cased copy or the original, provided both have the same characters
    // at the same positions as the text that was searched.
    return span.ValueStart < 0 ? QString() : text.mid(span.ValueStart, span.ValueLength);
}

// Keeps two cases apart: nothing when the name is absent, an empty string when it is there without
// a quoted value. The value comes back upper-cased because the text passed in already is.
std::optional<QString> attributeValue(const QString& upperText, QStringView upperName)
{
    const auto span = findAttributeSpan(upperText, upperName);
    if (!span)
        return std::nullopt;
    return spanValue(upperText, *span);
}

// The value of a found attribute passed through f; nothing when not found.
template <typename F>
auto mapValue(const std::optional<QString>& value, F f) -> std::optional<decltype(f(QString()))>
{
    // Only an absent attribute skips f. An empty value is still passed on, so f decides what it
    // means, as the BGCOLOR of a paragraph does by turning it into clNone.
    if (!value)
        return std::nullopt;
    return f(*value);
}

// Gives 0 to 15, or -1 for anything else. Decimal reading uses it too, so the caller must also
// reject digits that are not below its base.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Name has to be in lower case, because ColorFromName compares it exactly with a name its callers
// have already lower-cased.
struct NamedColor {
    const char* Name;
    TColor Color;
};

// Tested in this order: the fixed colours first, then the system colours 1 to 24.
constexpr std::array<NamedColor, 40> colorNames{{
    {"clred", RGB(255, 0, 0)},
    {"clblack", RGB(0, 0, 0)},
    {"clblue", RGB(0, 0, 255)},
    {"clgreen", RGB(0, 128, 0)},
    {"claqua", RGB(0, 255, 255)},
    {"clyellow", RGB(255, 255, 0)},
    {"clfuchsia", RGB(255, 0, 255)},
    {"clwhite", RGB(255, 255, 255)},
    {"cllime", RGB(0, 255, 0)},
    {"clsilver", RGB(192, 192, 192)},
    {"clgray", RGB(128, 128, 128)},
    {"clolive", RGB(128, 128, 0)},
    {"clnavy", RGB(0, 0, 128)},
    {"clpurple", RGB(128, 0, 128)},
    {"clteal", RGB(0, 128, 128)},
    {"clmaroon", RGB(128, 0, 0)},
    {"clbackground", clBackground},
    {"clactivecaption", clActiveCaption},
    {"clinactivecaption", clInactiveCaption},
    {"clmenu", clMenu},
    {"clwindow", clWindow},
    {"clwindowframe", clWindowFrame},
    {"clmenutext", clMenuText},
    {"clwindowtext", clWindowText},
    {"clcaptiontext", clCaptionText},
    {"clactiveborder", clActiveBorder},
    {"clinactiveborder", clInactiveBorder},
    {"clappworkspace", clAppWorkSpace},
    {"clhighlight", clHighlight},
    {"clhighlighttext", clHighlightText},
    {"clbtnface", clBtnFace},
    {"clbtnshadow", clBtnShadow},
    {"clgraytext", clGrayText},
    {"clbtntext", clBtnText},
    {"clinactivecaptiontext", clInactiveCaptionText},
    {"clbtnhighlight", clBtnHighlight},
    {"cl3ddkshadow", cl3DDkShadow},
    {"cl3dlight", cl3DLight},
    {"clinfotext", clInfoText},
    {"clinfobk", clInfoBk},
}};

struct CharacterEntity {
    const char* Entity;
    const char16_t* Replacement;
};

// The "&amp;" row must stay first: ReplaceMarkupCharacterEntities recognises it by its position
// and builds its result in code instead of reading the replacement here. The other rows can stand
// in any order, since no entity is the beginning of another. Matching is case-sensitive.
constexpr std::array<CharacterEntity, 9> characterEntities{{
    {"&amp;", u"&&"},
    {"&quot;", u"\""},
    {"&sect;", u"\u00A7"},
    {"&permil;", u"\u2030"},
    {"&reg;", u"\u00AE"},
    {"&copy;", u"\u00A9"},
    {"&para;", u"\u00B6"},
    {"&trade;", u"\u2122"},
    {"&euro;", u"\u20AC"},
}};

// Changed only through SetMarkupHighlightColors and read through the two getters.
TColor highlightBackColor = clHighlight;
TColor highlightTextColor = clHighlightText;

// The picture a source names. Upper is the upper-cased value, Original the same
// value as written (a located picture keeps its case). The background of BODY
// knows neither image lists nor system icons.
MarkupPictureSource parsePictureSource(const QString& upper, const QString& original,
                                       bool withListsAndIcons)
{
    MarkupPictureSource source;
    if (withListsAndIcons) {
        // The prefixes are tested before the general check for ":" below, which would otherwise
        // leave them without a kind.
        if (upper.contains(QLatin1StringView("IDX:"))) {
            source.Kind = MarkupPictureKind::ImageListIndex;
            // "IDX:12" loses its first four characters and gives 12; an index that cannot be read
            // gives 0, with NumberGiven still true.
            source.Number = ParseLeadingInt(upper.mid(4));
            source.NumberGiven = true;
            return source;
        }
        const bool small = upper.contains(QLatin1StringView("SSYS:"));
        if (small || upper.contains(QLatin1StringView("LSYS:"))) {
            source.Kind = small ? MarkupPictureKind::SmallSystemIcon : MarkupPictureKind::LargeSystemIcon;
            // "SSYS:3" gives number 3. In "SSYS:C:\a.txt" the rest starts with no decimal digit,
            // so NumberGiven is false and the path in Name is what identifies the icon. Name is
            // filled in both cases and keeps its case.
            const MarkupNumber number = ReadMarkupNumber(upper.mid(5));
            source.Number = number.Value;
            source.NumberGiven = number.Readable;
            source.Name = original.mid(5);
            return source;
        }
    }
    if (upper.isEmpty())
        return source;
    // A name without ":" is handed on upper-cased. A value such as "C:\A.BMP" has a ":" but no
    // "://", so it matches neither branch and its kind stays None.
    if (!upper.contains(u':')) {
        source.Kind = MarkupPictureKind::ContainerName;
        source.Name = upper;
    } else if (upper.contains(QLatin1StringView("://"))) {
        source.Kind = MarkupPictureKind::Location;
        source.Name = original;
        // Any other scheme keeps the default, Other, while the kind is still Location.
        if (upper.startsWith(QLatin1StringView("RES://")))
            source.Scheme = MarkupLocationScheme::Resource;
        else if (upper.startsWith(QLatin1StringView("FILE://")))
            source.Scheme = MarkupLocationScheme::File;
    }
    return source;
}

// A picture source attribute: its upper-cased value and the same span as written.
std::optional<MarkupPictureSource> pictureAttribute(const QString& upperText, const QString& text,
                                                    QStringView name, bool withListsAndIcons)
{
    // One search serves both readings: the upper-cased value decides the kind, the original
    // supplies names whose case matters.
    const auto span = findAttributeSpan(upperText, name);
    if (!span)
        return std::nullopt;
    return parsePictureSource(spanValue(upperText, *span), spanValue(text, *span), withListsAndIcons);
}

// The value of a one-letter attribute of IN and R: the letter is searched after
// the tag's first two characters.
std::optional<QString> letterAttribute(const QString& tagText, QStringView upperLetter)
{
    // For <IN x="12" the rest is N x="12", which still holds the tag's second letter. Only the
    // search is done in upper case; the value is taken from the rest as written.
    const QString rest = tagText.mid(2);
    const auto span = findAttributeSpan(UpperCase(rest), upperLetter);
    if (!span)
        return std::nullopt;
    return spanValue(rest, *span);
}

} // namespace

// ---------------------------------------------------------------------------

QString ReplaceMarkupCharacterEntities(const QString& Text)
{
    if (!Text.contains(u'&'))
        return Text;
    // Entity matches never overlap, and only the "&&" of "&amp;" can start a
    // new one (with its second "&"), so one scan that reads that "&" again gives
    // the same text as replacing pass after pass until nothing changes.
    QString in = Text;
    // The result is built separately, while the working copy may be changed ahead of the scan
    // position.
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size();) {
        if (in[i] != u'&') {
            out += in[i++];
            continue;
        }
        const QStringView rest = QStringView(in).sliced(i);
        const CharacterEntity* found = nullptr;
        for (const CharacterEntity& e : characterEntities)
            if (rest.startsWith(QLatin1StringView(e.Entity))) {
                found = &e;
                break;
            }
        if (!found) {
            out += in[i++];
        } else if (found == &characterEntities[0]) {
            // Traced on "&amp;quot;": one "&" is written, the scan moves on 4 to the ";", which
            // becomes "&", and the text now reads "&quot;" from there. The next round turns that
            // into a double quote, so the result is an "&" followed by the quote.
            out += u'&';
            i += 4;
            in[i] = u'&'; // the second "&" replaces the ";" and is read again
        } else {
            out += QStringView(found->Replacement);
            i += qsizetype(qstrlen(found->Entity));
        }
    }
    return out;
}

// Each round removes at least the "<", so the loop ends. Without a ">" after it, only the "<"
// goes. "<<#a>" becomes "<#a" after the first round, and stepping back one character finds the new
// "<#", leaving "#a".
QString RemoveHashTagBrackets(const QString& Text)
{
    QString out = Text;
    qsizetype at = out.indexOf(QLatin1StringView("<#"));
    while (at >= 0) {
        out.remove(at, 1);
        const qsizetype close = out.indexOf(u'>', at);
        if (close >= 0)
            out.remove(close, 1);
        // A "<" just before may now stand before a "#".
        at = out.indexOf(QLatin1StringView("<#"), at > 0 ? at - 1 : 0);
    }
    return out;
}

// Only the carriage return produces a break, so a CR LF pair gives one "<BR>" and a lone line feed
// disappears.
QString LineEndsToBreakTags(const QString& Text, bool BreakTags)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        if (c == u'\r') {
            if (BreakTags)
                out += QLatin1StringView("<BR>");
        } else if (c != u'\n') {
            out += c;
        }
    }
    return out;
}

QString PreprocessMarkupText(const QString& Text)
{
    // The break tags come last so that their ">" cannot be taken for the end of a "<#" bracket:
    // "<#a\r>" becomes "#a<BR>", keeping the break whole. "&lt;" and "&gt;" are left alone here,
    // since decoding them now would create tags.
    return LineEndsToBreakTags(RemoveHashTagBrackets(ReplaceMarkupCharacterEntities(Text)), true);
}

// Gives 0 when Text starts with "<", so the caller has to handle a tag at the start itself in
// order to move forward. With WordWrap, "ab cd<B>" gives 3: the blank at index 2 is included.
int MarkupRunLength(const QString& Text, bool WordWrap)
{
    const qsizetype tag = Text.indexOf(u'<');
    const qsizetype end = tag < 0 ? Text.size() : tag;
    if (WordWrap) {
        const qsizetype blank = Text.indexOf(u' ');
        if (blank >= 0 && blank < end)
            return int(blank + 1);
    }
    return int(end);
}

// Must run after the run has been cut off: a "<" decoded here is then plain text and can no longer
// open a tag.
QString ReplaceMarkupRunEntities(const QString& Run)
{
    if (!Run.contains(u'&'))
        return Run;
    QString out = Run;
    out.replace(QLatin1StringView("&nbsp;"), QLatin1StringView(" "));
    out.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    out.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    return out;
}

// ---------------------------------------------------------------------------

namespace {

// Looks at no more than two letters after the "</", so closing tags are matched more loosely than
// opening ones: "</SUP>" gives SUB and "</BODY>" gives BLINK. Code that ends a style has to treat
// those pairs as one.
MarkupTag closingTag(const QString& rest)
{
    const QChar next = upperAt(rest, 3);
    switch (upperAt(rest, 2).unicode()) {
    case u'A': return MarkupTag::A;
    case u'B': return next == u'>' ? MarkupTag::B : MarkupTag::BLINK;
    case u'E': return MarkupTag::E;
    case u'F': return MarkupTag::FONT;
    case u'H': return MarkupTag::HI;
    case u'I': return MarkupTag::I;
    case u'L': return MarkupTag::LI;
    case u'P': return MarkupTag::P;
    case u'R': return MarkupTag::R;
    case u'S': return next == u'U' ? MarkupTag::SUB : next == u'H' ? MarkupTag::SH : MarkupTag::S;
    case u'U': return next == u'>' ? MarkupTag::U : MarkupTag::UL;
    case u'Z': return MarkupTag::Z;
    default: return MarkupTag::Unknown;
    }
}

MarkupTag openingTag(const QString& rest)
{
    const QChar next = upperAt(rest, 2);
    switch (upperAt(rest, 1).unicode()) {
    case u'A': return MarkupTag::A;
    case u'B':
        switch (next.unicode()) {
        case u'>': return MarkupTag::B;
        case u'R': return MarkupTag::BR;
        case u'L': return MarkupTag::BLINK;
        case u'O': return MarkupTag::BODY;
        default: return MarkupTag::Unknown;
        }
    case u'C': return MarkupTag::CONTROL;
    case u'E': return MarkupTag::E;
    case u'F': return MarkupTag::FONT;
    case u'H': return next == u'I' ? MarkupTag::HI : next == u'R' ? MarkupTag::HR : MarkupTag::Unknown;
    case u'I':
        switch (next.unicode()) {
        case u'>': return MarkupTag::I;
        case u'N': return MarkupTag::IN;
        case u'M': return MarkupTag::IMG;
        default: return MarkupTag::Unknown;
        }
    case u'L': return MarkupTag::LI;
    case u'P': return MarkupTag::P;
    case u'R': return MarkupTag::R;
    case u'S': {
        // SUB and SUP are compared as whole five-character tags including the ">", so "<SUB >" is
        // Unknown although "</SUB >" still closes.
        const QString start = UpperCase(rest.left(5));
        if (start == QLatin1StringView("<SUB>"))
            return MarkupTag::SUB;
        if (start == QLatin1StringView("<SUP>"))
            return MarkupTag::SUP;
        return next == u'>' ? MarkupTag::S : next == u'H' ? MarkupTag::SH : MarkupTag::Unknown;
    }
    case u'U': return next == u'>' ? MarkupTag::U : MarkupTag::UL;
    case u'Z': return MarkupTag::Z;
    default: return MarkupTag::Unknown;
    }
}

} // namespace

// Needs the markup from the "<" onwards with its ">" still present, because several tags are told
// apart by that character. Text from MarkupTagText has lost it and would not do.
MarkupTagKind RecognizeMarkupTag(const QString& Rest)
{
    if (Rest.size() < 2 || Rest[0] != u'<')
        return {};
    if (Rest[1] == u'/')
        return {Rest.size() > 3 ? closingTag(Rest) : MarkupTag::Unknown, true};
    return {openingTag(Rest), false};
}

int MarkupTagEnd(const QString& Text, int From)
{
    return int(Text.indexOf(u'>', From));
}

QString MarkupTagText(const QString& Rest)
{
    // Quotes are not considered, so a ">" inside a quoted value ends the tag text as well.
    const qsizetype end = Rest.indexOf(u'>');
    return end < 0 ? Rest : Rest.left(end);
}

QString MarkupAttributeText(const QString& TagText, MarkupTag Tag)
{
    // The offsets are the lengths of "<BODY", "<FONT" and "<CONTROL". The blank after "<FONT"
    // therefore stays in the result, and ParseFontTag relies on it to find COLOR. For other tags
    // letters of the name can remain, as in "MG SRC=..." for IMG.
    switch (Tag) {
    case MarkupTag::BODY:
    case MarkupTag::FONT: return TagText.mid(5);
    case MarkupTag::CONTROL: return TagText.mid(8);
    default: return TagText.mid(2);
    }
}

// Value is left untouched when the name is absent, but is set to empty when the name is there
// without a quoted value.
bool FindMarkupAttribute(const QString& AttributeText, const QString& Name, QString& Value)
{
    const auto span = FindMarkupAttributeSpan(AttributeText, Name);
    if (!span)
        return false;
    Value = spanValue(AttributeText, *span);
    return true;
}

std::optional<MarkupAttributeSpan> FindMarkupAttributeSpan(const QString& AttributeText, const QString& Name)
{
    // The indexes are found in the upper-cased copy and used on the original, so UpperCase must
    // not shift any character.
    return findAttributeSpan(UpperCase(AttributeText), UpperCase(Name));
}

// ---------------------------------------------------------------------------

MarkupNumber ReadMarkupNumber(const QString& Text)
{
    qsizetype i = 0;
    while (i < Text.size() && Text[i] == u' ')
        ++i;
    int base = 10;
    if (i < Text.size() && (Text[i] == u'$' || Text[i] == u'x' || Text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == u'0' && (Text[i + 1] == u'x' || Text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    qint64 value = 0;
    bool any = false;
    for (; i < Text.size(); ++i) {
        const int digit = hexDigit(Text[i]);
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        // Checked after every digit: the value before each step is at most INT_MAX, so one more
        // multiplication by 16 always fits into 64 bits.
        if (value > INT_MAX)
            return {};
        any = true;
    }
    if (!any)
        return {};
    return {int(value), true};
}

int ParseLeadingInt(const QString& Text)
{
    return ReadMarkupNumber(Text).Value;
}

int HexPairValue(const QString& Text)
{
    if (Text.size() < 2)
        return 0;
    // 55 is the code of "A" (65) minus 10. For "FF" each digit is 70 - 55 = 15, and the pair gives
    // 16 * 15 + 15 = 255. Hexadecimal letters must arrive in upper case, which the tag parsers
    // ensure by working on upper-cased text.
    const auto value = [](QChar c) { return c < u'A' ? c.unicode() - u'0' : c.unicode() - 55; };
    return 16 * value(Text[0]) + value(Text[1]);
}

TColor ColorFromHex(const QString& Text)
{
    // The first character is skipped without being checked. "#FF8000" gives the pairs 255, 128 and
    // 0.
    return RGB(HexPairValue(Text.mid(1, 2)), HexPairValue(Text.mid(3, 2)), HexPairValue(Text.mid(5, 2)));
}

TColor ColorFromName(const QString& Name)
{
    // An unknown name gives the same 0 as "clblack", so the caller cannot tell the two apart.
    for (const NamedColor& c : colorNames)
        if (Name == QLatin1StringView(c.Name))
            return c.Color;
    return 0;
}

TColor MarkupColorValue(const QString& Value)
{
    // Only names are brought to the right case here; a "#" value is passed on as it is and must
    // already be in upper case.
    if (Value.startsWith(u'#'))
        return ColorFromHex(Value);
    return ColorFromName(LowerCase(Value));
}

TColor MarkupHighlightBackColor()
{
    return highlightBackColor;
}

TColor MarkupHighlightTextColor()
{
    return highlightTextColor;
}

// Both colours are always replaced together; passing clHighlight and clHighlightText brings back
// the initial state.
void SetMarkupHighlightColors(TColor BackColor, TColor TextColor)
{
    highlightBackColor = BackColor;
    highlightTextColor = TextColor;
}

// ---------------------------------------------------------------------------

MarkupAnchorAttributes ParseAnchorTag(const QString& TagText)
{
    // The text is not upper-cased here, unlike in the FONT and P parsers, because the link and the
    // title must keep their case.
    const QString text = MarkupAttributeText(TagText, MarkupTag::A);
    MarkupAnchorAttributes anchor;
    FindMarkupAttribute(text, QStringLiteral("HREF"), anchor.Href);
    FindMarkupAttribute(text, QStringLiteral("TITLE"), anchor.Title);
    anchor.HasHref = !anchor.Href.isEmpty();
    return anchor;
}

int MarkupFontSizePoints(int Size)
{
    switch (Size) {
    case 1: return 8;
    case 2: return 10;
    case 3: return 12;
    case 4: return 14;
    case 5: return 16;
    default: return Size;
    }
}

MarkupFontAttributes ParseFontTag(const QString& TagText)
{
    const QString text = UpperCase(MarkupAttributeText(TagText, MarkupTag::FONT));
    MarkupFontAttributes font;
    font.Face = attributeValue(text, u"FACE");
    // With the blank before it, so that BGCOLOR does not count as COLOR.
    font.Color = mapValue(attributeValue(text, u" COLOR"), MarkupColorValue);
    font.BackColor = mapValue(attributeValue(text, u"BGCOLOR"), MarkupColorValue);
    // SIZE is searched by hand because it may be written without quotes. For " SIZE=3" the "=" is
    // at 5 and no quote follows, so reading starts at 6 and the 3 becomes 12 points. Without an
    // "=" SizePoints stays absent.
    const qsizetype size = text.indexOf(QLatin1StringView("SIZE"));
    const qsizetype equals = size < 0 ? -1 : text.indexOf(u'=', size + 4);
    if (equals >= 0) {
        const qsizetype quote = text.indexOf(MarkupQuoteChar, equals + 1);
        font.SizePoints = MarkupFontSizePoints(ParseLeadingInt(text.mid((quote < 0 ? equals : quote) + 1)));
    }
    return font;
}

MarkupParagraphAttributes ParseParagraphTag(const QString& TagText)
{
    const QString text = UpperCase(MarkupAttributeText(TagText, MarkupTag::P));
    MarkupParagraphAttributes paragraph;
    if (const auto align = attributeValue(text, u"ALIGN")) {
        int alignment = 0;
        if (align->contains(QLatin1StringView("RIGHT")))
            alignment = 1;
        if (align->contains(QLatin1StringView("LEFT")))
            alignment = 0;
        if (align->contains(QLatin1StringView("CENTER")))
            alignment = 2;
        // Set whenever ALIGN is present, even to 0, so the caller can tell an explicit left from
        // no ALIGN at all.
        paragraph.Alignment = alignment;
    }
    paragraph.Indent = mapValue(attributeValue(text, u"INDENT"), ParseLeadingInt);
    // An empty value is caught first, because the colour lookup would turn it into 0, which is
    // black, instead of clNone.
    paragraph.BackColor = mapValue(attributeValue(text, u"BGCOLOR"), [](const QString& v) {
        return v.isEmpty() ? clNone : MarkupColorValue(v);
    });
    return paragraph;
}

MarkupPictureSource ParseMarkupPictureSource(const QString& Source)
{
    // Makes the upper-cased copy itself, so Source can be passed as written and a location keeps
    // its case.
    return parsePictureSource(UpperCase(Source), Source, true);
}

MarkupBodyAttributes ParseBodyTag(const QString& TagText)
{
    const QString text = MarkupAttributeText(TagText, MarkupTag::BODY);
    const QString upper = UpperCase(text);
    MarkupBodyAttributes body;
    // With lists and icons off, a value such as "SSYS:3" gets no special treatment: it has a ":"
    // but no "://", so the source is present with kind None.
    body.Background = pictureAttribute(upper, text, u"BACKGROUND", false);
    // Stricter than MarkupColorValue: a word without CL is not looked up, so it gives clNone
    // rather than the 0 of an unknown name.
    body.BackColor = mapValue(attributeValue(upper, u"BGCOLOR"), [](const QString& v) {
        TColor color = clNone;
        if (v.contains(QLatin1StringView("CL")))
            color = ColorFromName(LowerCase(v));
        if (v.contains(u'#'))
            color = ColorFromHex(v);
        return color;
    });
    return body;
}

MarkupImageAttributes ParseImageTag(const QString& TagText)
{
    const QString text = MarkupAttributeText(TagText, MarkupTag::IMG);
    const QString upper = UpperCase(text);
    MarkupImageAttributes image;
    if (auto source = pictureAttribute(upper, text, u"SRC", true))
        image.Source = *source;
    // A missing ALT leaves HoverSource absent, whereas a missing SRC leaves Source at its default
    // kind, None.
    image.HoverSource = pictureAttribute(upper, text, u"ALT", true);
    image.Width = ParseLeadingInt(attributeValue(upper, u"WIDTH").value_or(QString()));
    image.Height = ParseLeadingInt(attributeValue(upper, u"HEIGHT").value_or(QString()));
    // The value has to begin with the word, unlike the ALIGN of a paragraph, which is searched
    // anywhere in the value.
    if (const auto align = attributeValue(upper, u"ALIGN")) {
        if (align->startsWith(QLatin1StringView("TOP")))
            image.Align = MarkupImageAlign::Top;
        else if (align->startsWith(QLatin1StringView("MIDDLE")))
            image.Align = MarkupImageAlign::Middle;
    }
    return image;
}

std::optional<int> ParseIndentTag(const QString& TagText)
{
    const auto value = letterAttribute(TagText, u"X");
    if (!value)
        return std::nullopt;
    const MarkupNumber number = ReadMarkupNumber(*value);
    // A written 0 is returned as 0, while a missing or unreadable value gives nothing, so the
    // caller can tell them apart.
    return number.Readable ? std::optional<int>(number.Value) : std::nullopt;
}

int ParseRotationTag(const QString& TagText)
{
    // Absent and unreadable values both end as 0, because an empty string reads as 0.
    return ParseLeadingInt(letterAttribute(TagText, u"A").value_or(QString()));
}

// ---------------------------------------------------------------------------

MarkupControlKind MarkupControlKindOf(const QString& Type)
{
    // The whole type must match in upper case, as ParseControlTag delivers it; "CHECKBOX" is
    // Unknown.
    static constexpr std::array<std::pair<const char*, MarkupControlKind>, 7> kinds{{
        {"CHECK", MarkupControlKind::Check},
        {"RADIO", MarkupControlKind::Radio},
        {"EDIT", MarkupControlKind::Edit},
        {"MASK", MarkupControlKind::Mask},
        {"PASSWORD", MarkupControlKind::Password},
        {"COMBO", MarkupControlKind::Combo},
        {"BUTTON", MarkupControlKind::Button},
    }};
    for (const auto& [name, kind] : kinds)
        if (Type == QLatin1StringView(name))
            return kind;
    return MarkupControlKind::Unknown;
}

MarkupControlTag ParseControlTag(const QString& TagText)
{
    const QString upper = UpperCase(TagText);
    // Searches the whole tag text, with the equals sign as part of each name. Without that sign,
    // ID would also be found inside WIDTH. It follows that a blank between the name and the "="
    // makes the attribute count as absent.
    const auto value = [&](const char16_t* name) {
        const auto span = findAttributeSpan(upper, QStringView(name));
        return span ? spanValue(TagText, *span) : QString();
    };
    MarkupControlTag control;
    control.Type = UpperCase(value(u"TYPE="));
    control.ID = value(u"ID=");
    // Decoding happens after the value has been cut out at its quotes, so nothing it produces can
    // move the end of the value.
    control.Value = UnescapeMarkupText(value(u"VALUE="), true);
    control.Width = value(u"WIDTH=");
    control.Height = value(u"HEIGHT=");
    control.Prop = UnescapeMarkupText(value(u"PROP="), true);
    control.MaxLen = value(u"MAXLEN=");
    return control;
}

bool MarkupControlChecked(const QString& Value)
{
    // Anything else, including an empty value, counts as not set.
    return UpperCase(Value) == QLatin1StringView("TRUE");
}

QString PasswordMask(const QString& Text)
{
    return QString(Text.size(), u'*');
}
