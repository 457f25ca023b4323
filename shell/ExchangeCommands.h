#pragma once

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

class QWidget;

namespace mv::panel {
class CMarkvaultFormView;
}
namespace mv::store {
class BookmarkDocument;
}

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {
class MessageBoxes;
} // namespace mv::widgets

namespace mv::shell {

// The import and export commands of the Tools menu: file dialogs, the engines, the summary box.
class ExchangeCommands {
public:
    // A file the user chose, the dialog starting in `folder`; empty when cancelled. `filterIndex` is
    // read and updated.
    using HtmlChooser = std::function<QString(bool forExport, int& filterIndex, const QString& folder)>;

    ExchangeCommands(store::BookmarkDocument& document, foundation::AppContext& context,
                     widgets::MessageBoxes& messages, panel::CMarkvaultFormView& view, QWidget* window);

    void setHtmlChooser(HtmlChooser chooser) { chooseHtml_ = std::move(chooser); }

    void importHtml();
    void importFavorites();
    void importLastList();
    void exportHtml();
    // The Favorites import of the first start, without its summary, which is returned (empty when
    // there is no Favorites folder).
    QString importFavoritesSilently();

private:
    void showSummary(const QString& text);
    // Asks for an HTML file in the folder of the last one chosen (import or export), and remembers
    // the folder of the one chosen now.
    QString chooseHtml(bool forExport, int& filterIndex);

    store::BookmarkDocument& document_;
    foundation::AppContext& context_;
    widgets::MessageBoxes& messages_;
    panel::CMarkvaultFormView& view_;
    QWidget* window_;
    HtmlChooser chooseHtml_;
};

// The Favorites import of the very first start. Its thread asks the user-interface thread to insert
// the links, then waits until the panel has slid in for the first time before the summary shows,
// so that the box does not appear over an empty screen.
class FirstStartImport : public QObject {
    Q_OBJECT
public:
    using Insert = std::function<QString()>;
    using Show = std::function<void(const QString&)>;

    FirstStartImport(Insert insert, Show show, QObject* parent = nullptr);
    ~FirstStartImport() override;

    void start();
    // The panel's first slide-in ended.
    void release();
    bool isRunning() const { return thread_ != nullptr && thread_->isRunning(); }

protected:
    bool event(QEvent* event) override;

private:
    Insert insert_;
    Show show_;
    QString summary_;
    QSemaphore slidIn_;
    std::unique_ptr<QThread> thread_;
    bool released_ = false;
};

} // namespace mv::shell
