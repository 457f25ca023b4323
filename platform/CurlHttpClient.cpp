#include "platform/HttpClient.h"

#include <QByteArray>

#include <curl/curl.h>

#include <mutex>

namespace mv::platform {
namespace {

constexpr long kMaxRedirects = 10;
// Speeds below this many bytes per second count as a stall.
constexpr long kStallBytesPerSecond = 1;

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Aborting at the first body byte ends the transfer once the headers are in.
size_t refuseBody(char*, size_t, size_t, void*) {
    return 0;
}

struct DownloadBuffer {
    QByteArray* content;
    qint64 maxBytes;
    bool tooLarge = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* buffer = static_cast<DownloadBuffer*>(user);
    const std::size_t received = size * count;
    const auto bytes = static_cast<qint64>(received);
    if (buffer->content->size() + bytes > buffer->maxBytes) {
        buffer->tooLarge = true;
        return 0;
    }
    buffer->content->append(data, bytes);
    return received;
}

} // namespace

struct HttpSession::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    QByteArray userAgent;
    ~Handle() {
        curl_slist_free_all(headers);
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
        }
    }
};

// libcurl asks this at least once a second, also while nothing arrives; non-zero ends the transfer.
static int abandonWhenStopped(void* keepGoing, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(keepGoing)->load() ? 0 : 1;
}

HttpSession::HttpSession(const QString& userAgent, HttpTimeouts timeouts, const std::atomic<bool>* keepGoing)
    : handle_(std::make_unique<Handle>()) {
    initialiseCurl();
    handle_->curl = curl_easy_init();
    if (handle_->curl == nullptr) {
        return;
    }
    handle_->userAgent = userAgent.toUtf8();
    // Always the server's answer, never a cache's.
    handle_->headers = curl_slist_append(handle_->headers, "Cache-Control: no-cache");
    handle_->headers = curl_slist_append(handle_->headers, "Pragma: no-cache");
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, handle_->userAgent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle_->headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.stalledSeconds);
    if (keepGoing != nullptr) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &abandonWhenStopped);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(keepGoing));
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    // Bookmarks are web pages: a file: or other local scheme must not be read through a bookmark.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
}

HttpSession::~HttpSession() = default;

bool HttpSession::isOpen() const {
    return handle_->curl != nullptr;
}

StatusResult HttpSession::status(const QString& url) {
    if (!isOpen()) {
        return {};
    }
    CURL* curl = handle_->curl;
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, refuseBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    const CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (code > 0) {
        return {StatusResult::Kind::Status, static_cast<int>(code)};
    }
    // Connected, but what came back was no HTTP answer.
    if (result == CURLE_GOT_NOTHING || result == CURLE_WEIRD_SERVER_REPLY) {
        return {StatusResult::Kind::NoStatus, 0};
    }
    return {StatusResult::Kind::NotOpened, 0};
}

std::optional<QString> HttpSession::download(const QString& url, QByteArray& content, qint64 maxBytes) {
    if (!isOpen()) {
        return QStringLiteral("the HTTP client could not be started");
    }
    content.clear();
    DownloadBuffer buffer{&content, maxBytes};
    CURL* curl = handle_->curl;
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &buffer);
    const CURLcode result = curl_easy_perform(curl);
    if (buffer.tooLarge) {
        return QStringLiteral("the answer is larger than expected");
    }
    if (result != CURLE_OK) {
        return QString::fromUtf8(curl_easy_strerror(result)).left(254);
    }
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 400) {
        return QStringLiteral("the server answered HTTP %1").arg(code);
    }
    return std::nullopt;
}

bool canConnect(const QString& host, int port, long timeoutSeconds) {
    initialiseCurl();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    const QByteArray url = QStringLiteral("http://%1:%2/").arg(host).arg(port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
    // The proxy comes from the environment exactly as for the requests that follow, so on a network
    // that reaches the web only through a proxy the test reaches that proxy. A connect-only
    // transfer through an HTTP proxy opens the connection to the proxy and sends nothing.
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 0L);
    const bool connected = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return connected;
}

} // namespace mv::platform
