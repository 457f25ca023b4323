#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace mv::widgets {

// A page of the property sheet that fills its controls the first time the user opens it. A page
// never opened has nothing to say when the sheet closes with OK: what it would show stays as it was.
class PropertyPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    bool isOpened() const { return opened_; }
    void ensureOpened();
    // A value OK cannot take: the control that holds it and what to tell the user.
    struct InputProblem {
        QWidget* control;
        QString message;
    };
    // Asked before OK closes the sheet.
    virtual std::optional<InputProblem> checkInput() const { return std::nullopt; }

protected:
    virtual void open() = 0;

private:
    bool opened_ = false;
};

} // namespace mv::widgets
