// "word.application": documents held in memory, opened from and saved as
// .docx. Positions are paragraphs: a range or the selection stands in a
// paragraph, and a table is added before the paragraph holding its range.
// The selection of an opened document stands at its start: in the first
// cell when the document begins with a table.

#include "platform/office/DispatchTable.h"
#include "platform/office/FileError.h"
#include "platform/office/OfficeServers.h"
#include "platform/office/document/WordDocument.h"
#include "platform/office/package/ReplaceGuard.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace platform::office {

namespace {

// A text handed to the document: a carriage return, alone or before a line
// feed, ends its line as a line feed does, never left out.
QString lineText(const OleVariant& Text)
{
    return Text.ToText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

constexpr qint64 maxNewTableCells = qint64(1) << 22;

struct DocState {
    WordDocument doc;
    QString path;
    int selBlock = 0; // a paragraph, or a table when selCell is a cell of it
    int selCell = -1; // row by row; the cell's paragraphs are its lines
    int selOffset = 0;
};
using Doc = std::shared_ptr<DocState>;

int blockLength(const WordBlock& B)
{
    if (!B.IsTable)
        return int(B.Paragraph.Text.size()) + 1;
    int n = B.Table.Rows;
    for (const WordParagraph& c : B.Table.Cells)
        n += int(c.Text.size()) + 1;
    return n;
}

int blockStart(const Doc& D, int Block)
{
    int pos = 0;
    for (int i = 0; i < Block && i < int(D->doc.Blocks.size()); ++i)
        pos += blockLength(D->doc.Blocks[size_t(i)]);
    return pos;
}

// The paragraph holding character position Pos (a position inside a table
// counts for the paragraph after it).
int paragraphAt(const Doc& D, int Pos)
{
    int start = 0;
    const auto& blocks = D->doc.Blocks;
    for (int i = 0; i < int(blocks.size()); ++i) {
        start += blockLength(blocks[size_t(i)]);
        if (!blocks[size_t(i)].IsTable && Pos < start)
            return i;
    }
    return int(blocks.size()) - 1;
}

WordParagraph& paragraph(const Doc& D, int Block)
{
    if (Block < 0 || Block >= int(D->doc.Blocks.size()) || D->doc.Blocks[size_t(Block)].IsTable)
        throw EOleError(QStringLiteral("The range is not in a paragraph"));
    return D->doc.Blocks[size_t(Block)].Paragraph;
}

WordParagraph& selectedParagraph(const Doc& D)
{
    if (D->selCell < 0)
        return paragraph(D, D->selBlock);
    return D->doc.Blocks.at(size_t(D->selBlock)).Table.Cells.at(size_t(D->selCell));
}

// The character position of the selection: a table counts each cell's
// text and end mark, and an end mark for each row.
int selectionPosition(const Doc& D)
{
    int pos = blockStart(D, D->selBlock) + D->selOffset;
    if (D->selCell >= 0) {
        const WordTable& t = D->doc.Blocks[size_t(D->selBlock)].Table;
        for (int i = 0; i < D->selCell; ++i)
            pos += int(t.Cells[size_t(i)].Text.size()) + 1;
        pos += D->selCell / t.Cols;
    }
    return pos;
}

class ParagraphFormatObject : public DispatchTable {
public:
    explicit ParagraphFormatObject(std::function<WordParagraph&()> Para)
    {
        Property("Alignment", [Para](const OleArgs&, const OleNamedArgs&) { return OleVariant(Para().Alignment); },
                 [Para](const OleVariant& V, const OleArgs&) {
                     const int a = V.ToInt();
                     if (a < waLeft || a > waJustify)
                         throw EOleError(QStringLiteral("Value out of range"));
                     Para().Alignment = a;
                 });
    }
};

// A range standing in one paragraph (of the body or of a table cell).
class WordRangeObject : public DispatchTable {
public:
    WordRangeObject(std::function<WordParagraph&()> Para, int Start, int Block, bool AfterText = false, int Anchor = -1)
        : block(Block), afterText(AfterText), anchor(Anchor)
    {
        Member("InsertAfter", [Para](const OleArgs& Args, const OleNamedArgs&) {
            Para().Text += lineText(Required(Args, 0, "InsertAfter"));
            return OleVariant();
        });
        Member("Text", [Para](const OleArgs&, const OleNamedArgs&) { return OleVariant(Para().Text); });
        Member("Start", [Start](const OleArgs&, const OleNamedArgs&) { return OleVariant(Start); });
        Member("ParagraphFormat", [Para](const OleArgs&, const OleNamedArgs&) {
            return OleVariant(OleObject(std::make_shared<ParagraphFormatObject>(Para)));
        });
    }
    const int block; // -1 inside a table
    // at a bookmark that stands after some of the paragraph's text: a table goes after the paragraph
    const bool afterText;
    // at the bookmark of the document's TableBookmarks with this index
    const int anchor;
};

OleObject bodyRange(const Doc& D, int Block, bool AfterText = false)
{
    return std::make_shared<WordRangeObject>([D, Block]() -> WordParagraph& { return paragraph(D, Block); },
                                         blockStart(D, Block), Block, AfterText);
}

// The range of a bookmark inside a table: it holds a table, not text.
OleObject tableBookmarkRange(const Doc& D, int Anchor)
{
    return std::make_shared<WordRangeObject>([]() -> WordParagraph& { throw EOleError(QStringLiteral("The range is not in a paragraph")); },
                                         0, -1, D->doc.TableBookmarks.at(size_t(Anchor)).AfterText, Anchor);
}

class CellObject : public DispatchTable {
public:
    explicit CellObject(std::function<WordParagraph&()> Cell)
    {
        Member("Range", [Cell](const OleArgs&, const OleNamedArgs&) {
            return OleVariant(OleObject(std::make_shared<WordRangeObject>(Cell, 0, -1)));
        });
    }
};

class TableObject : public DispatchTable {
public:
    explicit TableObject(const std::function<WordTable&()>& Table)
    {
        Member("Cell", [Table](const OleArgs& Args, const OleNamedArgs& Named) {
            const int row = ArgumentOf(Args, Named, 0, QStringLiteral("Row")).ToInt();
            const int col = ArgumentOf(Args, Named, 1, QStringLiteral("Column")).ToInt();
            const WordTable& t = Table();
            if (row < 1 || row > t.Rows || col < 1 || col > t.Cols)
                throw EOleError(QStringLiteral("The requested member of the collection does not exist"));
            const auto cell = [Table, row, col]() -> WordParagraph& { return Table().Cell(row - 1, col - 1); };
            return OleVariant(OleObject(std::make_shared<CellObject>(cell)));
        });
    }
};

class WordApplication;

class DocumentObject : public DispatchTable {
public:
    DocumentObject(const Doc& D, std::weak_ptr<WordApplication> App);
};

WordTable emptyTable(int Rows, int Cols)
{
    if (Rows < 1 || Cols < 1 || Cols > 63 || qint64(Rows) * Cols > maxNewTableCells)
        throw EOleError(QStringLiteral("The number must be between 1 and 63 columns and the table not too large"));
    WordTable table;
    table.Rows = Rows;
    table.Cols = Cols;
    table.Cells.resize(size_t(Rows) * size_t(Cols));
    return table;
}

void insertBlock(const Doc& D, int At, WordBlock Block)
{
    D->doc.Blocks.insert(D->doc.Blocks.begin() + At, std::move(Block));
    if (D->selBlock >= At)
        ++D->selBlock;
}

bool isTableAt(const Doc& D, int At) { return At >= 0 && At < int(D->doc.Blocks.size()) && D->doc.Blocks[size_t(At)].IsTable; }

// Adds a table before block Before and gives its index; at the end, a
// paragraph follows it, as a document ends with one. Two tables with
// nothing between them are one table to Word: beside another table (one
// added at the same bookmark before) an empty paragraph keeps them apart.
int addTable(const Doc& D, int Before, int Rows, int Cols)
{
    WordBlock block;
    block.IsTable = true;
    block.Table = emptyTable(Rows, Cols);
    if (Before == int(D->doc.Blocks.size()))
        D->doc.Blocks.emplace_back();
    if (isTableAt(D, Before - 1))
        insertBlock(D, Before++, WordBlock{});
    insertBlock(D, Before, std::move(block));
    if (isTableAt(D, Before + 1))
        insertBlock(D, Before + 1, WordBlock{});
    return Before;
}

// Where a bookmark stands: before or in a block of the body, or inside a
// table (Anchor: its index in the document's TableBookmarks).
struct BookmarkPlace {
    int Block = -1;
    bool AfterText = false;
    int Anchor = -1;
    // where a bookmark stands that no table goes to ("a header")
    QString Elsewhere;
    bool Found() const { return Block >= 0 || Anchor >= 0 || !Elsewhere.isEmpty(); }
};

BookmarkPlace bookmarkPlace(const Doc& D, const QString& Name)
{
    const auto same = [&](const QString& m) { return m.compare(Name, Qt::CaseInsensitive) == 0; };
    const auto named = [&](const QStringList& Names) { return std::any_of(Names.begin(), Names.end(), same); };
    const auto& blocks = D->doc.Blocks;
    for (int i = 0; i < int(blocks.size()); ++i) {
        const WordBlock& b = blocks[size_t(i)];
        if (named(b.BodyBookmarks))
            return {i, false, -1, {}}; // the place before the block, also before a table
        if (!b.IsTable && named(b.Paragraph.Bookmarks))
            return {i, named(b.Paragraph.BookmarksAfterText), -1, {}};
    }
    const auto& inTables = D->doc.TableBookmarks;
    for (size_t i = 0; i < inTables.size(); ++i)
        if (same(inTables[i].Name))
            return {-1, inTables[i].AfterText, int(i), {}};
    for (const auto& [name, where] : D->doc.BookmarksElsewhere)
        if (same(name))
            return {-1, false, -1, where};
    return {};
}

// After an edit the blocks stand at other places of the saved file; a file
// that reads back otherwise than the server holds it replaces the document.
void renumberBlocks(const Doc& D, WordDocument Saved)
{
    auto& blocks = D->doc.Blocks;
    if (Saved.Blocks.size() == blocks.size()) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i].Source = Saved.Blocks[i].Source;
            blocks[i].BodyBookmarks = Saved.Blocks[i].BodyBookmarks;
        }
        D->doc.TableBookmarks = std::move(Saved.TableBookmarks);
        D->doc.BookmarksElsewhere = std::move(Saved.BookmarksElsewhere);
        D->doc.Package = Saved.Package;
        D->doc.Loaded = Saved.Loaded;
        return;
    }
    D->doc = std::move(Saved);
    D->selBlock = 0;
    D->selCell = D->doc.Blocks.front().IsTable ? 0 : -1;
    D->selOffset = 0;
}

