// The staging file's name: beside the output, saying what it is, within a
// folder entry's 255 bytes, and found again by the next run.

#include "host/staging_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(StagingName, SaysWhatItIsAndFitsAFolderEntry) {
  const std::string cyrillic_250 = [] {
    std::string name;
    for (int i = 0; i < 125; ++i) {
      name += "ж";  // two bytes each
    }
    return name;
  }();
  struct Row {
    const char* name;
    std::string output;
    std::string staged;
  };
  // Only the entry's own name is cut, not its folder. The suffix here takes 25 bytes, so a name
  // cut to 215 makes an entry of 240, within the 255 allowed. In the Cyrillic name byte 215 is the
  // first half of the 108th letter, so the cut falls back to 214 bytes, 107 whole letters.
  const Row rows[] = {
      {"a short name", "anech.txt", "anech.txt.jokes-collect-4321-0.tmp"},
      {"in a folder", "/srv/jokes/anech.txt", "/srv/jokes/anech.txt.jokes-collect-4321-0.tmp"},
      {"250 bytes, cut to 215", "dir/" + std::string(250, 'x'),
       "dir/" + std::string(215, 'x') + ".jokes-collect-4321-0.tmp"},
      {"250 bytes of two-byte letters, cut before a letter", cyrillic_250,
       cyrillic_250.substr(0, 214) + ".jokes-collect-4321-0.tmp"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(staging_name(row.output, 4321, 0), row.staged);
  }
}

TEST(StagingName, IsFoundOnlyAsTheOutputsOwn) {
  struct Row {
    const char* name;
    std::string path;
    bool found;
    unsigned long process;
  };
  // The folder, the output's full name and the suffix must all match: "anech.txt.old" begins with
  // the output's name, yet its staging file belongs to another output.
  const Row rows[] = {
      {"its own", "dir/anech.txt.jokes-collect-4321-7.tmp", true, 4321},
      {"another output's", "dir/anech.txt.old.jokes-collect-4321-0.tmp", false, 0},
      {"in another folder", "anech.txt.jokes-collect-4321-0.tmp", false, 0},
      {"no process number", "dir/anech.txt.jokes-collect--0.tmp", false, 0},
      {"something after it", "dir/anech.txt.jokes-collect-4321-0.tmp~", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    unsigned long process = 0;
    EXPECT_EQ(is_staging_name("dir/anech.txt", row.path, process), row.found);
    // The process number is compared only for a match; what a rejected path leaves in it is not
    // fixed here.
    if (row.found) {
      EXPECT_EQ(process, row.process);
    }
  }
}
