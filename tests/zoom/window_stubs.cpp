// Stand-ins for the saver window's shell operations, so that the engine
// tests link before the shell provides them. Nothing here runs in a test.
#include "zoom/saver_window.h"

SaverWindow::SaverWindow(WindowObject* parent, const char* title) : WindowObject(parent, title) {}
void SaverWindow::Teardown(bool releaseObject) { WindowObject::Teardown(releaseObject); }
void SaverWindow::DescribeClass(WindowClassAttributes& attributes) {
  WindowObject::DescribeClass(attributes);
}
void SaverWindow::PrepareWindow() {}
void SaverWindow::PaintWindow(HDC, PAINTSTRUCT&) {}
void SaverWindow::MouseMoved(Message&) {}
