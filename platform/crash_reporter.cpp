// The crash reporter's handlers and its report. Everything from the signal on uses only
// async-signal-safe calls (open, write, uname, readlink, clock_gettime, the unwinder and dladdr,
// which the crashed process needs to name its frames) and fixed buffers: no allocation, no stdio.
#include "platform/crash_reporter.h"

#include <SDL_version.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "platform/crash_internal.h"
#include "platform/resources.h"

namespace platform {
namespace {

// Turns a fatal signal or an uncaught C++ exception into a text report that is appended to a file
// and shown in a window. The constructor does in advance what a crashed process cannot do
// dependably: it finds the paths, time zone and library version, makes a first stack walk and
// installs the handlers, while the setters add screen and driver facts to the shared g_state. A
// signal goes through OnSignal to Filter, which lets one thread report, has WriteReport send its
// text through Print, shows the window and ends the process. An uncaught exception first passes
// OnTerminate, which leaves its name in g_state and aborts, so it arrives as SIGABRT.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
// Must hold the whole handler chain, including the unwinder's work and several 4,096-byte path
// buffers on the stack.
constexpr size_t kAltStackSize = 256 * 1024;
constexpr int kWindowTextSize = 10000;  // holds 9,999 characters
constexpr int kLineSize = 1025;         // 1,024 characters a line
constexpr int kFramesBeforeFault = 32;  // the handler's own frames, skipped
constexpr int kMaxFrames = 64;
// A fault this close to the stack pointer is the stack running into its guard.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;

// Deliberately has no entry in kExceptionNames, so ClassifySignal falls back to the system's
// description of the signal.
constexpr uint32_t kFatalAppExit = 0x40000015;
constexpr uint32_t kCppException = 0xE06D7363;

struct NamedCode {
  uint32_t code;
  const char* name;
};

constexpr NamedCode kExceptionNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

struct Frame {
  uintptr_t pc;
  uintptr_t cfa;
};

// Zero-initialised before any constructor runs: the reporter's own static object may be built
// before this file's statics would be.
struct State {
  char path[4096];
  char executable[4096];
  char driver[261];
  char driverDescription[261];
  char driverDate[261];
  int audioVersion[3];
  bool audioVersionKnown;
  int screenWidth, screenHeight, screenBits;
  bool screenKnown;
  long utcOffset;  // seconds east of UTC, taken while the time zone can be read

  // Tells the destructor whether there are handlers to put back.
  bool installed;
  struct sigaction previous[kSignalCount];
  std::terminate_handler previousTerminate;
  void* altStack;
  stack_t previousAltStack;

  int reportFile;  // valid while reportOpen
  bool reportOpen;
  // Null outside a report, which is how Print knows not to gather text.
  char* windowText;  // gathered only during a report
  int windowTextLength;

  // An uncaught C++ exception, noted by the terminate handler before it aborts.
  uint32_t exceptionCode;
  char exceptionName[512];

