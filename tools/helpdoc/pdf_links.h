#pragma once

// Qt's PDF writer turns every link of a text document into a web-address action. The
// manual's table of contents needs jumps inside the file instead, so the tool writes
// each contents entry as an address of its own scheme, "kalvorin-dest:PAGE:Y", and this
// step rewrites those actions into in-file destinations after the PDF is written. Each
// action is replaced by a destination of the same length (padded with blanks), so every
// byte offset of the cross-reference table stays valid and no object is rewritten.

#include <QByteArray>
#include <QString>

namespace kalvorin::helpdoc {

inline constexpr const char* DestinationScheme = "kalvorin-dest";

// The address of a jump to page `pageIndex` (0-based) at `top`, in PDF points from the
// bottom of the page.
QString DestinationAddress(int pageIndex, double top);

struct LinkRewrite {
  int Rewritten = 0;  // actions turned into destinations
  QString Error;      // empty on success
};

// Rewrites, in place, every "kalvorin-dest" link action of `pdf`.
LinkRewrite RewriteDestinationLinks(QByteArray& pdf);

}  // namespace kalvorin::helpdoc
