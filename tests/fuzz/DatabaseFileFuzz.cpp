// Any bytes as a database file: the loader must fail cleanly or load, never crash or overrun.
#include "store/BookmarkTree.h"
#include "store/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.mvd"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    mv::store::BookmarkTree tree;
    mv::store::DatabaseFile database;
    database.load(path, tree, [] { return std::optional<QString>(QStringLiteral("pw")); });
    tree.flatten();
    return 0;
}
