#pragma once
// Runs the programs of the build as a person runs them from a shell: the
// environment the test gives (no VARNELL_ setting of the test's own shell,
// no display), the standard output and error kept, the exit status. Many
// runs go at once (RunAll), each with its own files, so that a table over
// every program stays quick.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/WholeFile.h"

extern char** environ;

namespace varnell::testing {

struct ProgramRun {
  std::string program;                        // a program of the build's bin folder, or an absolute path
  std::vector<std::string> args;
  std::map<std::string, std::string> environment;  // set on top of the test's own, VARNELL_ ones removed
  std::filesystem::path folder;               // where it runs and its output files go
  // What came of it.
  int status = -1;  // the exit status; 128 + the signal that ended it
  std::string out, err;
};

// Starts each run, at most `atOnce` at a time, and waits for every one (a run
// that takes more than `seconds` is killed and ends with 128 + SIGKILL).
inline void RunAll(std::vector<ProgramRun>& runs, size_t atOnce = 6, int seconds = 120) {
  struct Started {
    pid_t pid;
    size_t index;
    std::chrono::steady_clock::time_point since;
  };
  std::vector<Started> running;
  size_t next = 0;
  auto startOne = [&](size_t index) {
    ProgramRun& run = runs[index];
    const std::string tag = std::to_string(index);
    const std::filesystem::path outFile = run.folder / ("run" + tag + ".out"), errFile = run.folder / ("run" + tag + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, run.folder.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      if (name.rfind("VARNELL_", 0) == 0 || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM")
        continue;
      if (!run.environment.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : run.environment) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = run.program[0] == '/' ? run.program : std::string(VARNELL_BIN_DIR) + "/" + run.program;
    std::vector<std::string> words{path};
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    running.push_back({pid, index, std::chrono::steady_clock::now()});
  };
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < atOnce) startOne(next++);
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const pid_t done = it->pid < 0 ? it->pid : ::waitpid(it->pid, &status, WNOHANG);
      if (done == 0) {
        if (std::chrono::steady_clock::now() - it->since > std::chrono::seconds(seconds)) ::kill(it->pid, SIGKILL);
        ++it;
        continue;
      }
      ProgramRun& run = runs[it->index];
      run.status = done < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      const std::string tag = std::to_string(it->index);
      run.out = platform::files::ReadWholeFile(run.folder / ("run" + tag + ".out"));
      run.err = platform::files::ReadWholeFile(run.folder / ("run" + tag + ".err"));
      std::filesystem::remove(run.folder / ("run" + tag + ".out"));
      std::filesystem::remove(run.folder / ("run" + tag + ".err"));
      it = running.erase(it);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace varnell::testing
