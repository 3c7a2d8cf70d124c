#include <iostream>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  // The program uses the C++ streams only; unsynchronized they are much faster for --batch.
  std::ios::sync_with_stdio(false);
  return kalvorin::cli::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr);
}
