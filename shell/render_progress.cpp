// The render's progress line on stderr.
#include "shell/render_progress.h"

#include <cstdio>

// Turns a count of finished rows into a wait and a bar on stderr. The wait assumes the remaining
// rows go at the average pace so far. Seconds are rounded first and larger units cut down, so
// 119.5 gives "2 min".
std::string Duration(double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  if (s < 120) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string(s / 60) + " min";
  if (s < 2 * 86400) return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
  return std::to_string(s / 86400) + " days";
}

std::string TimeLeft(int done, int rows, double elapsed) {
  if (done <= 0 || elapsed <= 0) return {};
  // 100 of 400 rows in 20 s leave 300 * 20 / 100 = 60 s.
  return Duration((rows - done) * elapsed / done);
}

void DrawProgress(int done, int rows, double elapsed) {
  constexpr int kBarWidth = 30;
  // Needs rows above 0 and done within 0..rows, or a fill count goes negative.
  const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / rows);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  const double rate = elapsed > 0 ? done / elapsed : 0;
  const std::string estimate = TimeLeft(done, rows, elapsed);
  const std::string left = estimate.empty() ? "-" : estimate;
  // The trailing blanks cover the end of a longer earlier line.
  std::fprintf(stderr, "\r%3d%% [%s] %.2g rows/s, %s left   ",
               static_cast<int>(static_cast<long long>(done) * 100 / rows), bar.c_str(), rate,
               left.c_str());
  std::fflush(stderr);
}
