// Runs the real program headless in a scratch home of its own (XDG folders,
// working folder with the start picture, side setting) with a scripted list
// of F5 presses, and collects the parameter files it saved.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zoom_model {

struct ProgramRun {
  std::string home;          // scratch folder, removed by Finish on success
  pid_t pid = -1;
  int exit_status = -1;      // -1 until finished; -2 when it had to be stopped
  std::vector<std::string> files;  // QFath01.TVR, QFath02.TVR ... in order, whole
  std::string shots;         // folder of the screenshots taken before each F5
  std::string error;         // why the run could not be made or read
};

// The script that presses F5 after each listed count of zoom steps (counts
// ascending, from the start) and Escape after the last one. Each press but
// one before any step is preceded by a screenshot, ShotPath(shots, n) for
// the n-th press.
std::string SaveScript(const std::vector<int>& save_steps, const std::string& shots);
std::string ShotPath(const std::string& shots, int press);

// Starts the program with the script of save_steps and `more` arguments;
// returns at once. An empty start_picture puts none in place.
ProgramRun StartProgram(const std::string& program, const std::string& start_picture,
                        const std::string& side_setting, int screen_width, int screen_height,
                        uint64_t seed, const std::vector<int>& save_steps,
                        const std::vector<std::string>& more = {});

// Waits up to `seconds` for the run (stopping it after that), then reads the
// saved files.
void FinishProgram(ProgramRun& run, int seconds);

// Removes the scratch home.
void RemoveHome(const ProgramRun& run);

}  // namespace zoom_model
