// The XML document load: bytes of a file as the readers of project files,
// settings and job descriptions load them, then every element, attribute and
// comment read (each attribute written back as read), and the document saved
// and read back: as text, and as a file in the encoding it names.

#include "fuzz/FuzzSupport.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

#include <cstdlib>
#include <vector>

namespace {

// Text that came from bytes that are no UTF-8 holds replacement characters and
// cannot name or give back the original; every other text must.
bool Faithful(const QString& text)
{
    return !text.contains(QChar(QChar::ReplacementCharacter));
}

// Reads every element, attribute and comment. Each name the reader reports
// finds its element or attribute again, and each attribute value written back
// as read changes nothing.
void ReadEverything(const platform::XmlElement& root)
{
    std::vector<platform::XmlElement> pending{root};
    while (!pending.empty()) {
        platform::XmlElement element = pending.back();
        pending.pop_back();
        (void)element.Text();
        (void)element.ChildText(element.Name(), QStringLiteral("-"));
        for (const QString& name : element.AttributeNames()) {
            const QString value = element.Attribute(name);
            if (Faithful(name) && !element.HasAttribute(name))
                std::abort();
            if (Faithful(name) && Faithful(value))
                element.SetAttribute(name, value);
        }
        for (const platform::XmlElement& child : element.Children()) {
            if (Faithful(child.Name()) && element.Child(child.Name()).IsNull())
                std::abort();
            pending.push_back(child);
        }
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("document.xml"), fuzz::Bytes(data, size));
    platform::XmlDocument document;
    QString error;
    if (!document.LoadFile(path, &error)) {
        if (error.isEmpty() || !document.IsEmpty())
            std::abort(); // a failed load names its fault and leaves nothing behind
        return 0;
    }
    (void)document.Comments();
    const QString loaded = document.SaveString();
    const platform::XmlElement root = document.DocumentElement();
    if (!root.IsNull())
        ReadEverything(root);
    (void)document.Root();

    // Read whole, the same file passes with the same content, or is refused
    // with its reason and leaves nothing behind.
    platform::XmlDocument whole;
    QString wholeError;
    if (!whole.LoadFileWithRoot(path, root.Name(), &wholeError)) {
        if (wholeError.isEmpty() || !whole.IsEmpty())
            std::abort();
    } else if (whole.SaveString() != loaded) {
        std::abort(); // the whole reading resolves what the parser resolves, no differently
    } else {
        // Saved again, the file reads back the same document, in the
        // encoding its declaration names; or the save is refused with the
        // file's name and the file stays as it was.
        QString saveError;
        if (whole.SaveFile(path, &saveError)) {
            platform::XmlDocument reread;
            QString rereadError;
            if (!reread.LoadFileWithRoot(path, root.Name(), &rereadError) || reread.SaveString() != loaded)
                std::abort();
        } else if (!saveError.startsWith(QStringLiteral("Cannot save XML file \"%1\"").arg(path))
                   || fileBytes(path) != fuzz::Bytes(data, size)) {
            std::abort();
        }
    }

    // What the program saves it must be able to read again.
    const QString saved = document.SaveString();
    if (saved != loaded)
        std::abort(); // a value read and written back is lost or changed
    platform::XmlDocument again;
    if (!saved.isEmpty() && !again.LoadString(saved, &error))
        std::abort();
    return 0;
}
