#include "support/RealBrowser.h"

#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/XvfbDesktop.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace mv::test {
namespace {

// Nothing may leave the machine: every address other than the loopback server's goes to a port
// where nobody listens, and the first-run pages, updates and reports are off.
const char kFirefoxPreferences[] = R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.urlbar.autoFill", false);
user_pref("browser.urlbar.suggest.searches", false);
user_pref("browser.search.suggest.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("toolkit.startup.max_resumed_crashes", -1);
user_pref("app.normandy.enabled", false);
user_pref("app.update.disabledForTesting", true);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.trr.mode", 5);
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.ssl", "127.0.0.1");
user_pref("network.proxy.ssl_port", 9);
user_pref("services.settings.server", "http://127.0.0.1:9/");
)";

} // namespace

RealBrowser::RealBrowser(const QString& program, const TestHome& home, const XvfbDesktop& desktop,
                         const QString& address)
    : desktop_(desktop) {
    QProcessEnvironment environment = desktop.environment();
    QStringList arguments;
    const QString profile = home.path(QStringLiteral("browser-profile"));
    QDir().mkpath(profile);
    if (isChromium(program)) {
        // Chromium shows its pages to accessibility tools only when told to.
        environment.insert(QStringLiteral("ACCESSIBILITY_ENABLED"), QStringLiteral("1"));
        arguments << QStringLiteral("--force-renderer-accessibility") << QStringLiteral("--user-data-dir=") + profile
                  << QStringLiteral("--no-first-run") << QStringLiteral("--no-default-browser-check")
                  << QStringLiteral("--password-store=basic") << QStringLiteral("--disable-gpu")
                  << QStringLiteral("--disable-background-networking") << QStringLiteral("--disable-component-update")
                  << QStringLiteral("--disable-sync") << QStringLiteral("--disable-default-apps")
                  << QStringLiteral("--proxy-server=http://127.0.0.1:9")
                  << QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
        if (geteuid() == 0) {
            arguments << QStringLiteral("--no-sandbox"); // Chromium refuses to run as root otherwise
        }
        program_ = program;
        handOver_ = arguments;
    } else {
        home.writeFile(QStringLiteral("browser-profile/user.js"), kFirefoxPreferences);
        environment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
        arguments << QStringLiteral("--no-remote") << QStringLiteral("--new-instance") << QStringLiteral("--profile")
                  << profile;
    }
    arguments << address;
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(home.path(QStringLiteral("browser.log")));
    process_.setChildProcessModifier([] { setsid(); });
    process_.start(program, arguments);
}

QByteArray RealBrowser::titledPage(const QByteArray& title) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title +
           "</h1><p>A page to grab.</p></body></html>";
}

bool RealBrowser::openTab(const QString& address) {
    if (!handOver_.isEmpty()) {
        // A second start with the same profile hands the address to the running Chromium, which
        // opens it in a new tab in front: no keys typed into a bar that may not have the focus yet.
        QProcess second;
        second.setProcessEnvironment(process_.processEnvironment());
        second.setStandardOutputFile(QProcess::nullDevice());
        second.setStandardErrorFile(QProcess::nullDevice());
        second.start(program_, handOver_ + QStringList{address});
        return second.waitForFinished(30000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }
    const auto key = [this](const char* keys) {
        return desktop_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
    };
    const auto activeTitle = [this] {
        return desktop_
            .output(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
            .value_or(QByteArray());
    };
    const QByteArray before = activeTitle();
    // The new tab has opened once the window's title is no longer the shown page's.
    if (!key("ctrl+t") || !waitUntil(
                              [&] {
                                  const QByteArray now = activeTitle();
                                  return !now.isEmpty() && now != before;
                              },
                              std::chrono::seconds(10))) {
        return false;
    }
    // Chromium's new-tab page may keep the focus from the address bar until asked. Where the
    // focus is cannot be seen from outside the browser: a short pause lets it get there.
    if (!key("ctrl+l")) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return desktop_.run(QStringLiteral("xdotool"),
                        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), address}) &&
           key("Return");
}

RealBrowser::~RealBrowser() {
    const qint64 group = process_.processId();
    if (group <= 0) {
        return;
    }
    ::kill(static_cast<pid_t>(-group), SIGCONT);
    ::kill(static_cast<pid_t>(-group), SIGTERM);
    if (!process_.waitForFinished(5000)) {
        ::kill(static_cast<pid_t>(-group), SIGKILL);
        process_.waitForFinished(3000);
    }
    // Helpers that outlived the main process.
    ::kill(static_cast<pid_t>(-group), SIGKILL);
}

} // namespace mv::test
