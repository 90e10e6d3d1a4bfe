// The collection's way into its file on Windows: through a temporary file
// beside it, moved into place, never over an existing file without replace.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/output_target.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  // Binary mode keeps CR LF as two bytes; text mode on Windows would hand back "\n" and no row
  // would match. A file that can't be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A set, since a directory is iterated in no specified order.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace

TEST(WindowsOutputFile, ReplacesOnlyWhenToldAndLeavesNoTemporaryFile) {
  struct Row {
    const char* name;
    const char* existing;  // null: no file there yet
    bool replace;
    int error;
    std::string left;
  };
  const Row rows[] = {
      {"a new file", nullptr, false, 0, "1. joke\r\n"},
      {"an existing file, left", "mine", false, EEXIST, "mine"},
      {"an existing file, replaced", "mine", true, 0, "1. joke\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = fs::temp_directory_path() / "jokes-collect-output";
    // Anything left by a run that broke off would show up in names_in, or make the first row's
    // target exist already.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "anech.txt";
    if (row.existing != nullptr) {
      // The unnamed stream closes at the end of this statement, so the bytes are on file and the
      // test holds no handle when write_file starts.
      std::ofstream(target, std::ios::binary) << row.existing;
    }
    EXPECT_EQ(write_file(target.string(), row.replace, "1. joke\r\n"), row.error);
    EXPECT_EQ(read_file(target), row.left);
    // Checked for the refused row too: with EEXIST, "mine" must be the folder's only file.
    EXPECT_EQ(names_in(folder), std::set<std::string>{"anech.txt"});
    fs::remove_all(folder);
  }
}

TEST(WindowsOutputFile, AMissingFolderIsNamed) {
  // Nothing here creates the folder, so the error comes from the missing parent.
  const fs::path target = fs::temp_directory_path() / "jokes-no-such-folder" / "anech.txt";
  EXPECT_EQ(write_file(target.string(), false, "1. joke\r\n"), ENOENT);
}