  // Room for 96 frames: even if 32 handler frames precede the fault, 64 frames from the fault on
  // still fit.
  Frame frames[kFramesBeforeFault + kMaxFrames];
  int frameCount;
};

constinit State g_state{};
constinit std::atomic<bool> g_fatalError{false};
// Holds the id of the thread that writes the report; 0 means that none does, as no thread has that
// id.
constinit std::atomic<pid_t> g_reportingThread{0};
char g_windowTextBuffer[kWindowTextSize];

// Cuts the text to size - 1 characters and terminates it; a null source gives "". The size must be
// at least 1.
void CopyText(char* to, size_t size, const char* from) {
  size_t n = 0;
  if (from) {
    for (; from[n] && n + 1 < size; ++n) to[n] = from[n];
  }
  to[n] = '\0';
}

// localtime_r is not async-signal-safe, so the offset is taken ahead of time and WriteReport only
// adds it. tzset is called first because localtime_r need not read the zone settings itself. A
// failure gives 0, which means UTC.
long LocalUtcOffset() {
  tzset();
  const time_t now = time(nullptr);
  struct tm local;
  return localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

// Year, month and day of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(long long days, int* year, int* month, int* day) {
  // Moves the origin to 1 March of year 0, so that a leap day is the last day of a counted year.
  // Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of the year and mp 10,
  // which gives 1 January; the year is 369 + 1600 + 1 = 1970.
  days += 719468;
  // An era is 400 years or 146,097 days. Negative counts are shifted first because integer
  // division rounds towards zero and the era must round down.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March repeat a pattern of 153 days in five months, so mp runs from 0 for
  // March to 11 for February.
  const long long mp = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

// The module that holds an address, the number of its loadable segment that holds it and the
// address inside the module (what the linker's map and addr2line name). False when the address
// belongs to no module.
bool GetLogicalAddress(uintptr_t address, char* path, size_t pathSize, unsigned* section,
                       uintptr_t* offset) {
  *section = 0;
  *offset = 0;
  // The outputs are cleared before the first return because the callers print them without looking
  // at the result.
  path[0] = '\0';
  Dl_info info;
  struct link_map* map = nullptr;
  if (!dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&map),
               RTLD_DL_LINKMAP) ||
      !map) {
    return false;
  }
  // The main program has no name of its own in the loader's list.
  CopyText(path, pathSize, map->l_name && map->l_name[0] ? map->l_name : g_state.executable);
  // l_addr is the distance between the addresses in the module's file and those in memory: with a
  // distance of 0x7F0000000000, the address 0x7F0000001234 becomes 0x1234.
  const uintptr_t inModule = address - map->l_addr;
  const auto* header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
  // The program headers are located through this header, so its magic bytes are checked before
  // e_phoff is used.
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) return false;
  const auto* phdrs = reinterpret_cast<const ElfW(Phdr)*>(static_cast<const char*>(info.dli_fbase) +
                                                          header->e_phoff);
  // Segments are numbered from 1 and only loadable ones count, so 0 in the report means that no
  // segment was found.
  unsigned loadable = 0;
  for (int i = 0; i < header->e_phnum; ++i) {
    if (phdrs[i].p_type != PT_LOAD) continue;
    ++loadable;
    // p_memsz, unlike the size in the file, also covers zero-initialised data at the end of a
    // segment.
    if (inModule >= phdrs[i].p_vaddr && inModule < phdrs[i].p_vaddr + phdrs[i].p_memsz) {
      *section = loadable;
      *offset = inModule;
      return true;
    }
  }
  return false;
}

void WriteVersionLine(const char* name, int a, int b, int c, int d) {
  CrashReporter::Print("%s v.%d.%d.%d.%d\n", name, a, b, c, d);
}

// The numbers of a text such as "6.1.0-18-amd64" or "Xiph.Org libVorbis 1.3.7", from its first
// digit on.
void ReadVersionNumbers(const char* text, int* parts, int count) {
  // Numbers that the text lacks stay 0: "6.8-rc1" gives 6, 8, 0.
  for (int i = 0; i < count; ++i) parts[i] = 0;
  if (!text) return;
  while (*text && (*text < '0' || *text > '9')) ++text;
  for (int i = 0; i < count && *text >= '0' && *text <= '9'; ++i) {
    while (*text >= '0' && *text <= '9') parts[i] = parts[i] * 10 + (*text++ - '0');
    // Only a dot leads on to another number, so "6.1.0-18-amd64" ends at the hyphen and 18 is not
    // read.
    if (*text != '.') break;
    ++text;
  }
}

// _Unwind_Backtrace calls this for each frame, innermost first, until it returns something other
// than _URC_NO_REASON. It appends to g_state.frames, so frameCount must be set to 0 before each
// walk.
_Unwind_Reason_Code CollectFrame(struct _Unwind_Context* context, void*) {
  State& s = g_state;
  if (s.frameCount >= static_cast<int>(sizeof s.frames / sizeof s.frames[0])) {
    return _URC_END_OF_STACK;
  }
  int beforeInstruction = 0;
  const uintptr_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
  // A zero address marks the end of the chain.
  if (pc == 0) return _URC_END_OF_STACK;
  s.frames[s.frameCount++] = Frame{pc, _Unwind_GetCFA(context)};
  return _URC_NO_REASON;
}

