#include "platform/posix/terminal_description.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Where the descriptions are looked for, as the run's environment says;
// an empty field leaves the variable unset. HOME is always set, to a folder
// of the test's own, so that the tester's ~/.terminfo plays no part.
struct Search {
  std::string terminfo;
  std::string home;
  std::string terminfo_dirs;
};

void set_or_unset(const char* variable, const std::string& value) {
  if (value.empty()) {
    ::unsetenv(variable);
  } else {
    ::setenv(variable, value.c_str(), 1);
  }
}

// Descriptions that no system has, compiled by the library's own compiler
// into folders laid out as the rows need, once for the suite.
class Descriptions : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/jokes-terminfo-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "empty");
    compile("plain",
            "test-term|a terminal with cursor motion of its own,\n\tcols#80, "
            "cup=\\EY%p1%' '%+%c%p2%' '%+%c,\n"
            "st52|a VT52 emulation,\n\tcols#80, cup=\\EY%p1%' '%+%c%p2%' '%+%c,\n");
    compile("ansi",
            "test-term|ANSI cursor motion,\n\tcols#80, cup=\\E[%i%p1%d;%p2%dH,\n"
            "adm3a|an adm3a of the user's own with ANSI cursor motion,\n\tcols#80, "
            "cup=\\E[%i%p1%d;%p2%dH,\n");
    compile("home-plain/.terminfo", "test-term|own motion,\n\tcup=\\EY%p1%c%p2%c,\n");
    compile("home-ansi/.terminfo", "test-term|ANSI motion,\n\tcup=\\E[%i%p1%d;%p2%dH,\n");
    // Parameters set up before the sequence, which starts with CSI all the same.
    compile("percent",
            "test-term|%i first,\n\tcup=%i\\E[%p1%d;%p2%dH,\n"
            "test-eight|8-bit CSI,\n\tcup=\\233%i%p1%d;%p2%dH,\n"
            "test-later|CSI after another byte,\n\tcup=\\010\\E[%i%p1%d;%p2%dH,\n"
            "test-push|parameters pushed first,\n\tcup=%p1%p2\\E[%i%d;%dH,\n"
            "test-variables|parameters kept in variables first,\n\t"
            "cup=%p1%Pa%ga%Pb\\E[%i%gb%d;%p2%dH,\n");
    // A number beyond 16 bits makes the compiler write numbers of 4 bytes.
    compile("wide",
            "test-term|wide numbers,\n\tcolors#65536, cols#80, cup=\\EY%p1%c%p2%c,\n"
            "test-ansi|wide numbers and ANSI,\n\tcolors#65536, cols#80, "
            "cup=\\E[%i%p1%d;%p2%dH,\n");
    // The layout of systems whose file names ignore case: "z" is 0x7a.
    compile("hex", "zeta-term|own motion,\n\tcup=\\EY%p1%c%p2%c,\n");
    fs::rename(root_ / "hex/z", root_ / "hex/7a");
    compile("letter", "zeta-term|ANSI motion,\n\tcup=\\E[%i%p1%d;%p2%dH,\n");
    // Damaged copies of good entries: their string table runs past the end.
    damage(root_ / "ansi/t/test-term", root_ / "damaged/t/test-term");
    damage(root_ / "ansi/t/test-term", root_ / "home-damaged/.terminfo/t/test-term");
    damage(root_ / "plain/s/st52", root_ / "damaged/l/linux");
    // A named pipe where the description of adm3a would be.
    fs::create_directories(root_ / "fifo/a");
    ASSERT_EQ(::mkfifo((root_ / "fifo/a/adm3a").c_str(), 0600), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  void SetUp() override {
    ASSERT_TRUE(fs::exists(root_ / "wide/t/test-ansi")) << "tic could not make the descriptions";
  }
  void TearDown() override {
    for (const char* variable : {"TERMINFO", "TERMINFO_DIRS", "HOME"}) {
      ::unsetenv(variable);
    }
  }

  static std::string folder(const std::string& name) {
    return name.empty() ? name : (root_ / name).string();
  }
  static void search(const Search& where) {
    set_or_unset("TERMINFO", folder(where.terminfo));
    set_or_unset("HOME", folder(where.home.empty() ? "empty" : where.home));
    std::string dirs;
    for (std::size_t start = 0; start < where.terminfo_dirs.size();) {
      const std::size_t end =
          std::min(where.terminfo_dirs.find(':', start), where.terminfo_dirs.size());
      dirs += folder(where.terminfo_dirs.substr(start, end - start));
      dirs += end < where.terminfo_dirs.size() ? ":" : "";
      start = end + 1;
    }
    set_or_unset("TERMINFO_DIRS", where.terminfo_dirs.empty() ? "" : dirs);
  }
  static void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<std::uint8_t> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The right magic, and a string table said to run past the file's end.
  static void damage(const fs::path& good, const fs::path& damaged) {
    std::vector<std::uint8_t> bytes = read(good);
    ASSERT_GT(bytes.size(), 12U);
    bytes[10] = 0xff;
    bytes[11] = 0x7f;
    write(damaged, bytes);
  }
  static fs::path root_;

 private:
  static void compile(const std::string& into, const std::string& source) {
    fs::create_directories(root_ / into);
    std::ofstream(root_ / "source.src") << source;
    const std::string command = "/usr/bin/tic -x -o '" + (root_ / into).string() + "' '" +
                                (root_ / "source.src").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << source;
  }
};

