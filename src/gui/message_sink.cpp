#include "gui/message_sink.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "core/messages.h"
#include "gui/platform.h"

namespace kalvorin::gui {

namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

MessageSink InstallMessageSink(MessageSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

namespace {

QString TitleFor(const QWidget* parent) {
  const QWidget* window = parent ? parent->window() : nullptr;
  // The window's title as shown, without the placeholder of the modified mark.
  QString title = window ? window->windowTitle().remove(QStringLiteral("[*]")).trimmed() : QString();
  return title.isEmpty() ? QString::fromUtf8(ApplicationTitle) : title;
}

SaveQuestion& CurrentQuestion() {
  static SaveQuestion question;
  return question;
}

}  // namespace

void ShowModalMessageBox(QWidget* parent, const QString& text) {
  // Every message of the program says why something was not done: a warning.
  QMessageBox box(QMessageBox::Warning, TitleFor(parent), text, QMessageBox::Ok, parent);
  // Qt's translation spells the button its own way; the program has one spelling of it.
  box.button(QMessageBox::Ok)->setText(FromCore(core::messages::OkButton));
  box.exec();
}

SaveQuestion InstallSaveQuestion(SaveQuestion question) {
  return std::exchange(CurrentQuestion(), std::move(question));
}

SaveAnswer AskToSave(QWidget* parent, const QString& text) {
  const SaveQuestion question = CurrentQuestion();
  if (question) return question(parent, text);
  QMessageBox box(QMessageBox::Question, TitleFor(parent), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
  }
}

void ShowMessage(QWidget* parent, const QString& text) {
  // Copied, so that a sink which replaces itself while it runs stays alive.
  const MessageSink sink = CurrentSink();
  if (sink)
    sink(parent, text);
  else
    ShowModalMessageBox(parent, text);
}

}  // namespace kalvorin::gui
