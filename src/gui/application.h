#pragma once

// The application object and the window set of the program.

#include <QApplication>
#include <memory>

namespace kalvorin::gui {

class TForm1;
class TForm4;
class TForm5;

// The last net under every event handler: an error that escapes one is shown in a box
// titled "Kalvorin" with the error's own text, and the program goes on.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an error that escaped a handler or the start-up.
void ShowError(const std::exception& error);
void ShowUnknownError();

// The three windows, created in this order: the main window, the requirements dialog,
// the sampling-frequency dialog. The dialogs belong to the main window and go with it.
struct WindowSet {
  std::unique_ptr<TForm1> Form1;
  TForm4* Form4 = nullptr;
  TForm5* Form5 = nullptr;
  WindowSet();
  ~WindowSet();
  WindowSet(WindowSet&&) noexcept;
  WindowSet& operator=(WindowSet&&) noexcept;
};
WindowSet CreateWindowSet();

}  // namespace kalvorin::gui
