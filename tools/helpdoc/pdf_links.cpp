#include "pdf_links.h"

#include <QList>
#include <QRegularExpression>

namespace kalvorin::helpdoc {

namespace {

// The object numbers of the pages in reading order: the /Kids array of the page tree.
// Qt writes one flat page tree, so its /Kids lists every page.
QList<int> PageObjects(const QByteArray& pdf) {
  QList<int> pages;
  const qsizetype tree = pdf.indexOf("/Type /Pages");
  if (tree < 0) return pages;
  const qsizetype kids = pdf.indexOf("/Kids", tree);
  const qsizetype open = pdf.indexOf('[', kids);
  const qsizetype close = pdf.indexOf(']', open);
  if (kids < 0 || open < 0 || close < 0) return pages;
  static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
  const QString list = QString::fromLatin1(pdf.mid(open + 1, close - open - 1));
  for (auto it = reference.globalMatch(list); it.hasNext();) pages << it.next().captured(1).toInt();
  return pages;
}

}  // namespace

QString DestinationAddress(int pageIndex, double top) {
  return QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(DestinationScheme)).arg(pageIndex).arg(top, 0, 'f', 1);
}

LinkRewrite RewriteDestinationLinks(QByteArray& pdf) {
  LinkRewrite result;
  const QList<int> pages = PageObjects(pdf);
  if (pages.isEmpty()) {
    result.Error = QStringLiteral("no page tree found");
    return result;
  }
  // The action as Qt writes it for a link annotation.
  static const QRegularExpression action(
      QStringLiteral("/A\\s*<<\\s*/Type\\s*/Action\\s*/S\\s*/URI\\s*/URI\\s*\\(%1:(\\d+):([0-9.]+)\\)\\s*>>")
          .arg(QString::fromLatin1(DestinationScheme)));
  // Latin-1 keeps one character per byte, so match offsets are byte offsets.
  const QString text = QString::fromLatin1(pdf);
  for (auto it = action.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int page = m.captured(1).toInt();
    if (page < 0 || page >= pages.size()) {
      result.Error = QStringLiteral("a contents entry points to page %1 of %2").arg(page + 1).arg(pages.size());
      return result;
    }
    QByteArray destination =
        QStringLiteral("/Dest [%1 0 R /XYZ 0 %2 null]").arg(pages[page]).arg(m.captured(2)).toLatin1();
    if (destination.size() > m.capturedLength()) {
      result.Error = QStringLiteral("a destination does not fit in place of its action");
      return result;
    }
    destination.append(QByteArray(m.capturedLength() - destination.size(), ' '));
    pdf.replace(m.capturedStart(), m.capturedLength(), destination);
    ++result.Rewritten;
  }
  if (pdf.contains(DestinationScheme)) result.Error = QStringLiteral("a contents link was left unrewritten");
  return result;
}

}  // namespace kalvorin::helpdoc
