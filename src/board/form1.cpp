#include "board/form1.h"

#include <QCloseEvent>

// Placeholder until the board lands: an empty window with the board's caption.
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("岚朔记分牌V1.1"));
}

TForm1::~TForm1() = default;
