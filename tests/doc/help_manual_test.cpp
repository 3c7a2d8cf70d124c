// The manual Kalvorin2_Help.pdf as the build left it next to the program: A4, more than
// a few numbered pages, fonts embedded with their Unicode maps (so the Russian text can
// be selected and searched), every chapter and each of the eleven variants under its
// heading and in the contents, contents entries that jump inside the file, and the
// worked example's table equal to what kalvorin-cli prints for it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Pdf = KALVORIN_HELP_PDF;

// Standard output of a shell command; the arguments here are fixed paths and options.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The text with every run of blanks and line breaks as one space: a heading that wraps
// onto two lines reads as one.
std::string Flowing(const std::string& text) {
  std::string flowing;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\r' || c == '\t';
    if (!blank)
      flowing += c;
    else if (!flowing.empty() && flowing.back() != ' ')
      flowing += ' ';
  }
  return flowing;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class HelpManual : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    info_ = Output("pdfinfo " + Quoted(Pdf) + " 2>&1");
    text_ = Output("pdftotext -layout -enc UTF-8 " + Quoted(Pdf) + " - 2>&1");
    flowing_ = Flowing(text_);
  }
  static int PageCount() {
    std::smatch m;
    return std::regex_search(info_, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
  }
  static std::string info_, text_, flowing_;
};
std::string HelpManual::info_, HelpManual::text_, HelpManual::flowing_;

TEST_F(HelpManual, IsA4WithMoreThanAFewPages) {
  ASSERT_NE(info_.find("Pages:"), std::string::npos) << "pdfinfo (poppler-utils) could not read " << Pdf << ":\n"
                                                      << info_;
  EXPECT_GE(PageCount(), 12);
  EXPECT_TRUE(std::regex_search(info_, std::regex("Page size:\\s+595 x 842 pts \\(A4\\)"))) << info_;
  EXPECT_NE(info_.find("Kalvorin — руководство пользователя"), std::string::npos) << "the document title\n" << info_;
}

