/*
 * A spin box for a visit count that keeps its value only as text. `setCount` writes the number and
 * `count` parses it back. `stepBy` moves the arrows within 0 to the int32 maximum, and `validate`
 * accepts an optional leading minus followed by ASCII digits. `stepEnabled` enables each arrow
 * from the parsed value.
 */
#include "panel/VisitCountBox.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace mv::panel {
namespace {

// Held as int64, so value + steps cannot overflow before the clamp.
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

} // namespace

VisitCountBox::VisitCountBox(QWidget* parent) : QAbstractSpinBox(parent) {}

void VisitCountBox::setCount(std::int32_t count) {
    lineEdit()->setText(QString::number(count));
}

std::optional<std::int32_t> VisitCountBox::count() const {
    bool ok = false;
    // Empty text, a lone minus, or a number beyond the int range fails to parse and gives nullopt.
    const int value = text().toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

void VisitCountBox::stepBy(int steps) {
    // Unreadable text steps from 0, so an empty box goes to 1. A stored -5 stepped up gives -4,
    // which the clamp raises to 0.
    const std::int64_t value = count().value_or(0);
    setCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(value + steps, 0, kLargest)));
    lineEdit()->selectAll();
}

QValidator::State VisitCountBox::validate(QString& input, int&) const {
    // Typing takes ASCII digits only, the ones a count is read from; a stored count below zero is shown as it is.
    const QStringView digits = input.startsWith(QLatin1Char('-')) ? QStringView(input).mid(1) : QStringView(input);
    const bool onlyDigits = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return onlyDigits ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled VisitCountBox::stepEnabled() const {
    const std::optional<std::int32_t> value = count();
    if (!value) {
        // Unreadable text enables both arrows; stepping down then clamps to 0.
        return StepUpEnabled | StepDownEnabled;
    }
    StepEnabled enabled = StepNone;
    if (*value < kLargest) {
        enabled |= StepUpEnabled;
    }
    if (*value > 0) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

} // namespace mv::panel
