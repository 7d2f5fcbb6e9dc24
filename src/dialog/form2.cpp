#include "dialog/form2.h"

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置"));
    FormCreate();
}

void TForm2::FormCreate() {}
