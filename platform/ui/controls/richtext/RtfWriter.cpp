// Writing RTF: the document's runs with their character format, in the words
// the reader understands, and its text in 7-bit characters.

#include "platform/ui/controls/richtext/Rtf.h"

#include "platform/core/text/CodePages.h"

#include <QtGui/QColor>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

#include <cmath>
#include <vector>

namespace platform {
namespace {

// The character format of one stretch of text, reduced to the values that become control words.
// switchTo compares two of these field by field to decide which words to write.
struct RtfRun {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Index into fonts_; 0 is the document's default family.
    int font = 0;
    int halfPoints = 0;
    int color = 0;  // 0: the automatic colour
    int vertical = QTextCharFormat::AlignNormal;

    bool operator==(const RtfRun&) const = default;
};

// Half points are 144 to the inch and pixels here 96, so 16 pixels give 24, which is 12 points.
// The result is at least 2, one point.
int rtfHalfPointsOfPixels(double Pixels) { return std::max(2, int(std::lround(Pixels * 144.0 / 96.0))); }

int rtfHalfPointsOf(const QFont& Font)
{
    // A font sized in points reports a pixel size of -1 and falls through to its point size: 10.5
    // points give 21.
    if (Font.pixelSize() > 0)
        return rtfHalfPointsOfPixels(Font.pixelSize());
    return std::max(2, int(std::lround(Font.pointSizeF() * 2)));
}

QString rtfFamilyOf(const QFont& Font)
{
    // The first entry of the family list counts; the single family name serves only when the list
    // is empty.
    const QStringList families = Font.families();
    return families.isEmpty() ? Font.family() : families.first();
}

// A character of the text in 7-bit form: "\\'hh" for one of code page 1252,
// "\\uN?" for any other.
QString rtfEscapedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // These three characters are RTF syntax and would open a group or a control word if written
    // bare.
    if (u == u'\\' || u == u'{' || u == u'}')
        return QString(u'\\') + c;
    if (u >= 0x20 && u < 0x7F)
        return QString(c);
    // The conversion is trusted only if it leads back to the same character, so a substitute for a
    // character outside the code page is not taken for the real one.
    const QByteArray ansi = AnsiFromString(QString(c));
    const auto byte = static_cast<unsigned char>(ansi.isEmpty() ? 0 : ansi[0]);
    if (u >= 0x80 && byte >= 0x80 && StringFromAnsi(ansi) == QString(c))
        return QStringLiteral("\\'%1").arg(byte, 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1?").arg(u > 32767 ? int(u) - 65536 : int(u));
}

// Collects the body first and puts the header in front of it last, because the font and colour
// tables are filled while the runs are written. The state accumulates, so one object serves one
// call of write().
class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument* Document)
        : document_(Document), defaultFont_(Document->defaultFont())
    {
        // The default family must take index 0: \deff0 and runs without a family of their own
        // refer to it.
        fonts_.push_back(rtfFamilyOf(defaultFont_));
    }

    QString write()
    {
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                fragment(it.fragment().charFormat(), it.fragment().text());
            // The character format is not reset here, so current_ stays valid across paragraphs.
            // The line break that follows ends the control word, hence no blank is due afterwards.
            word(QStringLiteral("par"));
            body_ += QStringLiteral("\r\n");
            delimit_ = false;
        }
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        // The name is inserted last, so a percent sign in it is not taken for a placeholder.
        for (size_t i = 0; i < fonts_.size(); ++i)
            rtf += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(escapedName(fonts_[i]));
        rtf += QStringLiteral("}\r\n");
        // The table opens with an empty entry, the automatic colour, which is why real colours
        // count from 1.
        if (!colors_.empty()) {
            rtf += QStringLiteral("{\\colortbl ;");
            for (QRgb c : colors_)
                rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
            rtf += QStringLiteral("}\r\n");
        }
        return rtf + QStringLiteral("\\uc1\\pard") + body_ + u'}';
    }

