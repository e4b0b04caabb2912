#pragma once
// A private registry file for each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/registry/Registry.h"

namespace bkedit::testing {

class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::registry::Registry::SetDefaultFile(file_);
    // Keys every user profile has.
    Reg().CreateKey("HKEY_CURRENT_USER\\Software");
    Reg().CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE");
  }
  platform::registry::Registry& Reg() { return platform::registry::Registry::Default(); }

  varnell::testing::TempFolder registryFolder_{"bkedit-registry"};
  std::filesystem::path file_ = registryFolder_ / "registry.reg";
};

}  // namespace bkedit::testing
