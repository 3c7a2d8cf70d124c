// The offer of lower-order bandstop passband edges in the main window: the hint line
// beside the design, shown only when the moved edges lower the order, and its action,
// which writes the edges into the requirement row and designs as Enter does.

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QtTest>

#include "core/messages.h"
#include "gui/coefficients_window.h"
#include "gui_test_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

constexpr int BandstopIndex = 3;
constexpr int LowpassIndex = 0;

// A digital bandstop requirement at the start-up sampling frequency of 1, 3 dB / 90 dB,
// designed by Enter in its last cell.
void DesignBandstop(Windows& w, int approximation, const char* f1, const char* f2, const char* f3, const char* f4) {
  Select(w.Main().ComboBox1, BandstopIndex);
  Select(w.Main().ComboBox2, approximation);
  DesignTable& t = w.Table();
  t.SetText(RequirementCell(Field::First), Num("3"));
  t.SetText(RequirementCell(Field::Second), Num("90"));
  t.SetText(RequirementCell(Field::F1), Num(f1));
  t.SetText(RequirementCell(Field::F2), Num(f2));
  t.SetText(RequirementCell(Field::F3), Num(f3));
  t.SetText(RequirementCell(Field::F4), Num(f4));
  ClickCell(t, RequirementCell(Field::F4));
  PressEnter(t);
}

QString HintText(const char* order, const char* f1, const char* f4) {
  return QStringLiteral("Порядок можно снизить до %1, если принять границы полос пропускания F1 = %2, F4 = %3")
      .arg(QString::fromLatin1(order), Num(f1), Num(f4));
}

// The rectangle of a widget in its window's coordinates.
QRect InWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The width the status bar leaves its temporary message: the bar draws the message in
// what its visible widgets leave free, less a few pixels of margin at both ends.
constexpr int StatusMessageMargins = 18;
int MessageRoom(const QStatusBar* bar) {
  int room = bar->width() - StatusMessageMargins;
  for (const QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible()) room -= child->width();
  return room;
}

}  // namespace

class TestBandstopHint : public QObject {
  Q_OBJECT

 private slots:
  void hintOnlyWhenTheOrderIsLower_data();
  void hintOnlyWhenTheOrderIsLower();
  void takingTheEdgesWritesThemAndDesigns();
  void upperEdgeIsTheOneWritten();
  void designWithoutOfferHidesTheHint();
  void takenEdgesAreTheRequirementOfTheDialogToo();
  void temporaryNoteIsSeenWhileTheOfferIsShown_data();
  void temporaryNoteIsSeenWhileTheOfferIsShown();
};

// The offer's long hint used to sit in the status bar and leave a temporary note a few
// pixels, so the note of the order box or of the Python copy was not seen. At the size
// the window opens with, and at the one it opens with on a 1400×1000 screen (826×843),
// the whole note is in view beside the whole offer.
void TestBandstopHint::temporaryNoteIsSeenWhileTheOfferIsShown_data() {
  QTest::addColumn<QSize>("size");  // empty: the size the window opens with
  QTest::addColumn<bool>("pythonCopy");  // else an odd order typed into the order box
  QTest::newRow("openingSizeOrderBoxNote") << QSize() << false;
  QTest::newRow("openingSizePythonNote") << QSize() << true;
  QTest::newRow("wideScreenDefaultOrderBoxNote") << QSize(826, 843) << false;
  QTest::newRow("wideScreenDefaultPythonNote") << QSize(826, 843) << true;
}

