// The three windows under a long seeded sequence of random user input: keys into the
// table and the edits, clicks on cells, row numbers and buttons, selector changes, the
// order box, both dialogs opened, filled, accepted and closed. Most of the input is
// nonsense; enough of it is a plausible requirement that designs, order changes and
// switches of system run thousands of times. After every step the program must still
// be in a state a user could read: each result cell a number, the mark "*******" or
// empty, the order box within its bounds, and no message box without a text.

#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include "core/messages.h"
#include "core/number_text.h"
#include "gui/response_pane.h"
#include "gui_test_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// Fixed seeds, so a failure is reproduced by running the test again; each seed is a
// session of its own from start-up. Under the address and undefined-behaviour
// sanitizers of a Debug build each step (a design, its response drawn) costs some
// fifty times more, so that build runs a shorter session of the same seeds.
constexpr unsigned Seeds[] = {20261230u, 777u};
#ifdef KALVORIN_SANITIZED_BUILD
constexpr int StepsPerSession = 600;
#else
constexpr int StepsPerSession = 2000;
#endif

// The keys a user may press anywhere: what a number entry takes, what it discards, and
// the keys that move, edit or end an entry.
const int Keys[] = {Qt::Key_0,      Qt::Key_1,      Qt::Key_2,     Qt::Key_5,      Qt::Key_9,    Qt::Key_Comma,
                    Qt::Key_Period, Qt::Key_E,      Qt::Key_Minus, Qt::Key_A,      Qt::Key_Space, Qt::Key_Backspace,
                    Qt::Key_Delete, Qt::Key_Return, Qt::Key_Tab,   Qt::Key_Escape, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Home,  Qt::Key_End,    Qt::Key_F2,   Qt::Key_PageUp};

class Session {
 public:
  explicit Session(unsigned seed) : random(seed) {}

  // One random step; returns what it did, for the failure report.
  QString Step() {
    const int what = Uniform(0, 99);
    if (what < 22) return PressRandomKey();
    if (what < 36) return ClickRandomCell();
    if (what < 48) return TypePlausibleRequirement();
    if (what < 58) return ChangeSelector();
    if (what < 68) return UseOrderBox();
    if (what < 82) return UseRequirementsDialog();
    if (what < 92) return UseSamplingDialog();
    if (what < 94) return ClickButton(w.Main().BitBtn1, QStringLiteral("help"));
    return TypeRandomIntoDialogEdit();
  }

