/*
 * Gives each test its own registry file in the temp folder, named from the process id, suite and
 * test name. This keeps concurrent runs and tests from sharing a file. SetUp seeds two top keys.
 * TearDown deletes the file.
 */
#pragma once
// A private registry file for each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/registry/Registry.h"

namespace bkedit::testing {

class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = std::filesystem::temp_directory_path() /
            ("bkedit-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
             info->name() + ".reg");
    // A file left by an earlier run with the same name would otherwise carry its keys into this
    // test.
    std::filesystem::remove(file_);
    // Must come before the first Reg() call, which goes to whatever file is the default.
    platform::registry::Registry::SetDefaultFile(file_);
    // Keys every user profile has.
    Reg().CreateKey("HKEY_CURRENT_USER\\Software");
    Reg().CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE");
  }
  void TearDown() override { std::filesystem::remove(file_); }
  platform::registry::Registry& Reg() { return platform::registry::Registry::Default(); }

  std::filesystem::path file_;
};

}  // namespace bkedit::testing
