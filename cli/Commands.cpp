/*
 * Runs the markvault-cli command line. parse splits the arguments into a command, positional
 * words, valued options and flags. A CommandRunner then checks the command against its table,
 * creates the application context and a bookmark document with the profile's save settings, and
 * calls one handler. Handlers that only read open the database without its lock; handlers that
 * change it take the lock before reading and save through saveDatabase. Each handler returns the
 * exit code, and the password kept for passwd is wiped when the runner ends.
 */
#include "cli/Commands.h"

#include "cli/CliSupport.h"
#include "exchange/CheckReceiver.h"
#include "exchange/ImportCommands.h"
#include "exchange/JsonListing.h"
#include "exchange/LinkChecker.h"
#include "foundation/AppContext.h"
#include "options/NetworkSettings.h"
#include "options/SaveSettings.h"
#include "platform/SafeRead.h"
#include "platform/Secrets.h"
#include "store/Backups.h"
#include "store/Fingerprint.h"
#include "store/StreamingSearch.h"
#include "store/TreeOperations.h"
#include "store/TreeWalk.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <functional>
#include <map>

namespace mv::cli {
namespace {

// Printed as is by run for --help or -h before any parsing, so it appears even when the other
// arguments are wrong.
const char kUsage[] = "usage: markvault-cli COMMAND DB [options]\n"
                      "\n"
                      "commands:\n"
                      "  info DB                          item count, hot count, password, author, description\n"
                      "  ls DB [--json]                   the bookmark tree\n"
                      "  add DB --title T --url U [--folder A/B]   add a link (creates DB when missing)\n"
                      "  export DB OUT.html               write the tree as a bookmark HTML file\n"
                      "  import DB IN.html                read a bookmark HTML file into \"Imported bookmarks\"\n"
                      "                                   (creates DB when missing)\n"
                      "  import-favorites DB FOLDER       read a folder of .url shortcuts into \"IE Favorites\"\n"
                      "                                   (creates DB when missing)\n"
                      "  dupes DB [--json]                bookmarks that repeat an earlier address\n"
                      "  clear-empty DB                   remove bookmarks without address and emptied folders\n"
                      "  passwd DB                        set, change or remove the password\n"
                      "  find DB TEXT                     every bookmark whose title or address contains TEXT\n"
                      "  check DB [--json] [--skip-connectivity-test]\n"
                      "                                   request every link; exit 1 when some are broken\n"
                      "  backups DB                       the kept earlier versions: time, size, items\n"
                      "  restore DB BACKUP [--in-place]   put a kept version back (the current file is kept too)\n"
                      "\n"
                      "options:\n"
                      "  --password-stdin   read passwords as lines of standard input instead of the terminal\n"
                      "  --in-place         write a database that has other names (hard links) in place; the old\n"
                      "                     version is kept as a backup first, so 'restore' can undo a cut write\n"
                      "  --help             this text\n"
                      "  --version          the program's version\n"
                      "\n"
                      "Commands that change DB wait while another program writes it (\"lock_wait\" seconds\n"
                      "in the profile's [Settings], 10 by default), then fail naming that program.\n";

// positional keeps the bare words after the command in order; every command in run's table needs
// at least one, so positional[0] is the database path in any handler.
struct Invocation {
    QString command;
    QStringList positional;
    // A repeated option keeps its last value, because each occurrence overwrites the map entry.
    std::map<QString, QString> values; // --title, --url, --folder
    CommonOptions options;
};

// Returns nullopt for an unlisted '--' word or a valued option with nothing after it. Flags may
// stand anywhere, e.g. `add db --title T --json` gives command 'add', positional ['db'], values
// {--title: T} and json set.
std::optional<Invocation> parse(const QStringList& arguments) {
    Invocation call;
    const QStringList valued{QStringLiteral("--title"), QStringLiteral("--url"), QStringLiteral("--folder")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (valued.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            // The next word is taken as the value whatever it looks like, so `--title --json` sets
            // the title to "--json" and does not set the flag.
            call.values[argument] = arguments.at(++i);
        } else if (argument == QLatin1String("--json")) {
            call.options.json = true;
        } else if (argument == QLatin1String("--skip-connectivity-test")) {
            call.options.skipConnectivityTest = true;
        } else if (argument == QLatin1String("--password-stdin")) {
            call.options.passwordStdin = true;
        } else if (argument == QLatin1String("--in-place")) {
            call.options.inPlace = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else if (call.command.isEmpty()) {
            call.command = argument;
        } else {
            call.positional << argument;
        }
    }
    return call;
}

// Used as the sink of Utf8Output and by find; it succeeds only when fwrite took every byte, so a
// short write makes the command end with 1.
bool writeToStandardOutput(std::span<const char> bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// "Title  <address>", or the title alone: one line of `ls` and `find`, written without a QString.
void putDescription(exchange::Utf8Output& out, const store::BookmarkRecord& record) {
    out.putUtf16(store::slotView(record.title));
    if (!store::slotIsEmpty(record.address)) {
        out.put("  <");
        out.putUtf16(store::slotView(record.address));
        out.put('>');
    }
    out.put('\n');
}

// The QString counterpart of putDescription, used for check's rows, which arrive as QStrings.
QString describe(const QString& title, const QString& address) {
    return address.isEmpty() ? title : title + QStringLiteral("  <") + address + QLatin1Char('>');
}

// Builds the whole indented document in memory before printing, unlike the streamed listing of `ls
// --json`.
void printJson(const QJsonDocument& document) {
    printOut(QString::fromUtf8(document.toJson(QJsonDocument::Indented)));
}

// Wipes a password when the scope that read it ends, however it ends.
class WipedOnExit {
public:
    explicit WipedOnExit(QString& secret) : secret_(secret) {}
    ~WipedOnExit() { platform::wipe(secret_); }
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;

private:
    // Held by reference: the wipe acts on the caller's string, which must outlive this object.
    QString& secret_;
};

// Owns one invocation from dispatch to exit. Every handler assumes that context_ and document_
// exist, and only run creates them, so handlers must be reached through run.
class CommandRunner {
public:
    // passwords_ reads call_ after call_ has been moved in; this works only because call_ is
    // declared before passwords_, so the order of those two fields must stay.
    explicit CommandRunner(Invocation call) : call_(std::move(call)), passwords_(call_.options.passwordStdin) {}
    ~CommandRunner() { platform::wipe(password_); }
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    int run();

private:
    using Handler = std::function<int()>;

    // An exact count, not a minimum: an extra word such as a stray path is a usage error rather
    // than being ignored.
    bool needArguments(qsizetype count) const { return call_.positional.size() == count; }
    const QString& databasePath() const { return call_.positional.at(0); }
    store::BookmarkDocument& document() { return *document_; }
    const store::BookmarkTree& tree() { return document_->tree(); }
    // For commands that only read: no lock, so that reading never waits for a writer.
    bool open() { return openDatabase(databasePath(), document(), passwords_, false, keptPassword()); }
    // For commands that change the database: its lock is held from before the read until after the
    // save, so that two changes in a row never lose one of them.
    bool openForChange(bool createWhenMissing = false) {
        // The lock comes first; when lockDatabase fails, the short-circuit skips the read
        // entirely.
        return lockDatabase(document(), databasePath()) &&
               openDatabase(databasePath(), document(), passwords_, createWhenMissing, keptPassword());
    }
    // Only a password change needs the password the database opened with, afterwards.
    QString* keptPassword() { return call_.command == QLatin1String("passwd") ? &password_ : nullptr; }
    // Returns 0 or 1 so that handlers can return it directly as their exit code.
    int save() { return saveDatabase(document(), databasePath(), call_.options.inPlace) ? 0 : 1; }
    // The import summary is shown only once the import is safely in the file.
    int saveAndShow(const QString& summary) {
        if (save() != 0) {
            return 1;
        }
        printOut(summary);
        return 0;
    }

    int info();
    int list();
    int add();
    int exportHtml();
    int importHtml();
    int importFavorites();
    int dupes();
    int clearEmpty();
    int passwd();
    int find();
    int check();
    int backups();
    int restore();
    // Built anew on each call from the path and document_'s backup policy, so it needs document_,
    // which run creates before any handler.
    store::DatabaseBackups databaseBackups() const {
        return store::DatabaseBackups(databasePath(), document_->backupPolicy());
    }

    Invocation call_;
    PasswordSource passwords_;
    // The profile is read, never written: the tool saves no settings.
    std::unique_ptr<foundation::AppContext> context_;
    std::unique_ptr<store::BookmarkDocument> document_;
    // Filled only for passwd (see keptPassword), wiped right after setPassword and again by the
    // destructor.
    QString password_;
};

// The command and its argument count are checked before any context exists, so a wrong call reads
// no profile and no database.
int CommandRunner::run() {
    struct Command {
        qsizetype arguments;
        Handler handler;
    };
    // Each count includes DB; e.g. 'find' needs DB and TEXT, so `find db` alone returns 2.
    const std::map<QString, Command> commands{
        {QStringLiteral("info"), {1, [this] { return info(); }}},
        {QStringLiteral("ls"), {1, [this] { return list(); }}},
        {QStringLiteral("add"), {1, [this] { return add(); }}},
        {QStringLiteral("export"), {2, [this] { return exportHtml(); }}},
        {QStringLiteral("import"), {2, [this] { return importHtml(); }}},
        {QStringLiteral("import-favorites"), {2, [this] { return importFavorites(); }}},
        {QStringLiteral("dupes"), {1, [this] { return dupes(); }}},
        {QStringLiteral("clear-empty"), {1, [this] { return clearEmpty(); }}},
        {QStringLiteral("passwd"), {1, [this] { return passwd(); }}},
        {QStringLiteral("find"), {2, [this] { return find(); }}},
        {QStringLiteral("check"), {1, [this] { return check(); }}},
        {QStringLiteral("backups"), {1, [this] { return backups(); }}},
        {QStringLiteral("restore"), {2, [this] { return restore(); }}},
    };
    const auto command = commands.find(call_.command);
    if (command == commands.end() || !needArguments(command->second.arguments)) {
        // An empty command means the line held only flags, e.g. `--json` alone.
        printError(call_.command.isEmpty() ? QStringLiteral("no command given (see --help)")
                                           : QStringLiteral("wrong use of '%1' (see --help)").arg(call_.command));
        return 2;
    }
    // The document keeps a pointer to the context's browsers, so context_ is created first; being
    // declared before document_, it is also destroyed after it.
    context_ = std::make_unique<foundation::AppContext>();
    document_ = std::make_unique<store::BookmarkDocument>(&context_->browsers());
    // Applied before the handler runs, so every open and save of this run follows the profile's
    // save settings.
    options::SaveSettings::load(context_->settings()).applyTo(*document_);
    return command->second.handler();
}

int CommandRunner::info() {
    if (!open()) {
        return 1;
    }
    const store::DatabaseHeader& header = document().header();
    // Password shows "yes" only when the header's passwordSet is exactly 1; any other value prints
    // "no".
    printOut(QStringLiteral("Items: %1\nHot items: %2\nPassword: %3\nAuthor: %4\nDescription: %5\n")
                 .arg(QString::number(tree().itemCount()), QString::number(tree().hotList().count()),
                      header.passwordSet == 1 ? QStringLiteral("yes") : QStringLiteral("no"),
                      store::slotText(header.author), store::slotText(header.description)));
    return 0;
}

int CommandRunner::list() {
    if (!open()) {
        return 1;
    }
    // Written item by item as the tree is walked, never as a whole document.
    exchange::Utf8Output out(writeToStandardOutput);
    if (call_.options.json) {
        exchange::writeJsonListing(tree(), out);
    } else {
        store::walkTree(
            tree().root(),
            [&out](const store::BookmarkItem* item, int depth) {
                // Two spaces per depth, so an item at depth 2 starts at column 4.
                out.putSpaces(2 * depth);
                putDescription(out, *item->record());
            },
            [](const store::BookmarkItem*, int) {});
    }
    // The exit code comes from finish, so a failed write at any point of the listing ends with 1.
    return out.finish() ? 0 : 1;
}

int CommandRunner::add() {
    const auto title = call_.values.find(QStringLiteral("--title"));
    const auto url = call_.values.find(QStringLiteral("--url"));
    // Checked before opening, so a missing option never creates or locks the database.
    if (title == call_.values.end() || url == call_.values.end()) {
        printError(QStringLiteral("add needs --title and --url"));
        return 2;
    }
    if (!openForChange(true)) {
        return 1;
    }
    store::BookmarkItem* parent = tree().root();
    const auto folder = call_.values.find(QStringLiteral("--folder"));
    if (folder != call_.values.end()) {
        // Empty segments are dropped, so "A//B/" and "/A/B" both mean A, then B inside A.
        for (const QString& name : folder->second.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            store::BookmarkItem* next = nullptr;
            // Stops at the first match: of two children with the same title, the one in the lower
            // row is used.
            for (int row = 0; row < parent->childCount() && next == nullptr; ++row) {
                if (parent->child(row)->title() == name) {
                    next = parent->child(row);
                }
            }
            // A folder is created with no fingerprint and no address; a null result ends the walk,
            // and the error below reports it as too deep nesting.
            parent = next != nullptr ? next : document().createItem({name, store::kNoFingerprint, {}, 0}, parent);
            if (parent == nullptr) {
                break;
            }
        }
    }
    // Nothing has been saved when this fails, so folders made above live only in memory and are
    // dropped with the document.
    if (parent == nullptr || document().createItem({title->second, store::computeFingerprint(url->second), url->second},
                                                   parent) == nullptr) {
        printError(
            QStringLiteral("folders nest at most %1 levels deep; nothing was added").arg(store::kMaxNestingDepth));
        return 1;
    }
    return save();
}

// Only reads the database, so it takes no lock; OUT is positional[1].
int CommandRunner::exportHtml() {
    if (!open()) {
        return 1;
    }
    if (!exchange::exportBookmarkHtml(call_.positional.at(1), tree())) {
        printError(QStringLiteral("cannot write %1").arg(call_.positional.at(1)));
        return 1;
    }
    return 0;
}

int CommandRunner::importHtml() {
    if (!openForChange(true)) {
        return 1;
    }
    const QString source = call_.positional.at(1);
    QString summary;
    // The callback only stores the summary; saveAndShow prints it once the save has succeeded.
    switch (exchange::runHtmlImport(document(), source, context_->texts(),
                                    [&summary](const QString& text) { summary = text; })) {
    case exchange::HtmlImportResult::CannotOpen: {
        // The reason is chosen in order: the kind reported by nonRegularKind, then a path that
        // does not exist, else a generic "cannot be opened".
        const QString kind = platform::nonRegularKind(source);
        printError(QStringLiteral("cannot read %1: %2")
                       .arg(source, !kind.isEmpty()              ? QStringLiteral("it is %1, not a file").arg(kind)
                                    : !QFileInfo::exists(source) ? QStringLiteral("no such file")
                                                                 : QStringLiteral("it cannot be opened")));
        return 1;
    }
    case exchange::HtmlImportResult::NotBookmarkFile:
        printError(QStringLiteral("%1 is not a bookmark HTML file").arg(source));
        return 1;
    case exchange::HtmlImportResult::TooLarge:
        printError(QStringLiteral("cannot read %1: the file is too large").arg(source));
        return 1;
    case exchange::HtmlImportResult::Imported:
        break;
    }
    return saveAndShow(summary);
}

int CommandRunner::importFavorites() {
    if (!openForChange(true)) {
        return 1;
    }
    const QString folder = call_.positional.at(1);
    QString summary;
    // A null return is the only failure this command reports, and it is described as FOLDER not
    // being a folder.
    if (exchange::runFavoritesImport(document(), false, folder, context_->texts(),
                                     [&summary](const QString& text) { summary = text; }) == nullptr) {
        printError(QStringLiteral("%1 is not a folder").arg(folder));
        return 1;
    }
    return saveAndShow(summary);
}

int CommandRunner::dupes() {
    if (!open()) {
        return 1;
    }
    // Records that repeat an earlier address, as the usage text puts it; the listing below keeps
    // the order of this vector.
    const std::vector<const store::BookmarkRecord*> duplicates = store::findDuplicates(tree());
    if (call_.options.json) {
        QJsonArray rows;
        for (const store::BookmarkRecord* record : duplicates) {
            rows.append(QJsonObject{{QStringLiteral("title"), store::slotText(record->title)},
                                    {QStringLiteral("address"), store::slotText(record->address)}});
        }
        // With --json the result is always an array, empty when there are no duplicates.
        printJson(QJsonDocument(rows));
        return 0;
    }
    exchange::Utf8Output out(writeToStandardOutput);
    for (const store::BookmarkRecord* record : duplicates) {
        putDescription(out, *record);
    }
    return out.finish() ? 0 : 1;
}

int CommandRunner::clearEmpty() {
    if (!openForChange()) {
        return 1;
    }
    // The count is printed only after the save has succeeded, so a failed save never claims
    // removals.
    const int removed = store::clearEmptyBookmarks(document());
    if (save() != 0) {
        return 1;
    }
    printOut(QStringLiteral("Removed %1 empty items\n").arg(removed));
    return 0;
}

int CommandRunner::passwd() {
    if (!openForChange()) {
        return 1;
    }
    // nullopt (no answer at all) leaves the file untouched; an empty string is a valid answer and
    // removes the password, as the prompt says.
    std::optional<QString> password = passwords_.read(QStringLiteral("New password (empty to remove): "));
    if (!password) {
        printError(QStringLiteral("no new password given; nothing changed"));
        return 1;
    }
    const WipedOnExit wipeNew(*password);
    // With --password-stdin one line sets the password and no second line is read; on a terminal
    // the new password must be typed twice.
    if (!call_.options.passwordStdin) {
        std::optional<QString> confirmation = passwords_.read(QStringLiteral("Confirm the new password: "));
        // Compared before the confirmation is wiped; a missing confirmation never equals a present
        // password, so it counts as a mismatch.
        const bool same = confirmation == password;
        if (confirmation) {
            platform::wipe(*confirmation);
        }
        if (!same) {
            printError(QStringLiteral("the passwords differ; nothing changed"));
            return 1;
        }
    }
    // password_ holds the password the database opened with, kept because the command is passwd;
    // any result other than Changed is reported as a wrong current password.
    const store::PasswordChange change = document().setPassword(password_, *password);
    // Wiped at once, not only in the destructor, so the old password is gone before the file is
    // saved.
    platform::wipe(password_);
    if (change != store::PasswordChange::Changed) {
        printError(QStringLiteral("the current password does not match; nothing changed"));
        return 1;
    }
    return save();
}

int CommandRunner::find() {
    // The records are searched as they are inflated, without building the tree. The lines wait
    // until the whole file has proved sound, so that a damaged file prints its error alone, as the
    // commands that load it do.
    exchange::Utf8Output lines;
    // The password callback runs only when the search asks for one; each matching record is
    // appended to lines.
    const store::FileResult result = store::findInDatabaseFile(
        databasePath(), call_.positional.at(1), [this] { return passwords_.read(QStringLiteral("Password: ")); },
        [&lines](const store::BookmarkRecord& record) { putDescription(lines, record); });
    if (!result) {
        printError(QStringLiteral("cannot open ") + store::describeFileResult(result, databasePath()));
        return 1;
    }
    // Everything buffered is handed over as one array and written with a single fwrite, so a write
    // failure gives exit code 1.
    const QByteArray text = lines.take();
    return writeToStandardOutput(text) ? 0 : 1;
}

// Collects a link check's results and ends the local event loop with the summary.
class CheckCollector : public exchange::CheckConsumer {
public:
    explicit CheckCollector(QEventLoop& loop) : loop_(loop) {}
    // Only rows are kept; checkLine messages are dropped, and each collected row becomes a broken
    // entry in check's output.
    void checkRow(const exchange::CheckRow& row) override { rows.push_back(row); }
    void checkLine(int, const QString&) override {}
    // The only call that quits the loop, so loop.exec in check returns only after checkDone.
    void checkDone(const exchange::CheckTotals& done) override {
        totals = done;
        loop_.quit();
    }

    std::vector<exchange::CheckRow> rows;
    exchange::CheckTotals totals;

private:
    QEventLoop& loop_;
};

int CommandRunner::check() {
    if (!open()) {
        // Returns 2, not 1, when the database cannot be opened, so a script can tell "could not
        // check" from "some links are broken".
        return 2;
    }
    const options::NetworkSettings network = options::NetworkSettings::load(context_->settings());
    // The probe uses host, port and timeout from the profile's network settings;
    // --skip-connectivity-test runs the check without it.
    if (!call_.options.skipConnectivityTest &&
        !exchange::testInternetConnection(network.checkHost, network.checkPort, network.checkTimeoutSeconds)) {
        printError(context_->text(foundation::Text::MessageNoInternet));
        return 2;
    }
    // The loop is entered only when start succeeds, since it ends only through checkDone; wait is
    // called either way before the collected results are read.
    QEventLoop loop;
    CheckCollector collector(loop);
    exchange::CheckReceiver receiver(collector, &tree());
    exchange::LinkCheckRun run(tree(), &receiver, context_->texts());
    if (run.start()) {
        loop.exec();
    }
    run.wait();
    const exchange::CheckTotals& totals = collector.totals;
    if (call_.options.json) {
        QJsonArray broken;
        for (const exchange::CheckRow& row : collector.rows) {
            broken.append(
                QJsonObject{{QStringLiteral("status"), row.value},
                            {QStringLiteral("statusText"), exchange::brokenStatusText(row.value, context_->texts())},
                            {QStringLiteral("title"), row.title},
                            {QStringLiteral("address"), row.address}});
        }
        const QJsonObject summary{{QStringLiteral("records"), totals.records},
                                  {QStringLiteral("empty"), totals.empty},
                                  {QStringLiteral("checked"), totals.checked},
                                  {QStringLiteral("broken"), totals.broken},
                                  {QStringLiteral("seconds"), totals.seconds}};
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("broken"), broken}, {QStringLiteral("summary"), summary}}));
    } else {
        QString out;
        for (const exchange::CheckRow& row : collector.rows) {
            out += exchange::brokenStatusText(row.value, context_->texts()) + QStringLiteral("  ") +
                   describe(row.title, row.address) + QLatin1Char('\n');
        }
        for (const QString& line : exchange::summaryLines(totals, context_->texts())) {
            out += line + QLatin1Char('\n');
        }
        printOut(out);
    }
    // Exit 1 when any row was collected, that is, when at least one link is broken.
    return collector.rows.empty() ? 0 : 1;
}

