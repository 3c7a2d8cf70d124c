#include "gui/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <utility>

namespace kalvorin::gui {

namespace {

DocumentOpener& CurrentOpener() {
  static DocumentOpener opener;
  return opener;
}

}  // namespace

char DecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  if (point == QStringLiteral(",")) return ',';
  return '.';
}

DocumentOpener InstallDocumentOpener(DocumentOpener opener) {
  return std::exchange(CurrentOpener(), std::move(opener));
}

void OpenDocument(const QUrl& url) {
  const DocumentOpener opener = CurrentOpener();
  if (opener) {
    opener(url);
    return;
  }
  // The desktop starts its viewer as a separate process and does not wait for it; the
  // result is not examined, so a missing viewer is silent.
  QDesktopServices::openUrl(url);
}

QUrl HelpDocumentUrl() {
  return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromUtf8(HelpDocumentName)));
}

void OpenHelpDocument() {
  const QUrl url = HelpDocumentUrl();
  // Without the document there is nothing to show, and some desktops would report the
  // missing file in a box of their own.
  if (!QFileInfo::exists(url.toLocalFile())) return;
  OpenDocument(url);
}

}  // namespace kalvorin::gui
