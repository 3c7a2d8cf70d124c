// kalvorin: the desktop program. One main window and two dialogs, all created at start;
// the program ends when the main window closes.

#include <exception>

#include "gui/application.h"
#include "gui/main_window.h"

int main(int argc, char** argv) {
  kalvorin::gui::Application app(argc, argv);
  try {
    kalvorin::gui::WindowSet windows = kalvorin::gui::CreateWindowSet();
    windows.Form1->show();
    app.exec();
  } catch (const std::exception& error) {
    kalvorin::gui::ShowError(error);
  } catch (...) {
    kalvorin::gui::ShowUnknownError();
  }
  return 0;
}
