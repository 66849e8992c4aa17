#pragma once

#include "platform/xml/XmlElement.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class FileReadBack;

// A whole XML document in memory: loaded whole, changed, saved whole.
//
// Loading keeps what the program's readers rely on: attributes in their
// written order, comments, and an element whose only content is blanks keeps
// those blanks. A document that cannot be read or parsed leaves the document
// empty and reports why; nothing is thrown.
//
// The program's own files are read whole or not at all (LoadFileWithRoot):
// in the encoding of their byte-order mark or declaration (UTF-8 without
// either; ISO-8859-1 and UTF-16 besides), and refused for bytes not valid in
// that encoding, another declared encoding, or text that is not well-formed
// XML although the parser takes it (two attributes of one name, an unknown
// entity, a reference to a character XML does not allow, a name holding the
// non-character U+FFFE or U+FFFF, an unpaired surrogate in UTF-16). Files of other
// programs (LoadFile) are read as the parser takes them, in the encoding the
// same mark or declaration names, so that both readings give a file one text.
//
// Saving writes the document as it stands in memory, adding no declaration:
// in one piece, or, for a file read whose elements stood on lines of their
// own, each on its own line again with the file's indentation and line end; in the encoding its declaration
// names (characters past Latin-1 or ASCII as character references), so that
// a file read and saved again reads back the same texts. Without a named
// encoding it keeps that of the file read (UTF-16 stays UTF-16, a byte-order
// mark stays), else writes UTF-8 without a byte-order mark. A document that
// cannot be written so (an encoding not written here, a character that has
// no place in it) is refused before the file is touched.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;
    // Element handles move with the content; the source is left empty.
    XmlDocument(XmlDocument&& other);
    XmlDocument& operator=(XmlDocument&& other);

    bool LoadFile(const QString& path, QString* error = nullptr);
    // A file of the program's own, read whole, whose root element must have
    // the given name: a file with another root is refused like a damaged one.
    bool LoadFileWithRoot(const QString& path, const QString& rootName, QString* error = nullptr);
    bool LoadString(const QString& xml, QString* error = nullptr);
    // Replaces the file through a temporary file in the same folder, so that
    // a failed save leaves the old file as it was.
    bool SaveFile(const QString& path, QString* error = nullptr) const;
    // The same into the file a window read, refused when it changed since it
    // was read or accepted (FileReadBack::Write).
    bool SaveFile(FileReadBack& file, QString* error = nullptr) const;
    QString SaveString() const;

    void Clear();
    bool IsEmpty() const;

    // The one top-level element, wherever it stands among the top-level nodes
    // (after a declaration, comments or processing instructions); Root is
    // the same element under the name the program's readers use.
    XmlElement Root() const;
    XmlElement DocumentElement() const;

    // Empties the document and gives it a new root element; a null handle
    // (and an empty document) when the name is not a valid XML name.
    XmlElement CreateRoot(const QString& name);
    // Appends a comment at document level, after what is there.
    bool AppendComment(const QString& text);
    // Gives the first top-level comment that begins with `prefix` the text,
    // where it stands; appends it when there is none. Blanks do not count:
    // a comment that differs from the text only in them stays as written.
    bool SetComment(const QString& prefix, const QString& text);
    // The texts of the top-level comments in document order.
    QStringList Comments() const;

private:
    bool load(const QString& path, bool whole, QString* error);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
