/*
 * Reads the body of a .docx into a list of paragraph and table blocks and writes such a list as a
 * new, minimal package. ReadDocx checks the file's signature, walks the body's children in order
 * and gives each block its position in the body and the bookmarks that stand before it. WriteDocx
 * sends the blocks through WriteWordBlock with one shared bookmark counter and hands three parts
 * to WriteZip. IsOwnDocument recognizes such a package partly by comparing its content types with
 * the constant WriteDocx stores. A cell's paragraphs are joined by line feeds on reading and split
 * again on writing.
 */
#include "platform/office/document/WordDocument.h"

#include "platform/office/document/WordXml.h"

#include "platform/office/OleAutomation.h"
#include "platform/office/FileError.h"
#include "platform/office/package/FileSignature.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/ZipPackage.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include <utility>

namespace platform::office {

namespace {

// Bounds against hostile files: tables this large are no document the grid
// writes, and would take the memory of the whole machine.
constexpr qint64 maxTableCells = qint64(1) << 22;

// A missing or unknown value counts as left. "distribute" is read as justified, and jcOf writes
// that back as "both".
int alignmentOf(const QString& Jc)
{
    if (Jc == u"center")
        return waCenter;
    if (Jc == u"right" || Jc == u"end")
        return waRight;
    if (Jc == u"both" || Jc == u"distribute")
        return waJustify;
    return waLeft;
}

const char* jcOf(int Alignment)
{
    switch (Alignment) {
    case waCenter: return "center";
    case waRight: return "right";
    case waJustify: return "both";
    default: return nullptr;
    }
}

// Walks the content in document order and adds to P across the recursion, so text of an earlier
// run still counts when a later bookmark is met. Elements outside the list are skipped with what
// they hold: w:ins and w:moveTo are entered but w:del and w:moveFrom are not, so tracked changes
// read as if accepted.
void collectText(const pugi::xml_node& Node, WordParagraph& P)
{
    for (pugi::xml_node child : Node.children()) {
        if (IsElement(child, "t"))
            P.Text += TextOf(child);
        else if (IsElement(child, "tab"))
            P.Text += u'\t';
        else if (IsElement(child, "br") || IsElement(child, "cr"))
            P.Text += u'\n';
        else if (IsElement(child, "bookmarkStart")) {
            P.Bookmarks << AttrText(child, "name");
            // A bookmark that follows "ab" lands in both lists, one at the start of the paragraph
            // just in Bookmarks.
            if (!P.Text.isEmpty())
                P.BookmarksAfterText << P.Bookmarks.back();
        }
        else if (IsElement(child, "r") || IsElement(child, "hyperlink") || IsElement(child, "ins") || IsElement(child, "smartTag") ||
                 IsElement(child, "fldSimple") || IsElement(child, "moveTo") || IsElement(child, "customXml"))
            collectText(child, P);
        else if (IsElement(child, "sdt"))
            collectText(ChildOf(child, "sdtContent"), P);
    }
}

// The bookmarks of the document that stand where no table goes: in the
// text boxes of its body, and in its headers, footers, notes and comments.
std::vector<std::pair<QString, QString>> bookmarksElsewhere(const ZipReader& Zip, const QString& Path, const QString& Main,
                                                            const pugi::xml_node& Body)
{
    std::vector<std::pair<QString, QString>> found;
    const auto collect = [&](const pugi::xml_node& Root, const char* Query, const QString& Where) {
        for (const pugi::xpath_node& n : Root.select_nodes(Query))
            found.emplace_back(AttrText(n.node(), "name"), Where);
    };
    collect(Body, ".//*[local-name()='txbxContent']//*[local-name()='bookmarkStart']", QStringLiteral("a text box"));
    static const std::pair<const char*, const char*> parts[] = {{"/header", "a header"},       {"/footer", "a footer"},
                                                                {"/footnotes", "a footnote"}, {"/endnotes", "an endnote"},
                                                                {"/comments", "a comment"}};
    // A relationship's type is compared by its ending, so the namespace in front of it may differ.
    // One whose part is not in the package is passed over.
    for (const auto& [id, rel] : ReadRelationships(Zip, Path, Main))
        for (const auto& [type, where] : parts)
            if (rel.Type.endsWith(QLatin1String(type)) && Zip.Has(rel.Target)) {
                const pugi::xml_document part = ParsePart(Zip, Path, rel.Target);
                collect(part.document_element(), ".//*[local-name()='bookmarkStart']", QString::fromLatin1(where));
            }
    return found;
}

// The editing the document's enforced protection allows, in words; empty
// when none is enforced.
QString protectionOf(const ZipReader& Zip, const QString& Path, const QString& Main)
{
    const QString settings = TargetOfType(ReadRelationships(Zip, Path, Main), Zip, "/settings", QStringLiteral("word/settings.xml"));
    if (settings.isEmpty() || !Zip.Has(settings))
        return {};
    const pugi::xml_document part = ParsePart(Zip, Path, settings);
    const pugi::xml_node protection = ChildOf(part.document_element(), "documentProtection");
    const QString enforced = AttrText(protection, "enforcement").toLower();
    const QString edit = AttrText(protection, "edit");
    // The attribute is a boolean that may be written 1, true or on; anything else, or none, counts
    // as not enforced.
    if (!protection || (enforced != QLatin1String("1") && enforced != QLatin1String("true") && enforced != QLatin1String("on")) ||
        edit.isEmpty() || edit == QLatin1String("none"))
        return {};
    if (edit == QLatin1String("comments"))
        return QStringLiteral("only comments may be added");
    if (edit == QLatin1String("trackedChanges"))
        return QStringLiteral("it may only be changed with its changes tracked");
    if (edit == QLatin1String("forms"))
        return QStringLiteral("only its form fields may be filled in");
    return QStringLiteral("it may only be read");
}

// The bookmarks inside a table element, each with where it stands in its
// paragraph.
void collectTableBookmarks(const pugi::xml_node& Tbl, std::vector<TableBookmark>& Out)
{
    for (const pugi::xpath_node& found : Tbl.select_nodes(".//*[local-name()='bookmarkStart']")) {
        const pugi::xml_node mark = found.node();
        pugi::xml_node p = mark.parent();
        // Climbs to the nearest paragraph but not out of the table. A mark between rows or cells
        // meets none and keeps afterText false.
        while (p && !IsElement(p, "p") && p != Tbl)
            p = p.parent();
        bool afterText = false;
        if (IsElement(p, "p")) {
            const WordParagraph read = ReadWordParagraph(p);
            const QString name = AttrText(mark, "name");
            afterText = read.BookmarksAfterText.contains(name);
        }
        Out.push_back({AttrText(mark, "name"), afterText});
    }
}

} // namespace

WordParagraph ReadWordParagraph(const pugi::xml_node& P)
{
    WordParagraph para;
    para.Alignment = alignmentOf(AttrText(ChildOf(ChildOf(P, "pPr"), "jc"), "val"));
    collectText(P, para);
    return para;
}

// Reads in two passes, because rows may differ in length and the width is known after the last
// one: the rows are gathered as they are, then copied into a rectangular table. Rows of 2 and 3
// cells give a 2 by 3 table whose cell at row 0, column 2 keeps its default.
WordTable ReadWordTable(const pugi::xml_node& Tbl, const QString& Path)
{
    std::vector<std::vector<WordParagraph>> rows;
    int cols = 0;
    for (pugi::xml_node tr : Tbl.children()) {
        if (!IsElement(tr, "tr"))
            continue;
        std::vector<WordParagraph> cells;
        for (pugi::xml_node tc : tr.children()) {
            if (!IsElement(tc, "tc"))
                continue;
            WordParagraph cell;
            bool first = true;
            for (pugi::xml_node p : tc.children())
                if (IsElement(p, "p")) {
                    const WordParagraph read = ReadWordParagraph(p);
                    // The first paragraph decides the cell's alignment; that of later ones is
                    // dropped. Paragraphs "A" and "B" become "A\nB", which writeCell splits into
                    // two paragraphs again.
                    if (first)
                        cell.Alignment = read.Alignment;
                    cell.Text += (first ? QString() : QStringLiteral("\n")) + read.Text;
                    first = false;
                }
            cells.push_back(cell);
        }
        cols = std::max(cols, int(cells.size()));
        rows.push_back(std::move(cells));
        // Checked after each row, before the rectangle is allocated: one row of 3000 cells
        // followed by short ones costs little here but would need 3000 cells for each. With that
        // width 1398 rows make 4,194,000 cells and pass; the next row goes over 4,194,304. The
        // product is taken in 64 bits so that it cannot overflow.
        if (qint64(rows.size()) * cols > maxTableCells)
            throw EOleError(QStringLiteral("%1: a table is too large").arg(QDir::toNativeSeparators(Path)));
    }
    WordTable table;
    table.Rows = int(rows.size());
    table.Cols = cols;
    table.Cells.resize(size_t(table.Rows) * size_t(cols));
    for (int r = 0; r < table.Rows; ++r)
        for (size_t c = 0; c < rows[size_t(r)].size(); ++c)
            table.Cell(r, int(c)) = rows[size_t(r)][c];
    return table;
}

namespace {

// The control characters a document holds as elements of their own, as
// Word keeps them in its text: a page break, a non-breaking and an optional
// hyphen.
constexpr char16_t pageBreak = 0x0C, noBreakHyphen = 0x1E, softHyphen = 0x1F;

// The text as a document holds it: a vertical tab is the document's line
// break within a paragraph (as Word types it), and so are a carriage
// return and a carriage return before a line feed. Any other control
// character no document can hold: the text is refused naming it, for a
// document leaving it out would say what the user did not write, and its
// escape ("_x0001_") Word shows as those characters.
QString documentText(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t u = Text[i].unicode();
        // "a\rb" and "a\vb" each give one line feed here. In "a\r\nb" the carriage return is
        // skipped below and the line feed kept, so the pair gives one break, not two.
        if (u == u'\v' || (u == u'\r' && (i + 1 == Text.size() || Text[i + 1] != u'\n')))
            out += u'\n';
        else if (u == u'\r')
            continue;
        else if ((u >= 0x20 || u == u'\t' || u == u'\n' || u == pageBreak || u == noBreakHyphen || u == softHyphen) && u != 0xFFFE &&
                 u != 0xFFFF)
            out += QChar(u);
        else
            throw EOleError(QStringLiteral("the text \"%1\" holds the control character U+%2 (its character %3), which a document "
                                           "cannot hold; remove it first")
                                .arg(QString(Text).remove(QRegularExpression(QStringLiteral("[\\x00-\\x08\\x0e-\\x1d\\x{fffe}\\x{ffff}]"))))
                                .arg(QString::number(u, 16).toUpper(), 4, u'0')
                                .arg(i + 1));
    }
    return out;
}

// One line of a paragraph as runs' content: tabs, page breaks and hyphens
// as their elements, the rest as text.
void appendLine(pugi::xml_node R, const QString& Line)
{
    QString text;
    // Puts the text gathered so far into its own w:t. It has to run before each element is added
    // and once at the end, or "a\tb" would lose its order or its tail.
    const auto flush = [&] {
        if (!text.isEmpty())
            SetElementText(R.append_child("w:t"), text);
        text.clear();
    };
    for (const QChar c : Line) {
        const char16_t u = c.unicode();
        const char* element = u == u'\t'            ? "w:tab"
                              : u == pageBreak       ? "w:br"
                              : u == noBreakHyphen   ? "w:noBreakHyphen"
                              : u == softHyphen      ? "w:softHyphen"
                                                     : nullptr;
        if (!element) {
            text += c;
            continue;
        }
        flush();
        pugi::xml_node added = R.append_child(element);
        // The type is what makes this w:br a page break; appendRuns adds one without it for a line
        // break.
        if (u == pageBreak)
            added.append_attribute("w:type") = "page";
    }
    flush();
}

void appendRuns(pugi::xml_node P, const QString& Text)
{
    // documentText comes first: it leaves the line feed as the sole line break to split at, and it
    // throws before a run has been added.
    const QStringList lines = documentText(Text).split(u'\n');
    pugi::xml_node r = P.append_child("w:r");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            r.append_child("w:br");
        appendLine(r, lines[i]);
    }
}

} // namespace

