#pragma once
// The editor's tests run in a directory of their own, the current one while a test runs,
// with the DOS heap and the resource index fresh.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/heap.h"
#include "resource/index.h"

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class EditorDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/editorXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    unsetenv("ZOL");  // programs are taken from the current directory
    HeapInit(1 << 20);
    FTInit();
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
  }
  std::string root_;
  std::filesystem::path old_;
};
