// Saving a document read from .docx by editing the package it came from:
// document.xml gets the new blocks put between its own bytes, and no other
// part changes (a plain table needs no relationship or content type).

#include "platform/office/FileError.h"
#include "platform/office/document/WordDocument.h"
#include "platform/office/document/WordXml.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/package/ZipPackage.h"

#include <cstring>

namespace platform::office {

namespace {

bool sameParagraph(const WordParagraph& A, const WordParagraph& B)
{
    return A.Text == B.Text && A.Alignment == B.Alignment && A.Bookmarks == B.Bookmarks;
}

// Renames the "w:" elements the writers make to the document's own prefix,
// declaring the namespace where the document does not name it "w".
class BlockWriter {
public:
    BlockWriter(const pugi::xml_node& Root, const pugi::xml_node& Body) : prefix_(PrefixOf(Body))
    {
        const pugi::xml_attribute declared = Root.attribute("xmlns:w");
        declare_ = !declared || std::strcmp(declared.value(), WordNamespace) != 0;
        for (const pugi::xpath_node& n : Root.select_nodes("//*[local-name()='bookmarkStart']"))
            bookmarkId_ = std::max(bookmarkId_, AttributeOf(n.node(), "id").as_int() + 1);
    }

    QByteArray Block(const WordBlock& B) { return write([&](pugi::xml_node P) { WriteWordBlock(P, B, bookmarkId_); }); }
    QByteArray Paragraph(const WordParagraph& P)
    {
        return write([&](pugi::xml_node Parent) { WriteWordParagraph(Parent, P, bookmarkId_); });
    }

private:
    template <typename Fill>
    QByteArray write(Fill F)
    {
        pugi::xml_document doc;
        pugi::xml_node holder = doc.append_child("holder");
        F(holder);
        QByteArray out;
        for (pugi::xml_node top : holder.children()) {
            rename(top);
            if (declare_)
                top.prepend_attribute("xmlns:w") = WordNamespace;
            out += ElementText(top);
        }
        return out;
    }

    void rename(pugi::xml_node Node) const
    {
        if (prefix_ != "w:" && std::strncmp(Node.name(), "w:", 2) == 0)
            Node.set_name((prefix_ + (Node.name() + 2)).constData());
        for (pugi::xml_node child : Node.children())
            if (child.type() == pugi::node_element)
                rename(child);
    }

