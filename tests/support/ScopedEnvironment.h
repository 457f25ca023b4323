#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <utility>

namespace mv::test {

// Sets environment variables of this process for the life of the object; a null value removes
// the variable. The previous values come back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    explicit ScopedEnvironment(const std::map<QByteArray, QByteArray>& values) {
        for (const auto& [name, value] : values) {
            set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value.first) {
                qputenv(name.constData(), value.second);
            } else {
                qunsetenv(name.constData());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const QByteArray& name, const QByteArray& value) {
        if (saved_.count(name) == 0) {
            saved_[name] = {qEnvironmentVariableIsSet(name.constData()), qgetenv(name.constData())};
        }
        if (value.isNull()) {
            qunsetenv(name.constData());
        } else {
            qputenv(name.constData(), value);
        }
    }

private:
    std::map<QByteArray, std::pair<bool, QByteArray>> saved_;
};

} // namespace mv::test