void saveDoc(const Doc& D, const QString& Path)
{
    if (Path.isEmpty())
        throw EOleError(QStringLiteral("The document has no file name"));
    // A document or workbook of another program (headers, styles, paragraphs
    // of the user's) is never replaced by the server's document; the file
    // judged so is the one replaced, or the save is refused.
    const FileStamp judged = StampOf(Path);
    RefuseReplacingOthersFile(Path, {!D->doc.Package.isEmpty() ? D->doc.Package : D->path, IsOwnDocument,
                                     QStringLiteral("a document"), QStringLiteral("append to it")});
    // A word processor keeps a protected document from changes (the table
    // added, the title typed); the file is left as it is.
    if (!D->doc.Protection.isEmpty())
        ThrowFileError(D->doc.Package, QStringLiteral("the document is protected against changes (%1); it is not changed: "
                                                      "remove its protection in the word processor, or save into a new document")
                                           .arg(D->doc.Protection));
    if (D->doc.Package.isEmpty()) {
        WriteDocx(D->doc, Path, &judged);
    } else {
        // An opened document is edited, so that what the server does not hold
        // (run formats, styles, pictures, headers) stays as the file has it.
        EditDocx(D->doc, Path);
        renumberBlocks(D, ReadDocx(Path));
    }
    D->path = QFileInfo(Path).absoluteFilePath();
}

