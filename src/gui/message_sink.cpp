#include "gui/message_sink.h"

#include <QMessageBox>
#include <utility>

namespace kalvorin::gui {

namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;
  return sink;
}

}  // namespace

MessageSink InstallMessageSink(MessageSink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void ShowModalMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text, QMessageBox::Ok, parent);
  box.exec();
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