fs::path Descriptions::root_;

TEST_F(Descriptions, FoundWhereTheLibraryLooksAndReadAsItReads) {
  struct Row {
    const char* name;
    const char* term;
    Search where;
    bool ansi;
  };
  const Row rows[] = {
      {"the system's folders come after a list that lacks the name",
       "adm3a",
       {.terminfo_dirs = "empty"},
       false},
      {"the list comes before the system's folders", "adm3a", {.terminfo_dirs = "ansi"}, true},
      {"an empty entry is /etc/terminfo alone, not every system folder",
       "adm3a",
       {.terminfo_dirs = ":ansi"},
       true},
      {"the list in its order", "test-term", {.terminfo_dirs = "plain:ansi"}, false},
      {"TERMINFO before ~/.terminfo",
       "test-term",
       {.terminfo = "ansi", .home = "home-plain"},
       true},
      {"~/.terminfo when TERMINFO lacks the name",
       "test-term",
       {.terminfo = "empty", .home = "home-plain", .terminfo_dirs = "ansi"},
       false},
      {"~/.terminfo before the list",
       "test-term",
       {.home = "home-ansi", .terminfo_dirs = "plain"},
       true},
      {"a name no folder has counts as ANSI", "test-unknown", {.terminfo_dirs = "plain"}, true},
      {"a dumb variant no folder has is plain", "dumb-unknown", {}, false},
      {"a VT52 variant no folder has is plain", "vt52-unknown", {}, false},
      {"the description decides over a family's name: xterm-vt52", "xterm-vt52", {}, false},
      {"the description decides over a family's name: ansi-mr", "ansi-mr", {}, false},
      {"st52 is no st: its description decides", "st52", {.terminfo = "plain"}, false},
      {"st52 of the system", "st52", {}, false},
      {"%i before the CSI", "test-term", {.terminfo = "percent"}, true},
      {"%i before the CSI, a system's entry", "bitgraph", {}, true},
      {"%p before the CSI", "test-push", {.terminfo = "percent"}, true},
      {"%P and %g before the CSI", "test-variables", {.terminfo = "percent"}, true},
      {"an 8-bit CSI", "test-eight", {.terminfo = "percent"}, true},
      {"a CSI after another byte", "test-later", {.terminfo = "percent"}, false},
      {"numbers of 4 bytes, own motion", "test-term", {.terminfo = "wide"}, false},
      {"numbers of 4 bytes, ANSI motion", "test-ansi", {.terminfo = "wide"}, true},
      {"no hexadecimal layout where the system's library keeps first letters",
       "zeta-term",
       {.terminfo = "hex"},
       true},
      {"a named pipe is passed by", "adm3a", {.terminfo = "fifo"}, false},
      {"a damaged entry in TERMINFO is passed by",
       "test-term",
       {.terminfo = "damaged", .terminfo_dirs = "ansi"},
       true},
      {"a damaged entry in ~/.terminfo is passed by",
       "test-term",
       {.home = "home-damaged", .terminfo_dirs = "ansi"},
       true},
      {"a damaged entry in TERMINFO_DIRS is passed by",
       "test-term",
       {.terminfo_dirs = "damaged:ansi"},
       true},
      {"a damaged entry hides no system entry", "linux", {.terminfo = "damaged"}, true},
      {"an entry there is only damaged counts as ANSI", "test-term", {.terminfo = "damaged"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    search(row.where);
    // A blocking read of the pipe would hold the test for ever: end it.
    ::alarm(10);
    EXPECT_EQ(takes_ansi_sequences(row.term), row.ansi);
    ::alarm(0);
  }
}

// The system's side of the search, as another system would give it: the
// folder an empty entry of TERMINFO_DIRS stands for, the folders searched
// last, and their layout.
TEST_F(Descriptions, TheSystemsFoldersAndTheirLayout) {
  struct Row {
    const char* name;
    const char* term;
    Search where;
    std::string local_folder;
    std::string system_folders;
    FolderLayout layout;
    bool ansi;
  };
  const Row rows[] = {
      {"an empty entry first is the local folder",
       "test-term",
       {.terminfo_dirs = ":plain"},
       "ansi",
       "empty",
       FolderLayout::FIRST_LETTER,
       true},
      {"an empty entry last is the local folder",
       "test-term",
       {.terminfo_dirs = "empty:"},
       "plain",
       "ansi",
       FolderLayout::FIRST_LETTER,
       false},
      {"the system's folders last, in their order",
       "test-term",
       {.terminfo_dirs = "empty"},
       "empty",
       (root_ / "plain:").string() + (root_ / "ansi").string(),
       FolderLayout::FIRST_LETTER,
       false},
      {"the hexadecimal layout, in small letters",
       "zeta-term",
       {.terminfo = "hex"},
       "empty",
       "letter",
       FolderLayout::HEX_CODE,
       false},
      {"no first letter where the layout is hexadecimal",
       "zeta-term",
       {.terminfo = "letter"},
       "empty",
       "hex",
       FolderLayout::HEX_CODE,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    search(row.where);
    const std::string local = folder(row.local_folder);
    const std::string system =
        row.system_folders.starts_with("/") ? row.system_folders : folder(row.system_folders);
    const DescriptionDatabase database = {
        .local_folder = local.c_str(), .system_folders = system.c_str(), .layout = row.layout};
    EXPECT_EQ(takes_ansi_sequences(row.term, database), row.ansi);
  }
}

// The compiled header's little-endian counts, patched into a real entry.
void put_short(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xff);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Bytes at the very end of a page that a long unmapped stretch follows, so
// that any read past them, near or far, stops the test with SIGSEGV.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<std::uint8_t>& bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    data_pages_ = (bytes.size() + page - 1) / page * page;
    mapped_ = data_pages_ + GUARD;
    void* region = ::mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<std::uint8_t*>(region);
    ::mprotect(base_, data_pages_, PROT_READ | PROT_WRITE);
    start_ = base_ + data_pages_ - bytes.size();
    std::memcpy(start_, bytes.data(), bytes.size());
  }
  ~GuardedBytes() { ::munmap(base_, mapped_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  const std::uint8_t* data() const { return start_; }

 private:
  // Beyond anything a header's counts can place (six 16-bit counts).
  static constexpr std::size_t GUARD = 1024 * 1024;
  std::uint8_t* base_ = nullptr;
  std::uint8_t* start_ = nullptr;
  std::size_t data_pages_ = 0;
  std::size_t mapped_ = 0;
};

// A damaged entry, whose header places its sections beyond the file's end,
// is no description: the search passes it by, and a name that has no other
// counts as ANSI. Nothing past the file's last byte is read.
TEST_F(Descriptions, ADamagedEntryIsReadNoFurtherThanItsBytes) {
  const std::vector<std::uint8_t> good = read(root_ / "ansi/t/test-term");
  ASSERT_GT(good.size(), 12U);
  struct Row {
    const char* name;
    std::size_t field;  // the header's short at this byte
    std::uint16_t value;
    std::size_t keep;  // bytes kept of the file (0: all)
  };
  const Row rows[] = {
      {"names beyond the end", 2, 0x7fff, 0},
      {"flags beyond the end", 4, 0x7fff, 0},
      {"numbers beyond the end", 6, 0x7fff, 0},
      {"string offsets beyond the end", 8, 0x7fff, 0},
      {"counts read as negative", 8, 0xfffe, 0},
      {"the string table beyond the end", 10, 0x7fff, 0},
      {"the file cut inside the offsets", 0, 0432, 40},
      {"the header alone", 0, 0432, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::uint8_t> bytes = good;
    put_short(bytes, row.field, row.value);
    bytes.resize(row.keep != 0 ? row.keep : bytes.size());
    const GuardedBytes guarded(bytes);
    EXPECT_EQ(read_description(guarded.data(), bytes.size()), Description::UNREADABLE);
    write(root_ / "damaged-here/t/test-term", bytes);
    search({.terminfo = "damaged-here", .terminfo_dirs = "plain"});
    EXPECT_FALSE(takes_ansi_sequences("test-term"));
  }
  // The cursor motion's own offset past the file's end: the entry is whole,
  // and has no cursor motion.
  std::vector<std::uint8_t> bytes = good;
  const std::size_t names = bytes[2] | (bytes[3] << 8);
  const std::size_t flags = bytes[4] | (bytes[5] << 8);
  const std::size_t numbers = bytes[6] | (bytes[7] << 8);
  const std::size_t offsets = 12 + ((names + flags + 1) & ~std::size_t{1}) + numbers * 2;
  put_short(bytes, offsets + 10 * 2, 0x7ff0);
  const GuardedBytes guarded(bytes);
  EXPECT_EQ(read_description(guarded.data(), bytes.size()), Description::OTHER);
}

// What the library itself sends for a cursor motion on the named terminal:
// its own tool run as a tool, nothing of it in the program.
std::string library_cursor_motion(const std::string& term) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"tput", "-T", term.c_str(), "cup", "5", "5", nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, "/usr/bin/tput", &actions, nullptr,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  std::string sent;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    sent.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  if (spawned == 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  return sent;
}

bool is_csi(const std::string& sent) {
  return sent.starts_with("\x1b[") || sent.starts_with("\x9b");
}

// Every entry of the system's database gets plain text exactly when the
// library's own cursor motion for it does not start with a CSI.
TEST(TerminalDatabase, EveryEntryAgreesWithTheLibrary) {
  std::set<std::string> entries;
  for (const char* folder : {"/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code missing;
    for (const auto& file : fs::recursive_directory_iterator(folder, missing)) {
      if (file.is_regular_file() && !file.is_symlink() && file.path().parent_path() != folder) {
        entries.insert(file.path().filename().string());
      }
    }
  }
  ASSERT_GT(entries.size(), 1500U) << "the whole database (ncurses-term) is not installed";
  char home[] = "/tmp/jokes-home-XXXXXX";
  ASSERT_NE(::mkdtemp(home), nullptr);
  ::setenv("HOME", home, 1);
  ::unsetenv("TERMINFO");
  ::unsetenv("TERMINFO_DIRS");
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(takes_ansi_sequences(entry.c_str()), is_csi(library_cursor_motion(entry)));
  }
  ::rmdir(home);
}

}  // namespace