  // Every fault of the state the windows show, empty when there is none.
  QString Fault() {
    TForm1& m = w.Main();
    if (!m.isVisible()) return QStringLiteral("main window gone");
    DesignTable& t = w.Table();
    for (int row = 1; row <= VariantCount; ++row) {
      for (int column = 1; column < TableColumns; ++column) {
        const QString text = t.Text({row, column});
        if (text.isEmpty() || text == FromCoreText(kalvorin::core::messages::Unavailable)) continue;
        if (!kalvorin::core::TryParseNumber(ToCore(text), DecimalSeparator()))
          return QStringLiteral("cell (%1, %2) shows \"%3\"").arg(row).arg(column).arg(text);
      }
    }
    const QSpinBox* box = m.CSpinEdit1;
    if (box->value() < box->minimum() || box->value() > box->maximum())
      return QStringLiteral("order box %1 outside %2..%3").arg(box->value()).arg(box->minimum()).arg(box->maximum());
    // The response drawn: axes over finite, non-empty ranges, and no note shows a
    // number that is not one.
    const kalvorin::core::ResponsePicture& picture = m.Pane->Picture();
    for (const kalvorin::core::Range r : {picture.X, picture.Y})
      if (!std::isfinite(r.Min) || !std::isfinite(r.Max) || !(r.Min < r.Max))
        return QStringLiteral("plot axis over [%1, %2]").arg(r.Min).arg(r.Max);
    const QString notes = m.Pane->Notes->text();
    if (notes.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
        notes.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
      return QStringLiteral("plot note \"%1\"").arg(notes);
    for (const QString& message : w.TakeMessages()) {
      if (message.trimmed().isEmpty()) return QStringLiteral("a message box without a text");
      ++messages;
    }
    return {};
  }

  int Messages() const { return messages; }
  int Designs() const { return designs; }
  // Counts the steps after which the result rows show something else than before: a
  // new design, an order change or a switch of system.
  void CountDesign() {
    QStringList texts;
    DesignTable& t = w.Table();
    for (int row = 1; row <= VariantCount; ++row)
      for (int column = 1; column < TableColumns; ++column) texts << t.Text({row, column});
    if (texts != lastRows) ++designs;
    lastRows = texts;
  }

 private:
  static QString FromCoreText(std::string_view s) { return FromCore(s); }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  // A number as a user types it: fixed notation (the entries take no exponent), the
  // user's decimal separator.
  static QString Typed(double v) {
    QString s = QString::number(v, 'f', v < 1.0 ? 6 : 3);
    s.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
    return s;
  }

  // Two tolerances in the range of the system now selected, now and then outside it.
  QStringList PlausibleTolerances() {
    const int system = std::max(0, w.Main().ComboBox4->currentIndex());
    double first = 0.0;
    double second = 0.0;
    switch (system) {
      case 0: first = Real(0.01, 3.0); second = Real(10.0, 120.0); break;
      case 1: first = Real(0.001, 0.3); second = Real(1e-5, 0.1); break;
      case 2: first = Real(0.001, 0.2); second = Real(1e-5, 0.1); break;
      default: first = Real(0.1, 1.5); second = Real(3.0, 1e5); break;
    }
    if (Chance(10)) first *= 100.0;
    if (Chance(10)) second = 0.0;
    return {Typed(first), Typed(second)};
  }

  // Four ascending edges on a random scale (from below 1 to 1e6), sometimes close
  // together, now and then out of order; and a sampling frequency above twice the top.
  QStringList PlausibleEdges() {
    const double scale = std::pow(10.0, Real(-1.0, 6.0));
    double f = scale * Real(0.5, 1.0);
    QStringList edges;
    for (int i = 0; i < 4; ++i) {
      edges << Typed(f);
      f *= Chance(15) ? Real(1.0001, 1.01) : Real(1.1, 3.0);
    }
    if (Chance(8)) edges.swapItemsAt(Uniform(0, 2), 3);
    edges << Typed(f * (Chance(10) ? Real(0.5, 2.0) : Real(2.2, 10.0)));
    return edges;
  }

  QString PressRandomKey() {
    const int key = Keys[Uniform(0, static_cast<int>(std::size(Keys)) - 1)];
    QWidget* target = OpenEditor(w.Table());
    if (!target) target = QApplication::focusWidget();
    if (!target || !target->isVisible() || !target->isEnabled()) target = &w.Table();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    return QStringLiteral("key %1 on %2").arg(key).arg(target->objectName());
  }

  QString ClickRandomCell() {
    const TableCell cell{Uniform(0, TableRows - 1), Uniform(0, TableColumns - 1)};
    const Qt::MouseButton button = Chance(80) ? Qt::LeftButton : Qt::RightButton;
    ClickCell(w.Table(), cell, button);
    return QStringLiteral("click cell (%1, %2) button %3").arg(cell.Row).arg(cell.Column).arg(int(button));
  }

  QString TypePlausibleRequirement() {
    DesignTable& t = w.Table();
    const QStringList tolerances = PlausibleTolerances();
    const QStringList edges = PlausibleEdges();
    const QString texts[] = {tolerances[0], tolerances[1], edges[0], edges[1], edges[2], edges[3]};
    const int only = Chance(30) ? Uniform(0, FieldCount - 1) : -1;
    for (int i = 0; i < FieldCount; ++i) {
      if (only >= 0 && i != only) continue;
      ReplaceCellText(t, RequirementCell(static_cast<Field>(i)), Chance(3) ? QString() : texts[i]);
    }
    if (Chance(85)) PressEnter(t);
    return QStringLiteral("requirement %1").arg(QStringList(std::begin(texts), std::end(texts)).join(QLatin1Char(' ')));
  }

  QString ChangeSelector() {
    TForm1& m = w.Main();
    QComboBox* boxes[] = {m.ComboBox1, m.ComboBox2, m.ComboBox3, m.ComboBox4};
    QComboBox* box = boxes[Uniform(0, 3)];
    if (!box->isEnabled()) return QStringLiteral("%1 disabled").arg(box->objectName());
    const int index = Uniform(0, box->count() - 1);
    box->setCurrentIndex(index);
    emit box->activated(index);
    return QStringLiteral("%1 := %2").arg(box->objectName()).arg(index);
  }

  QString UseOrderBox() {
    QSpinBox* box = w.Main().CSpinEdit1;
    if (!box->isEnabled()) return QStringLiteral("order box disabled");
    switch (Uniform(0, 4)) {
      case 0: QTest::keyClick(box, Qt::Key_Up); return QStringLiteral("order up");
      case 1: QTest::keyClick(box, Qt::Key_Down); return QStringLiteral("order down");
      case 2: QTest::keyClick(box, Qt::Key_PageUp); return QStringLiteral("order page up");
      default: {
        const QString typed = QString::number(Uniform(0, 1200));
        box->selectAll();
        QTest::keyClicks(box, typed);
        if (Chance(70)) QTest::keyClick(box, Qt::Key_Return);
        return QStringLiteral("order typed %1").arg(typed);
      }
    }
  }

  QString UseRequirementsDialog() {
    TForm4& d = w.Dialog();
    if (!d.isVisible()) {
      if (Chance(50)) QTest::mouseClick(w.Main().Button2, Qt::LeftButton);
      else w.Main().Button2Click();
      if (!d.isVisible()) return QStringLiteral("requirements dialog did not open");
    }
    const QStringList tolerances = PlausibleTolerances();
    const QStringList edges = PlausibleEdges();
    QLineEdit* edits[] = {d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7, d.Edit1};
    const QString texts[] = {tolerances[0], tolerances[1], edges[0], edges[1], edges[2], edges[3], edges[4]};
    for (int i = 0; i < 7; ++i) {
      if (!edits[i]->isVisibleTo(&d) || Chance(20)) continue;
      SetEditText(edits[i], Chance(3) ? QString() : texts[i]);
    }
    if (Chance(85)) return ClickButton(d.Button1, QStringLiteral("dialog Задать"));
    return ClickButton(d.Button2, QStringLiteral("dialog close"));
  }

  QString UseSamplingDialog() {
    TForm5& s = w.Sampling();
    TForm1& m = w.Main();
    if (!s.isVisible()) {
      // The dialog opens on a switch to digital once order entry is enabled.
      if (!m.ComboBox3->isEnabled()) return QStringLiteral("realization disabled");
      m.ComboBox3->setCurrentIndex(1);
      emit m.ComboBox3->activated(1);
      if (!s.isVisible()) return QStringLiteral("digital chosen, no sampling dialog");
    }
    const QStringList edges = PlausibleEdges();
    SetEditText(s.Edit1, Chance(20) ? edges[Uniform(0, 4)] : Typed(Real(1.0, 1e7)));
    if (Chance(80)) return ClickButton(s.Button1, QStringLiteral("sampling Ok ") + s.Edit1->text());
    return ClickButton(s.Button2, QStringLiteral("sampling cancel"));
  }

  QString TypeRandomIntoDialogEdit() {
    QLineEdit* edits[] = {w.Dialog().Edit1, w.Dialog().Edit2, w.Dialog().Edit4, w.Dialog().Edit7,
                          w.Sampling().Edit1};
    QLineEdit* edit = edits[Uniform(0, static_cast<int>(std::size(edits)) - 1)];
    if (!edit->isVisible()) return QStringLiteral("edit hidden");
    const int n = Uniform(1, 6);
    for (int i = 0; i < n; ++i)
      QTest::keyClick(edit, static_cast<Qt::Key>(Keys[Uniform(0, static_cast<int>(std::size(Keys)) - 1)]));
    return QStringLiteral("random keys into %1: \"%2\"").arg(edit->objectName(), edit->text());
  }

  QString ClickButton(QPushButton* button, const QString& what) {
    if (!button->isVisible() || !button->isEnabled()) return what + QStringLiteral(" (not clickable)");
    QTest::mouseClick(button, Qt::LeftButton);
    return what;
  }

  std::mt19937 random;
  Windows w;
  int messages = 0;
  int designs = 0;
  QStringList lastRows;
};

}  // namespace

