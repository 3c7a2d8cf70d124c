#include "gui/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "gui/main_window.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/requirements_dialog.h"
#include "gui/sampling_dialog.h"

namespace kalvorin::gui {

namespace {

// Texts of Qt's file dialogs that Debian's Russian Qt translations lack: the kind of an
// entry in the "Тип" column (Qt 6 moved them to a context the translation does not have
// yet), in the words the desktop's file managers use. Searched before Qt's own.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (!context || !source || qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    if (!qstrcmp(source, "Folder")) return QStringLiteral("Папка");
    if (!qstrcmp(source, "Drive")) return QStringLiteral("Диск");
    if (!qstrcmp(source, "Shortcut")) return QStringLiteral("Ярлык");
    if (!qstrcmp(source, "Unknown")) return QStringLiteral("Неизвестно");
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(ApplicationTitle));
  // Where QSettings keeps the window's geometry: ~/.config/Kalvorin/Kalvorin.conf.
  setOrganizationName(QString::fromUtf8(ApplicationTitle));
  setDesktopFileName(QStringLiteral("kalvorin"));
  // The program speaks Russian, and so do Qt's own dialogs and buttons (the file
  // dialogs, the buttons of the message boxes), whatever the desktop's language; without
  // the translations installed they stay in English.
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTexts);
  installTranslator(new MissingQtTexts(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(error);
  } catch (...) {
    ShowUnknownError();
  }
  return false;
}

void ShowError(const std::exception& error) { ShowMessage(QApplication::activeWindow(), QString::fromUtf8(error.what())); }

void ShowUnknownError() { ShowMessage(QApplication::activeWindow(), QStringLiteral("Неизвестная ошибка")); }

WindowSet::WindowSet() = default;
WindowSet::~WindowSet() = default;
WindowSet::WindowSet(WindowSet&&) noexcept = default;
WindowSet& WindowSet::operator=(WindowSet&&) noexcept = default;

WindowSet CreateWindowSet() {
  WindowSet set;
  set.Form1 = std::make_unique<TForm1>();
  set.Form4 = new TForm4(set.Form1->Model, set.Form1.get());
  set.Form5 = new TForm5(set.Form1->Model, set.Form1.get());
  set.Form1->AttachDialogs(set.Form4, set.Form5);
  return set;
}

}  // namespace kalvorin::gui
