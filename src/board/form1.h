#pragma once
#include <QWidget>

class QDialog;

// The scoreboard window. Its constructor runs FormCreate to the end.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    // The settings dialog the menu entry shows modally.
    void setSettingsDialog(QDialog* dialog) { settingsDialog_ = dialog; }

private:
    void FormCreate();
    QDialog* settingsDialog_ = nullptr;
};
