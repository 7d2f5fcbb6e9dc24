// Placeholder definitions until the menu and export land.
#include <QCloseEvent>

#include "board/form1.h"

void TForm1::setupPopupMenu() {}
void TForm1::N1Click() {}
void TForm1::N5Click() {}
void TForm1::N4Click() {}
void TForm1::N9Click() { close(); }
void TForm1::N2Click() {}
void TForm1::N6Click() {}
bool TForm1::FormClose() { return true; }
void TForm1::closeEvent(QCloseEvent* event) {
    if (FormClose()) event->accept();
    else event->ignore();
}
