#pragma once

// Designs for the window tests, opened from requirement files as the "Файл" menu does.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/requirement_file_commands.h"
#include "gui_test_support.h"

namespace kalvorin::gui::testing {

// The worked digital bandpass requirement: 1 / 40 dB, 800 / 1000 / 2000 / 2500 Hz, Fs 8000.
inline constexpr const char* WorkedBandpass =
    R"({"version":1,"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":"1",)"
    R"("stopband":"40","edges":["800","1000","2000","2500"],"fs":"8000"})";

inline bool WriteTextFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Writes the requirement into a file of dir and opens it in the main window.
inline bool OpenDesign(Windows& w, const QTemporaryDir& dir, const QByteArray& json,
                       const QString& name = QStringLiteral("design.kalvorin.json")) {
  const QString path = dir.filePath(name);
  return WriteTextFile(path, json) && w.Main().FileCommands->OpenFrom(path);
}

}  // namespace kalvorin::gui::testing
