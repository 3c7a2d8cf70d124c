// Start-up and the last net under the event handlers: the window set, the application
// title, and errors that escape a handler shown in a box while the program goes on.

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QWindow>
#include <QXmlStreamReader>
#include <QFileIconProvider>
#include <QtTest>
#include <stdexcept>

#include "gui_test_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// An object whose event handler fails the way a handler can.
class Failing : public QObject {
 public:
  enum Kind { Standard, Other };
  explicit Failing(Kind kind) : kind(kind) {}
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      if (kind == Standard) throw std::runtime_error("ошибка обработчика");
      throw 42;
    }
    return QObject::event(e);
  }

 private:
  Kind kind;
};

}  // namespace

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void titleAndWindowSet();
  void escapingErrorIsShownAndProgramGoesOn_data();
  void escapingErrorIsShownAndProgramGoesOn();
  void closingMainWindowEndsTheProgram();
  void windowsGoAwayWithOpenActiveDialogs();
  void desktopFileNameIsTheInstalledDesktopEntry();
  void qtsOwnButtonsSpeakRussian_data();
  void qtsOwnButtonsSpeakRussian();
  void messageBoxOkIsSpelledAsTheSamplingDialogs();
  void fileDialogNamesAFoldersKindInRussian();
};

void TestApplication::qtsOwnButtonsSpeakRussian_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("text");
  // Qt's Russian translations (qtbase_ru.qm of Debian's qt6-translations-l10n).
  QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("Сохранить");
  QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Отмена");
  QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("Открыть");
}

// The file dialogs and the message boxes are Qt's: their buttons speak the program's
// language (they used to say "Save", "Cancel").
void TestApplication::qtsOwnButtonsSpeakRussian() {
  QFETCH(int, button);
  QFETCH(QString, text);
  QDialogButtonBox box(static_cast<QDialogButtonBox::StandardButton>(button));
  QCOMPARE(box.button(static_cast<QDialogButtonBox::StandardButton>(button))->text().remove(QLatin1Char('&')), text);
}

// The "Тип" column of the file dialogs said "Folder" beside the Russian names and buttons.
void TestApplication::fileDialogNamesAFoldersKindInRussian() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));
}

// The message boxes said Qt's "OK" beside the sampling dialog's "Ok": one spelling.
void TestApplication::messageBoxOkIsSpelledAsTheSamplingDialogs() {
  Windows w;
  const QString samplingOk = w.Sampling().findChild<QPushButton*>(QStringLiteral("Button1"))->text();
  QStringList buttons;
  QTimer::singleShot(0, [&buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QLatin1Char('&'));
    box->button(QMessageBox::Ok)->click();
  });
  ShowModalMessageBox(&w.Main(), QStringLiteral("сообщение"));
  QCOMPARE(buttons, QStringList{samplingOk});
  QCOMPARE(samplingOk, QStringLiteral("Ok"));
}

void TestApplication::titleAndWindowSet() {
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kalvorin"));
  QVERIFY(qobject_cast<Application*>(QCoreApplication::instance()));
  Windows w;
  QVERIFY(w.Main().isVisible());
  QCOMPARE(w.Main().windowTitle(), QStringLiteral("Kalvorin"));
  QCOMPARE(w.Dialog().windowTitle(), QStringLiteral("Kalvorin"));
  QCOMPARE(w.Sampling().windowTitle(), QStringLiteral("Задайте частоту дискретизации"));
  // Only the main window is shown; the dialogs are windows of their own that belong to it.
  QVERIFY(!w.Dialog().isVisible());
  QVERIFY(!w.Sampling().isVisible());
  QVERIFY(w.Dialog().isWindow() && w.Sampling().isWindow());
  QCOMPARE(w.Dialog().parentWidget(), &w.Main());
  QCOMPARE(w.Sampling().parentWidget(), &w.Main());
  QCOMPARE(w.Main().Form4(), &w.Dialog());
  QCOMPARE(w.Main().Form5(), &w.Sampling());
  const QWidgetList shown = [] {
    QWidgetList list;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) list << top;
    return list;
  }();
  QCOMPARE(shown, QWidgetList{&w.Main()});
}

void TestApplication::escapingErrorIsShownAndProgramGoesOn_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::newRow("standard error") << int(Failing::Standard) << QStringLiteral("ошибка обработчика");
  QTest::newRow("other error") << int(Failing::Other) << QStringLiteral("Неизвестная ошибка");
}