class TestRandomInput : public QObject {
  Q_OBJECT

 private slots:
  void seededSessionLeavesEveryWindowReadable_data();
  void seededSessionLeavesEveryWindowReadable();
};

void TestRandomInput::seededSessionLeavesEveryWindowReadable_data() {
  QTest::addColumn<unsigned>("seed");
  for (const unsigned seed : Seeds) QTest::newRow(QByteArray::number(seed).constData()) << seed;
}

void TestRandomInput::seededSessionLeavesEveryWindowReadable() {
  QFETCH(unsigned, seed);
  Session session(seed);
  std::deque<QString> recent;  // the last steps, for the report of a failure
  for (int step = 0; step < StepsPerSession; ++step) {
    recent.push_back(session.Step());
    // What the program leaves to the event loop between two actions of a user happens
    // too: the response of each new design is drawn.
    QCoreApplication::processEvents();
    if (recent.size() > 12) recent.pop_front();
    const QString fault = session.Fault();
    if (!fault.isEmpty()) {
      QStringList report;
      for (const QString& s : recent) report << s;
      QFAIL(qPrintable(QStringLiteral("step %1: %2\nlast steps:\n  %3").arg(step).arg(fault, report.join("\n  "))));
    }
    session.CountDesign();
  }
  // The sequence must have exercised the design, not only the checks: the rows changed
  // hundreds of times, and the checks spoke now and then.
  QVERIFY2(session.Designs() > StepsPerSession / 10, qPrintable(QString::number(session.Designs())));
  QVERIFY(session.Messages() > 0);
}

KALVORIN_GUI_TEST_MAIN(TestRandomInput)
#include "tst_random_input.moc"
