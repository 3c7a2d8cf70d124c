// kalvorin: the desktop program. One main window and two dialogs, all created at start;
// the program ends when the main window closes. The main window's size and position and
// the choice of the dark look are kept between runs (in the user's settings). A requirement file named on the
// command line (`kalvorin FILE`) is opened once the window shows.

#include <QSettings>
#include <QTimer>
#include <exception>

#include "gui/application.h"
#include "gui/appearance.h"
#include "gui/main_window.h"
#include "gui/requirement_file_commands.h"
#include "gui/window_geometry.h"

int main(int argc, char** argv) {
  kalvorin::gui::Application app(argc, argv);
  try {
    QSettings settings;
    // The look before the first window: the user's choice, else the desktop's wish.
    kalvorin::gui::ApplyDarkLook(kalvorin::gui::StartsDark(settings, qEnvironmentVariable("GTK_THEME")));
    kalvorin::gui::WindowSet windows = kalvorin::gui::CreateWindowSet();
    // The main window comes back with the size and place it had when it was closed.
    kalvorin::gui::RestoreWindowGeometry(*windows.Form1, settings);
    windows.Form1->show();
    kalvorin::gui::TForm1* main = windows.Form1.get();
    QTimer::singleShot(0, main, [main] { main->FileCommands->OpenFromArguments(QCoreApplication::arguments()); });
    app.exec();
    kalvorin::gui::SaveWindowGeometry(*windows.Form1, settings);
  } catch (const std::exception& error) {
    kalvorin::gui::ShowError(error);
  } catch (...) {
    kalvorin::gui::ShowUnknownError();
  }
  return 0;
}
