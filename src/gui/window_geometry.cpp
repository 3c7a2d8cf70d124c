/*
 * Saves a window's geometry as Qt's own byte block. On restoring it, the screen under the window's
 * centre is looked up, ClientRoom caps the client size there, and the corrected rectangle is set
 * back on the window. With no screen found, the geometry stays as Qt restored it.
 */
#include "gui/window_geometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace kalvorin::gui {

namespace {

constexpr const char* GeometryKey = "MainWindow/Geometry";

// The screen the rectangle's centre lies on, else the primary one.
QScreen* ScreenOf(const QRect& r) {
  if (QScreen* s = QGuiApplication::screenAt(r.center())) return s;
  return QGuiApplication::primaryScreen();
}

}  // namespace

QSize ClientRoom(const QWidget& window, const QScreen& screen) {
  QSize frame = window.frameGeometry().size() - window.geometry().size();
  if (frame.width() <= 0 && frame.height() <= 0) {
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    frame = QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 2 * border);
  }
  return (screen.availableGeometry().size() - frame).expandedTo(QSize(0, 0));
}

void SaveWindowGeometry(const QWidget& window, QSettings& settings) {
  settings.setValue(QString::fromLatin1(GeometryKey), window.saveGeometry());
}

void RestoreWindowGeometry(QWidget& window, QSettings& settings) {
  const QByteArray kept = settings.value(QString::fromLatin1(GeometryKey)).toByteArray();
  if (kept.isEmpty() || !window.restoreGeometry(kept)) return;
  const QScreen* screen = ScreenOf(window.geometry());
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  QRect r = window.geometry();
  // The minimum size hint is applied last, so it wins over the room on a small screen.
  const QSize size = r.size().boundedTo(ClientRoom(window, *screen)).expandedTo(window.minimumSizeHint());
  r.setSize(size);
  // QRect's right() is left + width - 1, hence the + 1: right 1919 and width 800 give an upper
  // bound of 1120. The std::max keeps std::clamp's bounds in order when the window is wider than
  // the screen.
  r.moveLeft(std::clamp(r.left(), available.left(), std::max(available.left(), available.right() - r.width() + 1)));
  r.moveTop(std::clamp(r.top(), available.top(), std::max(available.top(), available.bottom() - r.height() + 1)));
  window.setGeometry(r);
}

}  // namespace kalvorin::gui
