// The crash reporter: a probe program crashes in each way, and the report it appends to
// Error.txt is read back line by line; the classification and the formatter in-process.
#include "platform/crash_reporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/child_process.h"
#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

// Blank lines inside the text are kept, since the report patterns count them, but a final newline
// adds no extra entry: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The probe runs without a display (the fatal window's text then goes to standard error) and,
// in the sanitizer build, with the sanitizer's own signal handling off: its handlers would
// otherwise report the crash in place of the reporter.
EnvChanges CrashEnvironment() {
  // A nullopt removes the variable from the child's environment, where an empty string would leave
  // it set.
  return {{"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", "dummy"},
          {"ASAN_OPTIONS",
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
           "use_sigaltstack=0:detect_leaks=0"}};
}

// Each test gets its own folder, so reports never mix between tests. Within one test, Crash may
// run repeatedly: the probe is handed the same report path each time, while the standard error
// file is truncated at each start.
class CrashReportTest : public ::testing::Test {
 protected:
  std::string ReportPath() const { return folder_ / "Error.txt"; }
  ChildResult Crash(const std::string& way) {
    return RunChild({ProgramBesideTests("crash-probe"), ReportPath(), way}, CrashEnvironment(),
                    folder_ / "stderr.txt");
  }
  TempFolder folder_;
};

// One line of the report: a pattern, and whether it may repeat (the call stack's frames).
struct LinePattern {
  // Matched against the whole line, so an empty pattern accepts only a blank line.
  const char* pattern;
  // When set, one line is required and further matching ones are taken too.
  bool repeats = false;
};

// The order here is the order of lines in the report. ExpectOneReport walks both together, so a
// line added to the report needs its pattern at the same place.
const std::vector<LinePattern>& ReportLines() {
  static const std::vector<LinePattern> lines = {
      {"={53}"},
      {"Exception code: [0-9A-F]{8} .+"},
      {"Fault address:  [0-9A-F]{16} [0-9A-F]{2}:[0-9A-F]{16} /.+"},
      {"Date: [0-9]{8} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"},
      {""},
      {"/.*/crash-probe v\\.1\\.0\\.0\\.7"},
      {"Build Date: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}"},
      {""},
      {"Linux v\\.[0-9]+\\.[0-9]+ .* Build [0-9]+"},
      {"Screen: 1024 X 768 Bits: 32"},
      {"Video Driver: probe-driver - probe device \\(\\)"},
      {"SDL2 v\\.[0-9]+\\.[0-9]+\\.[0-9]+\\.0"},
      {"libvorbis v\\.[0-9]+\\.[0-9]+\\.[0-9]+\\.0"},
      {""},
      {"Call stack:"},
      {"Address +Frame"},
      {"[0-9A-F]{16}  [0-9A-F]{16}  ([^ ]+\\+0x[0-9A-F]+ )?[0-9A-F]{4}:[0-9A-F]{16} .*", true},
      {""},
      {"Registers:"},
      {"RAX:[0-9A-F]{16}"},
      {"RBX:[0-9A-F]{16}"},
      {"RCX:[0-9A-F]{16}"},
      {"RDX:[0-9A-F]{16}"},
      {"RSI:[0-9A-F]{16}"},
      {"RDI:[0-9A-F]{16}"},
      {"R8:[0-9A-F]{16}"},
      {"R9:[0-9A-F]{16}"},
      {"R10:[0-9A-F]{16}"},
      {"R11:[0-9A-F]{16}"},
      {"R12:[0-9A-F]{16}"},
      {"R13:[0-9A-F]{16}"},
      {"R14:[0-9A-F]{16}"},
      {"R15:[0-9A-F]{16}"},
      {"CS:RIP:[0-9A-F]{4}:[0-9A-F]{16}"},
      {"SS:RSP:[0-9A-F]{4}:[0-9A-F]{16}  RBP:[0-9A-F]{16}"},
      {"DS:[0-9A-F]{4}  ES:[0-9A-F]{4}  FS:[0-9A-F]{4}  GS:[0-9A-F]{4}"},
      {"Flags:[0-9A-F]{8}"},
  };
  return lines;
}

