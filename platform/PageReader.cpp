#include "platform/PageReader.h"

#include <QByteArray>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

// GLib names its signal members "signals"; with Qt's keywords off they do not clash, but its
// headers still come after Qt's.
#include <atspi/atspi.h>
#include <dbus/dbus.h>

namespace mv::platform {
namespace {

using Clock = std::chrono::steady_clock;

// A browser window is one of an application's first children; a busy browser has few of them.
constexpr int kMaxFrames = 64;
// Where the document sits below the object a window says it embeds, when that is a wrapper.
constexpr int kMaxDocumentDepth = 3;
constexpr int kMaxDocumentSearch = 24;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Ref = std::unique_ptr<T, Unref>;

struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using Text = std::unique_ptr<gchar, Free>;

QString textOf(gchar* owned) {
    const Text text(owned);
    return text ? QString::fromUtf8(text.get()) : QString();
}

// Each call to the accessibility bus may wait only for what is left of the read's time, so a
// hung browser costs the budget once and not once per call.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds budget) : end_(Clock::now() + budget) {}

    // False when the time is up; otherwise the next calls wait at most the time left.
    bool arm() const {
        const int left = leftMs();
        if (left <= 0) {
            return false;
        }
        // No extra grace for applications that started a moment ago: a starting browser that
        // does not answer in time gives no page, like any other. Half of what is left, because one
        // libatspi call may wait on the bus twice (Chromium's answers come that way); a healthy
        // browser answers in milliseconds either way.
        atspi_set_timeout(std::max(1, left / 2), 0);
        return true;
    }

    int leftMs() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
    }

private:
    Clock::time_point end_;
};

// The process behind an application's bus name, asked of the bus itself (libatspi's own
// question waits without any limit).
qint64 processOf(const char* busName, const Deadline& deadline) {
    DBusConnection* bus = atspi_get_a11y_bus();
    if (bus == nullptr || deadline.leftMs() <= 0) {
        return 0;
    }
    DBusMessage* question = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                         "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    if (question == nullptr) {
        return 0;
    }
    dbus_message_append_args(question, DBUS_TYPE_STRING, &busName, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* answer = dbus_connection_send_with_reply_and_block(bus, question, deadline.leftMs(), &error);
    dbus_message_unref(question);
    dbus_uint32_t pid = 0;
    if (answer != nullptr) {
        if (dbus_message_get_args(answer, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID) == 0) {
            pid = 0;
        }
        dbus_message_unref(answer);
    }
    dbus_error_free(&error);
    return static_cast<qint64>(pid);
}

constexpr std::chrono::milliseconds kAskAgainPause{50};

// libatspi handles its bus's messages on one GLib context, the default one unless told otherwise;
// whoever iterates it runs libatspi's handlers, which share libatspi's tables with the calls of a
// read. Until a thread reads, the messages wait on a context nobody iterates; then they are
// handled on the reading thread: during its calls, and by its event loop between reads.
GMainContext* waitingContext() {
    static GMainContext* const context = g_main_context_new(); // kept, as libatspi keeps its connection
    return context;
}

class AtspiPageReader final : public PageReader {
public:
    PageRead readPage(qint64 pid, const QString& windowTitle, std::chrono::milliseconds budget) override {
        readOnThisThread();
        return findPage(pid, windowTitle, Deadline(budget));
    }

