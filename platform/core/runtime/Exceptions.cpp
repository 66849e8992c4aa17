/*
 * Keeps the message also as UTF-8, so what() returns a pointer into stored bytes.
 */
#include "platform/core/runtime/Exceptions.h"

Exception::Exception(const QString& message)
    : message_(message)
    , utf8_(message.toUtf8())
{
}

QString Exception::Message() const
{
    return message_;
}

const char* Exception::what() const noexcept
{
    return utf8_.constData();
}
