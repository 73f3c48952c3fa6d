#pragma once
// A temporary directory tree for the DOS services, made the current directory while a test
// runs (and its drive D:), removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class DosTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dostreeXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    setenv("ZOLPC_DRIVE_D", root_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    unsetenv("ZOLPC_DRIVE_D");
    std::filesystem::remove_all(root_);
  }
  // A file below the root with the given content (directories made as needed).
  std::string Put(const std::string& rel, const std::string& content = "", mode_t mode = 0644) {
    std::string p = root_ + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << content;
    chmod(p.c_str(), mode);
    return p;
  }
  std::string Dir(const std::string& rel) {
    std::string p = root_ + "/" + rel;
    std::filesystem::create_directories(p);
    return p;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_;
  std::filesystem::path old_;
};
