#include "gui/key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

namespace kalvorin::gui {

bool IsNumberCharacter(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.') ||
         c == QLatin1Char('\b');
}

KeyVerdict JudgeKey(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return KeyVerdict::Enter;
  // Moving the focus and cancelling type nothing either.
  if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Escape)
    return KeyVerdict::Pass;
  // Shift+Insert and Shift+Delete paste and cut without typing a character.
  if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut)) return KeyVerdict::Discard;
  const QString text = key.text();
  if (text.isEmpty()) return KeyVerdict::Pass;  // navigation and editing keys type nothing
  for (const QChar c : text)
    if (!IsNumberCharacter(c)) return KeyVerdict::Discard;
  return KeyVerdict::Pass;
}

bool IsPasteBypass(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return static_cast<const QMouseEvent&>(event).button() == Qt::MiddleButton;
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return true;
    default:
      return false;
  }
}

NumberKeyFilter::NumberKeyFilter(QLineEdit* edit, std::function<void()> onEnter)
    : QObject(edit), OnEnter(std::move(onEnter)) {
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setAcceptDrops(false);
  edit->installEventFilter(this);
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    switch (JudgeKey(*static_cast<QKeyEvent*>(event))) {
      case KeyVerdict::Pass:
        return false;
      case KeyVerdict::Discard:
        return true;
      case KeyVerdict::Enter:
        if (OnEnter) OnEnter();
        return true;
    }
  }
  if (IsPasteBypass(*event)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace kalvorin::gui
