/*
 * Creates entries that are not regular files below a TestHome. make() resolves the name under the
 * home and creates the parent folders. It then builds a FIFO, a link to /dev/zero, a folder, a
 * bound Unix socket or a link to nothing, and returns the path, or an empty string when the system
 * refuses. Socket descriptors collect in sockets_ and are closed by the destructor, so each socket
 * stays bound while the object lives.
 */
#include "support/OddFiles.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mv::test {

const char* oddityName(Oddity oddity) {
    switch (oddity) {
    case Oddity::Fifo:
        return "a FIFO";
    case Oddity::DeviceLink:
        return "a device";
    case Oddity::Folder:
        return "a folder";
    case Oddity::Socket:
        return "a socket";
    case Oddity::DanglingLink:
        return "a symbolic link to nothing";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

OddFiles::~OddFiles() {
    for (int fd : sockets_) {
        ::close(fd);
    }
}

QString OddFiles::make(Oddity oddity, const QString& name) {
    const QString path = home_.path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    bool made = false;
    switch (oddity) {
    case Oddity::Fifo:
        made = ::mkfifo(native.constData(), 0600) == 0;
        break;
    case Oddity::DeviceLink:
        made = QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case Oddity::Folder:
        made = QDir().mkpath(path);
        break;
    case Oddity::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the bytes plus a terminating zero, which the zero-initialised
        // address supplies; a longer path leaves made false.
        if (fd >= 0 && static_cast<std::size_t>(native.size()) < sizeof address.sun_path) {
            std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
            made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
        // The descriptor is kept even when bind failed, so the destructor closes it too.
        if (fd >= 0) {
            sockets_.push_back(fd);
        }
        break;
    }
    case Oddity::DanglingLink:
        // make() does not create "nothing-here", so the link has no target.
        made = QFile::link(home_.path(QStringLiteral("nothing-here")), path);
        break;
    }
    return made ? path : QString();
}

} // namespace mv::test
