// Reading RTF: one parser, which hands text runs with their character format,
// paragraph ends and line breaks to a sink: a text document or plain text.
// Table cells come out separated by tabs and rows as paragraphs, as a rich
// editor shows them; binary data (\bin) is passed over unread.

#include "platform/ui/controls/richtext/Rtf.h"

#include "platform/core/text/CodePages.h"

#include <QtCore/QHash>
#include <QtGui/QColor>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Table entries kept at most, and the longest font name.
constexpr int rtfMaxTableEntries = 4096;
constexpr int rtfMaxFontName = 256;

// Where the characters of a group go: to the sink, into the font or colour table, or nowhere.
enum class RtfDestination { Text, FontTable, ColorTable, Skipped };
enum class RtfVertical { Normal, Sub, Super };

struct RtfCharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;       // font table number; -1: the default font
    int halfPoints = 0;  // 0: the default size
    int color = 0;       // colour table index; 0: the automatic colour
    RtfVertical vertical = RtfVertical::Normal;

    // The parser compares whole states to find where a run ends, so a member added here splits
    // runs without further code.
    bool operator==(const RtfCharState&) const = default;
};

// What a brace saves and restores. A group starts with a copy of its parent's state, and its
// changes end with it.
struct RtfGroupState {
    RtfCharState chars;
    RtfDestination destination = RtfDestination::Text;
    int unicodeSkip = 1;
};

// A run's format with the tables resolved.
struct RtfRunFormat {
    RtfCharState chars;
    QString family;  // empty: the default font
    bool hasColor = false;
    QRgb color = 0;
};

// Receives the parsed content in reading order. Runs arrive with font and colour already looked
// up, so a sink needs no access to the tables.
class RtfSink {
public:
    virtual ~RtfSink() = default;
    virtual void text(const QString& Run, const RtfRunFormat& Format) = 0;
    virtual void paragraph() = 0;
    virtual void lineBreak() = 0;
};

// Characters gather in run_ while their format stays the same, and flush hands them to the sink.
// Paragraph marks are counted first and delivered when more content follows. paragraphMark flushes
// before it counts, so run_ is empty while marks are waiting and the order of text and marks
// holds. The parser keeps a reference to the text, which must outlive it.
class RtfParser {
public:
    RtfParser(const QString& Rtf, RtfSink& Sink) : text_(Rtf), sink_(Sink) {}

    // False when a bound stopped the reading.
    bool read()
    {
        while (pos_ < text_.size() && !stopped_) {
            const QChar c = text_[pos_++];
            if (c == u'{')
                openGroup();
            else if (c == u'}')
                closeGroup();
            else if (c == u'\\')
                controlSequence();
            else if (c != u'\r' && c != u'\n')
                character(c);
        }
        flush();
        // The last paragraph mark ends the document and opens no paragraph.
        if (pendingParagraphs_ > 0)
            --pendingParagraphs_;
        // With the decrement above, "a\par" yields no paragraph call and "a\par\par" yields one.
        flushParagraphs();
        return !stopped_;
    }

private:
    // The stack starts with one entry and closeGroup never removes the last, so back() is valid
    // even with surplus closing braces.
    RtfGroupState& state() { return stack_.back(); }

    void openGroup()
    {
        // The stack holds one entry before any group opens, so 200 nested groups pass and the
        // 201st stops the reading.
        if (int(stack_.size()) > RtfMaxDepth || ++groups_ > RtfMaxGroups) {
            stopped_ = true;
            return;
        }
        // A font name may be followed by a nested group. Storing it now, before the state is
        // copied, keeps the name clear of whatever that group holds.
        endTableEntryText();
        stack_.push_back(stack_.back());
        groupStart_ = true;
    }

    void closeGroup()
    {
        // This must come before the pop, because it looks at the destination of the group being
        // closed.
        endTableEntryText();
        pendingSkip_ = 0;
        if (stack_.size() > 1)
            stack_.pop_back();
        groupStart_ = false;
    }

