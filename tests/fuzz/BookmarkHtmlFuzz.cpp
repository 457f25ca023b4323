// Any bytes as a bookmark HTML file: the import must build some tree, never crash or overrun.
#include "exchange/BookmarkHtml.h"
#include "store/BookmarkTree.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    for (const char* name : {"input.html", "input.htm"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                return 0;
            }
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        }
        mv::store::BookmarkTree tree;
        mv::exchange::importBookmarkHtml(path, tree, mv::exchange::addImportFolder(tree));
        mv::exchange::bookmarkHtml(tree);
    }
    return 0;
}
