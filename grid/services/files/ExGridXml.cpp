// The save range as a simple XML document, and XML documents read back: flat
// ones of that shape, records that carry their fields as attributes, and
// nested levels that become further rows. Texts use the standard escapes and
// the parser resolves them once, so every text, "&" and "$amp;" included,
// comes back as it was. A CR is written as a character reference, since a
// parser makes a literal CR LF a single LF. The characters XML cannot hold
// at all are written in the "_xHHHH_" form spreadsheet programs use, which
// the reader decodes, so that other readers take the file and the grid's own
// reader gives the text back. A field named after its column
// (FIELD0, FIELD1, ...) is read back into that column, and so is a field
// named by the caller, by the order of the names in the document.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilCharRefs.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "platform/core/files/Files.h"
#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlNodeView.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <set>
#include <vector>

using gridfiles::CrLf;

namespace {

enum class XmlCharset { Latin1, Utf8 };

XmlCharset CharsetOf(const QString& Encoding)
{
    const QString name = Encoding.trimmed().toUpper();
    if (name == QLatin1String("ISO-8859-1") || name == QLatin1String("LATIN1"))
        return XmlCharset::Latin1;
    if (name == QLatin1String("UTF-8"))
        return XmlCharset::Utf8;
    throw EExGridError(QStringLiteral("XML encoding not supported: ") + Encoding);
}

bool IsLatin1(char32_t Code) { return Code < 256; }

// The list's attribute that names its last records the grid's footer rows.
const QLatin1String FooterRowsAttribute("FooterRows");

// The footer rows a list says its last records are; 0 for a list that says
// nothing or names no count.
int FooterRowsOfList(const platform::XmlNodeView& List)
{
    for (const auto& [name, value] : List.Attributes())
        if (name == FooterRowsAttribute) {
            bool ok = false;
            const int rows = value.trimmed().toInt(&ok);
            return ok ? std::max(rows, 0) : 0;
        }
    return 0;
}

// The column offset a field element's name gives ("FIELD3" is the fourth
// column of the range), or -1 for any other name.
int FieldColumnOfName(const QString& Name)
{
    static const QLatin1String prefix("FIELD");
    if (!Name.startsWith(prefix) || Name.size() == prefix.size() || Name.size() > prefix.size() + 9)
        return -1;
    const QStringView digits = QStringView(Name).mid(prefix.size());
    bool ok = false;
    const int k = digits.toInt(&ok);
    // only the form the writer uses: no sign, blank or leading zero
    return ok && QString::number(k) == digits ? k : -1;
}

QString EscapeXmlText(const QString& Text, XmlCharset Charset)
{
    QString out = XmlEscapes(Text);
    out.replace(u'&', QLatin1String("&amp;"))
        .replace(u'>', QLatin1String("&gt;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'"', QLatin1String("&quot;"))
        .replace(u'\r', QLatin1String("&#13;"));
    return Charset == XmlCharset::Latin1 ? CharacterReferences(out, IsLatin1) : out;
}

// A name must stand in the document as it is: a character reference holds
// a text, never a name, so a name the encoding cannot hold is refused before
// the file is touched, as a file its own loader would refuse.
void CheckName(const QString& Name, XmlCharset Charset, const QString& Encoding)
{
    if (!platform::IsValidXmlName(Name))
        throw EExGridError(QStringLiteral("Invalid XML element name: ") + Name);
    if (Charset == XmlCharset::Latin1 && std::any_of(Name.cbegin(), Name.cend(), [](QChar ch) { return ch.unicode() > 0xFF; }))
        throw EExGridError(QStringLiteral("The XML element name %1 cannot be written in the encoding %2").arg(Name, Encoding));
}

} // namespace

void TExStringGrid::SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                              const QStringList* FieldDescr, bool ExportEmptyCells)
{
    // everything that can refuse the document is checked before the file exists
    const XmlCharset charset = CharsetOf(XMLEncoding());
    CheckName(ListDescr, charset, XMLEncoding());
    CheckName(RecordDescr, charset, XMLEncoding());
    if (FieldDescr)
        for (const QString& name : *FieldDescr)
            CheckName(name, charset, XMLEncoding());

    const gridfiles::NodesOpenForSave nodesOpen(*this);
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + XMLEncoding() + QStringLiteral("\" ?>") + CrLf;
    // the list names how many of its last records are the grid's footer rows
    const int footerRows = gridfiles::HeldFooterRows::SavedFooterRows(*this);
    text += u'<' + ListDescr + (footerRows > 0 ? QStringLiteral(" %1=\"%2\"").arg(FooterRowsAttribute).arg(footerRows) : QString())
            + u'>' + CrLf;
    ExportNotification(esExportStart, SaveStartRow());
    const int hidden = gridfiles::HiddenWidening(*this);
    gridfiles::Progress progress(*this);
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
        ExportNotification(esExportNextRow, r);
        text += u'<' + RecordDescr + u'>' + CrLf;
        const auto nameOf = [&](int k) {
            return FieldDescr && FieldDescr->size() > k ? FieldDescr->at(k) : QStringLiteral("FIELD%1").arg(k);
        };
        // A caller's name says no column: the fields left out before a
        // written one stand as empty elements, so that every record lists
        // the names in their columns' order up to its last field.
        int nextField = 0;
        for (int b = SaveStartCol(); b <= SaveEndCol() + hidden; ++b) {
            const int c = gridfiles::SavedRealCol(*this, b);
            // a range is written once, by its base or, when its base column is
            // hidden and not saved, by its first shown column
            if (IsMergedNonBaseCell(c, r) && (SaveHiddenCells() || !gridfiles::IsShownAnchorOfHiddenBase(*this, c, r)))
                continue;
            QString t;
            GetCellSaveText(c, r, t);
            if (t.isEmpty() && !ExportEmptyCells)
                continue;
            if (t.isEmpty() && QuoteEmptyCells())
                t = QStringLiteral("\"\"");
            const int k = b - SaveStartCol();
            for (; nextField < k && FieldColumnOfName(nameOf(nextField)) < 0; ++nextField)
                text += u'<' + nameOf(nextField) + QStringLiteral("></") + nameOf(nextField) + u'>' + CrLf;
            nextField = k + 1;
            text += u'<' + nameOf(k) + u'>' + EscapeXmlText(t, charset) + QStringLiteral("</") + nameOf(k) + u'>' + CrLf;
        }
        text += QStringLiteral("</") + RecordDescr + u'>' + CrLf;
        progress.Report(r, SaveEndRow() - SaveStartRow());
    }
    text += QStringLiteral("</") + ListDescr + u'>' + CrLf;
    ExportNotification(esExportDone, -1);
    const QByteArray bytes = charset == XmlCharset::Latin1 ? text.toLatin1() : text.toUtf8();
    gridfiles::WriteFileWhole(*this, FileName, bytes);
}