void WriteWordParagraph(pugi::xml_node Parent, const WordParagraph& Para, int& BookmarkId)
{
    pugi::xml_node p = Parent.append_child("w:p");
    if (const char* jc = jcOf(Para.Alignment))
        p.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = jc;
    for (const QString& name : Para.Bookmarks) {
        pugi::xml_node start = p.append_child("w:bookmarkStart");
        // Start and end share one id, and the counter moves on after the end, so the next bookmark
        // gets its own. The end follows at once: the bookmark marks the place before the text and
        // encloses none of it.
        start.append_attribute("w:id") = BookmarkId;
        start.append_attribute("w:name") = name.toUtf8().constData();
        p.append_child("w:bookmarkEnd").append_attribute("w:id") = BookmarkId++;
    }
    // An empty paragraph is still written, just without a run; it keeps blank lines and gives an
    // empty cell the paragraph it must have.
    if (!Para.Text.isEmpty())
        appendRuns(p, Para.Text);
}

namespace {

// A cell's lines are its paragraphs, as it was read (a line ends at a line
// feed, with or without a carriage return before it).
void writeCell(pugi::xml_node Cell, const WordParagraph& Para, int& BookmarkId)
{
    // The pairs are replaced before the split, since a carriage return left at the end of a line
    // would be turned into a second break by documentText. Splitting empty text gives one empty
    // line, so a cell gets at least one paragraph.
    const QStringList lines = QString(Para.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        WordParagraph line;
        line.Text = lines[i];
        line.Alignment = Para.Alignment;
        // The names go to the first paragraph alone: a bookmark name may stand once in a document.
        if (i == 0)
            line.Bookmarks = Para.Bookmarks;
        WriteWordParagraph(Cell, line, BookmarkId);
    }
}

void writeTable(pugi::xml_node Body, const WordTable& Table, int& BookmarkId)
{
    pugi::xml_node tbl = Body.append_child("w:tbl");
    pugi::xml_node pr = tbl.append_child("w:tblPr");
    pr.append_child("w:tblStyle").append_attribute("w:val") = "TableGrid";
    pugi::xml_node width = pr.append_child("w:tblW");
    width.append_attribute("w:w") = 0;
    width.append_attribute("w:type") = "auto";
    // The borders are written on the table itself, so the lines show even in a document without
    // the style named above; WriteDocx adds no styles part.
    pugi::xml_node borders = pr.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        pugi::xml_node b = borders.append_child(side);
        b.append_attribute("w:val") = "single";
        // In eighths of a point, so 4 is half a point.
        b.append_attribute("w:sz") = 4;
    }
    pugi::xml_node grid = tbl.append_child("w:tblGrid");
    for (int c = 0; c < Table.Cols; ++c)
        grid.append_child("w:gridCol");
    for (int r = 0; r < Table.Rows; ++r) {
        pugi::xml_node tr = tbl.append_child("w:tr");
        for (int c = 0; c < Table.Cols; ++c) {
            pugi::xml_node tc = tr.append_child("w:tc");
            tc.append_child("w:tcPr").append_child("w:tcW").append_attribute("w:type") = "auto";
            // Cells lie row after row: with 3 columns, row 1 and column 2 is cell 5. The vector
            // has to hold Rows * Cols cells, as ReadWordTable sizes it.
            writeCell(tc, Table.Cells[size_t(r) * size_t(Table.Cols) + size_t(c)], BookmarkId);
        }
    }
}

} // namespace

