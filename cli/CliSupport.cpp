/*
 * Command-line helpers that read a password without leaving copies in buffers, and that open, lock
 * and save a database. Failures go to standard error behind the program's name. openDatabase hands
 * PasswordSource::read to document.open as the callback that supplies a password.
 */
#include "cli/CliSupport.h"

#include "platform/Secrets.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace mv::cli {
namespace {

// One line of standard input, read a byte at a time: a stream's buffer would keep the password
// (and the lines after it) where nothing wipes it, and would take lines the next read needs.
std::optional<QString> readLine() {
    // The buffer starts at 256 bytes; when it is full, the bytes are copied into one at least
    // twice that size and the old buffer is wiped.
    std::string line;
    line.reserve(256);
    bool ended = false;
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        // A read interrupted by a signal is retried rather than taken as the end of input.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // At end of input or on an error, a last line without a newline still counts; only when no
        // byte came at all is the result none.
        if (got <= 0) {
            ended = line.empty();
            break;
        }
        if (byte == '\n') {
            break;
        }
        if (line.size() == line.capacity()) {
            // Grown by hand, so that the buffer left behind is wiped instead of freed as it is.
            std::string larger;
            larger.reserve(line.capacity() * 2);
            larger.append(line);
            platform::wipe(line);
            line.swap(larger);
        }
        line.push_back(byte);
    }
    // A line ending in CR LF loses its carriage return.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::optional<QString> text;
    if (!ended) {
        text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    platform::wipe(line);
    return text;
}

// Turns terminal echo off for its lifetime.
class EchoOff {
public:
    // When standard input is no terminal, tcgetattr fails and nothing is changed; TCSAFLUSH
    // discards typed input not yet read.
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

} // namespace

std::optional<QString> PasswordSource::read(const QString& prompt) {
    // With standard input as the source, each call takes the next line, and no prompt is shown.
    if (fromStdin_) {
        return readLine();
    }
    if (!isatty(STDIN_FILENO)) {
        printError(QStringLiteral("a password is needed: run on a terminal or use --password-stdin"));
        return std::nullopt;
    }
    // The prompt goes to standard error, so it does not mix with the command's output on standard
    // output.
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::optional<QString> password;
    {
        // The inner scope restores echo before the newline is printed; the newline stands in for
        // the Enter key, whose echo was suppressed.
        const EchoOff quiet;
        password = readLine();
    }
    std::fputs("\n", stderr);
    return password;
}

bool openDatabase(const QString& path, store::BookmarkDocument& document, PasswordSource& passwords,
                  bool createWhenMissing, QString* password) {
    if (createWhenMissing && !QFileInfo::exists(path)) {
        // Made by the save; should somebody else make the file meanwhile, the save says so.
        document.startNewAt(path);
        return true;
    }
    const store::FileResult result = document.open(path, [&passwords, password] {
        std::optional<QString> given = passwords.read(QStringLiteral("Password: "));
        // The given password reaches the caller only when a place for it was passed.
        if (given && password != nullptr) {
            *password = *given;
        }
        return given;
    });
    if (!result) {
        printError(QStringLiteral("cannot open ") + store::describeFileResult(result, path));
    }
    return result.ok();
}

bool lockDatabase(store::BookmarkDocument& document, const QString& path) {
    const store::FileResult locked = document.holdLock(path);
    if (!locked) {
        printError(QStringLiteral("cannot change ") + store::describeFileResult(locked, path));
    }
    return locked.ok();
}

bool saveDatabase(store::BookmarkDocument& document, const QString& path, bool inPlace) {
    // Checked before saving, so a failure message can say that an earlier file is left as it was.
    const bool existed = QFileInfo::exists(path);
    const store::FileResult result = document.saveAs(path, {.overwrite = false, .inPlaceWhenHardLinked = inPlace});
    if (!result) {
        printError(
            QStringLiteral("cannot save ") + store::describeFileResult(result, path) +
            (existed ? QStringLiteral("; the previous file is unchanged") : QString()) +
            (result.error == store::FileError::HardLinked ? QStringLiteral(" (--in-place writes it)") : QString()));
    } else if (result.backupsRemoved > 0) {
        // Reported on standard output because it is news, not a failure.
        printOut(QStringLiteral("Removed %1 earlier versions from the backups: they open without the new password\n")
                     .arg(result.backupsRemoved));
    }
    return result.ok();
}

// No newline is added; callers include their own.
void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = (QStringLiteral("markvault-cli: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

} // namespace mv::cli