// Checks that the lines from `first` on are one whole report; returns the index after it.
size_t ExpectOneReport(const std::vector<std::string>& lines, size_t first) {
  // A line that fails its pattern is still consumed, so one malformed line costs one failure and
  // the rest stay aligned. A line missing from the report shifts all later comparisons.
  size_t at = first;
  for (const LinePattern& expected : ReportLines()) {
    const std::regex pattern(expected.pattern);
    EXPECT_LT(at, lines.size()) << "the report ends before: " << expected.pattern;
    // EXPECT_LT records the failure but does not stop the function, so this return keeps the index
    // inside the vector.
    if (at >= lines.size()) return at;
    EXPECT_TRUE(std::regex_match(lines[at], pattern))
        << "line " << at << " \"" << lines[at] << "\" is not " << expected.pattern;
    // Steps over the required line; the loop below then takes the repeats. It stops at the blank
    // line after the call stack, which the frame pattern cannot match.
    ++at;
    while (expected.repeats && at < lines.size() && std::regex_match(lines[at], pattern)) ++at;
  }
  return at;
}

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
// A line without the prefix gives an empty string.
std::string After(const std::string& line, const std::string& prefix) {
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "";
}

// One row of the parameterized test: the argument that tells the probe how to crash, and what must
// be seen afterwards.
struct CrashWay {
  const char* way;
  int signal;
  const char* exception;  // what follows "Exception code: "
  const char* function;   // the crashing function, named in the call stack
};

class CrashWayTest : public CrashReportTest, public ::testing::WithParamInterface<CrashWay> {};

TEST_P(CrashWayTest, AppendsTheWholeReportAndEndsWithTheSignal) {
  const CrashWay& c = GetParam();
  // Taken before the child starts and paired with a second reading after it has been reaped, so
  // the crash time must lie between the two.
  const time_t before = time(nullptr);
  const ChildResult result = Crash(c.way);
  // A probe that hung was killed by RunChild, and its status would then describe that SIGKILL and
  // not the crash.
  ASSERT_TRUE(result.finished);
  EXPECT_TRUE(result.Signalled(c.signal)) << "status " << result.status << "\n"
                                          << result.errorOutput;

  const std::vector<std::string> lines = Lines(ReadText(ReportPath()));
  ASSERT_FALSE(lines.empty()) << result.errorOutput;
  // Ending exactly at the last line proves that there is one report with nothing after it.
  EXPECT_EQ(ExpectOneReport(lines, 0), lines.size());
  EXPECT_EQ(After(lines[1], "Exception code: "), c.exception);

  // The walk starts at the faulting instruction, which the registers name too, and passes
  // through the crashing function.
  const std::string fault = After(lines[2], "Fault address:  ").substr(0, 16);
  size_t stack = 0;
  while (stack < lines.size() && lines[stack] != "Address           Frame") ++stack;
  // Covers both a missing header, where the search ran to the end, and a header with no frame
  // below it.
  ASSERT_LT(stack + 1, lines.size());
  EXPECT_EQ(lines[stack + 1].substr(0, 16), fault);
  bool named = false;
  // Stops at the blank line that closes the call stack, so the function's name elsewhere in the
  // report does not count.
  for (size_t i = stack + 1; i < lines.size() && !lines[i].empty(); ++i) {
    named = named || lines[i].find(c.function) != std::string::npos;
  }
  EXPECT_TRUE(named) << "no frame of " << c.function;
  bool rip = false;
  // 0033 is the code segment selector of 64-bit user code on x86-64 Linux.
  for (const std::string& line : lines) rip = rip || line == "CS:RIP:0033:" + fault;
  EXPECT_TRUE(rip);

  // Local time, as the clock showed it during the crash.
  const std::string date = After(lines[3], "Date: ");
  char earliest[32], latest[32];
  const time_t after = time(nullptr);
  struct tm t;
  // Year first and fixed width, so comparing the strings compares the times. The report's date is
  // cut to 17 characters, as in "20260703 14:05:09", because these bounds have no milliseconds.
  strftime(earliest, sizeof earliest, "%Y%m%d %H:%M:%S", localtime_r(&before, &t));
  strftime(latest, sizeof latest, "%Y%m%d %H:%M:%S", localtime_r(&after, &t));
  EXPECT_GE(date.substr(0, 17), std::string(earliest));
  EXPECT_LE(date.substr(0, 17), std::string(latest));
}

