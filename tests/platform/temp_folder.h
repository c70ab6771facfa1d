#pragma once
// A fresh working folder for one test: created empty, made the current folder
// while the test runs (the system names its files relative to it), removed after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform_test {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests' names hold '/': one folder level, removed whole after.
    std::string name = "platform_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Writes `content` byte for byte to `relative` (folders made as needed).
  static void make_file(const std::string& relative, const std::string& content) {
    const std::filesystem::path path(relative);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string file_content(const std::string& relative) {
    std::ifstream in(relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path root_;
  std::filesystem::path saved_;
};

}  // namespace platform_test
