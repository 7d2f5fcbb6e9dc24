#include "widgets/oneline.h"

#include <QLineEdit>
#include <QValidator>

#include "core/oneline.h"

namespace widgets {
namespace {

// A line edit hands every change of its text to its validator, which may rewrite it.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        if (input.contains(u'\r') || input.contains(u'\n')) {
            pos = int(core::OnOneLine(input.left(pos)).size());
            input = core::OnOneLine(input);
        }
        return Acceptable;
    }
};

}  // namespace

void KeepOnOneLine(QLineEdit* field) { field->setValidator(new OneLineValidator(field)); }

}  // namespace widgets
