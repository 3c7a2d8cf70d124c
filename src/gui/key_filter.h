#pragma once

// The typing rule of every number entry (requirement cells, the dialogs' edits): only
// decimal digits, a decimal separator and backspace are typed; every other character,
// control characters included, is discarded. Either "," or "." types the separator of
// the user's locale, and a text holds at most one: whatever can be typed is never
// rejected for its separator. A paste (Ctrl+V, Shift+Insert) is taken whole or not at
// all: dropping its other characters would change the number unseen ("1e-3" would become
// "13", "-5" would become "5"), so a paste that is not such a number is refused with a
// message and the entry keeps its text. Cut and copy shortcuts do nothing. Keys that type no character
// (arrows, Delete, Home, End) keep working, and so do Ctrl+A (select all), Tab and Esc,
// which move the focus and cancel. Enter is the caller's: it either starts a design or
// is discarded too.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace kalvorin::gui {

// True for the characters a number entry accepts.
bool IsNumberCharacter(QChar c);

// What the rule does with one key press: let the entry handle it, discard it, hand it
// to the caller as Enter, or have the caller put text in through NumberInput (a typed
// number character, or the clipboard's text for a paste).
enum class KeyVerdict { Pass, Discard, Enter, Type, Paste };
KeyVerdict JudgeKey(const QKeyEvent& key);

// What of input goes into an entry holding current, in place of its characters
// [selectionStart, selectionStart + selectionLength): the digits, and either separator
// as separator when the text keeps none, once.
QString NumberInput(const QString& current, int selectionStart, int selectionLength, const QString& input,
                    QChar separator);

// Puts input into edit at its cursor, in place of its selection, by the rule above.
void InsertNumberInput(QLineEdit& edit, const QString& input);

// What a paste of input into an entry holding current does, in place of its characters
// [selectionStart, selectionStart + selectionLength). Input without its surrounding
// blanks must be decimal digits with at most one separator (either one, written as
// separator), and no separator when the kept text has one; then Text is what goes in.
// Otherwise Refusal says why the paste is refused as a whole. A blank input does
// nothing: neither is set.
struct PasteVerdict {
  std::optional<QString> Text;
  QString Refusal;
};
PasteVerdict JudgePaste(const QString& current, int selectionStart, int selectionLength, const QString& input,
                        QChar separator);

// Where a refused paste is reported (a message box, a status bar).
using PasteRefusalSink = std::function<void(const QString& message)>;

// Pastes input into edit at its cursor, in place of its selection, or hands the refusal
// to refuse and leaves the edit as it is.
void PasteNumberInput(QLineEdit& edit, const QString& input, const PasteRefusalSink& refuse);

// Handles a key press by the rule for a line edit: true when the key is done with
// (typed, pasted, refused or discarded), false when the edit should handle it itself.
// Enter is the caller's and gives false.
bool ApplyKeyRule(QLineEdit& edit, const QKeyEvent& key, const PasteRefusalSink& refuse);

// True for an event that would put text into an entry past the key rule: a middle-button
// paste of the primary selection, a drop.
bool IsPasteBypass(const QEvent& event);

// Applies the rule to a line edit. onEnter, when given, runs on Enter (the key is then
// consumed); without it Enter is discarded like any other control character. A refused
// paste is shown in a message box over the edit's window. The edit's context menu (with
// its Paste) and drops are switched off.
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
