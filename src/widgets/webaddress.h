#pragma once
#include <QString>

namespace widgets {

// Opens a web address in the default browser; a failure is silent.
void OpenWebAddress(const QString& address);

}  // namespace widgets