void WriteCallStack(uintptr_t faultPc) {
  CrashReporter::Print("\nCall stack:\n");
  CrashReporter::Print("Address           Frame\n");
  State& s = g_state;
  s.frameCount = 0;
  _Unwind_Backtrace(&CollectFrame, nullptr);
  // The walk starts in this handler; the crashed code begins at the faulting instruction.
  int first = 0;
  // The unwinder steps through the signal frame and reports the interrupted address unchanged, so
  // an exact comparison finds it. Without a match, first stays 0 and the list starts with the
  // handler's own frames.
  for (int i = 0; i < s.frameCount; ++i) {
    if (s.frames[i].pc == faultPc) {
      first = i;
      break;
    }
  }
  const int end = first + kMaxFrames < s.frameCount ? first + kMaxFrames : s.frameCount;
  for (int i = first; i < end; ++i) {
    const uintptr_t pc = s.frames[i].pc;
    // A return address points after its call; the call itself names the caller's line.
    const uintptr_t lookup = i == first ? pc : pc - 1;
    CrashReporter::Print("%016lX  %016lX  ", static_cast<unsigned long>(pc),
                         static_cast<unsigned long>(s.frames[i].cfa));
    Dl_info info;
    // Where the loader knows no symbol for the address, the name is left out and the module and
    // offset below still identify the place.
    if (dladdr(reinterpret_cast<void*>(lookup), &info) && info.dli_sname && info.dli_saddr) {
      // The offset counts from the printed address, not from the one looked up: with a symbol at
      // 0x1000 and a return address of 0x1020, the lookup uses 0x101F and the line shows +0x20.
      CrashReporter::Print(
          "%s+0x%lX ", info.dli_sname,
          static_cast<unsigned long>(pc - reinterpret_cast<uintptr_t>(info.dli_saddr)));
    }
    char module[4096];
    unsigned section = 0;
    uintptr_t offset = 0;
    GetLogicalAddress(lookup, module, sizeof module, &section, &offset);
    CrashReporter::Print("%04X:%016lX %s\n", section, static_cast<unsigned long>(offset), module);
  }
}

void WriteRegisters(const ucontext_t* uc) {
#if defined(__x86_64__)
  const greg_t* r = uc->uc_mcontext.gregs;
  auto u = [](greg_t v) { return static_cast<unsigned long>(v); };
  const unsigned long segments = u(r[REG_CSGSFS]);  // cs, gs, fs and ss, 16 bits each
  // The saved context has no DS or ES, so these two are read from the running handler.
  unsigned short ds = 0, es = 0;
  asm volatile("mov %%ds, %0" : "=r"(ds));
  asm volatile("mov %%es, %0" : "=r"(es));
  CrashReporter::Print("\nRegisters:\n");
  CrashReporter::Print("RAX:%016lX\nRBX:%016lX\nRCX:%016lX\nRDX:%016lX\nRSI:%016lX\nRDI:%016lX\n",
                       u(r[REG_RAX]), u(r[REG_RBX]), u(r[REG_RCX]), u(r[REG_RDX]), u(r[REG_RSI]),
                       u(r[REG_RDI]));
  CrashReporter::Print("R8:%016lX\nR9:%016lX\nR10:%016lX\nR11:%016lX\n", u(r[REG_R8]), u(r[REG_R9]),
                       u(r[REG_R10]), u(r[REG_R11]));
  CrashReporter::Print("R12:%016lX\nR13:%016lX\nR14:%016lX\nR15:%016lX\n", u(r[REG_R12]),
                       u(r[REG_R13]), u(r[REG_R14]), u(r[REG_R15]));
  // The lowest 16 bits are CS and the highest are SS: 0x002B000000000033 gives CS 0033 and SS
  // 002B.
  CrashReporter::Print("CS:RIP:%04X:%016lX\n", static_cast<unsigned>(segments & 0xFFFF),
                       u(r[REG_RIP]));
  CrashReporter::Print("SS:RSP:%04X:%016lX  RBP:%016lX\n",
                       static_cast<unsigned>((segments >> 48) & 0xFFFF), u(r[REG_RSP]),
                       u(r[REG_RBP]));
  CrashReporter::Print("DS:%04X  ES:%04X  FS:%04X  GS:%04X\n", ds, es,
                       static_cast<unsigned>((segments >> 32) & 0xFFFF),
                       static_cast<unsigned>((segments >> 16) & 0xFFFF));
  CrashReporter::Print("Flags:%08X\n", static_cast<unsigned>(r[REG_EFL]));
#else
  (void)uc;
#endif
}

