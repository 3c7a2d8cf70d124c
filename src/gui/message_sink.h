#pragma once

// Every message box of the program goes through one sink: the requirement messages, the
// variant descriptions and the error display. The program's sink shows a modal box with
// the title of its window (or "Kalvorin") and an "Ok" button; a test installs its own sink and
// reads the texts instead of blocking on a box.

#include <QString>
#include <functional>

class QWidget;

namespace kalvorin::gui {

inline constexpr const char* ApplicationTitle = "Kalvorin";

// parent: the window the box belongs to (may be null).
using MessageSink = std::function<void(QWidget* parent, const QString& text)>;

// Replaces the sink; returns the one that was installed. An empty sink restores the
// modal box.
MessageSink InstallMessageSink(MessageSink sink);

// Shows one message and returns when the user has closed it.
void ShowMessage(QWidget* parent, const QString& text);

// The program's own sink: a modal box with the warning icon, titled as the window it
// belongs to ("Kalvorin" without one), with the text and an OK button.
void ShowModalMessageBox(QWidget* parent, const QString& text);

// The question before unsaved changes are lost: save them, drop them, or stay.
enum class SaveAnswer { Save, Discard, Cancel };
using SaveQuestion = std::function<SaveAnswer(QWidget* parent, const QString& text)>;
// Replaces the question (tests answer it themselves); returns the one installed. An
// empty one restores the modal box.
SaveQuestion InstallSaveQuestion(SaveQuestion question);
SaveAnswer AskToSave(QWidget* parent, const QString& text);

}  // namespace kalvorin::gui
