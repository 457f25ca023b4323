#include "shell/StyleSheetCheck.h"

#include <QStringDecoder>

namespace mv::shell {
namespace {

// Walks the sheet outside comments and strings; false when the braces do not pair up or a comment
// or string never ends. `content` tells whether anything but blanks stood outside comments.
bool bracesPairUp(const QString& text, bool& content) {
    int depth = 0;
    content = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                return false;
            }
            i = end + 1;
            continue;
        }
        if (c.isSpace()) {
            continue;
        }
        content = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < text.size() && text.at(end) != c) {
                end += text.at(end) == QLatin1Char('\\') ? 2 : 1;
            }
            if (end >= text.size()) {
                return false;
            }
            i = end;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

std::optional<QString> styleSheetText(const QByteArray& bytes) {
    if (bytes.size() > kMaxStyleSheetBytes || bytes.contains('\0')) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    bool content = false;
    if (!bracesPairUp(text, content) || !content) {
        return std::nullopt;
    }
    return text;
}

} // namespace mv::shell
