#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace mv::platform {

// How long a request may take; the HTTP client's usual defaults, kept in one place.
struct HttpTimeouts {
    long connectSeconds = 60;
    long stalledSeconds = 30; // a transfer that moves no data this long fails
};

struct StatusResult {
    enum class Kind { Status, NotOpened, NoStatus };
    Kind kind = Kind::NotOpened;
    int status = 0; // the final answer's status, after redirects
};

// One connection-reusing HTTP client (one per thread): keep-alive across requests, redirects
// followed (at most 10), no cache, the proxy from the environment.
class HttpSession {
public:
    // While `keepGoing` (when given) is false, a request under way is given up within about a
    // second and new ones fail at once: stopping a run never waits for a silent server.
    explicit HttpSession(const QString& userAgent, HttpTimeouts timeouts = {},
                         const std::atomic<bool>* keepGoing = nullptr);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    bool isOpen() const;

    // GET that stops at the response headers: only the status is wanted, bodies are never read.
    StatusResult status(const QString& url);

    // Downloads a small file (at most `maxBytes`). The error text on failure.
    std::optional<QString> download(const QString& url, QByteArray& content, qint64 maxBytes);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// Whether a TCP connection to host:port can be made within `timeoutSeconds`; when the environment
// sends http://host:port through a proxy (http_proxy or all_proxy, unless no_proxy names the host —
// the rules HttpSession follows too), whether the proxy can be reached. No request is made.
bool canConnect(const QString& host, int port, long timeoutSeconds);

} // namespace mv::platform