    void readOnThisThread() override {
        GMainContext* reading = g_main_context_get_thread_default();
        if (reading == nullptr) {
            reading = g_main_context_default();
        }
        if (reading != handling_) {
            atspi_set_main_context(reading);
            handling_ = reading;
        }
    }

private:
    PageRead findPage(qint64 pid, const QString& windowTitle, const Deadline& deadline) {
        if (pid <= 0 || !deadline.arm()) {
            return {};
        }
        const Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop || !deadline.arm()) {
            return {};
        }
        PageRead best;
        const int applications = atspi_accessible_get_child_count(desktop.get(), nullptr);
        for (int index = 0; index < applications && deadline.arm(); ++index) {
            const Ref<AtspiAccessible> application(atspi_accessible_get_child_at_index(desktop.get(), index, nullptr));
            if (!application || processOfApplication(application.get(), deadline) != pid) {
                continue;
            }
            PageRead read = pageOf(application.get(), windowTitle, deadline);
            if (read.state == PageRead::State::Ready) {
                return read;
            }
            if (read.state > best.state) {
                best = read;
            }
        }
        return best;
    }

    // The bus never gives an application's unique name to another connection, so each name's
    // process is asked once, not on every read.
    qint64 processOfApplication(AtspiAccessible* application, const Deadline& deadline) {
        const AtspiApplication* owner = ATSPI_OBJECT(application)->app;
        if (owner == nullptr || owner->bus_name == nullptr) {
            return 0;
        }
        if (const auto known = processes_.find(owner->bus_name); known != processes_.end()) {
            return known->second;
        }
        const qint64 pid = processOf(owner->bus_name, deadline);
        if (pid > 0) {
            processes_.emplace(owner->bus_name, pid);
        }
        return pid;
    }

    static PageRead pageOf(AtspiAccessible* application, const QString& windowTitle, const Deadline& deadline) {
        const Ref<AtspiAccessible> frame = shownFrame(application, windowTitle, deadline);
        if (!frame) {
            return {};
        }
        // A browser builds a page's accessible objects some time after the window shows its title
        // (Chromium builds them only once asked, the first time a tool looks): until then it is
        // asked again, for what is left of the time.
        PageRead read = documentOf(frame.get(), windowTitle, deadline);
        while (read.state != PageRead::State::Ready && deadline.leftMs() > kAskAgainPause.count()) {
            std::this_thread::sleep_for(kAskAgainPause);
            read = documentOf(frame.get(), windowTitle, deadline);
        }
        return read;
    }

    static PageRead documentOf(AtspiAccessible* frame, const QString& windowTitle, const Deadline& deadline) {
        const Ref<AtspiAccessible> document = embeddedDocument(frame, deadline);
        if (!document) {
            return {};
        }
        PageRead read;
        read.state = PageRead::State::NotReady;
        const std::optional<DocumentFacts> facts = factsOf(document.get(), deadline);
        if (!facts) {
            return read;
        }
        switch (documentState(*facts, windowTitle)) {
        case DocumentState::OnDisplay:
            read.state = PageRead::State::Ready;
            read.page = {facts->name, facts->address};
            break;
        case DocumentState::Untitled:
            read.state = PageRead::State::Untitled;
            read.page.address = facts->address;
            break;
        case DocumentState::NotThePage:
            break;
        }
        return read;
    }

    // None when the time ran out before every answer came.
    static std::optional<DocumentFacts> factsOf(AtspiAccessible* document, const Deadline& deadline) {
        DocumentFacts facts;
        if (!deadline.arm()) {
            return std::nullopt;
        }
        facts.name = textOf(atspi_accessible_get_name(document, nullptr));
        if (!deadline.arm()) {
            return std::nullopt;
        }
        GHashTable* attributes = atspi_document_get_document_attributes(ATSPI_DOCUMENT(document), nullptr);
        if (attributes != nullptr) {
            // Firefox names the address "DocURL", Chromium "URI".
            for (const char* key : {"DocURL", "URI"}) {
                const auto* value = static_cast<const gchar*>(g_hash_table_lookup(attributes, key));
                if (value != nullptr && *value != '\0') {
                    facts.address = QString::fromUtf8(value);
                    break;
                }
            }
            g_hash_table_unref(attributes);
        }
        if (!deadline.arm()) {
            return std::nullopt;
        }
        facts.childCount = std::max(0, atspi_accessible_get_child_count(document, nullptr));
        return facts;
    }

    // The browser window the user looks at: the active one, else the one bearing the window's
    // title (the program itself is active when the user grabs through its own windows).
    static Ref<AtspiAccessible> shownFrame(AtspiAccessible* application, const QString& windowTitle,
                                           const Deadline& deadline) {
        if (!deadline.arm()) {
            return nullptr;
        }
        const int frames = std::min(atspi_accessible_get_child_count(application, nullptr), kMaxFrames);
        Ref<AtspiAccessible> titled;
        for (int index = 0; index < frames && deadline.arm(); ++index) {
            Ref<AtspiAccessible> frame(atspi_accessible_get_child_at_index(application, index, nullptr));
            if (!frame || !deadline.arm()) {
                continue;
            }
            const Ref<AtspiStateSet> states(atspi_accessible_get_state_set(frame.get()));
            if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE)) {
                return frame;
            }
            if (!titled && !windowTitle.isEmpty() && deadline.arm() &&
                textOf(atspi_accessible_get_name(frame.get(), nullptr)) == windowTitle) {
                titled = std::move(frame);
            }
        }
        return titled;
    }

    // A window embeds the document of the tab on display; the other tabs' documents are not
    // reachable this way.
    static Ref<AtspiAccessible> embeddedDocument(AtspiAccessible* frame, const Deadline& deadline) {
        if (!deadline.arm()) {
            return nullptr;
        }
        GArray* relations = atspi_accessible_get_relation_set(frame, nullptr);
        if (relations == nullptr) {
            return nullptr;
        }
        Ref<AtspiAccessible> embedded;
        for (guint index = 0; index < relations->len; ++index) {
            AtspiRelation* relation = g_array_index(relations, AtspiRelation*, index);
            if (!embedded && atspi_relation_get_relation_type(relation) == ATSPI_RELATION_EMBEDS &&
                atspi_relation_get_n_targets(relation) > 0) {
                embedded.reset(atspi_relation_get_target(relation, 0));
            }
            g_object_unref(relation);
        }
        g_array_free(relations, TRUE);
        return embedded ? documentWithin(std::move(embedded), deadline) : nullptr;
    }

    // The embedded object itself, or the first web document a few levels below it.
    static Ref<AtspiAccessible> documentWithin(Ref<AtspiAccessible> top, const Deadline& deadline) {
        std::deque<std::pair<Ref<AtspiAccessible>, int>> waiting;
        waiting.emplace_back(std::move(top), 0);
        for (int visited = 0; !waiting.empty() && visited < kMaxDocumentSearch && deadline.arm(); ++visited) {
            auto [object, depth] = std::move(waiting.front());
            waiting.pop_front();
            if (atspi_accessible_get_role(object.get(), nullptr) == ATSPI_ROLE_DOCUMENT_WEB) {
                return std::move(object);
            }
            if (depth + 1 >= kMaxDocumentDepth || !deadline.arm()) {
                continue;
            }
            const int children = std::min(atspi_accessible_get_child_count(object.get(), nullptr), kMaxDocumentSearch);
            for (int index = 0; index < children && deadline.arm(); ++index) {
                if (Ref<AtspiAccessible> child{atspi_accessible_get_child_at_index(object.get(), index, nullptr)}) {
                    waiting.emplace_back(std::move(child), depth + 1);
                }
            }
        }
        return nullptr;
    }

    std::unordered_map<std::string, qint64> processes_; // by unique bus name
    GMainContext* handling_ = nullptr;                  // where libatspi handles its bus's messages
};

} // namespace

DocumentState documentState(const DocumentFacts& document, const QString& windowTitle) {
    if (document.address.isEmpty()) {
        return DocumentState::NotThePage;
    }
    const QString name = document.name.simplified();
    if (name.isEmpty()) {
        return document.childCount > 0 ? DocumentState::Untitled : DocumentState::NotThePage;
    }
    return windowTitle.simplified().startsWith(name) ? DocumentState::OnDisplay : DocumentState::NotThePage;
}

std::unique_ptr<PageReader> PageReader::atspi() {
    // libatspi keeps one connection per process, shared by every reader and kept to the end.
    if (atspi_init() > 1) {
        // A failed start leaves libatspi half set up; undo it so that a later start can succeed.
        atspi_exit();
        return nullptr;
    }
    atspi_set_main_context(waitingContext());
    return std::make_unique<AtspiPageReader>();
}

} // namespace mv::platform