    QByteArray prefix_;
    bool declare_ = false;
    int bookmarkId_ = 0;
};

// The cells of a table element as the reader counts them, row by row.
std::vector<pugi::xml_node> tableCells(const pugi::xml_node& Tbl, const WordTable& Shape)
{
    std::vector<pugi::xml_node> cells(Shape.Cells.size());
    int r = 0;
    for (pugi::xml_node tr : Tbl.children()) {
        if (!IsElement(tr, "tr"))
            continue;
        int c = 0;
        for (pugi::xml_node tc : tr.children())
            if (IsElement(tc, "tc") && c < Shape.Cols && r < Shape.Rows)
                cells[size_t(r) * size_t(Shape.Cols) + size_t(c++)] = tc;
        ++r;
    }
    return cells;
}

// The lines typed before a cell's text as it was read, when that is the
// only change of the cell.
bool typedBefore(const WordParagraph& Now, const WordParagraph& Was, QString& Lines)
{
    if (Now.Alignment != Was.Alignment || Now.Bookmarks != Was.Bookmarks || !Now.Text.endsWith(u'\n' + Was.Text))
        return false;
    Lines = Now.Text.left(Now.Text.size() - Was.Text.size() - 1);
    return true;
}

// Puts the lines typed before cells' texts into the table's bytes; false
// when the table changed otherwise.
bool editTable(XmlSplices& Edits, BlockWriter& Writer, const pugi::xml_node& Tbl, const WordTable& Now,
               const WordTable& Was)
{
    if (Now.Rows != Was.Rows || Now.Cols != Was.Cols)
        return false;
    const std::vector<pugi::xml_node> cells = tableCells(Tbl, Was);
    std::vector<std::pair<size_t, QString>> typed;
    for (size_t i = 0; i < Now.Cells.size(); ++i) {
        if (sameParagraph(Now.Cells[i], Was.Cells[i]))
            continue;
        QString lines;
        if (!cells[i] || !typedBefore(Now.Cells[i], Was.Cells[i], lines))
            return false;
        typed.emplace_back(i, lines);
    }
    for (const auto& [i, lines] : typed) {
        QByteArray paragraphs;
        for (const QString& line : lines.split(u'\n')) {
            WordParagraph p;
            p.Text = line;
            p.Alignment = Now.Cells[i].Alignment;
            paragraphs += Writer.Paragraph(p);
        }
        const pugi::xml_node first = ChildOf(cells[i], "p");
        if (first)
            Edits.Insert(Edits.SpanOf(first).Begin, paragraphs);
        else
            Edits.Append(cells[i], paragraphs);
    }
    return true;
}

// An original block: its bytes stay unless the document's calls changed it.
void keepOrEdit(XmlSplices& Edits, BlockWriter& Writer, const pugi::xml_node& Element, const WordBlock& Block,
                const QString& Path)
{
    if (Block.IsTable ? editTable(Edits, Writer, Element, Block.Table, ReadWordTable(Element, Path))
                      : sameParagraph(Block.Paragraph, ReadWordParagraph(Element)))
        return;
    const XmlSpan span = Edits.SpanOf(Element);
    Edits.Replace(span.Begin, span.End, Writer.Block(Block));
}

// The paragraph that holds the bookmark of the name inside a table.
pugi::xml_node tableBookmarkParagraph(const pugi::xml_node& Body, const QString& Name)
{
    for (const pugi::xpath_node& found : Body.select_nodes(".//*[local-name()='tbl']//*[local-name()='bookmarkStart']")) {
        if (AttrText(found.node(), "name").compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        for (pugi::xml_node p = found.node().parent(); p && p != Body; p = p.parent())
            if (IsElement(p, "p"))
                return p;
    }
    return {};
}

// The paragraph or table beside Node (after it, or before it), skipping
// the bookmark marks that may stand between them.
pugi::xml_node blockBeside(const pugi::xml_node& Node, bool After)
{
    for (pugi::xml_node n = After ? Node.next_sibling() : Node.previous_sibling(); n;
         n = After ? n.next_sibling() : n.previous_sibling())
        if (IsElement(n, "p") || IsElement(n, "tbl"))
            return n;
    return {};
}

// Puts a table added at a bookmark inside a table beside the bookmark's
// paragraph. A cell ends with a paragraph, and two tables with nothing
// between them are one table to Word: an empty paragraph goes between the
// new table and a table beside it (one added at the same bookmark before,
// Again, or one the cell holds), and after it when it ends the cell.
void placeAnchoredTable(XmlSplices& Edits, BlockWriter& Writer, const pugi::xml_node& Body, const AnchoredTable& Added,
                        bool Again, const QString& Path)
{
    const pugi::xml_node p = tableBookmarkParagraph(Body, Added.At.Name);
    if (!p)
        ThrowFileError(Path, QStringLiteral("the bookmark %1 stands in no paragraph of a table").arg(Added.At.Name));
    WordBlock block;
    block.IsTable = true;
    block.Table = Added.Table;
    const pugi::xml_node before = Added.At.AfterText ? p : blockBeside(p, false);
    const pugi::xml_node after = Added.At.AfterText ? blockBeside(p, true) : p;
    QByteArray bytes = (Again || IsElement(before, "tbl") ? Writer.Paragraph({}) : QByteArray()) + Writer.Block(block);
    if (!IsElement(after, "p"))
        bytes += Writer.Paragraph({});
    const XmlSpan span = Edits.SpanOf(p);
    Edits.Insert(Added.At.AfterText ? span.End : span.Begin, bytes);
}

} // namespace

void EditDocx(WordDocument& Doc, const QString& Path)
{
    const QString source = Doc.Package;
    const ZipReader zip(source);
    const QString main = MainPart(zip, source, QStringLiteral("word/document.xml"));
    XmlPart part;
    ReadXmlPart(zip, source, main, part);
    const pugi::xml_node root = part.Doc.document_element();
    const pugi::xml_node body = ChildOf(root, "body");
    if (!IsElement(root, "document") || !body)
        ThrowFileError(source, QStringLiteral("no document body"));
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : body.children())
        if (child.type() == pugi::node_element)
            elements.push_back(child);

    XmlSplices edits(part, source, main);
    BlockWriter writer(root, body);
    QByteArray pending;
    QByteArray closing; // written only when new blocks follow it
    int last = -1;
    for (const WordBlock& block : Doc.Blocks) {
        if (block.Source == ClosingParagraph && block.Paragraph.Text.isEmpty()) {
            closing = writer.Block(block);
            continue;
        }
        if (block.Source < 0) {
            pending += closing + writer.Block(block);
            closing.clear();
            continue;
        }
        if (block.Source <= last || block.Source >= int(elements.size()) ||
            !IsElement(elements[size_t(block.Source)], block.IsTable ? "tbl" : "p"))
            ThrowFileError(source, QStringLiteral("the document changed since it was opened"));
        last = block.Source;
        const pugi::xml_node element = elements[size_t(block.Source)];
        if (!pending.isEmpty())
            edits.Insert(edits.SpanOf(element).Begin, pending);
        pending.clear();
        keepOrEdit(edits, writer, element, block, source);
    }
    if (!pending.isEmpty()) {
        if (!elements.empty() && IsElement(elements.back(), "sectPr"))
            edits.Insert(edits.SpanOf(elements.back()).Begin, pending);
        else
            edits.Append(body, pending);
    }
    QStringList anchors;
    for (const AnchoredTable& added : Doc.Anchored) {
        const QString at = added.At.Name.toLower();
        placeAnchoredTable(edits, writer, body, added, anchors.contains(at), source);
        anchors << at;
    }
    Doc.Loaded = EditZip(source, Path, {{main, edits.Result()}}, ExpectedStampFor(source, Doc.Loaded, Path));
    Doc.Package = Path;
    Doc.Anchored.clear();
}

} // namespace platform::office