// Some ways share a signal: null-write and stack-overflow both end in SIGSEGV, abort and exception
// both in SIGABRT. Only the exception text and the function name tell them apart.
INSTANTIATE_TEST_SUITE_P(
    EachWay, CrashWayTest,
    ::testing::Values(
        CrashWay{"null-write", SIGSEGV, "C0000005 ACCESS_VIOLATION", "CrashByNullWrite"},
        CrashWay{"divide", SIGFPE, "C0000094 INT_DIVIDE_BY_ZERO", "CrashByDivision"},
        CrashWay{"abort", SIGABRT, "40000015 Aborted", "CrashByAbort"},
        CrashWay{"stack-overflow", SIGSEGV, "C00000FD STACK_OVERFLOW", "CrashByStackOverflow"},
        CrashWay{"exception", SIGABRT,
                 "E06D7363 C++ exception std::runtime_error: the probe's exception",
                 "CrashByException"}),
    [](const ::testing::TestParamInfo<CrashWay>& info) {
      // gtest allows only letters, digits and underscores in parameter names, so "null-write"
      // becomes "null_write".
      std::string name = info.param.way;
      for (char& ch : name) ch = ch == '-' ? '_' : ch;
      return name;
    });

// Two different crashes are used so that the second report can be recognised by its own exception
// code.
TEST_F(CrashReportTest, ASecondCrashAppendsToTheFirstReportInAPrivateFile) {
  ASSERT_TRUE(Crash("null-write").Signalled(SIGSEGV));
  const std::string first = ReadText(ReportPath());
  EXPECT_EQ(ModeOf(ReportPath()), 0600);
  ASSERT_TRUE(Crash("divide").Signalled(SIGFPE));
  const std::string both = ReadText(ReportPath());
  ASSERT_GT(both.size(), first.size());
  // The earlier report must survive byte for byte as the start of the longer file.
  EXPECT_EQ(both.substr(0, first.size()), first);
  const std::vector<std::string> lines = Lines(both);
  // The index returned for the first report is where the second begins, so second + 1 is its
  // exception line.
  const size_t second = ExpectOneReport(lines, 0);
  EXPECT_EQ(ExpectOneReport(lines, second), lines.size());
  ASSERT_LT(second + 1, lines.size());
  EXPECT_EQ(lines[second + 1], "Exception code: C0000094 INT_DIVIDE_BY_ZERO");
}

TEST_F(CrashReportTest, TheFatalWindowTextGoesToStandardErrorWithoutADisplay) {
  const ChildResult result = Crash("null-write");
  ASSERT_TRUE(result.Signalled(SIGSEGV));
  const std::string report = ReadText(ReportPath());
  ASSERT_FALSE(report.empty());
  const std::string& shown = result.errorOutput;
  EXPECT_EQ(shown.rfind("Fatal Error!\nWe are sorry, but an unexpected error has occured.", 0), 0u)
      << shown;
  // The details must be the very text of the report file, set off from the message by a blank
  // line.
  EXPECT_NE(shown.find("with your support request.\n\n" + report), std::string::npos) << shown;
}