private:
    // Properties set on the format win and the document's default font supplies the others. It may
    // add to the font and colour tables, so it has to run before the header is built.
    RtfRun runOf(const QTextCharFormat& f)
    {
        RtfRun run;
        const QFont font = f.font().resolve(defaultFont_);
        run.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold : defaultFont_.bold();
        run.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont_.italic();
        // An underline can be stored under either property, so both are looked for before the
        // default applies.
        run.underline = f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle)
                            ? f.fontUnderline()
                            : defaultFont_.underline();
        run.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont_.strikeOut();
        run.font = f.hasProperty(QTextFormat::FontFamilies) ? fontIndex(rtfFamilyOf(font)) : 0;
        const int pixels = f.intProperty(QTextFormat::FontPixelSize);
        const int read = f.intProperty(RtfHalfPointsProperty);
        // Whole pixels lose precision: 15 pixels convert to 23 half points even if 22 were read.
        // The remembered value is therefore used as long as it still yields the current pixel
        // size.
        if (f.hasProperty(QTextFormat::FontPixelSize) && read > 0 && RtfPixelsOfHalfPoints(read) == pixels)
            run.halfPoints = read;  // the size as it was read, unchanged since
        else if (f.hasProperty(QTextFormat::FontPixelSize))
            run.halfPoints = rtfHalfPointsOfPixels(pixels);
        else if (f.hasProperty(QTextFormat::FontPointSize))
            run.halfPoints = std::max(2, int(std::lround(f.fontPointSize() * 2)));
        else
            run.halfPoints = rtfHalfPointsOf(defaultFont_);
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            run.color = colorIndex(f.foreground().color().rgb());
        run.vertical = f.verticalAlignment();
        return run;
    }

    // Returns the index of the family, appending it at its first use; names are compared exactly.
    int fontIndex(const QString& Family)
    {
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == Family)
                return int(i);
        fonts_.push_back(Family);
        return int(fonts_.size()) - 1;
    }

    int colorIndex(QRgb Color)
    {
        // The colour table holds no alpha, so colours that differ only in alpha share one entry.
        const QRgb opaque = Color | 0xFF000000u;
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i] == opaque)
                return int(i) + 1;
        colors_.push_back(opaque);
        // The size after appending is already the index counted from 1.
        return int(colors_.size());
    }

    void fragment(const QTextCharFormat& Format, const QString& Text)
    {
        switchTo(runOf(Format));
        for (const QChar c : Text)
            character(c);
    }

    // The first run writes every word, so nothing depends on a reader's defaults. Later runs write
    // only what differs: from bold to regular in the same font gives just \b0.
    void switchTo(const RtfRun& run)
    {
        if (first_ || run.bold != current_.bold)
            word(run.bold ? QStringLiteral("b") : QStringLiteral("b0"));
        if (first_ || run.italic != current_.italic)
            word(run.italic ? QStringLiteral("i") : QStringLiteral("i0"));
        if (first_ || run.underline != current_.underline)
            word(run.underline ? QStringLiteral("ul") : QStringLiteral("ulnone"));
        if (first_ || run.strike != current_.strike)
            word(run.strike ? QStringLiteral("strike") : QStringLiteral("strike0"));
        if (first_ || run.font != current_.font)
            word(QStringLiteral("f%1").arg(run.font));
        if (first_ || run.halfPoints != current_.halfPoints)
            word(QStringLiteral("fs%1").arg(run.halfPoints));
        if (first_ || run.color != current_.color)
            word(QStringLiteral("cf%1").arg(run.color));
        if (first_ || run.vertical != current_.vertical)
            word(run.vertical == QTextCharFormat::AlignSubScript     ? QStringLiteral("sub")
                 : run.vertical == QTextCharFormat::AlignSuperScript ? QStringLiteral("super")
                                                                     : QStringLiteral("nosupersub"));
        current_ = run;
        first_ = false;
    }

    void word(const QString& Word)
    {
        body_ += u'\\' + Word;
        delimit_ = true;
    }

    // A piece that begins with a letter, digit or blank needs the blank that
    // ends the control word before it.
    void literal(const QString& Piece)
    {
        if (delimit_ && !Piece.startsWith(u'\\'))
            body_ += u' ';
        delimit_ = false;
        body_ += Piece;
    }

    void character(QChar c)
    {
        if (c == u'\t')
            word(QStringLiteral("tab"));
        else if (c == QChar::LineSeparator)
            word(QStringLiteral("line"));
        else
            literal(rtfEscapedCharacter(c));
    }

    static QString escapedName(const QString& Name)
    {
        QString out;
        // A semicolon ends a font table entry, so it is left out of the name.
        for (const QChar c : Name)
            if (c != u';')
                out += rtfEscapedCharacter(c);
        return out;
    }

    const QTextDocument* document_;
    const QFont defaultFont_;
    std::vector<QString> fonts_;
    std::vector<QRgb> colors_;
    QString body_;
    // The format last written, meaningful once first_ is false.
    RtfRun current_;
    bool first_ = true;
    // True while the body ends in a control word that following plain text would run into.
    bool delimit_ = false;
};

} // namespace

QString DocumentToRtf(const QTextDocument* Document)
{
    // A null document gives an empty string, not an empty RTF document.
    if (!Document)
        return QString();
    return RtfWriter(Document).write();
}

} // namespace platform
