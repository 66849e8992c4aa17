#pragma once

// The checks that make a loaded XML document the document its file holds,
// for XmlDocument: the parser underneath takes some text that is not XML (it
// reads every file as UTF-8, keeps the first of two attributes of one name,
// cuts a value at a reference to character 0, keeps an unknown entity as
// text, drops an unpaired surrogate of UTF-16 and takes any character past
// ASCII in a name); a file of that kind is refused here instead of being read half.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace pugi {
class xml_document;
}

namespace platform::xmlencoding {
struct TextForm;
}

namespace platform::xmlcheck {

// What stopped a load, and where in the text (-1: nowhere in particular).
struct Fault {
    qsizetype offset = -1;
    QString what;

    bool failed() const { return !what.isEmpty(); }
};

// The index of the first half of a surrogate pair that stands without its
// other half (no character, and none UTF-8 can hold), or -1.
qsizetype UnpairedSurrogateAt(QStringView text);

// Brings the bytes of a file to UTF-8 by its byte-order mark or, without one,
// by its declaration: no declaration, or one without an encoding, means UTF-8;
// "UTF-8", "ISO-8859-1" (also "latin1") and UTF-16 with its mark or its
// zero bytes are read, and a file of ASCII bytes alone under any encoding
// that keeps ASCII as it is ("US-ASCII", "windows-1252" ...). Another declared
// encoding, or bytes that are not valid in the encoding read, is a fault and
// leaves `data` as it was; an unpaired surrogate in UTF-16 leaves in `data`
// the text before it in UTF-8, the fault's offset at its end. `read`, when
// given, receives the form the file was read in.
Fault ToUtf8(QByteArray& data, xmlencoding::TextForm* read = nullptr);

// The same reading for a file of another program, which is read as far as it
// goes: by the same byte-order mark or declaration, so that a file both
// readings take gives the same text. A declared encoding not read here, and
// bytes not valid in the encoding named, are left for the parser to take as
// UTF-8; UTF-32, known by its mark or zero bytes, is read too.
void ToUtf8Leniently(QByteArray& data, xmlencoding::TextForm* read = nullptr);

// Refuses an element with two attributes of one name and a name holding the
// non-character U+FFFE or U+FFFF (values and texts keep them, as the
// program's own writer puts them), and resolves the references in attribute
// values and texts (the five standard entities and character references to
// any character but 0 and the surrogates, since the program's own writer puts
// control characters so), and the general entities the document's type
// declaration declares, as their text (one holding markup, declared in
// another file or expanding without end is a fault); any other reference,
// or an "&" that starts none, is a fault. The document must have been parsed without resolving references.
Fault CheckAndResolve(pugi::xml_document& doc);

// The same resolution for a file of another program, read as far as it
// goes: a reference that names nothing it can resolve stays as written.
// The document must have been parsed without resolving references.
void ResolveLeniently(pugi::xml_document& doc);

} // namespace platform::xmlcheck
