#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QDialogButtonBox;
class QTabWidget;

namespace mv::foundation {
class AppContext;
} // namespace mv::foundation

namespace mv::widgets {

// The tabbed dialog of the bookmark sheet and of the settings. The caller adds the pages and runs
// it modally; each mode remembers its last page in the options block for the next time, even
// across a restart. Pages that derive from PropertyPage are filled when first shown and checked
// before OK closes the sheet.
class CUrlPropertySheet : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Bookmark, Settings };
    // Shows a refusal of the OK button; tests record it instead.
    using Warning = std::function<void(QWidget* parent, const QString& text)>;

    CUrlPropertySheet(Mode mode, foundation::AppContext& context, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The sheet owns the page.
    void addPage(QWidget* page, const QString& title);
    int pageCount() const;
    QWidget* page(int index) const;
    int currentPage() const;
    void setCurrentPage(int index);
    void setWarning(Warning warning) { warning_ = std::move(warning); }

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::uint32_t& rememberedPage();
    void openPage(int index);
    void retranslate();

    foundation::AppContext& context_;
    Mode mode_;
    QTabWidget* tabs_;
    QDialogButtonBox* buttons_;
    Warning warning_;
    bool started_ = false;
};

} // namespace mv::widgets