namespace {

// Whether a record is a flat list of field elements, each holding a text or
// nothing.
bool IsFlatRecord(const platform::XmlNodeView& Record)
{
    if (Record.IsText() || !Record.Attributes().isEmpty())
        return false;
    for (const platform::XmlNodeView& field : Record.ChildNodes()) {
        const QList<platform::XmlNodeView> inside = field.ChildNodes();
        if (field.IsText() || !field.Attributes().isEmpty() || inside.size() > 1 ||
            (inside.size() == 1 && !inside[0].IsText()))
            return false;
    }
    return true;
}

// The column offsets of the field names of a document of flat records: the
// order every record keeps its names in (a record lists them in their
// columns' order, leaving out a field only after its last written one),
// ties going to the name seen first. Empty for any other document, for
// names that stand in two orders or twice in a record, and for the grid's
// own FIELDk names, which carry their columns themselves.
QHash<QString, int> FieldColumnsOfNames(const QList<platform::XmlNodeView>& Records)
{
    QStringList names;
    QHash<QString, int> seen;            // name -> its place in names
    QHash<QString, QSet<QString>> after; // name -> the names that follow it in some record
    QHash<QString, int> before;          // name -> how many names precede it in some record
    for (const platform::XmlNodeView& record : Records) {
        if (!IsFlatRecord(record))
            return {};
        QStringList order;
        QSet<QString> inRecord;
        for (const platform::XmlNodeView& field : record.ChildNodes()) {
            const QString name = field.NodeName();
            if (FieldColumnOfName(name) >= 0 || inRecord.contains(name))
                return {};
            inRecord.insert(name);
            order << name;
            if (!seen.contains(name)) {
                seen.insert(name, int(names.size()));
                names << name;
                before.insert(name, 0);
            }
        }
        for (qsizetype i = 1; i < order.size(); ++i)
            if (!after[order[i - 1]].contains(order[i])) {
                after[order[i - 1]].insert(order[i]);
                ++before[order[i]];
            }
    }
    // the names nothing precedes any more, by the place they were first seen
    // at: the first of them takes the next column
    std::set<int> ready;
    for (int i = 0; i < int(names.size()); ++i)
        if (before.value(names[i]) == 0)
            ready.insert(i);
    QHash<QString, int> columns;
    while (!ready.empty()) {
        const QString next = names[*ready.begin()];
        ready.erase(ready.begin());
        columns.insert(next, int(columns.size()));
        for (const QString& follower : after.value(next))
            if (--before[follower] == 0)
                ready.insert(seen.value(follower));
    }
    return columns.size() == names.size() ? columns : QHash<QString, int>{};
}

// Blanks with a line break between elements lay the document out: the
// list's lines between its records, a record's line break when it holds no
// field. Any other text, blanks alone included, is a field's.
bool IsLayoutText(const platform::XmlNodeView& Node)
{
    if (!Node.IsText())
        return false;
    const QString text = Node.Text();
    return text.contains(u'\n') && text.trimmed().isEmpty();
}

// The walk over the records; one state for the whole document. A check
// walks the document as the load does, writing nothing, and raises the
// load's error where the load would, so that a refused load is refused
// before the grid changes.
class XmlGridReader {
public:
    // Footer: the fixed footer rows the load holds; none for a check.
    XmlGridReader(TExStringGrid& Grid, bool LevelToRow, bool LoadFieldDescr, gridfiles::HeldFooterRows* Footer)
        : g(Grid), footer(Footer), levelToRow(LevelToRow), loadFieldDescr(LoadFieldDescr),
          fixedSaved(Grid.SaveFixedCells() || Grid.SaveFixedRows()), checking(!Footer)
    {
        // the records go before the fixed footer rows; other rows a save
        // leaves out stay below them
        const int held = footer ? footer->Count() : gridfiles::WholeLoadFooters(g);
        below = std::max(gridfiles::RowsBelowSaveRange(g) - held, 0) + held;
        col0 = g.SaveStartCol();
        row0 = !fixedSaved || LoadFieldDescr ? g.FixedRows() : 0;
        maxCol = col0;
        maxRow = row0;
        colCount = g.ColCount();
        rowCount = g.RowCount();
    }

