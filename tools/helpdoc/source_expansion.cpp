#include "source_expansion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace kalvorin::helpdoc {

namespace {

struct CliRun {
  int ExitCode = -1;
  QString Out, Err;
  QString Error;  // the program could not be run to its end
};

CliRun RunCli(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  CliRun run;
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
    run.Error = QStringLiteral("cannot start %1").arg(program);
    return run;
  }
  process.write(input);
  process.closeWriteChannel();
  // Each example is one small design; a minute means something is wrong.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    run.Error = QStringLiteral("%1 %2 did not finish").arg(program, arguments.join(QLatin1Char(' ')));
    return run;
  }
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// A listing. A line wider than the page (the one-line JSON answers) is cut, and the cut
// is marked with " …", so that nothing runs off the paper unseen.
QString Pre(const QString& text) {
  constexpr qsizetype Width = 104;  // characters of the listing font across the text column
  QStringList lines = text.split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines)
    if (line.size() > Width) line = line.left(Width - 2) + QStringLiteral(" …");
  return QStringLiteral("<pre class=\"cli\">") + lines.join(QLatin1Char('\n')).toHtmlEscaped() + QStringLiteral("</pre>");
}

QString CommandLine(const QStringList& arguments) {
  return QStringLiteral("$ kalvorin-cli ") + arguments.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

// A cell as the desktop shows it under Russian settings: the decimal point becomes a comma.
QString RussianCell(QString text) { return text.replace(QLatin1Char('.'), QLatin1Char(',')); }

// The order line and the opening of the table, from the design's JSON object.
QString OrderAndTableStart(const QString& json, const QStringList& arguments, QString& error) {
  QJsonParseError parse{};
  const QJsonObject design = QJsonDocument::fromJson(json.toUtf8(), &parse).object();
  if (parse.error != QJsonParseError::NoError || !design.contains(QStringLiteral("variants"))) {
    error = QStringLiteral("kalvorin-cli %1 --format json gave no design").arg(arguments.join(QLatin1Char(' ')));
    return {};
  }
  return QStringLiteral("<p class=\"order\">N = %1</p>\n<table class=\"design\" cellspacing=\"0\" cellpadding=\"3\" border=\"1\">\n")
      .arg(design.value(QStringLiteral("order")).toInt());
}

}  // namespace

Expansion ExpandDirectives(const QString& source, const QString& cliProgram) {
  Expansion result;
  static const QRegularExpression directive(QStringLiteral("<!--@(cli-rejected|cli|batch|example)([^\\n]*?)(?:\\n([\\s\\S]*?))?-->"));
  QString html;
  qsizetype from = 0;
  for (auto it = directive.globalMatch(source); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    html += source.mid(from, m.capturedStart() - from);
    from = m.capturedEnd();
    const QString kind = m.captured(1);
    const QStringList arguments = QProcess::splitCommand(m.captured(2).trimmed());
    if (kind == QStringLiteral("cli") || kind == QStringLiteral("cli-rejected")) {
      const int expected = kind == QStringLiteral("cli") ? 0 : 1;
      const CliRun run = RunCli(cliProgram, arguments);
      if (!run.Error.isEmpty() || run.ExitCode != expected) {
        result.Error = run.Error.isEmpty() ? QStringLiteral("kalvorin-cli %1 ended with status %2, expected %3: %4")
                                                 .arg(arguments.join(QLatin1Char(' ')))
                                                 .arg(run.ExitCode)
                                                 .arg(expected)
                                                 .arg(run.Err)
                                           : run.Error;
        return result;
      }
      html += Pre(CommandLine(arguments) + run.Out + run.Err);
    } else if (kind == QStringLiteral("batch")) {
      const QString input = m.captured(3).trimmed() + QLatin1Char('\n');
      const QStringList batchArguments{QStringLiteral("--batch")};
      const CliRun run = RunCli(cliProgram, batchArguments, input.toUtf8());
      if (!run.Error.isEmpty() || run.ExitCode != 0) {
        result.Error = run.Error.isEmpty() ? QStringLiteral("kalvorin-cli --batch ended with status %1: %2")
                                                 .arg(run.ExitCode)
                                                 .arg(run.Err)
                                           : run.Error;
        return result;
      }
      html += Pre(QStringLiteral("$ cat заявки.jsonl\n") + input + QStringLiteral("$ kalvorin-cli --batch заявки.jsonl\n") +
                  run.Out + run.Err);
    } else {
      const CliRun table = RunCli(cliProgram, arguments + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
      if (!table.Error.isEmpty() || table.ExitCode != 0) {
        result.Error = QStringLiteral("kalvorin-cli %1 --format csv failed: %2 %3")
                           .arg(arguments.join(QLatin1Char(' ')), table.Error, table.Err);
        return result;
      }
      const CliRun json = RunCli(cliProgram, arguments + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
      QString error;
      html += OrderAndTableStart(json.Out, arguments, error);
      if (!error.isEmpty()) {
        result.Error = error;
        return result;
      }
      // Rows of the CSV: no cell of the design table holds a quote or a line break; a
      // caption with a comma is quoted.
      static const QRegularExpression cell(QStringLiteral("\"([^\"]*)\"|([^,]*)"));
      bool first = true;
      for (const QString& line : table.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<tr>");
        qsizetype at = 0;
        while (at <= line.size()) {
          const QRegularExpressionMatch c = cell.match(line, at);
          const QString text = c.captured(1).isNull() ? c.captured(2) : c.captured(1);
          const QString shown = first ? text : RussianCell(text);
          html += (first ? QStringLiteral("<th>") : QStringLiteral("<td>")) + shown.toHtmlEscaped() +
                  (first ? QStringLiteral("</th>") : QStringLiteral("</td>"));
          at = c.capturedEnd() + 1;
        }
        html += QStringLiteral("</tr>\n");
        first = false;
      }
      html += QStringLiteral("</table>\n");
    }
  }
  html += source.mid(from);
  result.Html = html;
  return result;
}

}  // namespace kalvorin::helpdoc
