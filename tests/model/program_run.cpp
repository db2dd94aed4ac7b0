// fork and exec rather than system(): the runs of all configurations go at
// once, and each must end by its own deadline without touching the others.
#include "tests/model/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

// POSIX leaves this declaration to the program that uses it.
extern char** environ;

namespace zoom_model {
namespace fs = std::filesystem;

std::string ShotPath(const std::string& shots, int press) {
  char name[32];
  std::snprintf(name, sizeof name, "shot-%02d.png", press);
  return (fs::path(shots) / name).string();
}

std::string SaveScript(const std::vector<int>& save_steps, const std::string& shots) {
  std::ostringstream script;
  int done = 0;
  int press = 0;
  for (int step : save_steps) {
    // Presses without a screenshot are counted too, so a shot's number is that of its F5 press.
    ++press;
    // The listed counts run from the start, while a wait runs from the press before. Steps {0, 3}
    // give "key:F5", then "wait:3", the shot numbered 02, "key:F5" and "key:Escape".
    if (step > done) script << "wait:" << (step - done) << ' ';
    if (step > 0) script << "shot:" << ShotPath(shots, press) << ' ';
    script << "key:F5 ";
    done = step;
  }
  script << "key:Escape";
  return script.str();
}

ProgramRun StartProgram(const std::string& program, const std::string& start_picture,
                        const std::string& side_setting, int screen_width, int screen_height,
                        uint64_t seed, const std::vector<int>& save_steps,
                        const std::vector<std::string>& more) {
  ProgramRun run;
  // Kept: RemoveHome takes it away once the run has passed, so that a
  // failed run's files stay to be looked into.
  TempFolder folder("quill-model");
  folder.Keep();
  run.home = folder.Path();
  const fs::path home(run.home);
  std::error_code ec;
  for (const char* sub : {"config/quillfathom", "data", "runtime", "share", "cwd", "shots"}) {
    fs::create_directories(home / sub, ec);
  }
  // The XDG rules want a runtime folder open to its owner alone, mode 0700.
  fs::permissions(home / "runtime", fs::perms::owner_all, ec);
  if (!start_picture.empty()) fs::copy_file(start_picture, home / "cwd" / "Start.bmp", ec);
  if (ec) {
    run.error = "cannot copy the start picture " + start_picture + ": " + ec.message();
    return run;
  }
  {
    // The inner block closes the stream, so the settings are on disk before the program starts.
    std::ofstream ini(home / "config/quillfathom/QuilFath.ini", std::ios::binary);
    ini << "[Options]\r\nSide=" << side_setting << "\r\n";
  }

  run.shots = (home / "shots").string();
  const std::string script = SaveScript(save_steps, run.shots);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool ours = false;
    for (const char* name : {"XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=",
                             "XDG_DATA_DIRS=", "HOME=", "XSCREENSAVER_WINDOW="}) {
      // The names carry their '=', so only whole names match. Inherited values are dropped first
      // because the new ones are appended, and a name must not occur twice; XSCREENSAVER_WINDOW is
      // not put back.
      ours = ours || entry.rfind(name, 0) == 0;
    }
    if (!ours) env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
  env.push_back("XDG_DATA_DIRS=" + (home / "share").string());
  env.push_back("HOME=" + run.home);
  std::vector<std::string> args = {
      program, "--headless",
      "--screen=" + std::to_string(screen_width) + "x" + std::to_string(screen_height),
      "--seed=" + std::to_string(seed), "--input=" + script};
  args.insert(args.end(), more.begin(), more.end());
  // These arrays point into the strings of args and env, so neither may change from here until the
  // exec. Both need a closing null.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Built before the fork, so that the child has no memory to allocate and goes straight through
  // system calls to the exec.
  const std::string work = (home / "cwd").string();
  const std::string out = (home / "run.out").string(), err = (home / "run.err").string();

  run.pid = fork();
  if (run.pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Exit status 126 means the redirection or the folder change failed, 127 that the exec did.
    // _exit keeps the child from running the parent's exit handlers or flushing its copied stdio
    // buffers.
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(work.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // A failed fork leaves pid at -1, on which FinishProgram returns at once.
  if (run.pid < 0) run.error = std::string("fork failed: ") + std::strerror(errno);
  return run;
}

void FinishProgram(ProgramRun& run, int seconds) {
  if (run.pid <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    // Asked before the deadline is looked at, so a run that has already ended is collected with
    // its own status however late the call comes.
    const pid_t r = waitpid(run.pid, &status, WNOHANG);
    if (r == run.pid) {
      // A death by signal is reported as the shell does it: SIGKILL, 9, gives 137.
      run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(run.pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends soon, and it leaves no zombie behind.
      waitpid(run.pid, &status, 0);
      run.exit_status = -2;
      run.error = "the program did not end within " + std::to_string(seconds) + " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The process is reaped and its number may be used again; -1 makes a second call do nothing.
  run.pid = -1;
  {
    const std::string text = ReadWholeFile(fs::path(run.home) / "run.err");
    // Anything on stderr lands in error, even after exit status 0, so a filled error alone does
    // not mean that the run failed.
    if (!text.empty()) run.error += (run.error.empty() ? "" : "; ") + ("stderr: " + text);
  }
  const fs::path dir = fs::path(run.home) / "data" / "quillfathom";
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "QFath%02d.TVR", n);
    // The first missing number ends the list, so files[n - 1] is always file n. The width of two
    // is a minimum: file 100 is looked for as QFath100.TVR.
    if (!fs::exists(dir / name)) break;
    run.files.push_back(ReadWholeFile(dir / name));
  }
}

void RemoveHome(const ProgramRun& run) {
  std::error_code ec;
  // home is empty in a run that was never started. A failed removal is ignored.
  if (!run.home.empty()) fs::remove_all(run.home, ec);
}

}  // namespace zoom_model