class WordApplication : public DispatchTable, public std::enable_shared_from_this<WordApplication> {
public:
    WordApplication();
    std::vector<Doc> docs;

    Doc active() const
    {
        if (docs.empty())
            throw EOleError(QStringLiteral("This command is not available because no document is open"));
        return docs.back();
    }
    OleVariant add(Doc D)
    {
        docs.push_back(D);
        return OleVariant(OleObject(std::make_shared<DocumentObject>(D, weak_from_this())));
    }
};

DocumentObject::DocumentObject(const Doc& D, std::weak_ptr<WordApplication> App)
{
    Property("ShowSpellingErrors", [](const OleArgs&, const OleNamedArgs&) { return OleVariant(false); },
             [](const OleVariant&, const OleArgs&) {});
    Member("Paragraphs", [D](const OleArgs&, const OleNamedArgs&) {
        struct Paragraphs : DispatchTable {
            explicit Paragraphs(const Doc& D)
            {
                Member("Add", [D](const OleArgs&, const OleNamedArgs&) {
                    WordBlock block;
                    D->doc.Blocks.push_back(block);
                    return OleVariant(bodyRange(D, int(D->doc.Blocks.size()) - 1));
                });
                Member("Count", [D](const OleArgs&, const OleNamedArgs&) {
                    return OleVariant(int(std::count_if(D->doc.Blocks.begin(), D->doc.Blocks.end(),
                                                        [](const WordBlock& b) { return !b.IsTable; })));
                });
            }
        };
        return OleVariant(OleObject(std::make_shared<Paragraphs>(D)));
    });
    Member("Bookmarks", [D](const OleArgs&, const OleNamedArgs&) {
        struct Bookmarks : DispatchTable {
            explicit Bookmarks(const Doc& D)
            {
                Member("Exists", [D](const OleArgs& Args, const OleNamedArgs&) {
                    return OleVariant(bookmarkPlace(D, Required(Args, 0, "Exists").ToText()).Found());
                });
            }
        };
        return OleVariant(OleObject(std::make_shared<Bookmarks>(D)));
    });
    Member("Goto", [D](const OleArgs& Args, const OleNamedArgs& Named) {
        const int what = ArgumentOf(Args, Named, 0, QStringLiteral("what")).ToInt();
        if (what != -1)
            throw EOleError(QStringLiteral("Only bookmarks can be gone to in a document"));
        const QString name = ArgumentOf(Args, Named, 3, QStringLiteral("name")).ToText();
        const BookmarkPlace place = bookmarkPlace(D, name);
        if (!place.Found())
            throw EOleError(QStringLiteral("The requested bookmark does not exist"));
        if (!place.Elsewhere.isEmpty())
            throw EOleError(QStringLiteral("The bookmark \"%1\" stands in %2 of the document, where no table can be placed: "
                                           "a table goes to a bookmark in the document's text")
                                .arg(name, place.Elsewhere));
        return OleVariant(place.Anchor >= 0 ? tableBookmarkRange(D, place.Anchor) : bodyRange(D, place.Block, place.AfterText));
    });
    Member("Range", [D](const OleArgs& Args, const OleNamedArgs& Named) {
        const int start = ArgumentOf(Args, Named, 0, QStringLiteral("start")).ToInt();
        return OleVariant(bodyRange(D, paragraphAt(D, std::max(start, 0))));
    });
    Member("Tables", [D](const OleArgs&, const OleNamedArgs&) {
        struct Tables : DispatchTable {
            explicit Tables(const Doc& D)
            {
                Member("Add", [D](const OleArgs& Args, const OleNamedArgs& Named) {
                    const OleVariant range = ArgumentOf(Args, Named, 0, QStringLiteral("Range"));
                    const auto* at = dynamic_cast<const WordRangeObject*>(range.Object().get());
                    const int rows = ArgumentOf(Args, Named, 1, QStringLiteral("numRows")).ToInt();
                    const int cols = ArgumentOf(Args, Named, 2, QStringLiteral("numColumns")).ToInt();
                    if (at && at->anchor >= 0) {
                        D->doc.Anchored.push_back({D->doc.TableBookmarks.at(size_t(at->anchor)), emptyTable(rows, cols)});
                        const size_t added = D->doc.Anchored.size() - 1;
                        return OleVariant(OleObject(std::make_shared<TableObject>([D, added]() -> WordTable& {
                            return D->doc.Anchored.at(added).Table;
                        })));
                    }
                    if (!at || at->block < 0)
                        throw EOleError(QStringLiteral("The range cannot hold a table"));
                    const int before = addTable(D, at->block + (at->afterText ? 1 : 0), rows, cols);
                    return OleVariant(OleObject(std::make_shared<TableObject>([D, before]() -> WordTable& {
                        return D->doc.Blocks.at(size_t(before)).Table;
                    })));
                });
                Member("Count", [D](const OleArgs&, const OleNamedArgs&) {
                    return OleVariant(int(std::count_if(D->doc.Blocks.begin(), D->doc.Blocks.end(),
                                                        [](const WordBlock& b) { return b.IsTable; })));
                });
            }
        };
        return OleVariant(OleObject(std::make_shared<Tables>(D)));
    });
    Member("SaveAs", [D](const OleArgs& Args, const OleNamedArgs& Named) {
        saveDoc(D, ArgumentOf(Args, Named, 0, QStringLiteral("FileName")).ToText());
        return OleVariant();
    });
    Member("Save", [D](const OleArgs&, const OleNamedArgs&) {
        saveDoc(D, D->path);
        return OleVariant();
    });
    Member("Close", [D, App](const OleArgs&, const OleNamedArgs&) {
        if (const auto app = App.lock())
            std::erase(app->docs, D);
        return OleVariant();
    });
}