TEST_F(HelpManual, EveryPageAfterTheTitleShowsItsNumber) {
  const int pages = PageCount();
  ASSERT_GT(pages, 1);
  for (int p = 2; p <= pages; ++p) {
    const std::string page =
        Output("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " -enc UTF-8 " + Quoted(Pdf) + " -");
    EXPECT_NE(page.find(std::to_string(p) + " / " + std::to_string(pages)), std::string::npos) << "page " << p;
  }
}

TEST_F(HelpManual, FontsAreEmbeddedWithUnicodeMaps) {
  const std::vector<std::string> rows = Lines(Output("pdffonts " + Quoted(Pdf) + " 2>&1"));
  ASSERT_GT(rows.size(), 2u) << "pdffonts listed no fonts";
  int fonts = 0;
  for (size_t i = 2; i < rows.size(); ++i) {  // after the header and its rule
    const std::vector<std::string> w = Words(rows[i]);
    if (w.empty()) continue;
    ++fonts;
    // name, type words, encoding, then emb, sub, uni, object number and generation
    ASSERT_GE(w.size(), 6u) << rows[i];
    EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << rows[i];
    EXPECT_EQ(w[w.size() - 3], "yes") << "no Unicode map, text not searchable: " << rows[i];
    EXPECT_EQ(w[0].rfind("DejaVu", 0), 0u) << "a font other than DejaVu slipped in: " << rows[i];
  }
  EXPECT_GE(fonts, 3);
  // The Cyrillic comes back as text.
  EXPECT_NE(text_.find("Золотарёва"), std::string::npos);
}

// The chapter headings: each once in the contents and once on its page.
TEST_F(HelpManual, ChaptersAppearInContentsAndBody) {
  for (const char* heading : {"1. Назначение программы", "2. Главное окно", "3. Окно «Исходные параметры»",
                              "4. Окно «Задайте частоту дискретизации»", "5. Системы параметров допусков",
                              "6. Варианты расчёта", "7. Цифровые фильтры", "8. Пример расчёта",
                              "9. Сообщения программы", "10. Программа командной строки kalvorin-cli",
                              "11. Фильтр варианта"}) {
    EXPECT_GE(Occurrences(flowing_, heading), 2) << heading;
  }
  for (const char* heading : {"2.4 Какая частота — граница какой полосы", "2.6 Меню «Файл»", "5.3 Формулы пересчёта",
                              "5.4 Допустимые значения", "6.1 Когда вариант отсутствует", "10.5 Пакетный режим",
                              "2.8 Панель характеристики", "2.9 Окно «Коэффициенты»", "2.10 Режекторный фильтр",
                              "10.7 Фильтр варианта", "10.10 Оператор scipy", "10.11 Лестница порядков",
                              "11.1 Опорные частоты аппроксимаций", "11.4 Звенья второго порядка и их точность"}) {
    EXPECT_GE(Occurrences(flowing_, heading), 2) << heading;
  }
}

TEST_F(HelpManual, EachOfTheElevenVariantsHasItsHeading) {
  for (int v = 1; v <= 11; ++v) {
    const std::string heading = "Вариант " + std::to_string(v) + ". ";
    EXPECT_GE(Occurrences(flowing_, heading), 2) << heading;
  }
  EXPECT_EQ(Occurrences(flowing_, "Вариант 12. "), 0);
}

// The worked example's rows, cell for cell as kalvorin-cli prints them (with the comma
// the desktop shows under Russian settings).
TEST_F(HelpManual, WorkedExampleTableIsWhatKalvorinCliPrints) {
  const std::string csv =
      Output(Quoted(KALVORIN_CLI_PATH) +
             " --kind bandpass --approx zolotarev-cauer --passband 1 --stopband 40 "
             "--edges 800,1000,2000,2500 --fs 8000 --order 8 --format csv");
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(csv)) {
    if (line.rfind("Вариант,", 0) == 0) continue;  // the caption row, whose captions hold commas
    std::vector<std::string> cells;
    std::stringstream in(line.substr(0, line.find('\r')));  // records end in CR LF
    for (std::string cell; std::getline(in, cell, ',');) {
      for (char& c : cell)
        if (c == '.') c = ',';
      cells.push_back(cell);
    }
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 12u) << "the requirement and eleven variants:\n" << csv;
  const std::vector<std::string> text = Lines(text_);
  // The order line above the table (the bold face loses its blanks in extraction).
  EXPECT_TRUE(std::regex_search(text_, std::regex("N\\s*=\\s*8\\n\\s*Вариант")));
  for (const std::vector<std::string>& row : rows) {
    bool found = false;
    for (const std::string& line : text) found = found || Words(line) == row;
    std::string joined;
    for (const std::string& c : row) joined += c + " ";
    EXPECT_TRUE(found) << "row not in the manual: " << joined;
  }
}

// Listings that must reach the page whole, neither cut at the margin nor run off it: a
// scipy statement is wider than the page and is broken after its commas, and the
// bandstop offer is the last line of its table. Reference: what kalvorin-cli prints for
// the same arguments, compared with the blanks and line breaks of both collapsed.
TEST_F(HelpManual, WideListingsAreWhatKalvorinCliPrintsInFull) {
  const char* const cases[] = {
      " --kind bandpass --approx zolotarev-cauer --passband 1 --stopband 40 --edges 800,1000,2000,2500 --fs 8000 "
      "--variant 1 --format scipy",
      " --kind bandstop --approx inverse-chebyshev --passband 1 --stopband 40 --edges 800,1000,2000,2500 --variant 1 "
      "--format scipy",
      " --kind bandstop --approx butterworth --passband 3 --stopband 90 --edges 0.1,0.2,0.5,0.6 --fs 2",
  };
  for (const char* arguments : cases) {
    const std::vector<std::string> lines = Lines(Output(Quoted(KALVORIN_CLI_PATH) + arguments));
    ASSERT_FALSE(lines.empty()) << arguments;
    const std::string last = Flowing(lines.back());
    ASSERT_GT(last.size(), 60u) << arguments;
    EXPECT_NE(flowing_.find(last), std::string::npos) << "not in the manual in full: " << last;
  }
}

TEST_F(HelpManual, ContentsEntriesJumpInsideTheFile) {
  std::ifstream in(Pdf, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(pdf.empty());
  size_t destinations = 0;
  for (size_t at = pdf.find("/Dest ["); at != std::string::npos; at = pdf.find("/Dest [", at + 1)) ++destinations;
  // Every contents entry links its title and its page number; 10 chapters, 11 variants
  // and the sections give far more than 60 links.
  EXPECT_GE(destinations, 60u);
  EXPECT_EQ(pdf.find("kalvorin-dest"), std::string::npos) << "a contents link was left as a web address";
}

}  // namespace
