#pragma once
#include <QDialog>

// The settings dialog, created hidden at start-up. Its constructor runs FormCreate.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

private:
    void FormCreate();
};
