#include "gui/appearance.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kalvorin::gui {

namespace {

// The settings key of the user's choice (absent until the user has chosen).
const char* const DarkKey = "view/darkLook";

struct DesktopLook {
  QString Style;
  QPalette Palette;
};

// The desktop's look, taken when the dark one is applied for the first time.
std::optional<DesktopLook>& SavedDesktopLook() {
  static std::optional<DesktopLook> look;
  return look;
}

bool& DarkApplied() {
  static bool applied = false;
  return applied;
}

}  // namespace

QPalette DarkPalette() {
  // Greys a little apart, so that faces, entries and the ground of disabled cells stay
  // distinct; the highlight is a clear blue under dark text.
  const QColor window(53, 53, 53), base(35, 35, 35), alternate(45, 45, 45), text(232, 232, 232);
  const QColor highlight(86, 160, 240), link(130, 185, 255), disabledText(128, 128, 128);
  QPalette p(window);
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(g, QPalette::Window, window);
    p.setColor(g, QPalette::WindowText, text);
    p.setColor(g, QPalette::Base, g == QPalette::Disabled ? window : base);
    p.setColor(g, QPalette::AlternateBase, alternate);
    p.setColor(g, QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(g, QPalette::ToolTipText, text);
    p.setColor(g, QPalette::PlaceholderText, disabledText);
    p.setColor(g, QPalette::Text, text);
    p.setColor(g, QPalette::Button, window);
    p.setColor(g, QPalette::ButtonText, text);
    p.setColor(g, QPalette::BrightText, QColor(255, 96, 96));
    p.setColor(g, QPalette::Highlight, highlight);
    p.setColor(g, QPalette::HighlightedText, Qt::black);
    p.setColor(g, QPalette::Link, link);
    p.setColor(g, QPalette::LinkVisited, link.lighter(120));
    p.setColor(g, QPalette::Light, QColor(80, 80, 80));
    p.setColor(g, QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(g, QPalette::Mid, QColor(40, 40, 40));
    p.setColor(g, QPalette::Dark, QColor(28, 28, 28));
    p.setColor(g, QPalette::Shadow, QColor(10, 10, 10));
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
  p.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
  return p;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  // Relative luminance: the sRGB channels made linear, weighted by the eye's sensitivity.
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& ground) {
  const QColor black(Qt::black), white(Qt::white);
  return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}

void StyleChartFromPalette(QChart& chart, const QPalette& palette) {
  const QColor ground = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  // The grid stays behind the curves; the axis lines read at 3:1 on the ground.
  QColor grid = text, minorGrid = text, line = text;
  grid.setAlpha(60);
  minorGrid.setAlpha(25);
  line.setAlpha(140);
  chart.setBackgroundBrush(ground);
  chart.setPlotAreaBackgroundVisible(false);
  chart.setTitleBrush(text);
  chart.legend()->setLabelColor(text);
  for (QAbstractAxis* axis : chart.axes()) {
    axis->setLabelsBrush(text);
    axis->setTitleBrush(text);
    axis->setGridLineColor(grid);
    axis->setMinorGridLineColor(minorGrid);
    axis->setLinePenColor(line);
  }
}

bool IsDarkPalette(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

bool NamesDarkVariant(const QString& gtkTheme) {
  const QString name = gtkTheme.trimmed().toLower();
  return name.endsWith(QLatin1String(":dark")) || name.endsWith(QLatin1String("-dark"));
}

bool StartsDark(const QSettings& settings, const QString& gtkTheme) {
  const QVariant stored = settings.value(QLatin1String(DarkKey));
  if (stored.isValid()) return stored.toBool();
  return NamesDarkVariant(gtkTheme);
}

void StoreDarkChoice(QSettings& settings, bool dark) { settings.setValue(QLatin1String(DarkKey), dark); }

void ApplyDarkLook(bool dark) {
  if (dark == DarkApplied()) return;
  std::optional<DesktopLook>& desktop = SavedDesktopLook();
  if (dark) {
    if (!desktop) desktop = DesktopLook{QApplication::style()->name(), QApplication::palette()};
    // Fusion draws every control from the palette; a desktop style may draw some of its
    // own colours.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
  } else if (desktop) {
    if (QStyle* style = QStyleFactory::create(desktop->Style)) QApplication::setStyle(style);
    QApplication::setPalette(desktop->Palette);
  }
  DarkApplied() = dark;
}

bool DarkLookApplied() { return DarkApplied(); }

}  // namespace kalvorin::gui
