#pragma once

#include <QMutex>
#include <QMutexLocker>

namespace mv::shell {

// A process-wide value that the user-interface thread sets and worker threads read.
template <typename T> class GuardedValue {
public:
    T get() const {
        const QMutexLocker lock(&mutex_);
        return value_;
    }
    void set(T value) {
        const QMutexLocker lock(&mutex_);
        value_ = std::move(value);
    }

private:
    mutable QMutex mutex_;
    T value_{};
};

} // namespace mv::shell
