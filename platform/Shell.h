#pragma once

#include <QString>

#include <memory>

namespace mv::platform {

// Opening things the way the desktop does.
class Shell {
public:
    virtual ~Shell() = default;
    // Hands an address or file to the desktop's default handler (xdg-open).
    virtual bool openAddress(const QString& address) = 0;
    // Starts a program with one argument, never through a command interpreter.
    virtual bool startProgram(const QString& program, const QString& argument) = 0;
};

std::unique_ptr<Shell> makeSystemShell();

} // namespace mv::platform