uintptr_t ProgramCounter(const ucontext_t* uc) {
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#else
  (void)uc;
  // Zero matches no collected frame, since CollectFrame stops at a zero address.
  return 0;
#endif
}

uintptr_t StackPointer(const ucontext_t* uc) {
#if defined(__x86_64__)
  return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#else
  (void)uc;
  // ClassifySignal takes zero as an unknown stack pointer and then does not report a stack
  // overflow.
  return 0;
#endif
}

void WriteReport(int signal, const siginfo_t* info, const ucontext_t* uc) {
  const uintptr_t pc = ProgramCounter(uc);
  CrashCause cause;
  // The noted exception counts only for an abort, the way OnTerminate ends; another signal is
  // reported under its own cause.
  if (signal == SIGABRT && g_state.exceptionCode != 0) {
    cause = CrashCause{g_state.exceptionCode, g_state.exceptionName};
  } else {
    cause = ClassifySignal(signal, info->si_code, reinterpret_cast<uintptr_t>(info->si_addr),
                           StackPointer(uc));
  }
  CrashReporter::Print("=====================================================\n");
  CrashReporter::Print("Exception code: %08X %s\n", cause.code, cause.name);
  char module[4096];
  unsigned section = 0;
  uintptr_t offset = 0;
  GetLogicalAddress(pc, module, sizeof module, &section, &offset);
  CrashReporter::Print("Fault address:  %016lX %02X:%016lX %s\n", static_cast<unsigned long>(pc),
                       section, static_cast<unsigned long>(offset), module);

  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // The offset taken earlier stands in for a time zone lookup, which the handler must not do.
  const long long local = static_cast<long long>(now.tv_sec) + g_state.utcOffset;
  long long days = local / 86400;
  long long seconds = local % 86400;
  // Division rounds towards zero, so a time before 1970 needs a correction: -3600 gives day 0 and
  // -3600 seconds, which become day -1 and 82800 seconds, 23:00 on 31 December 1969.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  int year, month, day;
  CivilFromDays(days, &year, &month, &day);
  CrashReporter::Print("Date: %04d%02d%02d %02d:%02d:%02d.%03d\n\n", year, month, day,
                       static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                       static_cast<int>(seconds % 60), static_cast<int>(now.tv_nsec / 1000000));

  uint16_t version[4];
  if (g_state.executable[0] && GetFileVersion(version)) {
    WriteVersionLine(g_state.executable, version[0], version[1], version[2], version[3]);
  }
  // Both macros are fixed when this source file is compiled, so a build that reuses its object
  // file keeps the earlier time.
  CrashReporter::Print("Build Date: %s %s\n\n", __DATE__, __TIME__);

  struct utsname system;
  if (uname(&system) == 0) {
    int release[3];
    ReadVersionNumbers(system.release, release, 3);
    // The third number of the release is printed last: "6.1.0-18-amd64" gives "v.6.1" and "Build
    // 0", with the full release text between them.
    CrashReporter::Print("%s v.%d.%d %s %s Build %d\n", system.sysname, release[0], release[1],
                         system.release, system.version, release[2]);
  }
  if (g_state.screenKnown) {
    CrashReporter::Print("Screen: %d X %d Bits: %d\n", g_state.screenWidth, g_state.screenHeight,
                         g_state.screenBits);
  }
  CrashReporter::Print("Video Driver: %s - %s (%s)\n", g_state.driver, g_state.driverDescription,
                       g_state.driverDate);
  SDL_version sdl;
  // Asks the library loaded at run time; the version in the headers may differ from it.
  SDL_GetVersion(&sdl);
  WriteVersionLine("SDL2", sdl.major, sdl.minor, sdl.patch, 0);
  if (g_state.audioVersionKnown) {
    const int* v = g_state.audioVersion;
    WriteVersionLine("libvorbis", v[0], v[1], v[2], 0);
  }

  // The walk reads a stack that the crash may have damaged, so it comes after the simpler facts.
  // Print writes each piece to the file at once, and what precedes a second fault is kept.
  WriteCallStack(pc);
  WriteRegisters(uc);
}