class SelectionObject : public DispatchTable {
public:
    explicit SelectionObject(std::function<Doc()> Active)
    {
        Member("TypeText", [Active](const OleArgs& Args, const OleNamedArgs& Named) {
            const Doc d = Active();
            const QString text = lineText(ArgumentOf(Args, Named, 0, QStringLiteral("Text")));
            selectedParagraph(d).Text.insert(d->selOffset, text);
            d->selOffset += int(text.size());
            return OleVariant();
        });
        Member("TypeParagraph", [Active](const OleArgs&, const OleNamedArgs&) {
            const Doc d = Active();
            if (d->selCell >= 0) {
                selectedParagraph(d).Text.insert(d->selOffset++, u'\n');
                return OleVariant();
            }
            // The text before the selection becomes a new paragraph; the
            // paragraph itself (its bookmarks, and its place in an opened
            // file) goes on with the rest.
            WordParagraph& p = paragraph(d, d->selBlock);
            WordBlock head;
            head.Paragraph.Text = p.Text.left(d->selOffset);
            head.Paragraph.Alignment = p.Alignment;
            p.Text.remove(0, d->selOffset);
            d->doc.Blocks.insert(d->doc.Blocks.begin() + d->selBlock, std::move(head));
            ++d->selBlock;
            d->selOffset = 0;
            return OleVariant();
        });
        Member("Goto", [Active](const OleArgs& Args, const OleNamedArgs& Named) {
            const Doc d = Active();
            const int what = ArgumentOf(Args, Named, 0, QStringLiteral("what")).ToInt();
            const int which = ArgumentOf(Args, Named, 1, QStringLiteral("which")).ToInt();
            if (what != 3 || which != -1)
                throw EOleError(QStringLiteral("Only the last line can be gone to"));
            d->selBlock = int(d->doc.Blocks.size()) - 1;
            d->selCell = -1;
            d->selOffset = 0;
            return OleVariant(bodyRange(d, d->selBlock));
        });
        Member("End", [Active](const OleArgs&, const OleNamedArgs&) { return OleVariant(selectionPosition(Active())); });
    }
};

