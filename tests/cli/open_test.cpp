// kalvorin-cli --open FILE: the requirement the desktop program saved, designed and
// printed exactly as the same requirement given as options; a file that cannot be opened
// or read as a requirement is refused with its message and exit status 1.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/messages.h"
#include "core/requirement_file.h"
#include "run_cli.h"

namespace kalvorin::cli::test {
namespace {

using Args = std::vector<std::string>;

const std::string kSaved =
    R"({"version":1,"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":"1",)"
    R"("stopband":40,"edges":["800","1000","2000","2500"],"fs":"8000","order":10})";
const Args kSameAsOptions = {"--kind", "bandpass", "--approx", "zolotarev-cauer", "--system", "dA,A0",
                             "--passband", "1", "--stopband", "40", "--edges", "800,1000,2000,2500",
                             "--fs", "8000", "--order", "10"};

Args With(Args args, const Args& extra) {
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Reference: the same requirement given as options.
TEST(Open, PrintsWhatTheSameRequirementAsOptionsPrints) {
  const TempFile file(kSaved);
  for (const Args& extra : {Args{}, Args{"--format", "json"}, Args{"--format", "csv"},
                            Args{"--variant", "1", "--filter", "sos"}, Args{"--variant", "2", "--format", "scipy"},
                            Args{"--format", "json", "--filter", "zpk", "--response", "5"}}) {
    const CliRun opened = RunCli(With({"--open", file.Path()}, extra));
    const CliRun given = RunCli(With(kSameAsOptions, extra));
    ASSERT_EQ(given.ExitStatus, ExitSuccess) << given.Err;
    EXPECT_EQ(opened.ExitStatus, ExitSuccess) << opened.Err;
    EXPECT_EQ(opened.Out, given.Out) << extra.size();
    EXPECT_EQ(opened.Err, given.Err);
  }
}

struct RefusedCase {
  const char* name;
  std::string content;  // written to a file of the test's own, unless path is set
  std::string path;     // a file that is not a regular one
  std::string reason;
  bool aboutTheFile = true;  // false: the checker's message, as for the same options
};

class OpenRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OpenRefused, ExitsWithOneAndTheFilesMessage) {
  const RefusedCase& c = GetParam();
  const TempFile file(c.content);
  std::string path = c.path.empty() ? file.Path() : c.path;
  std::string fifo;
  if (path == "fifo") {
    fifo = file.Path() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    path = fifo;
  }
  const CliRun run = RunCli({"--open", path});
  if (!fifo.empty()) unlink(fifo.c_str());
  EXPECT_EQ(run.ExitStatus, ExitRejected);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, (c.aboutTheFile ? core::FileMessage(path, c.reason) : c.reason) + "\n");
}

std::string SavedWith(const std::string& extra) { return kSaved.substr(0, kSaved.size() - 1) + extra + "}"; }

// Reference: the desktop's messages for the same files (the reasons of core's reader).
const RefusedCase kRefused[] = {
    {"namedPipeWithoutAWriter", "", "fifo", std::string(core::messages::FileNotRegular)},
    {"deviceWithoutEnd", "", "/dev/zero", std::string(core::messages::FileNotRegular)},
    {"directory", "", "/", std::string(core::messages::FileIsDirectory)},
    {"missing", "", "/nonexistent/requirement.kalvorin.json", std::string(core::messages::FileNotFound)},
    {"overOneMebibyte", SavedWith(R"(,"x":")" + std::string(1 << 20, 'x') + "\""), "",
     std::string(core::messages::FileTooLarge)},
    {"notJson", "kind = bandpass", "", std::string(core::messages::ObjectNotJson) + "1)"},
    {"emptyFile", "", "", std::string(core::messages::FileEmpty)},
    {"blanksOnly", " \r\n\t", "", std::string(core::messages::FileEmpty)},
    {"duplicateKey", SavedWith(R"(,"passband":2)"), "", "ключ \"passband\" задан дважды"},
    {"orderAboveTheBox", SavedWith("").replace(kSaved.find("\"order\":10"), 10, "\"order\":5000"), "",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"5000\""},
    {"withoutVersion", "{" + kSaved.substr(kSaved.find("\"kind\"")), "", "нет ключа \"version\""},
    {"rejectedRequirement", SavedWith("").replace(kSaved.find("\"800\""), 5, "\"3000\""), "",
     std::string(core::messages::F2AboveF1), false},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Open, TakesNoRequirementOptions) {
  const TempFile file(kSaved);
  const CliRun run = RunCli({"--open", file.Path(), "--order", "12"});
  EXPECT_EQ(run.ExitStatus, ExitUsage);
  EXPECT_NE(run.Err.find("--open takes the requirement from the file, not --order"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace kalvorin::cli::test