    void controlSequence()
    {
        if (pos_ >= text_.size())
            return;
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        const QChar c = text_[pos_];
        if (!isAsciiLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype wordStart = pos_;
        while (pos_ < text_.size() && isAsciiLetter(text_[pos_]))
            ++pos_;
        const QString word = text_.mid(wordStart, pos_ - wordStart);
        const qsizetype digitsStart = pos_;
        if (pos_ < text_.size() && text_[pos_] == u'-')
            ++pos_;
        while (pos_ < text_.size() && text_[pos_].unicode() < 128 && text_[pos_].isDigit())
            ++pos_;
        // a parameter beyond a 32-bit number reads as absent
        bool hasParameter = false;
        const int parameter = text_.mid(digitsStart, pos_ - digitsStart).toInt(&hasParameter);
        // One blank belongs to the control word and is swallowed; further blanks are text. So
        // "\fs24 x" gives the word fs, the parameter 24 and then the character x.
        if (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
        controlWord(word, hasParameter, parameter, atGroupStart);
    }

    static bool isAsciiLetter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

    void controlSymbol(QChar c)
    {
        if (c == u'\'') {
            bool ok = false;
            const int byte = text_.mid(pos_, 2).toInt(&ok, 16);
            pos_ = std::min(pos_ + 2, text_.size());
            if (ok)
                character(StringFromAnsi(QByteArray(1, char(byte))).at(0));
        } else if (c == u'*') {
            // The rest of the group is dropped, and groups nested in it inherit the destination.
            state().destination = RtfDestination::Skipped;
        } else if (c == u'~') {
            character(QChar(0xA0));
        } else if (c == u'_') {
            character(QChar(0x2011));
        } else if (c == u'\r' || c == u'\n') {
            // When the break is CR LF, the line feed left over is dropped by read, so the pair
            // makes one paragraph.
            paragraphMark();
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            character(c);
        }
    }

    void controlWord(const QString& word, bool hasParameter, int parameter, bool atGroupStart)
    {
        // binary data of any destination: its bytes are no RTF
        if (word == u"bin") {
            // The count comes from the text, so it is cut to what is left; pos_ can neither pass
            // the end nor overflow.
            if (hasParameter && parameter > 0)
                pos_ += std::min<qsizetype>(parameter, text_.size() - pos_);
            return;
        }
        // Destination words are tried before the current destination is looked at, so a table is
        // recognised wherever its word stands.
        if (destinationWord(word, atGroupStart))
            return;
        RtfGroupState& s = state();
        if (s.destination == RtfDestination::FontTable) {
            if (word == u"f" && hasParameter)
                tableFont_ = parameter;
            return;
        }
        if (s.destination == RtfDestination::ColorTable) {
            colorComponent(word, parameter);
            return;
        }
        if (s.destination == RtfDestination::Skipped)
            return;
        if (textControlWord(word, hasParameter, parameter))
            return;
        // A missing parameter counts as 1, so "\b" switches bold on and "\b0" off. hasParameter
        // goes along because \fs and \cf without a number mean the default instead.
        charControlWord(word, hasParameter ? parameter : 1, hasParameter);
    }

    // Words that open a group which holds no text, or one of the tables.
    bool destinationWord(const QString& word, bool atGroupStart)
    {
        if (word == u"fonttbl") {
            state().destination = RtfDestination::FontTable;
            tableFont_ = -1;
            return true;
        }
        if (word == u"colortbl") {
            state().destination = RtfDestination::ColorTable;
            return true;
        }
        static const char* const skipped[] = {
            "stylesheet", "info",      "pict",   "header",  "footer",    "headerl",  "headerr",
            "headerf",    "footerl",   "footerr", "footerf", "footnote", "listtable", "listoverridetable",
            "rsidtbl",    "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnsdecl",
            "object",     "filetbl",   "revtbl",  "generator", "fldinst", "shp",      "nonshppict"};
        // The words in the list count only where groupStart_ was still set; the two tables above
        // are taken without that condition.
        if (!atGroupStart)
            return false;
        for (const char* name : skipped) {
            if (word == QLatin1String(name)) {
                state().destination = RtfDestination::Skipped;
                return true;
            }
        }
        return false;
    }

    bool textControlWord(const QString& word, bool hasParameter, int parameter)
    {
        static const std::pair<const char*, char16_t> symbols[] = {
            {"tab", u'\t'},        {"emdash", 0x2014},   {"endash", 0x2013},    {"bullet", 0x2022},
            {"lquote", 0x2018},    {"rquote", 0x2019},   {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
            {"emspace", 0x2003},   {"enspace", 0x2002}};
        if (word == u"par") {
            paragraphMark();
        } else if (word == u"cell" || word == u"nestcell") {
            // the next cell's text comes after a tab; the row's end drops it
            pendingSkip_ = 0;
            // An empty cell still needs its tab. In "a\cell\cell b" the second \cell writes the
            // first tab and b brings the second. The flag is cleared before the call, or character
            // would add a tab of its own.
            if (cellEnded_) {
                cellEnded_ = false;
                character(u'\t');
            }
            cellEnded_ = true;
        } else if (word == u"row" || word == u"nestrow") {
            cellEnded_ = false;
            paragraphMark();
        } else if (word == u"line") {
            // The sink gets a line break at once, so gathered text and waiting paragraphs have to
            // go out before it.
            flush();
            flushParagraphs();
            pendingSkip_ = 0;
            sink_.lineBreak();
        } else if (word == u"uc") {
            if (hasParameter)
                state().unicodeSkip = std::clamp(parameter, 0, 16);
        } else if (word == u"u") {
            if (hasParameter)
                unicodeCharacter(parameter);
        } else {
            for (const auto& [name, c] : symbols) {
                if (word == QLatin1String(name)) {
                    character(QChar(c));
                    return true;
                }
            }
            // Not a text word: controlWord then tries it as a character format.
            return false;
        }
        return true;
    }

    void charControlWord(const QString& word, int parameter, bool hasParameter)
    {
        // Nothing is flushed here. character compares the states when the next character arrives,
        // so a format switched on and off with no text between makes no run.
        RtfCharState& s = state().chars;
        const bool on = parameter != 0;
        if (word == u"plain")
            s = defaultChars();
        else if (word == u"b")
            s.bold = on;
        else if (word == u"i")
            s.italic = on;
        else if (word == u"ul")
            s.underline = on;
        else if (word == u"ulnone")
            s.underline = false;
        else if (word == u"strike")
            s.strike = on;
        else if (word == u"fs")
            s.halfPoints = hasParameter ? std::clamp(parameter, 2, 3276) : 0;
        else if (word == u"f" && hasParameter)
            s.font = parameter;
        else if (word == u"cf")
            s.color = hasParameter ? std::max(0, parameter) : 0;
        else if (word == u"super")
            s.vertical = RtfVertical::Super;
        else if (word == u"sub")
            s.vertical = RtfVertical::Sub;
        else if (word == u"nosupersub")
            s.vertical = RtfVertical::Normal;
        else if (word == u"deff" && hasParameter)
            defaultFont_ = parameter;
    }

    RtfCharState defaultChars() const
    {
        RtfCharState s;
        s.font = defaultFont_;
        return s;
    }

    void colorComponent(const QString& word, int parameter)
    {
        const int value = std::clamp(parameter, 0, 255);
        if (word == u"red")
            red_ = value;
        else if (word == u"green")
            green_ = value;
        else if (word == u"blue")
            blue_ = value;
        else
            return;
        // Tells an entry with components, even black, from an empty one, which stands for the
        // automatic colour.
        colorGiven_ = true;
    }

    // A table's text: font names end at ";", so do colour entries.
    void tableCharacter(QChar c)
    {
        RtfGroupState& s = state();
        if (s.destination == RtfDestination::ColorTable) {
            if (c == u';')
                endColorEntry();
            return;
        }
        if (c == u';') {
            endTableEntryText();
        } else if (tableFont_ >= 0 && fontName_.size() < rtfMaxFontName) {
            fontName_ += c;
        }
    }

    void endColorEntry()
    {
        // In "\colortbl;\red255\green0\blue0;" the first semicolon stores an empty entry at index
        // 0 and the second stores red at index 1, where \cf1 finds it. Empty entries must be
        // stored too, or the later indexes would shift.
        if (colors_.size() < rtfMaxTableEntries)
            colors_.push_back(colorGiven_ ? std::optional<QRgb>(qRgb(red_, green_, blue_)) : std::nullopt);
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
    }

    void endTableEntryText()
    {
        // For "{\f1 Arial;}" the semicolon stores Arial under 1 and resets tableFont_, so text up
        // to the next \f is ignored. A repeated number replaces the earlier name.
        if (tableFont_ >= 0 && !fontName_.trimmed().isEmpty() && fonts_.size() < rtfMaxTableEntries)
            fonts_.insert(tableFont_, fontName_.trimmed());
        fontName_.clear();
        if (state().destination == RtfDestination::FontTable)
            tableFont_ = -1;
    }

    void unicodeCharacter(int parameter)
    {
        pendingSkip_ = 0;
        // RTF writes code units above 32767 as negative numbers: -4064 + 65536 = 61472, which is
        // U+F020.
        character(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
        pendingSkip_ = state().unicodeSkip;
    }

    void character(QChar c)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        const RtfDestination destination = state().destination;
        if (destination == RtfDestination::Skipped)
            return;
        if (destination != RtfDestination::Text) {
            tableCharacter(c);
            return;
        }
        if (written_ >= RtfMaxTextLength) {
            stopped_ = true;
            return;
        }
        // The flag is cleared before the nested call, so the recursion goes one level deep. The
        // tab counts towards the length and may itself reach the bound, hence the check after it.
        if (cellEnded_) {
            cellEnded_ = false;
            character(u'\t');
            if (stopped_)
                return;
        }
        // A change of format ends the run; the old text leaves with its old format before
        // runChars_ takes the new one.
        if (!run_.isEmpty() && !(runChars_ == state().chars))
            flush();
        flushParagraphs();
        runChars_ = state().chars;
        run_ += c;
        ++written_;
    }

    void paragraphMark()
    {
        pendingSkip_ = 0;
        cellEnded_ = false;
        if (state().destination != RtfDestination::Text)
            return;
        flush();
        // Only counted for now, so that read can drop the last mark once it knows that nothing
        // follows.
        ++pendingParagraphs_;
        if (++written_ >= RtfMaxTextLength)
            stopped_ = true;
    }

    void flushParagraphs()
    {
        for (; pendingParagraphs_ > 0; --pendingParagraphs_)
            sink_.paragraph();
    }

    void flush()
    {
        if (run_.isEmpty())
            return;
        RtfRunFormat format;
        format.chars = runChars_;
        // Fonts and colours are looked up when the run leaves. A number missing from the font
        // table gives an empty family, and so the document's default font.
        const int font = runChars_.font >= 0 ? runChars_.font : defaultFont_;
        format.family = fonts_.value(font);
        // Index 0, an index past the table and an empty entry all leave hasColor false, and the
        // text keeps the automatic colour.
        if (runChars_.color > 0 && runChars_.color < int(colors_.size()) && colors_[size_t(runChars_.color)]) {
            format.hasColor = true;
            format.color = *colors_[size_t(runChars_.color)];
        }
        sink_.text(run_, format);
        run_.clear();
    }

    const QString& text_;
    RtfSink& sink_;
    // The next character to read.
    qsizetype pos_ = 0;
    std::vector<RtfGroupState> stack_{RtfGroupState{}};
    int groups_ = 0;
    bool groupStart_ = false;
    bool stopped_ = false;
    int pendingSkip_ = 0;
    int pendingParagraphs_ = 0;
    // A cell has ended and its tab is owed; the next text pays it, the end of the row cancels it.
    bool cellEnded_ = false;
    // Characters and paragraph marks counted against RtfMaxTextLength.
    qsizetype written_ = 0;
    QString run_;
    RtfCharState runChars_;
    int defaultFont_ = -1;
    QHash<int, QString> fonts_;
    int tableFont_ = -1;
    QString fontName_;
    std::vector<std::optional<QRgb>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
};

class RtfPlainSink : public RtfSink {
public:
    void text(const QString& Run, const RtfRunFormat&) override { out += Run; }
    void paragraph() override { out += QStringLiteral("\r\n"); }
    void lineBreak() override { out += QStringLiteral("\r\n"); }
    QString out;
};

class RtfDocumentSink : public RtfSink {
public:
    explicit RtfDocumentSink(QTextDocument* Document) : cursor_(Document) {}

    void text(const QString& Run, const RtfRunFormat& Format) override
    {
        // Kept after the insertion, because a paragraph or line break that follows takes the
        // format of the text before it.
        format_ = charFormat(Format);
        cursor_.insertText(Run, format_);
    }
    void paragraph() override { cursor_.insertBlock(QTextBlockFormat(), format_); }
    void lineBreak() override { cursor_.insertText(QString(QChar::LineSeparator), format_); }

private:
    static QTextCharFormat charFormat(const RtfRunFormat& f)
    {
        // Only what the RTF sets becomes a property; whatever is left unset falls back to the
        // document's defaults.
        QTextCharFormat format;
        if (f.chars.bold)
            format.setFontWeight(QFont::Bold);
        if (f.chars.italic)
            format.setFontItalic(true);
        if (f.chars.underline)
            format.setFontUnderline(true);
        if (f.chars.strike)
            format.setFontStrikeOut(true);
        if (!f.family.isEmpty())
            format.setFontFamilies(QStringList{f.family});
        if (f.chars.halfPoints > 0) {
            format.setProperty(QTextFormat::FontPixelSize, RtfPixelsOfHalfPoints(f.chars.halfPoints));
            // Different sizes can share a pixel size: 22 and 23 half-points both come to 15
            // pixels. The original number is kept beside it so that it is not lost.
            format.setProperty(RtfHalfPointsProperty, f.chars.halfPoints);
        }
        if (f.hasColor)
            format.setForeground(QColor(f.color));
        if (f.chars.vertical == RtfVertical::Sub)
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (f.chars.vertical == RtfVertical::Super)
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        return format;
    }

    QTextCursor cursor_;
    QTextCharFormat format_;
};

} // namespace

// Sizes are laid out at the fixed 96 pixels per inch.
int RtfPixelsOfHalfPoints(int HalfPoints) { return std::max(1, (HalfPoints * 96 + 72) / 144); }

bool IsRtfText(const QString& Text) { return Text.startsWith(QLatin1String("{\\rtf")); }

bool ReadRtf(QTextDocument* Document, const QString& Rtf)
{
    if (!Document)
        return false;
    Document->clear();
    RtfDocumentSink sink(Document);
    const bool complete = RtfParser(Rtf, sink).read();
    // Filling the document marks it as modified, but loaded text is no edit.
    Document->setModified(false);
    return complete;
}

QString RtfToPlainText(const QString& Rtf)
{
    RtfPlainSink sink;
    // The result is ignored: text stopped by a bound is returned as far as it was read.
    RtfParser(Rtf, sink).read();
    return sink.out;
}

QString RtfWithoutLineBreaks(const QString& Rtf)
{
    const auto lineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    const auto letter = [](QChar c) { return c.unicode() < 128 && c.isLetter(); };
    const auto digit = [](QChar c) { return c.unicode() < 128 && c.isDigit(); };
    QString out;
    out.reserve(Rtf.size());
    // True while out ends in a control word that nothing has closed yet. A line break then has to
    // leave a blank: "\b", a line feed and "x" become "\b x", where plain removal would give the
    // word "\bx". After text or a blank the break simply goes.
    bool afterWord = false;
    for (qsizetype i = 0; i < Rtf.size();) {
        const QChar c = Rtf[i];
        if (lineBreak(c)) {
            if (afterWord)
                out += u' ';
            afterWord = false;
            ++i;
        } else if (c != u'\\' || i + 1 >= Rtf.size()) {
            out += c;
            afterWord = false;
            ++i;
        } else if (lineBreak(Rtf[i + 1])) {
            out += QStringLiteral("\\par");
            afterWord = true;
            i += 2;
        } else if (!letter(Rtf[i + 1])) {
            // The pair is copied whole, so the second half of an escaped backslash is not taken
            // for the start of a control word.
            out += Rtf.mid(i, 2);
            afterWord = false;
            i += 2;
        } else {
            qsizetype end = i + 1;
            while (end < Rtf.size() && letter(Rtf[end]))
                ++end;
            if (end < Rtf.size() && Rtf[end] == u'-')
                ++end;
            while (end < Rtf.size() && digit(Rtf[end]))
                ++end;
            out += Rtf.mid(i, end - i);
            afterWord = true;
            i = end;
        }
    }
    return out;
}

} // namespace platform
