#pragma once
// 保存设置: refuses text the files cannot hold, writes what was loaded or changed, the team
// names when they must be, and restarts the program from them.
#include <functional>

class QWidget;

namespace dialog {

struct Controls;
struct Files;

// `restart` starts the program anew from the saved files and says whether it started; unset,
// the executable is started and this instance ends. Messages come up over `dialog`.
void Save(QWidget& dialog, const Controls& controls, Files& files, const std::function<bool()>& restart);

}  // namespace dialog