// The caller carries BookmarkId from block to block, as WriteDocx does; starting it again within
// one document would repeat ids.
void WriteWordBlock(pugi::xml_node Parent, const WordBlock& Block, int& BookmarkId)
{
    if (Block.IsTable)
        writeTable(Parent, Block.Table, BookmarkId);
    else
        WriteWordParagraph(Parent, Block.Paragraph, BookmarkId);
}

WordDocument ReadDocx(const QString& Path)
{
    if (const FileSignature signature = SignatureOf(Path); signature != FileSignature::Zip)
        ThrowFileError(Path, signature == FileSignature::Compound
                                 ? QStringLiteral("a Word 97-2003 document (.doc) or another compound file, which is not read: "
                                                  "documents are read as .docx")
                             : signature == FileSignature::OpenDocument
                                 ? FileKindText(signature) + QStringLiteral(", which is not read: documents are read as .docx; save it as .docx")
                                 : QStringLiteral("not a document (%1, not a .docx document)").arg(FileKindText(signature)));
    // taken before the read: a write during it makes a save over the file refused
    const FileStamp loaded = StampOf(Path);
    const ZipReader zip(Path);
    const QString main = MainPart(zip, Path, QStringLiteral("word/document.xml"));
    const pugi::xml_document doc = ParsePart(zip, Path, main);
    const pugi::xml_node body = ChildOf(doc.document_element(), "body");
    if (!IsElement(doc.document_element(), "document") || !body)
        throw EOleError(QStringLiteral("%1: no document body").arg(QDir::toNativeSeparators(Path)));
    WordDocument result;
    result.Blocks.clear();
    result.Package = Path;
    result.Loaded = loaded;
    qint64 cells = 0;
    // Counts the element children of the body, also those that make no block, so Source is a
    // position in the body and not in Blocks. For a bookmark, a paragraph, a content control and a
    // table, the paragraph gets 1 and the table 3.
    int element = -1;
    QStringList bookmarks; // in the body, waiting for the block they mark
    for (pugi::xml_node child : body.children()) {
        if (child.type() == pugi::node_element)
            ++element;
        if (IsElement(child, "bookmarkStart")) {
            bookmarks << AttrText(child, "name");
            continue;
        }
        // a content control, custom XML or a tracked move around whole
        // blocks: its bookmarks mark the place after it
        if (IsElement(child, "sdt") || IsElement(child, "customXml") || IsElement(child, "moveTo")) {
            for (const pugi::xpath_node& found : child.select_nodes(".//*[local-name()='bookmarkStart']"))
                bookmarks << AttrText(found.node(), "name");
            continue;
        }
        WordBlock block;
        block.Source = element;
        if (IsElement(child, "p")) {
            block.Paragraph = ReadWordParagraph(child);
        } else if (IsElement(child, "tbl")) {
            block.IsTable = true;
            block.Table = ReadWordTable(child, Path);
            collectTableBookmarks(child, result.TableBookmarks);
            if (block.Table.Cells.empty())
                continue; // no cell, so no text to keep
            // ReadWordTable bounds one table; this sum bounds them together, so many tables just
            // under the limit are refused too.
            cells += qint64(block.Table.Cells.size());
            if (cells > maxTableCells)
                throw EOleError(QStringLiteral("%1: the tables are too large").arg(QDir::toNativeSeparators(Path)));
        } else {
            continue;
        }
        // Hands the waiting bookmarks to this block and leaves the list empty, so they are not
        // attached again to the next one.
        block.BodyBookmarks = std::exchange(bookmarks, {});
        result.Blocks.push_back(std::move(block));
    }
    // The list thus ends with a paragraph and is not empty: a body that gives no block, ends in a
    // table or has bookmarks left over gets one more. That paragraph has no element of its own in
    // the body, hence the special Source.
    if (result.Blocks.empty() || result.Blocks.back().IsTable || !bookmarks.isEmpty()) {
        result.Blocks.emplace_back();
        result.Blocks.back().Source = ClosingParagraph;
        result.Blocks.back().BodyBookmarks = bookmarks;
    }
    result.BookmarksElsewhere = bookmarksElsewhere(zip, Path, main, body);
    result.Protection = protectionOf(zip, Path, main);
    return result;
}

