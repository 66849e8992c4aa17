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

constexpr QChar lineBreak(0x2028);
constexpr QChar noBreakSpace(0x00A0);

// What a reader sees of a cell's text: breaks as "\r\n", non-breaking
// blanks as blanks, nothing but blanks as nothing.
QString seenText(QString text)
{
    text.replace(noBreakSpace, u' ').replace(QChar(0x2029), QStringLiteral("\r\n"));
    text.replace(lineBreak, QStringLiteral("\r\n"));
    return text.trimmed().isEmpty() ? QString() : text;
}

bool isHtmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The characters a reference stands for: numbers and the markup's own
// names here, every other name as the toolkit reads it; an unknown one stays
// as written.
QString referenceText(const QString& name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        return u'&' + name + u';';
    }
    static const std::pair<const char*, QChar> own[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", noBreakSpace}};
    for (const auto& [word, c] : own)
        if (name == QLatin1String(word))
            return QString(c);
    const QString written = u'&' + name + u';';
    return QTextDocumentFragment::fromHtml(written).toPlainText();
}

// One tag: its lower-case name (a closing tag's with its "/") and attributes.
struct Tag {
    QString name;
    QString text; // everything between "<" and ">"
    int attribute(const QString& key) const;
};

int Tag::attribute(const QString& key) const
{
    const QString lower = text.toLower();
    for (qsizetype at = lower.indexOf(key); at >= 0; at = lower.indexOf(key, at + 1)) {
        if (at == 0 || !isHtmlSpace(lower[at - 1]))
            continue;
        qsizetype i = at + key.size();
        while (i < lower.size() && isHtmlSpace(lower[i]))
            ++i;
        if (i >= lower.size() || lower[i] != u'=')
            continue;
        ++i;
        while (i < lower.size() && isHtmlSpace(lower[i]))
            ++i;
        QString value;
        while (i < lower.size() && !isHtmlSpace(lower[i]) && lower[i] != u'>') {
            if (lower[i] != u'"' && lower[i] != u'\'')
                value += lower[i];
            ++i;
        }
        bool ok = false;
        const int number = value.toInt(&ok);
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
        while (taken(row_, next_))
            ++next_;
        for (int r = row_; r < row_ + rowSpan; ++r)
            for (int c = next_; c < next_ + colSpan; ++c)
                place(r, c, text);
        next_ += colSpan;
    }
    std::vector<QStringList> table()
    {
        cells_.resize(size_t(rows_));
        size_t columns = 0;
        for (const auto& line : cells_)
            columns = std::max(columns, line.size());
        std::vector<QStringList> result;
        for (auto& line : cells_) {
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
        for (const QChar c : characters)
            add(c);
    }
    QString take()
    {
        const QString text = seenText(text_);
        text_.clear();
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
    const auto endCell = [&] {
        if (inCell)
            layout.cell(cell.take(), colSpan, rowSpan);
        inCell = false;
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'<' && text.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? text.size() : end + 3;
            continue;
        }
        if (c == u'<') {
            qsizetype end = i + 1;
            for (QChar quote; end < text.size() && (text[end] != u'>' || !quote.isNull()); ++end)
                if (text[end] == u'"' || text[end] == u'\'')
                    quote = quote.isNull() ? text[end] : (quote == text[end] ? QChar() : quote);
            Tag tag;
            tag.text = text.mid(i + 1, end - i - 1);
            qsizetype n = 0;
            while (n < tag.text.size() && (tag.text[n].isLetterOrNumber() || (n == 0 && tag.text[n] == u'/')))
                ++n;
            tag.name = tag.text.left(n).toLower();
            i = end + 1;
            if (tag.name == QLatin1String("table"))
                inTable = true;
            if (!inTable)
                continue;
            if (tag.name == QLatin1String("/table")) {
                endCell();
                break;
            }
            if (tag.name == QLatin1String("tr")) {
                endCell();
                layout.row();
            } else if (tag.name == QLatin1String("td") || tag.name == QLatin1String("th")) {
                endCell();
                inCell = true;
                colSpan = tag.attribute(QStringLiteral("colspan"));
                rowSpan = tag.attribute(QStringLiteral("rowspan"));
            } else if (tag.name == QLatin1String("/td") || tag.name == QLatin1String("/th") ||
                       tag.name == QLatin1String("/tr")) {
                endCell();
            } else if (tag.name == QLatin1String("br") && inCell) {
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
        const QString name = semicolon < 0 || semicolon - i > 32 ? QString() : text.mid(i, semicolon - i);
        const QStringView word = name.startsWith(u'#') ? QStringView(name).sliced(1) : QStringView(name);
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