WordApplication::WordApplication()
{
    Member("Documents", [this](const OleArgs&, const OleNamedArgs&) {
        struct Documents : DispatchTable {
            explicit Documents(const std::shared_ptr<WordApplication>& App)
            {
                std::weak_ptr<WordApplication> weak = App;
                const auto app = [weak] {
                    const auto a = weak.lock();
                    if (!a)
                        throw EOleError(QStringLiteral("The server has ended"));
                    return a;
                };
                Member("Count", [app](const OleArgs&, const OleNamedArgs&) { return OleVariant(int(app()->docs.size())); });
                Member("Add", [app](const OleArgs&, const OleNamedArgs&) { return app()->add(std::make_shared<DocState>()); });
                Member("Open", [app](const OleArgs& Args, const OleNamedArgs& Named) {
                    const QString path = ArgumentOf(Args, Named, 0, QStringLiteral("FileName")).ToText();
                    auto d = std::make_shared<DocState>();
                    d->doc = ReadDocx(path);
                    d->path = QFileInfo(path).absoluteFilePath();
                    if (d->doc.Blocks.front().IsTable)
                        d->selCell = 0;
                    return app()->add(d);
                });
            }
        };
        return OleVariant(OleObject(std::make_shared<Documents>(shared_from_this())));
    });
    Member("ActiveDocument", [this](const OleArgs&, const OleNamedArgs&) {
        return OleVariant(OleObject(std::make_shared<DocumentObject>(active(), weak_from_this())));
    });
    Member("Selection", [this](const OleArgs&, const OleNamedArgs&) {
        std::weak_ptr<WordApplication> weak = weak_from_this();
        return OleVariant(OleObject(std::make_shared<SelectionObject>([weak] {
            const auto a = weak.lock();
            if (!a)
                throw EOleError(QStringLiteral("The server has ended"));
            return a->active();
        })));
    });
    Property("Visible", [](const OleArgs&, const OleNamedArgs&) { return OleVariant(false); },
             [](const OleVariant&, const OleArgs&) {});
    Member("Quit", [this](const OleArgs&, const OleNamedArgs&) {
        docs.clear();
        QuitOleServer(this);
        return OleVariant();
    });
}

} // namespace

OleObject CreateWordApplication() { return std::make_shared<WordApplication>(); }

} // namespace platform::office
