#pragma once

#include <QAbstractSpinBox>

#include <cstdint>
#include <optional>

namespace mv::panel {

// The visit count: digits with spin buttons. It can hold a text that is no integer (empty, or too
// large), which the page refuses when the sheet closes with OK.
class VisitCountBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit VisitCountBox(QWidget* parent = nullptr);

    void setCount(std::int32_t count);
    // None when the text is not an integer.
    std::optional<std::int32_t> count() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace mv::panel
