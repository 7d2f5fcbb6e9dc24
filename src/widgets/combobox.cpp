#include "widgets/combobox.h"

#include <QCompleter>
#include <QLineEdit>

#include "widgets/oneline.h"

namespace widgets {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    KeepOnOneLine(lineEdit());
    if (QCompleter* c = completer()) {
        c->setCompletionMode(QCompleter::InlineCompletion);
        c->setCaseSensitivity(Qt::CaseInsensitive);
    }
    connect(this, &QComboBox::textActivated, this, [this] { emit userChanged(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit userChanged(); });
    resize(121, 21);
}

void ComboBox::setText(const QString& text) {
    setEditText(text);  // emits neither textActivated nor textEdited
}

}  // namespace widgets
