#include "platform/xml/XmlDocument.h"

#include "platform/core/files/FileReadBack.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/TextEncoding.h"
#include "platform/xml/XmlEncoding.h"
#include "platform/xml/XmlWellFormed.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Comments, declarations and processing instructions stay nodes of their own,
// so that the top level holds what the file shows. Fragment parsing keeps
// stray text outside the root visible, so that it can be refused below.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_comments
    | pugi::parse_declaration | pugi::parse_pi | pugi::parse_doctype
    | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
// References are resolved afterwards by one rule for every reading (the
// entities a document type declares among them): a file read whole by the
// well-formedness check, which refuses those the parser would keep as text or
// cut a value at; another program's file leniently.
constexpr unsigned int kWholeParseOptions = kParseOptions & ~pugi::parse_escapes;

constexpr unsigned int kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

// How a file is read: as the parser takes it, or whole or not at all.
enum class Reading { Lenient, Whole };

class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& out)
        : out_(out)
    {
    }
    void write(const void* data, size_t size) override
    {
        out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& out_;
};

bool isWideEncoded(const QByteArray& data)
{
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")
        || (data.size() >= 2 && (data[0] == '\0' || data[1] == '\0'));
}

// Where in the text a parse fault lies, as a person looks for it: line and
// column, counted from 1 (columns in bytes).
QString positionText(const QByteArray& data, qsizetype offset)
{
    if (offset < 0 || offset > data.size() || isWideEncoded(data))
        return QStringLiteral("at offset %1").arg(offset);
    const QByteArray before = data.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

QString faultText(const QByteArray& data, qsizetype offset, const QString& what)
{
    return QStringLiteral("%1: %2").arg(positionText(data, offset), what);
}

// What stopped a parse, and where in the text (-1: nowhere in particular).
struct ParseFault : xmlcheck::Fault {
    ParseFault() = default;
    ParseFault(qsizetype at, const QString& text) : xmlcheck::Fault{at, text} {}
    ParseFault(const xmlcheck::Fault& fault) : xmlcheck::Fault(fault) {}
    QString text(const QByteArray& data) const { return offset < 0 ? what : faultText(data, offset, what); }
};

// The parser accepts some documents that are not well-formed XML; these are
// refused here so that a damaged file is reported instead of half read.
ParseFault checkTopLevel(const pugi::xml_document& doc)
{
    int elements = 0;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return {node.offset_debug(), QStringLiteral("text outside the root element")};
        if (node.type() == pugi::node_element && ++elements > 1)
            return {node.offset_debug(), QStringLiteral("more than one root element")};
    }
    if (elements == 0)
        return {-1, QStringLiteral("no root element")};
    return {};
}

// How a file set out its elements: on lines of their own (a line break
// between two tags inside the root), with the shortest indentation of a line
// as one level's, and the line end it used; a file written in one piece
// has none of it and is written so again.
struct Layout {
    bool lines = false;
    QByteArray indent;
    QByteArray lineEnd = "\n";
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

Layout layoutOf(const QByteArray& text)
{
    Layout layout;
    qsizetype root = 0;
    while ((root = text.indexOf('<', root)) >= 0 && root + 1 < text.size()
           && (text[root + 1] == '?' || text[root + 1] == '!'))
        ++root;
    if (root < 0)
        return layout;
    for (qsizetype at = text.indexOf('>', root); at >= 0 && !layout.lines; at = text.indexOf('>', at + 1)) {
        qsizetype i = at + 1;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i >= text.size() || text[i] != '\n')
            continue;
        while (i < text.size() && (isBlank(text[i]) || text[i] == '\r' || text[i] == '\n'))
            ++i;
        layout.lines = i < text.size() && text[i] == '<';
    }
    if (!layout.lines)
        return layout;
    const qsizetype firstBreak = text.indexOf('\n');
    layout.lineEnd = firstBreak > 0 && text[firstBreak - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    bool found = false;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype next = text.indexOf('\n', start);
        const qsizetype stop = next < 0 ? text.size() : next;
        qsizetype i = start;
        while (i < stop && isBlank(text[i]))
            ++i;
        if (i > start && i < stop && text[i] == '<' && (!found || i - start < layout.indent.size())) {
            layout.indent = text.mid(start, i - start);
            found = true;
        }
        start = stop + 1;
    }
    return layout;
}

