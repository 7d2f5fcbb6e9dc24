#include "board/form1.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("岚朔记分牌V1.1"));
    FormCreate();
}

void TForm1::FormCreate() {}