// Ends the process as the signal ends it when nobody handles it.
[[noreturn]] void DieWith(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // The handler runs with all signals blocked, so without this the raised signal would stay
  // pending instead of ending the process.
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Reached only if raise returns; it follows the shell's convention, so SIGSEGV, number 11 on
  // Linux, gives 139.
  _exit(128 + signal);
}

void OnSignal(int signal, siginfo_t* info, void* context) {
  CrashReporter::Filter(signal, info, context);
}

// An uncaught exception: its type and message name the report, which the abort then writes.
// Nothing here may throw again: the texts go straight into the fixed buffer.
void OnTerminate() {
  static std::atomic<bool> entered{false};
  // A second entry, from another thread or from an exception that escapes this handler, aborts at
  // once and does not start over.
  if (entered.exchange(true)) std::abort();
  // The type is null when terminate was called without an active exception. exceptionCode then
  // stays 0 and the abort is reported as an ordinary SIGABRT.
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    int status = 0;
    // This allocates, which is possible because the terminate handler runs as an ordinary call and
    // not in a signal handler. On failure the result is null and the mangled name is used.
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const char* typeName = demangled ? demangled : type->name();
    char* name = g_state.exceptionName;
    const int size = sizeof g_state.exceptionName;
    try {
      // Rethrowing the current exception is what gives access to the object; one derived from
      // std::exception also contributes its message, any other only its type.
      throw;
    } catch (const std::exception& e) {
      FormatCrashText(name, size, "C++ exception %s: %s", typeName, e.what());
    } catch (...) {
      FormatCrashText(name, size, "C++ exception %s", typeName);
    }
    std::free(demangled);
    // Set after the name is complete, because a code other than 0 is what makes WriteReport use
    // that name.
    g_state.exceptionCode = kCppException;
  }
  std::abort();
}

// The decoder library's version, asked of the loaded library itself ("Xiph.Org libVorbis 1.3.7").
void ReadAudioLibraryVersion() {
  using VersionText = const char* (*)();
  // The function is looked up by name at run time, so a process without the library merely leaves
  // its line out of the report.
  auto versionText = reinterpret_cast<VersionText>(dlsym(RTLD_DEFAULT, "vorbis_version_string"));
  if (!versionText) return;
  ReadVersionNumbers(versionText(), g_state.audioVersion, 3);
  g_state.audioVersionKnown = true;
}

void ReadExecutablePath() {
  // readlink adds no terminator, so one byte is held back for it; a failure returns -1 and leaves
  // the path empty.
  const ssize_t n = readlink("/proc/self/exe", g_state.executable, sizeof g_state.executable - 1);
  g_state.executable[n > 0 ? n : 0] = '\0';
}

}  // namespace

namespace crash {
// Empty until the constructor has called ReadExecutablePath, which happens after its check with
// RunAsFatalWindow.
const char* ExecutablePath() {
  return g_state.executable;
}
}  // namespace crash

