/*
 * Gives a test an empty directory under the system's temporary path and makes it the current one,
 * so the relative names it writes, reads or passes to the file system under test land there. SetUp
 * remembers the old current directory before it moves, and TearDown goes back there before it
 * deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_system.h"

// For the tests of a host's file system: a folder of its own as the current
// directory, where the files are named as the run names them.
template <class HostFiles>
class FilesInAFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("jokes-files-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that broke off leaves its folder behind under the same name, so the old one goes
    // first.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // Leave the folder before removing it: some hosts refuse to delete a process's current
    // directory.
    std::filesystem::current_path(before_);
    std::error_code ignored;
    // With an error code remove_all reports a failed delete there instead of throwing.
    std::filesystem::remove_all(folder_, ignored);
  }

  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static const std::uint8_t* bytes_of(const char* text) {
    return reinterpret_cast<const std::uint8_t*>(text);
  }
  static std::string text_of(const std::uint8_t* bytes, std::size_t length) {
    return {reinterpret_cast<const char*>(bytes), length};
  }

  HostFiles files;
  FileHandle handle = -1;

 private:
  std::filesystem::path folder_;
  std::filesystem::path before_;
};
