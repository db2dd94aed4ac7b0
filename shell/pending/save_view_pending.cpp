// F5 before the export library provides the save-view command: the key is
// taken and nothing is saved. Built only while export/save_view.cpp is
// missing.
#include "zoom/saver_window.h"

void SaverWindow::SaveView(Message&) {}