CrashCause ClassifySignal(int signal, int signalCode, uintptr_t faultAddress,
                          uintptr_t stackPointer) {
  uint32_t code = 0;
  switch (signal) {
    case SIGSEGV: {
      // Adding the reach to either side avoids a subtraction that could wrap below zero. With the
      // stack pointer at 0x7FFC00010000, a fault at 0x7FFC0000FFF8 counts as an overflow, while
      // one at address 0 is an ordinary access violation.
      const bool nearStack = stackPointer != 0 &&
                             faultAddress + kStackOverflowReach >= stackPointer &&
                             faultAddress <= stackPointer + kStackOverflowReach;
      code = signalCode == SEGV_BNDERR ? 0xC000008C : nearStack ? 0xC00000FD : 0xC0000005;
      break;
    }
    case SIGBUS:
      code = signalCode == BUS_ADRALN                               ? 0x80000002
             : signalCode == BUS_ADRERR || signalCode == BUS_OBJERR ? 0xC0000006
                                                                    : 0xC0000005;
      break;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV:
          code = 0xC0000094;
          break;
        case FPE_INTOVF:
          code = 0xC0000095;
          break;
        case FPE_FLTDIV:
          code = 0xC000008E;
          break;
        case FPE_FLTOVF:
          code = 0xC0000091;
          break;
        case FPE_FLTUND:
          code = 0xC0000093;
          break;
        case FPE_FLTRES:
          code = 0xC000008F;
          break;
        case FPE_FLTSUB:
          code = 0xC000008C;
          break;
        // Takes FPE_FLTINV as well as codes that have no case of their own.
        default:
          code = 0xC0000090;
          break;
      }
      break;
    case SIGILL:
      code = signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
      break;
    default:
      // Outside the table (an abort): the system's own description of the signal names it.
      code = kFatalAppExit;
      break;
  }
  // The codes chosen above are in the table except kFatalAppExit, so an abort is the usual way to
  // the fallback. sigdescr_np neither translates nor allocates, and its null for an unknown signal
  // becomes "".
  const char* name = CrashReporter::ExceptionName(code);
  if (!name) name = sigdescr_np(signal);
  return CrashCause{code, name ? name : ""};
}

CrashReporter::CrashReporter() {
  int exitCode = 0;
  // The window's process leaves before any handler is installed. _exit skips the static
  // destructors, which is why nothing that needs them may come earlier.
  if (crash::RunAsFatalWindow(&exitCode)) _exit(exitCode);
  State& s = g_state;
  ReadExecutablePath();
  // The default report lies beside the executable until start-up names the data folder.
  char folder[4096];
  CopyText(folder, sizeof folder, s.executable);
  // Cutting after the slash keeps it: "/opt/game/run" becomes "/opt/game/" and the report
  // "/opt/game/Error.txt". An unknown executable leaves the folder empty and the report's path
  // relative.
  if (char* slash = strrchr(folder, '/')) slash[1] = '\0';
  FormatCrashText(s.path, sizeof s.path, "%sError.txt", folder);
  s.utcOffset = LocalUtcOffset();
  ReadAudioLibraryVersion();
  // The unwinder loads and caches what it needs on its first walk; that must not happen in a
  // crashed process.
  s.frameCount = 0;
  _Unwind_Backtrace(&CollectFrame, nullptr);
  Dl_info warm;
  dladdr(reinterpret_cast<void*>(&OnSignal), &warm);

  void* stack =
      mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Without this separate stack the handlers are still installed, but they run on the normal one,
  // where a stack overflow leaves them no room.
  if (stack != MAP_FAILED) {
    stack_t alt{};
    alt.ss_sp = stack;
    alt.ss_size = kAltStackSize;
    if (sigaltstack(&alt, &s.previousAltStack) == 0) {
      s.altStack = stack;
    } else {
      munmap(stack, kAltStackSize);
    }
  }
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction action {};
    action.sa_sigaction = &OnSignal;
    // SA_SIGINFO passes the fault's details and registers to OnSignal; SA_ONSTACK moves the
    // handler to the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Nothing else interrupts the report; a fault inside it ends the process at once.
    sigfillset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &s.previous[i]);
  }
  s.previousTerminate = std::set_terminate(&OnTerminate);
  s.installed = true;
}

CrashReporter::~CrashReporter() {
  State& s = g_state;
  if (!s.installed) return;
  // The handlers go first and the stack last: a signal in between must not start a handler on
  // memory that is already unmapped.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &s.previous[i], nullptr);
  std::set_terminate(s.previousTerminate);
  if (s.altStack) {
    sigaltstack(&s.previousAltStack, nullptr);
    munmap(s.altStack, kAltStackSize);
    s.altStack = nullptr;
  }
  s.installed = false;
}

