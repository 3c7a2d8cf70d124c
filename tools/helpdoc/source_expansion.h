#pragma once

// The manual's source is HTML with a few directives in comments, which the tool replaces
// with what the program itself prints, so that no example in the manual can drift from
// the program:
//
//   <!--@cli ARGS-->           kalvorin-cli ARGS, which must succeed: the command and
//                              its output
//   <!--@cli-wrap ARGS-->      as @cli, with each line wider than the page broken after
//                              a comma (a scipy statement, which stays valid Python)
//   <!--@cli-rejected ARGS-->  kalvorin-cli ARGS, which must reject the requirement
//                              (exit status 1): the command and its message
//   <!--@batch [ARGS]          kalvorin-cli --batch [ARGS] with the lines up to the end
//   LINE ...                   of the comment as its input: the input, the answer lines
//   -->                        and the summary
//   <!--@cli-member KEY ARGS-->
//                              kalvorin-cli ARGS, which must succeed, and of its
//                              output only the first member KEY of the JSON answer, as
//                              written, broken after commas to fit the page (a filter or
//                              a response inside a one-line answer)
//   <!--@example ARGS-->       the design of kalvorin-cli ARGS as the desktop program's
//                              table shows it under Russian regional settings (comma as
//                              the decimal separator), with its order
//
// Anything else passes unchanged.

#include <QString>

namespace kalvorin::helpdoc {

struct Expansion {
  QString Html;
  QString Error;  // empty on success: what failed, for the build log
};

Expansion ExpandDirectives(const QString& source, const QString& cliProgram);

}  // namespace kalvorin::helpdoc
