#pragma once

// The typing rule of every number entry (requirement cells, the dialogs' edits): only
// decimal digits, ",", "." and backspace are typed; every other character, control
// characters included (so copy, cut and paste shortcuts do nothing there), is discarded.
// Keys that type no character (arrows, Delete, Home, End) keep working, and so do Tab
// and Esc, which move the focus and cancel. Enter is the
// caller's: it either starts a design or is discarded too.

#include <QObject>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace kalvorin::gui {

// True for the characters a number entry accepts.
bool IsNumberCharacter(QChar c);

// What the rule does with one key press.
enum class KeyVerdict { Pass, Discard, Enter };
KeyVerdict JudgeKey(const QKeyEvent& key);

// True for an event that would put text into an entry past the key rule: a middle-button
// paste of the primary selection, a drop.
bool IsPasteBypass(const QEvent& event);

// Applies the rule to a line edit. onEnter, when given, runs on Enter (the key is then
// consumed); without it Enter is discarded like any other control character. The edit's
// context menu (with its Paste) and drops are switched off.
class NumberKeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit NumberKeyFilter(QLineEdit* edit, std::function<void()> onEnter = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> OnEnter;
};

}  // namespace kalvorin::gui
