#pragma once

// The sampling-frequency dialog: asked when an existing design is switched to digital.
// "Ok" checks the new sampling frequency against the band edges of the design in place,
// stores it and designs the requirement again. Modeless.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvorin::gui {

class TForm1;

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(TForm1& main);

  void Button1Click();
  void Button2Click();

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  // Opens with the sampling frequency of the last accepted digital design.
  void showEvent(QShowEvent* event) override;
  // Esc and the window's close button: "Отмена".
  void reject() override;

 private:
  TForm1& Main;
};

}  // namespace kalvorin::gui
