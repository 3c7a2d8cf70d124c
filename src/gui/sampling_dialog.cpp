#include "gui/sampling_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/design_run.h"
#include "core/number_text.h"
#include "core/requirement.h"
#include "gui/key_filter.h"
#include "gui/main_window.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/widget_helpers.h"

namespace kalvorin::gui {

TForm5::TForm5(TForm1& main) : QDialog(&main), Main(main) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Задайте частоту дискретизации"));
  setModal(false);

  Label1 = new QLabel(QStringLiteral("Частота дискретизации"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  new NumberKeyFilter(Edit1, [this] { Button1Click(); });  // Enter acts as "Ok"
  Label1->setBuddy(Edit1);
  QHBoxLayout* buttons = MakeDialogButtons(this, QStringLiteral("Ok"), Button1, Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
}

void TForm5::Button1Click() {
  const char separator = DecimalSeparator();
  core::SamplingCheck check;
  try {
    check = core::CheckSamplingFrequency(ToCore(Edit1->text()), Main.CurrentChoices(), Main.State, separator);
  } catch (const core::ConversionError& e) {
    // Nothing is stored; the dialog stays open with the text.
    ShowMessage(this, QString::fromUtf8(e.what()));
    return;
  }
  if (!check.Accepted) {
    for (const std::string& message : check.Messages) ShowMessage(this, FromCore(message));
    return;
  }
  Main.SetSamplingFrequencyText(Edit1->text());
  // The run reads and checks the whole requirement again with the new sampling frequency
  // and stores it together with the edges it warped. Stored ahead of the run, a
  // frequency the run then rejects would un-warp the edges of the design in place with
  // the wrong frequency at the next order change.
  Main.RunGuarded(core::RunFromTable);
  hide();
}

void TForm5::Button2Click() { hide(); }

void TForm5::reject() { Button2Click(); }

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  const QString last = Main.LastAcceptedSamplingFrequencyText();
  if (!last.isEmpty()) Edit1->setText(last);
}

}  // namespace kalvorin::gui
