#include "cli/CliSupport.h"

#include "exchange/BrowserRegistry.h"
#include "options/AppSettings.h"
#include "options/RememberedPaths.h"
#include "options/SettingsBlocks.h"
#include "platform/ProgramFolder.h"
#include "shell/CIniReader.h"
#include "shell/LocalisedText.h"

#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace mv::cli {
namespace {

std::optional<QString> readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return QString::fromStdString(line);
}

// Turns terminal echo off for its lifetime.
class EchoOff {
public:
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
    if (fromStdin_) {
        return readLine();
    }
    if (!isatty(STDIN_FILENO)) {
        printError(QStringLiteral("a password is needed: run on a terminal or use --password-stdin"));
        return std::nullopt;
    }
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::optional<QString> password;
    {
        const EchoOff quiet;
        password = readLine();
    }
    std::fputs("\n", stderr);
    return password;
}

Profile applyProfile() {
    const QString programFolder = platform::detectProgramFolder();
    shell::CIniReader::setProgramFolder(programFolder);
    options::AppSettings settings;
    const options::RememberedPaths paths(settings, programFolder);
    shell::setCurrentLanguageFile(paths.read(options::FileKind::Language));
    const options::SetBlock set = options::SetBlock::load(settings);
    exchange::browserRegistry().load(settings, set);
    constexpr std::uint32_t kLargestHotList = 100000;
    return {static_cast<int>(std::min(set.hotItemCount, kLargestHotList)), options::NetworkSettings::load(settings)};
}

bool openDatabase(const QString& path, OpenDatabase& db, const Profile& profile, PasswordSource& passwords,
                  bool createWhenMissing) {
    db.path = path;
    db.tree.setHotCapacity(profile.hotCapacity);
    if (createWhenMissing && !QFileInfo::exists(path)) {
        db.file.startNew();
        return true;
    }
    const bool loaded =
        db.file.load(path, db.tree, [&passwords] { return passwords.read(QStringLiteral("Password: ")); });
    if (!loaded) {
        printError(QStringLiteral("cannot open %1: not a Markvault database, damaged, or wrong password").arg(path));
    }
    return loaded;
}

bool saveDatabase(OpenDatabase& db) {
    if (!db.file.save(db.path, db.tree)) {
        printError(QStringLiteral("cannot write %1; the previous file is unchanged").arg(db.path));
        return false;
    }
    return true;
}

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = (QStringLiteral("markvault-cli: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

} // namespace mv::cli
