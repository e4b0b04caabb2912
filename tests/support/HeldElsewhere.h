#pragma once
// Holds a dataset folder on a thread of its own until the object goes, as
// another process updating it would (DatasetHold is per thread).

#include <filesystem>
#include <future>
#include <thread>

#include "platform/workspace/DatasetUpdate.h"

namespace varnell::testing {

class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::filesystem::path& folder) {
    std::promise<void> taken;
    auto ready = taken.get_future();
    thread_ = std::thread([this, folder, &taken] {
      platform::workspace::DatasetHold hold(folder);
      taken.set_value();
      release_.get_future().wait();
    });
    ready.wait();
  }
  ~HeldElsewhere() {
    release_.set_value();
    thread_.join();
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

 private:
  std::promise<void> release_;
  std::thread thread_;
};

}  // namespace varnell::testing
