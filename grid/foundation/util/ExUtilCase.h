#pragma once

#include <QtCore/QString>

#include <functional>

namespace platform {

// The locale's upper-case mapping applied character by character, so that
// positions found in the result are positions in the original text (a full
// mapping may turn one character into two).
QString UpperCaseSameLength(const QString& s);

// The item of a list that is the text: the first of the same letters in the
// same case, else the first that differs from it only in letter case; -1
// when none. Two items that differ only in case are two choices, and the one
// the text names exactly is the one meant.
int ItemEqualToText(int Count, const std::function<QString(int)>& ItemAt, const QString& Text);

} // namespace platform