// Also takes the UTC offset anew, so the report uses the time zone in force at this call. The path
// is copied, as the handler needs it long after the caller's text may be gone.
void CrashReporter::SetPath(const char* path) {
  CopyText(g_state.path, sizeof g_state.path, path);
  g_state.utcOffset = LocalUtcOffset();
}

const char* CrashReporter::GetPath() {
  return g_state.path;
}

void CrashReporter::SetScreen(int width, int height, int bitsPerPixel) {
  g_state.screenWidth = width;
  g_state.screenHeight = height;
  g_state.screenBits = bitsPerPixel;
  g_state.screenKnown = true;
}

// The texts are copied, each cut to 260 characters, so the handler need not query the driver
// during a crash.
void CrashReporter::SetVideoDriver(const char* driver, const char* description, const char* date) {
  CopyText(g_state.driver, sizeof g_state.driver, driver);
  CopyText(g_state.driverDescription, sizeof g_state.driverDescription, description);
  CopyText(g_state.driverDate, sizeof g_state.driverDate, date);
}

bool CrashReporter::IsFatalError() {
  // Relaxed order is enough because the flag stands alone and publishes no other data.
  return g_fatalError.load(std::memory_order_relaxed);
}

void CrashReporter::SetFatalError(bool on) {
  g_fatalError.store(on, std::memory_order_relaxed);
}

// Formats one piece of text of at most 1,024 characters and sends it to the window's text and the
// report file, whichever is in use. Outside a report it only returns the length.
int CrashReporter::Print(const char* format, ...) {
  char line[kLineSize];
  va_list args;
  va_start(args, format);
  const int length = FormatCrashTextV(line, sizeof line, format, args);
  va_end(args);
  State& s = g_state;
  if (s.windowText) {
    int room = kWindowTextSize - 1 - s.windowTextLength;
    // Only the window's text is limited: with 9,990 characters gathered, a line of 20 adds 9
    // there, while the file gets all 20.
    const int taken = length < room ? length : room;
    std::memcpy(s.windowText + s.windowTextLength, line, static_cast<size_t>(taken));
    s.windowTextLength += taken;
    s.windowText[s.windowTextLength] = '\0';
  }
  if (s.reportOpen) crash::WriteAll(s.reportFile, line, static_cast<size_t>(length));
  return length;
}

const char* CrashReporter::ExceptionName(uint32_t code) {
  for (const NamedCode& entry : kExceptionNames) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

// Runs inside the signal handler and does not return: it ends in DieWith or waits for another
// thread to end the process.
void CrashReporter::Filter(int signal, void* infoPointer, void* contextPointer) {
  const auto* info = static_cast<const siginfo_t*>(infoPointer);
  const auto* uc = static_cast<const ucontext_t*>(contextPointer);
  const pid_t self = gettid();
  pid_t reporting = 0;
  // On failure the exchange stores the id of the reporting thread in its first argument, and the
  // next test relies on that.
  if (!g_reportingThread.compare_exchange_strong(reporting, self)) {
    // A fault inside the report ends the process; a second thread's crash waits for the
    // first report, which ends the process.
    if (reporting == self) DieWith(signal);
    // pause returns whenever a handler has run, hence the loop.
    for (;;) pause();
  }
  SetFatalError(true);
  State& s = g_state;
  // The buffer must be set up before WriteReport, since Print appends to it from the first line.
  g_windowTextBuffer[0] = '\0';
  s.windowText = g_windowTextBuffer;
  s.windowTextLength = 0;
  // O_NOFOLLOW: a link planted under the report's name cannot make the crash write elsewhere.
  const int file = open(s.path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file >= 0) {
    s.reportFile = file;
    s.reportOpen = true;
    WriteReport(signal, info, uc);
    // Forces the report to disk before the window opens, as the wait for the user may be long and
    // may end in a kill.
    fdatasync(file);
    close(file);
    s.reportOpen = false;
  }
  crash::ShowDialog(s.windowText, s.windowTextLength, s.path);
  s.windowText = nullptr;
  // Raising the same signal again with its default action lets the parent process see the real
  // cause of death.
  DieWith(signal);
}

}  // namespace platform
