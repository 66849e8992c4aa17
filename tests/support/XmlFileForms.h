#pragma once

// The forms an XML file of the program may come in: no declaration, UTF-8,
// ISO-8859-1, UTF-16 with and without a byte-order mark, US-ASCII; and the
// texts a user puts in them (ASCII, Latin, past Latin-1). A file of an 8-bit
// form holds the characters it has not as character references, as other
// programs write them.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <vector>

namespace testsupport {

struct XmlFileForm {
    const char* label;
    const char* declaration; // empty: none
    enum Bytes { Utf8, Latin1, Ascii, Utf16LEMark, Utf16BENoMark } bytes;
};

inline const std::vector<XmlFileForm>& XmlFileForms()
{
    static const std::vector<XmlFileForm> forms = {
        {"no declaration", "", XmlFileForm::Utf8},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", XmlFileForm::Utf8},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", XmlFileForm::Latin1},
        {"UTF-16 with its mark", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", XmlFileForm::Utf16LEMark},
        {"UTF-16 without a mark", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", XmlFileForm::Utf16BENoMark},
        {"us-ascii", "<?xml version=\"1.0\" encoding=\"us-ascii\"?>", XmlFileForm::Ascii},
    };
    return forms;
}

struct XmlUserText {
    const char* label;
    QString text;
};

inline const std::vector<XmlUserText>& XmlUserTexts()
{
    static const std::vector<XmlUserText> texts = {
        {"ASCII", QStringLiteral("Heat meter 7 <&> \"q\"")},
        {"Latin", QStringLiteral("W\u00E4rme Z\u00E4hler \u00B0C")},
        {"past Latin-1", QStringLiteral("W\u00E4rme \u20AC \u03A9 \U0001F600")},
    };
    return texts;
}

// Markup as text: attribute values and element texts escaped for XML.
inline QString XmlEscaped(const QString& text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return out.replace(u'"', QStringLiteral("&quot;"));
}

// The bytes of a file of the given form holding `markup` (without a
// declaration) after the form's declaration.
inline QByteArray XmlFileBytes(const XmlFileForm& form, const QString& markup)
{
    const QString text = QString::fromLatin1(form.declaration) + markup;
    switch (form.bytes) {
    case XmlFileForm::Latin1:
    case XmlFileForm::Ascii: {
        const char32_t last = form.bytes == XmlFileForm::Latin1 ? 0xFF : 0x7F;
        QByteArray out;
        for (const char32_t c : text.toUcs4()) {
            if (c <= last)
                out += char(c);
            else
                out += "&#" + QByteArray::number(quint32(c)) + ';';
        }
        return out;
    }
    case XmlFileForm::Utf16LEMark: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    }
    case XmlFileForm::Utf16BENoMark: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray(encoder.encode(text));
    }
    case XmlFileForm::Utf8: break;
    }
    return text.toUtf8();
}

// Whether `saved` is in the form of `form`: its declaration and its bytes
// (mark, byte order, nothing past the 8-bit encodings' range).
inline bool IsInXmlFileForm(const XmlFileForm& form, const QByteArray& saved)
{
    switch (form.bytes) {
    case XmlFileForm::Latin1:
    case XmlFileForm::Ascii: {
        if (!saved.startsWith(form.declaration))
            return false;
        if (form.bytes == XmlFileForm::Ascii)
            for (const char c : saved)
                if (static_cast<unsigned char>(c) >= 0x80)
                    return false;
        return true;
    }
    case XmlFileForm::Utf16LEMark:
        return saved.startsWith(XmlFileBytes(form, QString()));
    case XmlFileForm::Utf16BENoMark:
        return saved.startsWith(XmlFileBytes(form, QString())) && saved.size() % 2 == 0;
    case XmlFileForm::Utf8: break;
    }
    return saved.startsWith(form.declaration) && !saved.startsWith("\xEF\xBB\xBF")
        && QString::fromUtf8(saved).toUtf8() == saved;
}

} // namespace testsupport
