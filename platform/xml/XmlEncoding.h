#pragma once

// The character encodings of XML files, for XmlDocument: which one a file
// was read in, and the bytes of a document in the encoding its declaration
// names, so that a file read and saved again reads back the same texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pugi {
class xml_document;
}

namespace platform::xmlencoding {

enum class Encoding {
    Utf8,
    Latin1,
    // Any encoding that is ASCII where ASCII is (US-ASCII, windows-1252,
    // ISO-8859-15 ...): read when the file's bytes are all ASCII, written as
    // ASCII with character references for the rest.
    Ascii,
    Utf16LE,
    Utf16BE,
    // UTF-16 of either byte order, as the name "UTF-16" says.
    Utf16,
    Unsupported,
};

// How a file's text is stored: the encoding and whether a byte-order mark
// stands before it.
struct TextForm {
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;
};

// The encoding an 8-bit text's declaration names, as written between its
// quotes; empty without a declaration at the start or without an encoding.
QByteArray DeclaredEncoding(const QByteArray& data);

// The encoding a declaration's name stands for (case does not matter); an
// empty name is UTF-8, the name of no encoding that keeps ASCII as it is
// (UTF-7, UTF-32, EBCDIC ...) is Unsupported.
Encoding Named(QByteArrayView name);

// The bytes of a file for a document: `utf8` is the document as the parser
// writes it in UTF-8, `read` the form of the file it was loaded from (the
// default for a document built in memory). The encoding is the one the
// document's declaration names; without a named encoding, that of the file
// read (UTF-16 stays UTF-16), else UTF-8. The declaration is found in
// `utf8` as the reader finds it in the file. In Latin-1 and ASCII, characters
// past them are written as character references; false with `what` when one
// stands where XML has no references (a name, a comment, a processing
// instruction, a CDATA section, the doctype or the declaration) or the
// declaration names an encoding that is not written here.
bool Encode(const pugi::xml_document& doc, const QByteArray& utf8, TextForm read, QByteArray& out, QString& what);

} // namespace platform::xmlencoding
