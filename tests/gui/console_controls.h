#pragma once
// The console's controls as tests find them: by object name.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace consoletest {

template <typename W>
W* control(const QWidget& console, const char* name) {
    return console.findChild<W*>(QString::fromLatin1(name));
}

// Slot n's row; all nullptr for a slot the board does not show.
struct Row {
    QWidget* frame = nullptr;
    QLabel* mark = nullptr;
    QLabel* name = nullptr;
    QLabel* score = nullptr;
    QPushButton* subtract = nullptr;
    QPushButton* add = nullptr;
};

inline Row row(const QWidget& console, int slot) {
    const QString base = QStringLiteral("row%1").arg(slot);
    Row r;
    r.frame = console.findChild<QWidget*>(base);
    r.mark = console.findChild<QLabel*>(base + "Mark");
    r.name = console.findChild<QLabel*>(base + "Name");
    r.score = console.findChild<QLabel*>(base + "Score");
    r.subtract = console.findChild<QPushButton*>(base + "Subtract");
    r.add = console.findChild<QPushButton*>(base + "Add");
    return r;
}

}  // namespace consoletest
