#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace mv::test {

class TestHome;
class XvfbDesktop;

// A real Firefox or Chromium on a private desktop, with a fresh profile below the test's home and
// every address but the loopback one sent nowhere, so nothing leaves the machine. It runs in a
// process group of its own, so that its helper processes end with it.
class RealBrowser {
public:
    // `program` is "firefox-esr" or "chromium" (or another name of the same families); Chromium
    // runs with renderer accessibility on, as a user is told to start it.
    RealBrowser(const QString& program, const TestHome& home, const XvfbDesktop& desktop, const QString& address);
    ~RealBrowser();
    RealBrowser(const RealBrowser&) = delete;
    RealBrowser& operator=(const RealBrowser&) = delete;

    bool started() { return process_.waitForStarted(10000); }
    // Opens `address` in a new tab and shows it, as a user does with Ctrl+T, typing and Enter.
    bool openTab(const QString& address);
    qint64 processId() const { return process_.processId(); }

    static bool isChromium(const QString& program) { return program.contains(QLatin1String("chrom")); }
    // A small web page titled `title`, for a loopback server to give the browser.
    static QByteArray titledPage(const QByteArray& title);

private:
    const XvfbDesktop& desktop_;
    QProcess process_;
    // Chromium: the command line of a second start, which hands an address to the running browser.
    QString program_;
    QStringList handOver_;
};

} // namespace mv::test