void TestBandstopHint::temporaryNoteIsSeenWhileTheOfferIsShown() {
  QFETCH(QSize, size);
  QFETCH(bool, pythonCopy);
  Windows w;
  TForm1& m = w.Main();
  QVERIFY(QTest::qWaitForWindowExposed(&m));
  if (size.isValid()) {
    m.resize(size);
    QTRY_COMPARE(m.size(), size);
  }
  Select(m.ComboBox1, BandstopIndex);
  Select(m.ComboBox2, 0);
  AcceptThroughDialog(w, {Num("1"), Num("40"), Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QCOMPARE(m.CSpinEdit1->value(), 26);
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  QString note;
  if (pythonCopy) {
    m.ActionCoefficients->trigger();
    CoefficientsWindow* c = m.Coefficients;
    QTRY_VERIFY(c->isVisible());
    QVERIFY(c->ScipyButton->isEnabled());
    X11KeyClick(c->ScipyButton, Qt::Key_Space);
    note = FromCore(kalvorin::core::messages::ScipyCopied);
  } else {
    QSpinBox* spin = m.CSpinEdit1;
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    X11KeyClick(spin, Qt::Key_A, Qt::ControlModifier);
    X11KeyClick(spin, Qt::Key_2);
    X11KeyClick(spin, Qt::Key_9);
    X11KeyClick(spin, Qt::Key_Return);
    QTRY_COMPARE(spin->value(), 30);
    note = FromCore(kalvorin::core::messages::BoxOrderMadeEven) + QStringLiteral("30");
  }
  QStatusBar* bar = m.StatusBar;
  QTRY_COMPARE(bar->currentMessage(), note);
  // The offer is still there, whole and in the window.
  auto* hint = w.Find<QLabel>("BandstopHint");
  auto* take = w.Find<QPushButton>("BandstopTakeEdges");
  QVERIFY(hint->isVisible() && take->isVisible());
  QVERIFY(hint->text().startsWith(FromCore(kalvorin::core::messages::BandstopHintOrder)));
  const QRect window = m.rect();
  QVERIFY(window.contains(InWindow(hint)));
  QVERIFY(window.contains(InWindow(take)));
  // And so is the note: the bar in the window, with room for all of the note's text.
  QVERIFY(bar->isVisible());
  QVERIFY(window.contains(InWindow(bar)));
  QVERIFY(bar->height() >= bar->fontMetrics().height());
  const int needed = bar->fontMetrics().horizontalAdvance(note);
  QVERIFY2(needed <= MessageRoom(bar),
           qPrintable(QStringLiteral("the note needs %1 px, the bar leaves it %2 px").arg(needed).arg(MessageRoom(bar))));
}

// Digital bandstop Butterworth 800/1000/2000/2500 at 8000 Hz, 1 dB / 40 dB: the offer lowers
// the order from 26 to 22 with F4 = 2306.153641. Taken, it is the requirement everywhere:
// the requirements dialog shows it, and "Задать" designs it (not the 2500 it was given).
void TestBandstopHint::takenEdgesAreTheRequirementOfTheDialogToo() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, BandstopIndex);
  Select(m.ComboBox2, 0);
  AcceptThroughDialog(w, {Num("1"), Num("40"), Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QCOMPARE(m.CSpinEdit1->value(), 26);
  QPushButton* take = w.Find<QPushButton>("BandstopTakeEdges");
  QVERIFY(take->isVisible());
  QTest::mouseClick(take, Qt::LeftButton);
  QCOMPARE(m.CSpinEdit1->value(), 22);
  QCOMPARE(w.Table().Text(RequirementCell(Field::F4)), Num("2306.153641"));
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  QCOMPARE(d.Edit7->text(), Num("2306.153641"));
  QCOMPARE(d.Edit4->text(), Num("800"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QCOMPARE(m.CSpinEdit1->value(), 22);
  QCOMPARE(w.Table().Text(RequirementCell(Field::F4)), Num("2306.153641"));
}

// The published example at half the sampling frequency (the same pre-warped edges):
// 0.05, 0.1, 0.25, 0.3 with Fs = 1. Orders from the engine's reference table.
void TestBandstopHint::hintOnlyWhenTheOrderIsLower_data() {
  QTest::addColumn<int>("approximation");
  QTest::addColumn<QString>("edges");
  QTest::addColumn<int>("minimalOrder");
  QTest::addColumn<QString>("hint");  // empty: no hint
  QTest::newRow("butterworth") << 0 << "0.05 0.1 0.25 0.3" << 48 << HintText("40", "0.0737918", "0.3");
  QTest::newRow("chebyshev") << 1 << "0.05 0.1 0.25 0.3" << 22 << HintText("20", "0.0737918", "0.3");
  QTest::newRow("inverseChebyshev") << 2 << "0.05 0.1 0.25 0.3" << 22 << HintText("20", "0.0737918", "0.3");
  QTest::newRow("zolotarevCauerNotLower") << 3 << "0.05 0.1 0.25 0.3" << 14 << QString();
  QTest::newRow("lowerEdgeAlreadyOptimal") << 0 << "0.0737918 0.1 0.25 0.3" << 40 << QString();
}

void TestBandstopHint::hintOnlyWhenTheOrderIsLower() {
  QFETCH(int, approximation);
  QFETCH(QString, edges);
  QFETCH(int, minimalOrder);
  QFETCH(QString, hint);
  Windows w;
  const QStringList e = edges.split(QLatin1Char(' '));
  DesignBandstop(w, approximation, qPrintable(e[0]), qPrintable(e[1]), qPrintable(e[2]), qPrintable(e[3]));
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  // The minimal order stays in the order box; the hint is beside it.
  QCOMPARE(w.Main().CSpinEdit1->value(), minimalOrder);
  auto* label = w.Find<QLabel>("BandstopHint");
  auto* take = w.Find<QPushButton>("BandstopTakeEdges");
  QVERIFY(label);
  QVERIFY(take);
  QCOMPARE(label->isVisible(), !hint.isEmpty());
  QCOMPARE(take->isVisible(), !hint.isEmpty());
  if (!hint.isEmpty()) QCOMPARE(label->text(), hint);
}

void TestBandstopHint::takingTheEdgesWritesThemAndDesigns() {
  Windows w;
  DesignBandstop(w, 0, "0.05", "0.1", "0.25", "0.3");
  auto* take = w.Find<QPushButton>("BandstopTakeEdges");
  QVERIFY(take && take->isVisible());
  QTest::mouseClick(take, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  DesignTable& t = w.Table();
  QCOMPARE(t.Text(RequirementCell(Field::F1)), Num("0.0737918"));
  QCOMPARE(t.Text(RequirementCell(Field::F4)), Num("0.3"));
  // Designed as Enter would: the new minimal order is the offered one, the first variant
  // keeps the new edge, and there is nothing more to offer.
  QCOMPARE(w.Main().CSpinEdit1->value(), 40);
  QCOMPARE(w.Main().State.Order, 20);
  QCOMPARE(t.Text(VariantCell(1, Field::F1)), Num("0.0737918"));
  QVERIFY(!w.Find<QLabel>("BandstopHint")->isVisible());
  QVERIFY(!take->isVisible());
  QCOMPARE(w.Main().State.OrderSpinArmed, 1);
}

// Edges whose lower side is the harder one move F4 inward: 900, 1000, 2000, 2500 at
// Fs = 8000 scaled to Fs = 1; only the F4 cell is written.
void TestBandstopHint::upperEdgeIsTheOneWritten() {
  Windows w;
  DesignBandstop(w, 0, "0.1125", "0.125", "0.25", "0.3125");
  auto* take = w.Find<QPushButton>("BandstopTakeEdges");
  QVERIFY(take && take->isVisible());
  const int before = w.Main().CSpinEdit1->value();
  QTest::mouseClick(take, Qt::LeftButton);
  DesignTable& t = w.Table();
  QCOMPARE(t.Text(RequirementCell(Field::F1)), Num("0.1125"));
  QVERIFY(t.Text(RequirementCell(Field::F4)) != Num("0.3125"));
  QVERIFY(w.Main().CSpinEdit1->value() < before);
  QVERIFY(!take->isVisible());
}

void TestBandstopHint::designWithoutOfferHidesTheHint() {
  Windows w;
  DesignBandstop(w, 0, "0.05", "0.1", "0.25", "0.3");
  QVERIFY(w.Find<QLabel>("BandstopHint")->isVisible());
  // A lowpass design of the same cells has nothing to offer.
  DesignTable& t = w.Table();
  Select(w.Main().ComboBox1, LowpassIndex);
  ClickCell(t, RequirementCell(Field::F2));
  PressEnter(t);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QVERIFY(!w.Find<QLabel>("BandstopHint")->isVisible());
  QVERIFY(!w.Find<QPushButton>("BandstopTakeEdges")->isVisible());
}

KALVORIN_GUI_TEST_MAIN(TestBandstopHint)
#include "tst_bandstop_hint.moc"
