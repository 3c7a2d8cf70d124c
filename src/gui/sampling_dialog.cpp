#include "gui/sampling_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/design_run.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/requirement.h"
#include "gui/key_filter.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/widget_helpers.h"

namespace kalvorin::gui {

TForm5::TForm5(core::Session& session, QWidget* parent) : QDialog(parent), Model(session) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Задайте частоту дискретизации"));
  setModal(false);

  Label1 = new QLabel(QStringLiteral("Частота дискретизации"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  new NumberKeyFilter(Edit1, [this] { Button1Click(); });  // Enter acts as "Ok"
  Label1->setBuddy(Edit1);
  QHBoxLayout* buttons = MakeDialogButtons(this, FromCore(core::messages::OkButton), Button1, Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Wide enough that the window frame shows the whole title (drawn bold by most window
  // managers, in a font a little larger than the dialog's, and centred) beside its icon
  // and its three buttons: ten lines' height of room, as openbox needs.
  QFont titleFont = font();
  titleFont.setBold(true);
  Label1->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 10 * fontMetrics().height() -
                          layout->contentsMargins().left() - layout->contentsMargins().right());

  connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
}

void TForm5::Button1Click() {
  // Nothing is stored for a refused frequency; the dialog stays open with the text.
  const core::Session::SamplingAnswer answer = Model.SetSamplingFrequency(ToCore(Edit1->text()));
  if (!answer.Accepted) {
    for (const std::string& message : answer.Messages) ShowMessage(this, FromCore(message));
    return;
  }
  if (!answer.Run.Message.empty()) ShowMessage(parentWidget(), FromCore(answer.Run.Message));
  hide();
}

// The switch to digital that opened the dialog is undone: the selector shows what the
// table holds.
void TForm5::Button2Click() {
  hide();
  Model.CancelRealizationChange();
}

void TForm5::reject() { Button2Click(); }

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  const std::string& last = Model.LastDigitalSamplingText();
  if (!last.empty()) Edit1->setText(FromCore(last));
  // Offered selected, as a field entered from the keyboard: typing replaces it.
  Edit1->selectAll();
  Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace kalvorin::gui