    void Read(const platform::XmlNodeView& Root)
    {
        QList<platform::XmlNodeView> records = Root.ChildNodes();
        records.removeIf([](const platform::XmlNodeView& Node) { return IsLayoutText(Node); });
        if (!levelToRow)
            namedColumns = FieldColumnsOfNames(records);
        for (int i = 0; i < records.size(); ++i) {
            co = 0;
            lv = 1;
            if (levelToRow && i == 0 && records[i].Attributes().isEmpty())
                rc = -1;
            walk(records[i]);
            if (!levelToRow)
                ++rc;
        }
        gridfiles::CheckLoadSize(maxCol + 1 - widening + right, maxRow + 1 + below);
        if (checking)
            return;
        gridfiles::SetLoadedColCount(g, maxCol + 1 - widening + right);
        g.SetRowCount(maxRow + 1 + below);
        footer->FileFooterRows(FooterRowsOfList(Root));
        footer->Restore();
        g.FireCellsChanged(TRect{0, 0, g.ColCount(), g.RowCount()});
        g.AfterBulkCellChange();
    }

private:
    // col() counts the columns of the save range (the shown ones, or every
    // one with SaveHiddenCells); realCol() is its place in the cell store.
    int col() const { return col0 + co; }
    int row() const { return row0 + rc; }
    int realCol() const { return gridfiles::SavedRealCol(g, col()); }

    // The grid's counts, as the load leaves them so far.
    void setColCount(int Count)
    {
        if (!checking)
            g.SetColCount(Count);
        colCount = checking ? Count : g.ColCount();
    }
    void setRowCount(int Count)
    {
        if (!checking)
            g.SetRowCount(Count);
        rowCount = checking ? Count : g.RowCount();
    }
    void setText(int Row, const QString& Text)
    {
        if (!checking)
            g.SetCellLoadText(realCol(), Row, Text);
    }

    void grow()
    {
        if (col() >= colCount + widening) {
            gridfiles::CheckLoadSize(col() + 1, rowCount);
            setColCount(col() + 1 - widening);
        }
    }

    void put(const QString& Text)
    {
        if (row() < 0)
            return;
        gridfiles::CheckLoadSize(col() + 1, row() + 1);
        if (row() >= rowCount)
            setRowCount(row() + 1);
        if (col() >= colCount + widening)
            setColCount(col() + 1 - widening);
        setText(row(), DecodeXmlEscapes(Text));
    }

    void noteMax()
    {
        maxCol = std::max(maxCol, col());
        maxRow = std::max(maxRow, row());
    }

    void title(const QString& Name)
    {
        if (!checking && g.GridCells(realCol(), 0).isEmpty())
            g.SetCellLoadText(realCol(), 0, Name);
    }

    // Pre-order through an explicit stack, so that nesting depth costs no
    // call stack.
    void walk(const platform::XmlNodeView& Record)
    {
        std::vector<platform::XmlNodeView> pending{Record};
        atRecord = true;
        while (!pending.empty()) {
            const platform::XmlNodeView node = pending.back();
            pending.pop_back();
            const QList<platform::XmlNodeView> children = readNode(node);
            atRecord = false;
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                pending.push_back(*it);
        }
    }