// An element written as a start and an end tag with nothing between stays
// so when the document is written again: the parser keeps no mark of it, and
// the writer writes an element without children as one empty tag. An empty
// text inside it is that mark; it reads as the empty text it is.
void keepEmptyPairs(pugi::xml_document& doc, const QByteArray& text)
{
    for (pugi::xml_node node = doc.first_child(); node;) {
        if (node.type() == pugi::node_element && !node.first_child()) {
            const ptrdiff_t name = node.offset_debug();
            char quote = 0;
            qsizetype at = name;
            for (; name >= 0 && at < text.size(); ++at) {
                const char c = text[at];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (name >= 0 && at < text.size() && text[at - 1] != '/')
                node.append_child(pugi::node_pcdata);
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

struct XmlDocument::Private {
    pugi::xml_document doc;
    // The text of a loaded file, parsed in place, so that the document keeps
    // its names and values there instead of in a copy of its own.
    QByteArray text;
    // The encoding and byte-order mark of the file read, kept for its save.
    xmlencoding::TextForm form;
    // How the file read set out its elements, kept for its save.
    Layout layout;

    ParseFault parse(const QByteArray& data)
    {
        return finish(Reading::Lenient, [&] {
            return doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), kWholeParseOptions,
                                   pugi::encoding_utf8);
        });
    }

    // The text is UTF-8 by now, whatever its declaration says: the parser's
    // own reading of declarations is not the one the file was read by.
    ParseFault parseInPlace(QByteArray data, Reading reading)
    {
        text = std::move(data);
        return finish(reading, [&] {
            return doc.load_buffer_inplace(text.data(), static_cast<size_t>(text.size()),
                                           kWholeParseOptions,
                                           pugi::encoding_utf8);
        });
    }

    template <class Load> ParseFault finish(Reading reading, Load load)
    {
        ParseFault fault;
        try {
            const pugi::xml_parse_result result = load();
            fault = !result ? ParseFault{qsizetype(result.offset), QString::fromUtf8(result.description())}
                            : checkTopLevel(doc);
            if (!fault.failed() && reading == Reading::Whole)
                fault = xmlcheck::CheckAndResolve(doc);
            else if (!fault.failed())
                xmlcheck::ResolveLeniently(doc);
        } catch (const std::exception& e) {
            fault = {-1, QString::fromUtf8(e.what())};
        }
        if (fault.failed())
            reset();
        return fault;
    }

    void reset()
    {
        doc.reset();
        text = QByteArray();
        form = {};
        layout = {};
    }

    QByteArray serialize() const
    {
        // The writer puts a carriage return in a text as it is, and a reader
        // takes one written so as a line break: written as a reference, it
        // is read back as the carriage return it is. Attributes have theirs
        // written so already. A declaration, instruction, comment or CDATA
        // section holds no references: its carriage returns stay as read.
        // The texts' own are marked during the write by a byte UTF-8 never
        // holds, so that only they become references.
        std::vector<pugi::xml_node> marked;
        for (pugi::xml_node node = doc.first_child(); node; node = nextNode(node)) {
            if (node.type() != pugi::node_pcdata || !std::strchr(node.value(), '\r'))
                continue;
            std::string value = node.value();
            std::replace(value.begin(), value.end(), '\r', Text_Return_Mark);
            node.set_value(value.c_str());
            marked.push_back(node);
        }
        QByteArray data;
        ByteArrayWriter writer(data);
        if (layout.lines)
            doc.save(writer, layout.indent.constData(), pugi::format_indent | pugi::format_no_declaration,
                     pugi::encoding_utf8);
        else
            doc.save(writer, "", kSaveOptions, pugi::encoding_utf8);
        for (pugi::xml_node node : marked) {
            std::string value = node.value();
            std::replace(value.begin(), value.end(), Text_Return_Mark, '\r');
            node.set_value(value.c_str());
        }
        if (layout.lines && layout.lineEnd == "\r\n") {
            QByteArray ended;
            ended.reserve(data.size() + data.size() / 16);
            for (qsizetype i = 0; i < data.size(); ++i) {
                if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
                    ended += '\r';
                ended += data[i];
            }
            data = std::move(ended);
        }
        data.replace(Text_Return_Mark, "&#13;");
        return data;
    }

    static constexpr char Text_Return_Mark = '\xFF';

    // The node after `node` in document order, without recursion.
    static pugi::xml_node nextNode(pugi::xml_node node)
    {
        if (node.first_child())
            return node.first_child();
        while (node && !node.next_sibling())
            node = node.parent();
        return node ? node.next_sibling() : pugi::xml_node();
    }
};

XmlDocument::XmlDocument()
    : d(std::make_unique<Private>())
{
}

XmlDocument::~XmlDocument() = default;

XmlDocument::XmlDocument(XmlDocument&& other)
    : d(std::exchange(other.d, std::make_unique<Private>()))
{
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other)
{
    if (this != &other) {
        d = std::move(other.d);
        other.d = std::make_unique<Private>();
    }
    return *this;
}

bool XmlDocument::LoadFile(const QString& path, QString* error)
{
    return load(path, false, error);
}

bool XmlDocument::load(const QString& path, bool whole, QString* error)
{
    Clear();
    QByteArray data;
    QString readError;
    if (!ReadRegularFile(path, File_Read_Limit, data, &readError)) {
        setError(error, readError);
        return false;
    }
    const auto refuse = [&](const ParseFault& fault, const QByteArray& text) {
        setError(error, QStringLiteral("Cannot load XML file \"%1\": %2").arg(path, fault.text(text)));
        return false;
    };
    xmlencoding::TextForm form;
    if (!whole)
        xmlcheck::ToUtf8Leniently(data, &form);
    else if (const ParseFault fault = xmlcheck::ToUtf8(data, &form); fault.failed())
        return refuse(fault, data);
    const Layout layout = layoutOf(data);
    const QByteArray written = data;
    const ParseFault fault = d->parseInPlace(std::move(data), whole ? Reading::Whole : Reading::Lenient);
    if (!fault.failed()) {
        d->form = form;
        d->layout = layout;
        keepEmptyPairs(d->doc, written);
        return true;
    }
    // The parse has written into the text; the fault's line and column are
    // counted in the file's text in UTF-8, as it was parsed.
    QByteArray original;
    ReadRegularFile(path, File_Read_Limit, original);
    if (whole)
        xmlcheck::ToUtf8(original);
    else
        xmlcheck::ToUtf8Leniently(original);
    return refuse(fault, original);
}

bool XmlDocument::LoadString(const QString& xml, QString* error)
{
    const QByteArray data = xml.toUtf8();
    const ParseFault fault = d->parse(data);
    if (fault.failed())
        setError(error, fault.text(data));
    return !fault.failed();
}

bool XmlDocument::SaveFile(const QString& path, QString* error) const
{
    QByteArray bytes;
    QString what;
    if (!xmlencoding::Encode(d->doc, d->serialize(), d->form, bytes, what)) {
        setError(error, QStringLiteral("Cannot save XML file \"%1\": %2").arg(path, what));
        return false;
    }
    return WriteFileAtomic(path, bytes, error);
}

bool XmlDocument::SaveFile(FileReadBack& file, QString* error) const
{
    QByteArray bytes;
    QString what;
    if (!xmlencoding::Encode(d->doc, d->serialize(), d->form, bytes, what)) {
        setError(error, QStringLiteral("Cannot save XML file \"%1\": %2").arg(file.Path(), what));
        return false;
    }
    if (file.Write(bytes, what))
        return true;
    setError(error, QStringLiteral("Cannot create file \"%1\": %2").arg(file.Path(), what));
    return false;
}

QString XmlDocument::SaveString() const
{
    return StringFromUtf8(d->serialize());
}

void XmlDocument::Clear()
{
    d->reset();
}

bool XmlDocument::IsEmpty() const
{
    return !d->doc.first_child();
}

XmlElement XmlDocument::Root() const
{
    return DocumentElement();
}

bool XmlDocument::LoadFileWithRoot(const QString& path, const QString& rootName, QString* error)
{
    if (!load(path, true, error))
        return false;
    const QString name = DocumentElement().Name();
    if (name == rootName)
        return true;
    Clear();
    setError(error, QStringLiteral("Cannot load XML file \"%1\": the root element is \"%2\", not \"%3\"")
                        .arg(path, name, rootName));
    return false;
}

XmlElement XmlDocument::DocumentElement() const
{
    return XmlElement(d->doc.document_element().internal_object());
}

XmlElement XmlDocument::CreateRoot(const QString& name)
{
    Clear();
    if (!IsValidXmlName(name))
        return XmlElement();
    return XmlElement(d->doc.append_child(name.toUtf8().constData()).internal_object());
}

bool XmlDocument::AppendComment(const QString& text)
{
    if (!IsValidXmlComment(text))
        return false;
    return d->doc.append_child(pugi::node_comment).set_value(text.toUtf8().constData());
}

bool XmlDocument::SetComment(const QString& prefix, const QString& text)
{
    if (!IsValidXmlComment(text))
        return false;
    // A comment is read in every spacing a person or another program gives
    // it ("<!-- SW_VERSION = 1.000 -->", "<!--SW_VERSION=1.000-->"), and one
    // that says the text already is left as it is written.
    const auto unspaced = [](const QString& comment) {
        QString kept;
        for (const QChar c : comment)
            if (!c.isSpace())
                kept += c;
        return kept;
    };
    for (pugi::xml_node node : d->doc.children()) {
        if (node.type() != pugi::node_comment)
            continue;
        const QString comment = StringFromUtf8(node.value());
        if (!unspaced(comment).startsWith(unspaced(prefix)))
            continue;
        return unspaced(comment) == unspaced(text) || node.set_value(text.toUtf8().constData());
    }
    return AppendComment(text);
}

QStringList XmlDocument::Comments() const
{
    QStringList comments;
    for (const pugi::xml_node& node : d->doc.children())
        if (node.type() == pugi::node_comment)
            comments.append(StringFromUtf8(node.value()));
    return comments;
}

} // namespace platform
