#include <iostream>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  // The program uses the C++ streams only; unsynchronized they are much faster for
  // --batch. std::cin stays tied to std::cout, so every answer is out before the next
  // line is read, and a script can wait for each answer.
  std::ios::sync_with_stdio(false);
  return kalvorin::cli::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr);
}
