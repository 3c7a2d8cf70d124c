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

// The first member `key` of a JSON text exactly as written: from its quoted name to the
// end of its value (brackets balanced, strings skipped); empty when there is none.
QString MemberText(const QString& json, const QString& key) {
  const QString name = QLatin1Char('"') + key + QStringLiteral("\":");
  const qsizetype start = json.indexOf(name);
  if (start < 0) return {};
  int depth = 0;
  bool inString = false;
  for (qsizetype i = start + name.size(); i < json.size(); ++i) {
    const QChar c = json[i];
    if (inString) {
      if (c == QLatin1Char('\\'))
        ++i;
      else if (c == QLatin1Char('"'))
        inString = false;
    } else if (c == QLatin1Char('"')) {
      inString = true;
    } else if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
      ++depth;
    } else if (c == QLatin1Char('}') || c == QLatin1Char(']')) {
      if (depth == 0) return json.mid(start, i - start);  // the enclosing object ends
      if (--depth == 0) return json.mid(start, i + 1 - start);
    } else if (c == QLatin1Char(',') && depth == 0) {
      return json.mid(start, i - start);
    }
  }
  return {};
}

// A long JSON text in lines of at most `width` characters, each broken after a comma
// (a single value longer than that keeps its line; the listing marks its cut).
QString BrokenAfterCommas(const QString& text, qsizetype width) {
  QStringList lines;
  QString line;
  qsizetype lastComma = -1;
  for (const QChar c : text) {
    line += c;
    if (c == QLatin1Char(',')) lastComma = line.size();
    if (line.size() > width && lastComma > 0) {
      lines << line.left(lastComma);
      line = line.mid(lastComma);
      lastComma = line.lastIndexOf(QLatin1Char(',')) + 1;
      if (lastComma == 0) lastComma = -1;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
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
  static const QRegularExpression directive(QStringLiteral("<!--@(cli-rejected|cli-member|cli-wrap|cli|batch|example)([^\\n]*?)(?:\\n([\\s\\S]*?))?-->"));
  QString html;
  qsizetype from = 0;
  for (auto it = directive.globalMatch(source); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    html += source.mid(from, m.capturedStart() - from);
    from = m.capturedEnd();
    const QString kind = m.captured(1);
    const QStringList arguments = QProcess::splitCommand(m.captured(2).trimmed());
    if (kind == QStringLiteral("cli") || kind == QStringLiteral("cli-wrap") || kind == QStringLiteral("cli-rejected")) {
      const int expected = kind == QStringLiteral("cli-rejected") ? 1 : 0;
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
      QString out = run.Out;
      if (kind == QStringLiteral("cli-wrap")) {
        QStringList lines = out.split(QLatin1Char('\n'));
        for (QString& line : lines) line = BrokenAfterCommas(line, 100);
        out = lines.join(QLatin1Char('\n'));
      }
      html += Pre(CommandLine(arguments) + out + run.Err);
    } else if (kind == QStringLiteral("cli-member")) {
      const QString key = arguments.value(0);
      const QStringList cliArguments = arguments.mid(1);
      const CliRun run = RunCli(cliProgram, cliArguments);
      const QString member = run.Error.isEmpty() && run.ExitCode == 0 ? MemberText(run.Out, key) : QString();
      if (member.isEmpty()) {
        result.Error = QStringLiteral("kalvorin-cli %1 gave no member \"%2\" (status %3): %4 %5")
                           .arg(cliArguments.join(QLatin1Char(' ')), key)
                           .arg(run.ExitCode)
                           .arg(run.Error, run.Err);
        return result;
      }
      html += Pre(CommandLine(cliArguments) + QStringLiteral("…") + BrokenAfterCommas(member, 100) +
                  QStringLiteral("…\n"));
    } else if (kind == QStringLiteral("batch")) {
      const QString input = m.captured(3).trimmed() + QLatin1Char('\n');
      const QStringList batchArguments = QStringList{QStringLiteral("--batch")} + arguments;
      const CliRun run = RunCli(cliProgram, batchArguments, input.toUtf8());
      if (!run.Error.isEmpty() || run.ExitCode != 0) {
        result.Error = run.Error.isEmpty() ? QStringLiteral("kalvorin-cli --batch ended with status %1: %2")
                                                 .arg(run.ExitCode)
                                                 .arg(run.Err)
                                           : run.Error;
        return result;
      }
      html += Pre(QStringLiteral("$ cat заявки.jsonl\n") + input + QStringLiteral("$ kalvorin-cli --batch заявки.jsonl") +
                  (arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments.join(QLatin1Char(' '))) +
                  QLatin1Char('\n') +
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
