#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mv::shell {

// Style sheets are small; anything larger is not one.
inline constexpr qsizetype kMaxStyleSheetBytes = qsizetype{1024} * 1024;

// The text of a style sheet file, or none when the bytes cannot be one: too large, not UTF-8, a
// NUL byte, braces that do not pair up outside comments and strings, or nothing but comments and
// blanks. Qt ignores a sheet it cannot parse without telling anyone, so the program looks first.
std::optional<QString> styleSheetText(const QByteArray& bytes);

} // namespace mv::shell
