#pragma once

// The small layer through which the windows reach what the desktop provides: the user's
// decimal separator (which core's number texts take as a parameter), and opening a
// document with the desktop's associated viewer. The opener is injectable so that tests
// can see the address it was given instead of starting a viewer.

#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <string_view>

namespace kalvorin::gui {

// The decimal separator of the user's regional settings ('.' or ','). A locale whose
// separator is neither (outside the two the number texts know) falls back to '.'.
char DecimalSeparator();

// Between the UTF-8 texts of core and Qt's strings.
inline std::string ToCore(const QString& s) { return s.toStdString(); }
inline QString FromCore(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Hands a document to the desktop's viewer and returns at once; a failure is silent.
using DocumentOpener = std::function<void(const QUrl& url)>;
DocumentOpener InstallDocumentOpener(DocumentOpener opener);
void OpenDocument(const QUrl& url);

// The help document: "Kalvorin2_Help.pdf" of the current working directory.
inline constexpr const char* HelpDocumentName = "Kalvorin2_Help.pdf";
QUrl HelpDocumentUrl();

// Opens the help document when it is there; a missing document does nothing.
void OpenHelpDocument();

}  // namespace kalvorin::gui
