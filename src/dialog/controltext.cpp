/*
 * Keeps a field's original cp936 bytes and the text shown for them as dynamic properties, so that
 * AnsiText converts anew only when the text differs.
 */
#include "dialog/controltext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include "core/ansi.h"

namespace dialog {

std::optional<std::string> AnsiText(const QLineEdit* field) {
    const QVariant bytes = field->property("ansiBytes");
    if (bytes.isValid() && field->property("ansiShown").toString() == field->text())
        return bytes.toByteArray().toStdString();
    return core::toAnsiExact(field->text());
}

void SetAnsiText(QLineEdit* field, const std::string& bytes) {
    const QString shown = core::fromAnsi(bytes);
    field->setProperty("ansiBytes", QByteArray(bytes.data(), qsizetype(bytes.size())));
    // Both properties are set before setText, whose change signal may lead a listener to call
    // AnsiText.
    field->setProperty("ansiShown", shown);
    field->setText(shown);
}

QLineEdit* TextFieldOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

}  // namespace dialog
