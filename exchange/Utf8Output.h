#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace mv::exchange {

// Text written straight as UTF-8 bytes, for outputs of a whole database: no QString of the whole
// text is built and converted at the end. With a sink, the bytes go to it whenever the buffer
// fills and at finish(), so the output is never held whole; without one they stay for take().
class Utf8Output {
public:
    // Takes the next bytes; false when they could not be written.
    using Sink = std::function<bool(std::span<const char>)>;

    explicit Utf8Output(Sink sink = {});

    void put(char c) {
        *room(1) = c;
        ++used_;
    }
    void put(std::string_view ascii);
    void putSpaces(int count);
    // A lone surrogate becomes '?', as QString::toUtf8() writes it.
    void putUtf16(std::u16string_view text);
    void putNumber(std::int64_t value);

    // Hands the rest to the sink; false when the sink refused any of the output.
    bool finish();
    // Everything written, when there is no sink.
    QByteArray take();

private:
    // Room for `bytes` more bytes at the returned position.
    char* room(std::size_t bytes);

    Sink sink_;
    QByteArray buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

} // namespace mv::exchange
