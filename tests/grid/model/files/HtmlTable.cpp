/*
 * Two independent readers turn the first table of an HTML text into rows of cell texts. One loads
 * the text into a rich-text document and asks its table for each place. The other walks the
 * characters once: a tag opens or ends a cell, CellText gathers what lies between, and TableLayout
 * puts the finished text at the places it covers. Both pass their texts through seenText, so
 * breaks and blanks come out alike.
 */
#include "tests/grid/model/files/HtmlTable.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

#include <algorithm>
#include <optional>

namespace gridmodel {

namespace {

// The rich-text document's selected text marks a break inside a paragraph with this character, and
// the tag reader adds the same one for "br", so seenText serves both.
constexpr QChar lineBreak(0x2028);
constexpr QChar noBreakSpace(0x00A0);

// What a reader sees of a cell's text: breaks as "\r\n", non-breaking
// blanks as blanks, nothing but blanks as nothing.
QString seenText(QString text)
{
    // U+2029 separates paragraphs in selected text, as when a cell holds several blocks.
    text.replace(noBreakSpace, u' ').replace(QChar(0x2029), QStringLiteral("\r\n"));
    text.replace(lineBreak, QStringLiteral("\r\n"));
    // The trimmed copy only decides emptiness: a text that begins with a non-breaking blank keeps
    // it as a leading blank.
    return text.trimmed().isEmpty() ? QString() : text;
}

// The non-breaking blank is left out on purpose, so CellText keeps it as a character and does not
// fold it into a run.
bool isHtmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The characters a reference stands for: numbers and the markup's own
// names here, every other name as the toolkit reads it; an unknown one stays
// as written.
QString referenceText(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        // "#x41" is read from its third character in base 16 and gives 65, "A"; "#65" is read from
        // its second in base 10 and gives the same.
        const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        return u'&' + name.toString() + u';';
    }
    // "nbsp" has to be answered here: toPlainText would turn it into an ordinary blank, which
    // CellText would then fold or drop.
    static const std::pair<const char*, QChar> own[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", noBreakSpace}};
    for (const auto& [word, c] : own)
        if (name == QLatin1String(word))
            return QString(c);
    const QString written = u'&' + name.toString() + u';';
    return QTextDocumentFragment::fromHtml(written).toPlainText();
}

// One tag: its name (a closing tag's with its "/") and what it holds.
struct Tag {
    // Both views point into the caller's string and are valid only while it lives.
    QStringView name;
    QStringView text; // everything between "<" and ">"
    bool is(QLatin1StringView word) const { return name.compare(word, Qt::CaseInsensitive) == 0; }
    int attribute(QLatin1StringView key) const;
};

// Gives the number of the first place where the key stands as a whole word followed by "=", or 1
// if there is none.
int Tag::attribute(QLatin1StringView key) const
{
    const QStringView written = text;
    for (qsizetype at = written.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = written.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        // Without a blank before it the match is the tail of a longer name, such as
        // "data-colspan".
        if (at == 0 || !isHtmlSpace(written[at - 1]))
            continue;
        qsizetype i = at + key.size();
        while (i < written.size() && isHtmlSpace(written[i]))
            ++i;
        if (i >= written.size() || written[i] != u'=')
            continue;
        ++i;
        while (i < written.size() && isHtmlSpace(written[i]))
            ++i;
        QString value;
        while (i < written.size() && !isHtmlSpace(written[i]) && written[i] != u'>') {
            if (written[i] != u'"' && written[i] != u'\'')
                value += written[i];
            ++i;
        }
        bool ok = false;
        const int number = value.toInt(&ok);
        // "0", "-2" or "x" count as 1, so a cell covers at least its own place.
        return ok && number > 0 ? number : 1;
    }
    return 1;
}

// Lays the cells out as they come: each in the first free place of its row.
class TableLayout {
public:
    void row()
    {
        ++row_;
        next_ = 0;
        ++rows_;
    }
    void cell(const QString& text, int colSpan, int rowSpan)
    {
        if (row_ < 0)
            row();
        // Places filled by a row span from above are passed over. If A spans two rows at column 0,
        // the next row's first cell finds (1,0) taken and goes to (1,1).
        while (taken(row_, next_))
            ++next_;
        for (int r = row_; r < row_ + rowSpan; ++r)
            for (int c = next_; c < next_ + colSpan; ++c)
                place(r, c, text);
        next_ += colSpan;
    }
    std::vector<QStringList> table()
    {
        // A row span may have filled rows below the last one opened, and these are cut off; rows
        // opened without cells are added, so the result has one line per row() call.
        cells_.resize(size_t(rows_));
        size_t columns = 0;
        for (const auto& line : cells_)
            columns = std::max(columns, line.size());
        std::vector<QStringList> result;
        for (auto& line : cells_) {
            // Shorter rows are padded to the widest; the unfilled places become empty texts.
            line.resize(columns);
            QStringList texts;
            for (const auto& cell : line)
                texts << cell.value_or(QString());
            result.push_back(texts);
        }
        return result;
    }

private:
    bool taken(int r, int c) const
    {
        // The optional tells a place covered by an empty cell, which is taken, from one that no
        // cell has reached.
        return size_t(r) < cells_.size() && size_t(c) < cells_[size_t(r)].size() && cells_[size_t(r)][size_t(c)];
    }
    void place(int r, int c, const QString& text)
    {
        if (cells_.size() <= size_t(r))
            cells_.resize(size_t(r) + 1);
        auto& line = cells_[size_t(r)];
        if (line.size() <= size_t(c))
            line.resize(size_t(c) + 1);
        line[size_t(c)] = text;
    }
    std::vector<std::vector<std::optional<QString>>> cells_;
    int row_ = -1;
    int rows_ = 0;
    int next_ = 0;
};

// The text of one cell, collected between its tags: white space runs
// become one blank, dropped at the cell's ends and beside a line break.
class CellText {
public:
    void add(QChar c)
    {
        if (isHtmlSpace(c)) {
            // A blank is only remembered here and written once a later character needs it, so " a
            // b " becomes "a b" with nothing at the end.
            space_ = true;
            return;
        }
        if (space_ && !text_.isEmpty() && text_.back() != lineBreak && c != lineBreak)
            text_ += u' ';
        space_ = false;
        text_ += c;
    }
    void add(const QString& characters)
    {
        // Characters from references go through the same folding, so "&#10;" acts as white space.
        for (const QChar c : characters)
            add(c);
    }
    QString take()
    {
        const QString text = seenText(text_);
        text_.clear();
        // A blank pending at the end of one cell must not carry over into the next.
        space_ = false;
        return text;
    }

private:
    QString text_;
    bool space_ = false;
};

} // namespace

std::vector<QStringList> htmlTableByDocument(const QByteArray& html)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    std::vector<QStringList> rows;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                // For a place inside a span, cellAt returns the cell that covers it, which repeats
                // the text there.
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << seenText(cursor.selectedText());
            }
            rows.push_back(row);
        }
        break;
    }
    return rows;
}