// The link leads to an existing file with known content, so writing through it would show. The
// probe must still die of its original signal although the report could not be opened.
TEST_F(CrashReportTest, AReportPathThatIsALinkIsNotFollowed) {
  folder_.Write("elsewhere.txt", "kept as it was\n");
  ASSERT_EQ(symlink((folder_ / "elsewhere.txt").c_str(), ReportPath().c_str()), 0);
  const ChildResult result = Crash("null-write");
  EXPECT_TRUE(result.Signalled(SIGSEGV));
  EXPECT_EQ(ReadText(folder_ / "elsewhere.txt"), "kept as it was\n");
  struct stat st;
  // lstat looks at the link itself; stat would follow it and describe elsewhere.txt.
  ASSERT_EQ(lstat(ReportPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // No report was written, so the window shows the apology with empty details.
  EXPECT_NE(result.errorOutput.find("Fatal Error!\n"), std::string::npos);
  EXPECT_EQ(result.errorOutput.find("Exception code"), std::string::npos) << result.errorOutput;
}

TEST(CrashClassificationTest, SignalsMapToTheExceptionCodes) {
  // Stack overflow is told by how close the faulting address lies to the stack pointer: 8 and 4000
  // bytes below count as overflow, 1 MiB below is an ordinary access violation. The value itself
  // is arbitrary, but far from the small addresses in the other rows.
  const uintptr_t sp = 0x7FFF00100000;
  struct Case {
    int signal, code;
    uintptr_t address;
    uint32_t expected;
    const char* name;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0, 0xC0000005, "ACCESS_VIOLATION"},
      {SIGSEGV, SEGV_ACCERR, 0x1000, 0xC0000005, "ACCESS_VIOLATION"},
      {SIGSEGV, SEGV_MAPERR, sp - 8, 0xC00000FD, "STACK_OVERFLOW"},
      {SIGSEGV, SEGV_ACCERR, sp - 4000, 0xC00000FD, "STACK_OVERFLOW"},
      {SIGSEGV, SEGV_MAPERR, sp - 1024 * 1024, 0xC0000005, "ACCESS_VIOLATION"},
      {SIGSEGV, SEGV_BNDERR, 0x10, 0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
      {SIGBUS, BUS_ADRALN, 0x11, 0x80000002, "DATATYPE_MISALIGNMENT"},
      {SIGBUS, BUS_ADRERR, 0x11, 0xC0000006, "IN_PAGE_ERROR"},
      {SIGFPE, FPE_INTDIV, 0, 0xC0000094, "INT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_INTOVF, 0, 0xC0000095, "INT_OVERFLOW"},
      {SIGFPE, FPE_FLTDIV, 0, 0xC000008E, "FLT_DIVIDE_BY_ZERO"},
      {SIGFPE, FPE_FLTINV, 0, 0xC0000090, "FLT_INVALID_OPERATION"},
      {SIGFPE, FPE_FLTUND, 0, 0xC0000093, "FLT_UNDERFLOW"},
      {SIGILL, ILL_ILLOPN, 0, 0xC000001D, "ILLEGAL_INSTRUCTION"},
      {SIGILL, ILL_PRVOPC, 0, 0xC0000096, "PRIV_INSTRUCTION"},
      {SIGABRT, SI_TKILL, 0, 0x40000015, "Aborted"},
  };
  for (const Case& c : cases) {
    const CrashCause cause = ClassifySignal(c.signal, c.code, c.address, sp);
    EXPECT_EQ(cause.code, c.expected) << c.signal << "/" << c.code;
    EXPECT_STREQ(cause.name, c.name) << c.signal << "/" << c.code;
  }
  // The C++ exception code has no fixed name, so the lookup gives null for it and callers have to
  // handle that.
  EXPECT_EQ(CrashReporter::ExceptionName(0x80000003), std::string("BREAKPOINT"));
  EXPECT_EQ(CrashReporter::ExceptionName(0xE06D7363), nullptr);
}

TEST(CrashFormatTest, FormatsLikePrintfIntoAFixedBuffer) {
  struct Case {
    std::string got, expected;
  };
  char b[64];
  // volatile hides the null from the compiler, so the formatter meets it at run time. It must
  // print as nothing, giving "+0x10 z%".
  const char* volatile nothing = nullptr;  // an unknown symbol's name
  // Builds the string from the returned length, not up to the terminator, so a wrong count fails
  // the comparison too. It also copies the shared buffer before the next row overwrites it; braced
  // initializers are evaluated in order.
  auto f = [&](int length) { return std::string(b, static_cast<size_t>(length)); };
  const Case cases[] = {
      {f(FormatCrashText(b, sizeof b, "%08X %s", 0xC0000005u, "ACCESS_VIOLATION")),
       "C0000005 ACCESS_VIOLATION"},
      {f(FormatCrashText(b, sizeof b, "%016lX", 0x55F6992B5537ul)), "000055F6992B5537"},
      {f(FormatCrashText(b, sizeof b, "%04d%02d%02d %03d", 2026, 7, 3, 5)), "20260703 005"},
      {f(FormatCrashText(b, sizeof b, "%d|%5d|%-4d|%x", -42, 17, 3, 255u)), "-42|   17|3   |ff"},
      {f(FormatCrashText(b, sizeof b, "%lld %llu %zu", -9000000000ll, 18446744073709551615ull,
                         static_cast<size_t>(12))),
       "-9000000000 18446744073709551615 12"},
      {f(FormatCrashText(b, sizeof b, "%s+0x%X %c%%", nothing, 16u, 'z')), "+0x10 z%"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // A text longer than the buffer is cut, and the result counts what was kept.
  char small[8];
  // Eight bytes hold seven characters and the terminator. snprintf would return 10 here, the
  // length of the uncut text, so code used to it must not test for truncation that way.
  EXPECT_EQ(FormatCrashText(small, sizeof small, "%s", "0123456789"), 7);
  EXPECT_STREQ(small, "0123456");
}

}  // namespace
}  // namespace platform
