#pragma once

// The main window's size and position, kept between runs of the program in the user's
// settings and restored within the screen the window comes back on.

#include <QSize>

class QScreen;
class QSettings;
class QWidget;

namespace kalvorin::gui {

// The room a top-level window's client area has on a screen: the available area less the
// window manager's frame — the frame the window has once shown, and before that (when it
// is not known yet) the style's title bar and two frame widths.
QSize ClientRoom(const QWidget& window, const QScreen& screen);

void SaveWindowGeometry(const QWidget& window, QSettings& settings);

// Restores what SaveWindowGeometry kept; nothing kept leaves the window as it is. A
// window that would lie partly off its screen (a screen since removed or made smaller)
// is made to fit its available area and moved inside it.
void RestoreWindowGeometry(QWidget& window, QSettings& settings);

}  // namespace kalvorin::gui
