#pragma once
// A private registry file for a test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace platform::registry::testing {

class TempRegistry : public ::testing::Test {
 protected:
  void Put(const std::string& text) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << text;
  }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  varnell::testing::TempFolder temp_{"registry"};
  std::filesystem::path dir_ = temp_.Path();
  std::filesystem::path file_ = dir_ / "sub" / "registry.txt";  // the folder is created on the first write
};

}  // namespace platform::registry::testing
