#include "widgets/combobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <QTimer>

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
    // The toolkit also "activates" the entry that matches the text when Enter is pressed and
    // when the focus leaves (opening the list takes it too): only a pick from the open list
    // or a step by key or wheel counts.
    connect(this, &QComboBox::textActivated, this, [this] {
        if (listOpen_ || stepping_) emit userChanged();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit userChanged(); });
    // The current entry follows the text however it was put there, for the list and the
    // arrow keys.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0 && entry != currentIndex()) {
            const QSignalBlocker quiet(this);
            setCurrentIndex(entry);
        }
    });
    resize(121, 21);
}

void ComboBox::setText(const QString& text) {
    setEditText(text);  // emits neither textActivated nor textEdited
    selectEntryOfText();
}

// The current entry is the one the text names, or none; the text stays as it is.
void ComboBox::selectEntryOfText() {
    const QString text = currentText();
    const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry == currentIndex()) return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(entry);
    if (currentText() != text) setEditText(text);
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const QScopedValueRollback step(stepping_, !(event->modifiers() & Qt::AltModifier) &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown));
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event) {
    const QScopedValueRollback step(stepping_, true);
    QComboBox::wheelEvent(event);
}

void ComboBox::showPopup() {
    selectEntryOfText();
    QComboBox::showPopup();
    listOpen_ = true;
}

void ComboBox::hidePopup() {
    QComboBox::hidePopup();
    // A pick is reported right after the list closes.
    QTimer::singleShot(0, this, [this] { listOpen_ = view()->isVisible(); });
}

}  // namespace widgets
