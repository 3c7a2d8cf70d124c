#pragma once

// The whole program behind main(): options, one design or a batch, exit status.
//
// Exit status: 0 success (also --help and --version, and a batch in which every line
// was answered); 1 a rejected requirement or a text that is not a number (its message
// on the error stream, nothing on the output), or a batch whose input or output failed;
// 2 a usage error (unknown option, option without its argument, unknown kind,
// approximation, system or format, more edges than the kind takes, an order the order
// box cannot hold, a batch file that cannot be opened), with a short usage text on the
// error stream.

#include <iosfwd>

namespace kalvorin::cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitRejected = 1;
inline constexpr int ExitUsage = 2;

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kalvorin::cli