namespace {

// The parts a written document has: its body and no other part.
constexpr const char* ownContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

} // namespace

void WriteDocx(const WordDocument& Doc, const QString& Path, const FileStamp* Expected)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("w:document");
    root.append_attribute("xmlns:w") = WordNamespace;
    pugi::xml_node body = root.append_child("w:body");
    int bookmarkId = 0;
    for (const WordBlock& block : Doc.Blocks)
        WriteWordBlock(body, block, bookmarkId);
    ZipParts parts;
    // IsOwnDocument compares this part byte for byte, so after a change to the constant, documents
    // written before it are no longer recognized.
    parts.emplace_back(QStringLiteral("[Content_Types].xml"), QByteArray(ownContentTypes));
    parts.emplace_back(QStringLiteral("_rels/.rels"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                       "</Relationships>");
    parts.emplace_back(QStringLiteral("word/document.xml"),
                       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + PartText(doc));
    WriteZip(Path, parts, Expected, true);
}

// Each condition has to hold for a yes. An Exception raised while the package is opened or read
// counts as a no, so a package that cannot be read is not taken for the program's own.
bool IsOwnDocument(const QString& Path)
{
    if (SignatureOf(Path) != FileSignature::Zip)
        return false;
    try {
        const ZipReader zip(Path);
        // Headers, styles, pictures or settings of the user's would bring
        // their own content types or the body's relationships; a paragraph
        // typed by hand changes a part the writer's mark names.
        return zip.Has(QStringLiteral("[Content_Types].xml")) &&
               zip.Read(QStringLiteral("[Content_Types].xml")) == QByteArray(ownContentTypes) &&
               zip.Has(QStringLiteral("word/document.xml")) && !zip.Has(QStringLiteral("word/_rels/document.xml.rels")) &&
               IsUnchangedOwnWriting(zip);
    } catch (const Exception&) {
        return false;
    }
}

} // namespace platform::office