std::vector<QStringList> htmlTableByTags(const QByteArray& html)
{
    const QString text = QString::fromUtf8(html);
    TableLayout layout;
    CellText cell;
    bool inTable = false;
    bool inCell = false;
    int colSpan = 1;
    int rowSpan = 1;
    // Does nothing when no cell is open, so it can be called wherever a cell may end, even if its
    // closing tag was left out.
    const auto endCell = [&] {
        if (inCell)
            layout.cell(cell.take(), colSpan, rowSpan);
        inCell = false;
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'<' && QStringView(text).sliced(i).startsWith(QLatin1StringView("<!--"))) {
            // Comments are skipped whole, before tags are looked for, since they may hold ">" or
            // table tags; an unclosed one runs to the end of the text.
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? text.size() : end + 3;
            continue;
        }
        if (c == u'<') {
            qsizetype end = i + 1;
            // A ">" inside quotes does not end the tag, as in title="a>b"; the other kind of quote
            // inside a quoted value is ignored.
            for (QChar quote; end < text.size() && (text[end] != u'>' || !quote.isNull()); ++end)
                if (text[end] == u'"' || text[end] == u'\'')
                    quote = quote.isNull() ? text[end] : (quote == text[end] ? QChar() : quote);
            Tag tag;
            tag.text = QStringView(text).sliced(i + 1, std::min(end, text.size()) - i - 1);
            qsizetype n = 0;
            // The slash counts only in first place, so "/td" keeps it and "br/" is read as "br".
            while (n < tag.text.size() && (tag.text[n].isLetterOrNumber() || (n == 0 && tag.text[n] == u'/')))
                ++n;
            tag.name = tag.text.first(n);
            i = end + 1;
            if (tag.is(QLatin1StringView("table")))
                inTable = true;
            if (!inTable)
                continue;
            if (tag.is(QLatin1StringView("/table"))) {
                endCell();
                break;
            }
            if (tag.is(QLatin1StringView("tr"))) {
                endCell();
                layout.row();
            } else if (tag.is(QLatin1StringView("td")) || tag.is(QLatin1StringView("th"))) {
                // The open cell has to be laid out before the spans are overwritten with those of
                // the new tag.
                endCell();
                inCell = true;
                colSpan = tag.attribute(QLatin1StringView("colspan"));
                rowSpan = tag.attribute(QLatin1StringView("rowspan"));
            } else if (tag.is(QLatin1StringView("/td")) || tag.is(QLatin1StringView("/th")) ||
                       tag.is(QLatin1StringView("/tr"))) {
                endCell();
            } else if (tag.is(QLatin1StringView("br")) && inCell) {
                cell.add(lineBreak);
            }
            continue;
        }
        ++i;
        if (!inCell)
            continue;
        if (c != u'&') {
            cell.add(c);
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i);
        const QStringView name = semicolon < 0 || semicolon - i > 32 ? QStringView() : QStringView(text).sliced(i, semicolon - i);
        const QStringView word = name.startsWith(u'#') ? name.sliced(1) : name;
        // In "a & b; c" the candidate name " b" holds a blank, so the "&" is plain text and
        // reading goes on right after it.
        const bool named = !word.isEmpty() && std::ranges::all_of(word, [](QChar n) { return n.isLetterOrNumber(); });
        if (!named) {
            cell.add(c);
            continue;
        }
        cell.add(referenceText(name));
        i = semicolon + 1;
    }
    return layout.table();
}

} // namespace gridmodel
