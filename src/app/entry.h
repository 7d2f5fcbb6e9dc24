#pragma once
// The program entry, in its start-up order: the application, the board, the settings
// dialog, then the message loop with the board maximised.
#include <functional>

class BoardWindow;

// `beforeShow` runs just before the board is shown (the start-up benchmark watches its
// first frame from there).
int RunScoreboard(int& argc, char** argv, const std::function<void(BoardWindow&)>& beforeShow = {});
