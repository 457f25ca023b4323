#pragma once

#include <QString>

#include <vector>

namespace mv::test {

class TestHome;

// Things at a path that are not regular files, made the way a careless or hostile user would.
enum class Oddity { Fifo, DeviceLink, Folder, Socket, DanglingLink };

inline constexpr Oddity kEveryOddity[] = {Oddity::Fifo, Oddity::DeviceLink, Oddity::Folder, Oddity::Socket,
                                          Oddity::DanglingLink};

// "a FIFO", "a device", ...: what a reader's message calls it.
const char* oddityName(Oddity oddity);

// Makes them below a test home; sockets stay bound while the object lives.
class OddFiles {
public:
    explicit OddFiles(const TestHome& home) : home_(home) {}
    ~OddFiles();
    OddFiles(const OddFiles&) = delete;
    OddFiles& operator=(const OddFiles&) = delete;

    // The path made, or empty when the system refused.
    QString make(Oddity oddity, const QString& name);

private:
    const TestHome& home_;
    std::vector<int> sockets_;
};

} // namespace mv::test