int CommandRunner::backups() {
    const std::vector<store::BackupEntry> entries = databaseBackups().list();
    QString out;
    for (const store::BackupEntry& entry : entries) {
        // Each backup's header is read on its own; an unreadable header shows "?" items instead of
        // failing the listing.
        const std::optional<store::DatabaseHeader> header = store::DatabaseFile::readHeaderOf(entry.path);
        out += QStringLiteral("%1  %2  %3 bytes  %4 items\n")
                   .arg(entry.name, entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                        QString::number(entry.size), header ? QString::number(header->itemCount) : QStringLiteral("?"));
    }
    // Tested after the loop; with no entries the error names the folder where backups are looked
    // for.
    if (entries.empty()) {
        printError(
            QStringLiteral("no backups of %1 (they would be in %2)").arg(databasePath(), databaseBackups().folder()));
        return 1;
    }
    printOut(out);
    return 0;
}

int CommandRunner::restore() {
    store::DatabaseBackups kept = databaseBackups();
    // Looked up before locking, so a wrong backup name never waits for another writer.
    const std::optional<store::BackupEntry> entry = kept.find(call_.positional.at(1));
    if (!entry) {
        printError(QStringLiteral("no backup %1 of %2 (see 'backups')").arg(call_.positional.at(1), databasePath()));
        return 1;
    }
    // The database is not opened here; document() serves only to take the lock, like the other
    // commands that change the file.
    if (!lockDatabase(document(), databasePath())) {
        return 1;
    }
    // One timestamp serves both the restore and the rotation after it.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (const QString failure =
            kept.restore(*entry, store::BookmarkDocument::fileKey(databasePath()), now, call_.options.inPlace);
        !failure.isEmpty()) {
        // The hint is added only when --in-place was not given and the file has more than one hard
        // link.
        const bool hardLinked = !call_.options.inPlace && platform::fileFactsOf(databasePath()).links > 1;
        printError(QStringLiteral("cannot restore %1: %2%3")
                       .arg(entry->name, failure, hardLinked ? QStringLiteral(" (--in-place writes it)") : QString()));
        return 1;
    }
    // Rotates only after a successful restore, with the same time as the restore.
    kept.rotate(now);
    printOut(QStringLiteral("Restored %1 as %2\n").arg(entry->name, databasePath()));
    return 0;
}

} // namespace

// --help, then --version, are answered before parsing, so either wins over bad options, and --help
// wins over --version.
int run(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        printOut(QString::fromLatin1(kUsage));
        return 0;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        printOut(QStringLiteral("markvault-cli %1\n").arg(QStringLiteral(MARKVAULT_VERSION)));
        return 0;
    }
    const std::optional<Invocation> call = parse(arguments);
    if (!call) {
        printError(QStringLiteral("unknown or incomplete option (see --help)"));
        return 2;
    }
    // The runner is a temporary, so its destructor wipes password_ as soon as the command returns.
    return CommandRunner(*call).run();
}

} // namespace mv::cli
