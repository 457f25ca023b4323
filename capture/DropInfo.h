#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QMimeData;

namespace mv::capture {

// What a drop on the panel or the float window brought.
struct DropInfo {
    enum class Kind { Link = 1, Text = 2, File = 3 };
    Kind kind = Kind::Text;
    QString text;                   // the link's title, the dropped text, or the dropped file's path (255 at most)
    QString url;                    // the link's address (255 at most)
    std::uint64_t sourceWindow = 0; // the window the drag came from, when known

    bool operator==(const DropInfo&) const = default;
};

// Whether the program takes a drag of this data (the copy cursor shows).
bool acceptsDrop(const QMimeData& data);

// Reads a drop in the order files, link with title, link, text; none when nothing usable came.
// Browsers on Linux offer a link as "text/x-moz-url" (UTF-16, address and title on two lines),
// "_NETSCAPE_URL" (UTF-8, the same), "text/uri-list" and "text/html" (an anchor whose text is the
// title).
std::optional<DropInfo> parseDrop(const QMimeData& data);

} // namespace mv::capture
