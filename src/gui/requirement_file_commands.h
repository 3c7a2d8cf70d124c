#pragma once

// Saving and opening a requirement (".kalvorin.json", core/requirement_file.h) from the
// main window: the "Файл" menu's commands, Ctrl+S and Ctrl+O, and the recently used files
// (QSettings, the desktop's standard location). Opening is the session's one call: it
// designs as the requirements dialog's acceptance does (order changes become possible); a
// file that cannot be read or is not a sound requirement gives one message and changes
// nothing.
// The file names come from a replaceable chooser, so tests need no file dialog.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/session.h"

class QAction;
class QMenu;
class QWidget;

namespace kalvorin::gui {

// Asks for a file name to save to (save = true) or to open; empty when the user cancels.
using FileChooser = std::function<QString(QWidget* parent, bool save)>;
FileChooser InstallFileChooser(FileChooser chooser);

class RequirementFileCommands : public QObject {
  Q_OBJECT
 public:
  // Adds the commands to menu (and the recent files as its submenu); window is where the
  // file dialogs and the messages appear.
  RequirementFileCommands(core::Session& session, QWidget& window, QMenu& menu);

  // The commands of the menu, by name for the tests: "ActionOpen", "ActionSave".
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QMenu* Recent = nullptr;

  // Writes the requirement shown now; false (after its message) when it could not.
  bool SaveTo(const QString& path);
  // Writes it to the file it belongs to, or asks for one; false when it was not written.
  bool SaveCurrent();
  // Reads, checks and designs the requirement of a file; false (after its message, with
  // the window unchanged) when it could not.
  bool OpenFrom(const QString& path);

  // The requirement file named on the program's command line (`kalvorin FILE`, the menu
  // entry's %f): the first argument after the program's name, opened as File → Open
  // opens it. False when none is named or it could not be opened (after its message).
  bool OpenFromArguments(const QStringList& arguments);

  // The recently used files, newest first.
  QStringList RecentFiles() const;
  // A recent file, opened; one that is no longer there is dropped from the list with a
  // message.
  void OpenRecent(const QString& path);
  // The folder every file dialog of the program starts in: that of the requirement file
  // last opened or saved (the home folder before any).
  static QString StartFolder();

 private:
  void AskAndSave();
  void AskAndOpen();
  void Remember(const QString& path);
  void FillRecentMenu();

  core::Session& Model;
  QWidget& Window;
};

}  // namespace kalvorin::gui
