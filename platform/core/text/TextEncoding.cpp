/*
 * Turns file bytes into text and back. DecodeText goes by a byte-order mark alone, while
 * DecodeForeignText lets FormOfBytes judge the bytes and passes the answer to DecodeInForm.
 * EncodeText and EncodeInForm are the way back, and the latter also reports whether the ANSI code
 * page could hold the text.
 */
#include "platform/core/text/TextEncoding.h"

#include "platform/core/text/CodePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

QString fromUtf16(const QByteArray& bytes, qsizetype start, bool littleEndian)
{
    // Integer division drops an odd last byte: 7 bytes with a 2-byte mark give 2 units.
    const qsizetype units = (bytes.size() - start) / 2;
    QString out(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        // Without the unsigned cast, a byte from 0x80 up could be sign-extended and spoil the
        // other half of the unit.
        const auto b0 = static_cast<unsigned char>(bytes[start + 2 * i]);
        const auto b1 = static_cast<unsigned char>(bytes[start + 2 * i + 1]);
        out[i] = QChar(littleEndian ? char16_t(b0 | (b1 << 8)) : char16_t(b1 | (b0 << 8)));
    }
    return out;
}

} // namespace

namespace platform {

QString StringFromUtf8(QByteArrayView bytes)
{
    // ConvertInitialBom keeps a leading mark as U+FEFF; by default the decoder would swallow it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return StringFromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes, 2, true);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes, 2, false);
    return StringFromAnsi(bytes);
}

QString DecodeForeignText(const QByteArray& bytes) { return DecodeInForm(bytes, FormOfBytes(bytes)); }

QByteArray EncodeText(QString text, TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::UTF8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TEncoding::UTF8NoBOM:
        return text.toUtf8();
    case TEncoding::Unicode: {
        QByteArray out;
        EncodeInForm(text, TextForm::Utf16LE, true, out);
        return out;
    }
    case TEncoding::ANSI:
        break;
    }
    // For ASCII the Latin-1 and ANSI bytes are the same, and the move lets toLatin1 reuse the
    // buffer.
    if (IsAscii(text))
        return std::move(text).toLatin1();
    return AnsiFromString(text);
}

bool IsUtf8(QByteArrayView bytes)
{
    // decode only converts when its result becomes a QString, so the discarded string below is
    // needed before hasError can tell anything. Stateless makes a sequence cut off at the end an
    // error.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(decoder.decode(bytes));
    return !decoder.hasError();
}

TextForm FormOfBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextForm::Utf8Mark;
    if (bytes.startsWith("\xFF\xFE"))
        return TextForm::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextForm::Utf16BE;
    return !IsAscii(bytes) && IsUtf8(bytes) ? TextForm::Utf8 : TextForm::Ansi;
}

QString DecodeInForm(const QByteArray& bytes, TextForm form)
{
    switch (form) {
    case TextForm::Utf8Mark:
        // The form is the caller's word and the mark is not checked; the minimum keeps the cut
        // inside a text shorter than its mark.
        return StringFromUtf8(QByteArrayView(bytes).sliced(std::min<qsizetype>(3, bytes.size())));
    case TextForm::Utf8:
        return StringFromUtf8(bytes);
    case TextForm::Utf16LE:
        return fromUtf16(bytes, std::min<qsizetype>(2, bytes.size()), true);
    case TextForm::Utf16BE:
        return fromUtf16(bytes, std::min<qsizetype>(2, bytes.size()), false);
    case TextForm::Ansi:
        break;
    }
    return StringFromAnsi(bytes);
}

bool EncodeInForm(const QString& text, TextForm form, bool withMark, QByteArray& out)
{
    out.clear();
    switch (form) {
    case TextForm::Ansi:
        out = AnsiFromString(text);
        // Reading the bytes back shows whether a character was lost. On false, out still holds the
        // imperfect bytes.
        return StringFromAnsi(out) == text;
    case TextForm::Utf8:
    case TextForm::Utf8Mark:
        // Plain Utf8 gets no mark even when withMark is set.
        out = (withMark && form == TextForm::Utf8Mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
        return true;
    case TextForm::Utf16LE:
    case TextForm::Utf16BE: {
        const bool little = form == TextForm::Utf16LE;
        out.reserve(2 + 2 * text.size());
        if (withMark)
            out += little ? "\xFF\xFE" : "\xFE\xFF";
        for (const QChar c : text) {
            const char low = static_cast<char>(c.unicode() & 0xFF), high = static_cast<char>(c.unicode() >> 8);
            out += little ? low : high;
            out += little ? high : low;
        }
        return true;
    }
    }
    return false;
}

} // namespace platform