void TestApplication::escapingErrorIsShownAndProgramGoesOn() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  Windows w;
  Failing failing(static_cast<Failing::Kind>(kind));
  QEvent event(QEvent::User);
  QCOMPARE(QCoreApplication::sendEvent(&failing, &event), false);
  QCOMPARE(w.TakeMessages(), QStringList{text});
  // Posted and delivered by the event loop: the same.
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  QTRY_COMPARE(w.Messages, QStringList{text});
  w.Messages.clear();
  // The windows go on working.
  w.Main().Button2Click();
  QTRY_VERIFY(w.Dialog().isVisible());
}

void TestApplication::closingMainWindowEndsTheProgram() {
  Windows w;
  w.Main().Button2Click();
  QTRY_VERIFY(w.Dialog().isVisible());
  // The open dialog is a secondary window of the main one, so it does not keep the
  // program alive once the main window closes.
  QVERIFY(w.Dialog().windowHandle());
  QCOMPARE(w.Dialog().windowHandle()->transientParent(), w.Main().windowHandle());
  QVERIFY(w.Main().testAttribute(Qt::WA_QuitOnClose));
  QVERIFY(w.Main().close());
  QVERIFY(!w.Main().isVisible());
}

void TestApplication::windowsGoAwayWithOpenActiveDialogs() {
  auto w = std::make_unique<Windows>();
  w->Sampling().show();
  w->Main().Button2Click();
  w->Dialog().activateWindow();
  QTRY_VERIFY(w->Dialog().isActiveWindow());
  QPointer<TForm4> dialog = &w->Dialog();
  QPointer<TForm5> sampling = &w->Sampling();
  // The dialogs go with the main window, before it is taken apart (checked for memory
  // errors by the sanitizer build).
  w.reset();
  QVERIFY(!dialog);
  QVERIFY(!sampling);
}

void TestApplication::desktopFileNameIsTheInstalledDesktopEntry() {
  // Under Wayland the window finds its icon through the desktop file name: it must be the
  // desktop entry that is installed, and the one the software-centre entry launches.
  const QString name = QGuiApplication::desktopFileName();
  QCOMPARE(name, QStringLiteral("kalvorin"));
  const QDir sources(QStringLiteral(KALVORIN_GUI_SOURCE_DIR));
  QFile entry(sources.filePath(name + QStringLiteral(".desktop")));
  QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
  const QString entryText = QString::fromUtf8(entry.readAll());
  // The entry opens a requirement file it is given (%f), of the type the program installs.
  QVERIFY(entryText.contains(QStringLiteral("\nExec=kalvorin %f\n")));
  QVERIFY(entryText.contains(QStringLiteral("\nMimeType=application/x-kalvorin+json;\n")));
  QFile mime(sources.filePath(QStringLiteral("kalvorin-mime.xml")));
  QVERIFY(mime.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString mimeText = QString::fromUtf8(mime.readAll());
  QVERIFY(mimeText.contains(QStringLiteral("<mime-type type=\"application/x-kalvorin+json\">")));
  QVERIFY(mimeText.contains(QStringLiteral("<glob pattern=\"*.kalvorin.json\"")));
  QVERIFY(entryText.contains(QStringLiteral("\nIcon=kalvorin\n")));
  QFile metainfo(sources.filePath(QStringLiteral("org.kalvorin.Kalvorin.metainfo.xml")));
  QVERIFY(metainfo.open(QIODevice::ReadOnly | QIODevice::Text));
  QXmlStreamReader xml(&metainfo);
  QString id, launchable, screenshot;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("id")) id = xml.readElementText();
    if (xml.name() == QStringLiteral("launchable") && xml.attributes().value(QStringLiteral("type")) == QStringLiteral("desktop-id"))
      launchable = xml.readElementText();
    if (xml.name() == QStringLiteral("image")) screenshot = xml.readElementText();
  }
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  QCOMPARE(id + QStringLiteral(".metainfo.xml"), QFileInfo(metainfo).fileName());
  QCOMPARE(launchable, name + QStringLiteral(".desktop"));
  QVERIFY(screenshot.startsWith(QStringLiteral("https://")));
}

KALVORIN_GUI_TEST_MAIN(TestApplication)
#include "tst_application.moc"