    // One node's own cells; the children still to read.
    QList<platform::XmlNodeView> readNode(const platform::XmlNodeView& Node)
    {
        bool rowOpened = false;
        bool hasAttributes = false;
        if (!Node.IsText()) {
            const QList<QPair<QString, QString>> attributes = Node.Attributes();
            hasAttributes = !attributes.isEmpty();
            for (const auto& [name, value] : attributes) {
                grow();
                if (fixedSaved)
                    title(name);
                put(value);
                noteMax();
                ++co;
            }
            if (levelToRow && !attributes.isEmpty()) {
                ++rc;
                co = lv;
                rowOpened = true;
            }
        }
        QList<platform::XmlNodeView> children = Node.ChildNodes();
        if (atRecord && children.size() == 1 && IsLayoutText(children[0]))
            children.clear();
        if (children.size() <= 1 && !Node.IsText())
            placeNamedField(Node.NodeName());
        // a record of one field, or a node that kept one named field of its
        // row, holds that field; it is no field itself
        const bool oneElement = children.size() == 1 && !children[0].IsText() &&
                                (atRecord || columnOfName(children[0].NodeName()) >= 0);
        if (children.size() > 1 || oneElement) {
            if (levelToRow && !rowOpened) {
                ++rc;
                co = 0;
            }
            ++lv;
            return children;
        }
        if (children.isEmpty()) {
            // an empty record is a row of its own, as a record with fields
            if (levelToRow && atRecord && !rowOpened) {
                ++rc;
                co = 0;
            }
            // an empty text, and only into a cell the grid already has
            if (row() >= 0 && row() < rowCount && col() < colCount + widening)
                setText(row(), QString());
            // an empty record or field element is part of the document: the
            // grid keeps its row and column
            if (row() >= 0 && !hasAttributes) {
                gridfiles::CheckLoadSize(col() + 1, row() + 1);
                noteMax();
            }
            ++co;
            return {};
        }
        grow();
        if (fixedSaved && loadFieldDescr)
            title(Node.NodeName());
        QString text = Node.Text();
        if (text == QLatin1String("\"\"") && g.QuoteEmptyCells())
            text.clear();
        put(text);
        noteMax();
        ++co;
        return {};
    }

    // A field named after its column goes into that column, so that the
    // empty and covered cells the writer left out keep their places.
    int columnOfName(const QString& Name) const
    {
        const int k = FieldColumnOfName(Name);
        return k >= 0 ? k : namedColumns.value(Name, -1);
    }

    void placeNamedField(const QString& Name)
    {
        const int k = columnOfName(Name);
        if (k < 0)
            return;
        gridfiles::CheckLoadSize(col0 + k + 1, rowCount);
        co = k;
    }

    TExStringGrid& g;
    gridfiles::HeldFooterRows* footer;
    bool levelToRow;
    bool loadFieldDescr;
    bool fixedSaved;
    bool checking;
    int colCount = 0;
    int rowCount = 0;
    bool atRecord = false; // the node read is a record, a child of the list
    QHash<QString, int> namedColumns;
    int widening = gridfiles::HiddenWidening(g);
    int below = 0;
    int right = gridfiles::ColsRightOfSaveRange(g);
    int col0 = 0;
    int row0 = 0;
    int co = 0;
    int rc = 0;
    int lv = 1;
    int maxCol = 0;
    int maxRow = 0;
};

} // namespace

void TExStringGrid::LoadFromXML(const QString& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    if (!FileExists(FileName))
        throw Exception(QStringLiteral("XML file not found"));
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::WholeCells);
    const QByteArray bytes = gridfiles::ReadFile(FileName);
    platform::XmlReadDocument document;
    if (!document.Load(bytes)) {
        if (document.ErrorCode() == platform::XmlReadDocument::EncodingError)
            throw Exception(QStringLiteral("The XML file %1 cannot be read on line %2: %3")
                                .arg(FileName)
                                .arg(document.ErrorLine())
                                .arg(document.ErrorReason()));
        throw Exception(QStringLiteral("XMLDOM Parsing error %1 on line %2").arg(document.ErrorCode()).arg(document.ErrorLine()));
    }
    // the whole document is checked against the limits before the grid
    // changes: a refused load leaves the grid and its undo history as they
    // were
    XmlGridReader(*this, LevelToRow, LoadFieldDescr, nullptr).Read(document.DocumentElement());
    // the footer sums the rows once they are all in, not at every row added
    TFooterCalcHeld footerHeld(*this);
    prepareWholeLoad();
    gridfiles::HeldFooterRows footer(*this, gridfiles::WholeLoadFooters(*this));
    XmlGridReader(*this, LevelToRow, LoadFieldDescr, &footer).Read(document.DocumentElement());
}
