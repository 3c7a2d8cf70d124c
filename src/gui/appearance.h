#pragma once

// The program's look: the desktop's own style and palette, or a dark one — Qt's Fusion
// style (which draws every control from the palette) with the dark palette below. The
// user switches with "Вид → Тёмная тема" while the program runs; the choice is kept in
// the user's settings. Until the user has chosen, the program follows the desktop: it
// starts dark when GTK_THEME names a dark variant ("Adwaita:dark", the way a GTK desktop
// asks its programs for the dark look). A desktop whose own palette is dark needs nothing:
// every window takes its colours from the palette.

#include <QColor>
#include <QPalette>
#include <QString>

class QChart;
class QSettings;

namespace kalvorin::gui {

// Window and button faces, the ground of entries and of the plot, texts and highlight,
// each text at a contrast of at least 7:1 on its ground.
QPalette DarkPalette();

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21
// (black on white); 4.5 is the usual least for text, 3 for lines and marks.
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on the ground (at least 4.58:1 on any colour).
QColor TextColourOn(const QColor& ground);

// A chart drawn in a palette's colours: its ground the base of text entries, its title,
// legend and axis labels the text colour, the grid and the axis lines that colour made
// translucent. Applies to the axes the chart has.
void StyleChartFromPalette(QChart& chart, const QPalette& palette);

// Whether a palette is a dark one: its window face darker than half grey.
bool IsDarkPalette(const QPalette& palette);

// Whether a GTK theme name asks for the dark variant: "Adwaita:dark", "Name-dark".
bool NamesDarkVariant(const QString& gtkTheme);

// The look to start with: the user's stored choice, else what the desktop asks for.
bool StartsDark(const QSettings& settings, const QString& gtkTheme);
void StoreDarkChoice(QSettings& settings, bool dark);

// Applies the dark look or goes back to the desktop's (the style and palette the
// application had before the first dark one).
void ApplyDarkLook(bool dark);
bool DarkLookApplied();

}  // namespace kalvorin::gui
