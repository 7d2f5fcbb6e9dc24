/*
 * Hands the address to the desktop's URL handler and ignores the result.
 */
#include "widgets/webaddress.h"

#include <QDesktopServices>
#include <QUrl>

namespace widgets {

void OpenWebAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace widgets
