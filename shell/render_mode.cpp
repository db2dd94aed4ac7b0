// The render mode: the picture of core/render_picture.h on the threads the
// job asks for, every thread looking for a stop request before each row.
// The main thread writes the picture row by row behind them, and it reaches
// its name only once it is complete.
#include "shell/render_mode.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/count_stop.h"
#include "core/deep_view.h"
#include "core/palette.h"
#include "core/render_picture.h"
#include "export/saved_view.h"
#include "platform/framework/input.h"
#include "platform/device/png_writer.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/workers.h"
#include "zoom/arithmetic_set.h"

namespace {

constexpr double kProgressInterval = 0.25;  // seconds between progress bars
// A PNG header holds no wider or taller picture.
constexpr int64_t kLargestPngSide = 1000000;

// Set once the picture cannot be written: the counts still running are of
// no use then.
std::atomic<bool> abandoned{false};

// The counts stop, mid-row, for a signal or once the picture has failed.
bool StopRequested() {
  return InputTerminatePending() || abandoned.load(std::memory_order_relaxed);
}

// The file's name without its folder and last extension, with .png, in the
// working directory.
std::string DefaultPicturePath(const std::string& file) {
  const size_t slash = file.rfind('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty() || name == "." || name == "..") name = "render";
  return name + ".png";
}

// Seconds as a person reads a wait: "45 s", "12 min", "3 h 20 min",
// "77 days".
std::string Duration(double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  if (s < 120) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string(s / 60) + " min";
  if (s < 2 * 86400) return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
  return std::to_string(s / 86400) + " days";
}

// The time left at the rate of the rows so far; empty before the first.
std::string TimeLeft(int done, int rows, double elapsed) {
  if (done <= 0 || elapsed <= 0) return {};
  return Duration((rows - done) * elapsed / done);
}

void DrawProgress(int done, int rows, double elapsed) {
  constexpr int kBarWidth = 30;
  const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / rows);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  const double rate = elapsed > 0 ? done / elapsed : 0;
  const std::string estimate = TimeLeft(done, rows, elapsed);
  const std::string left = estimate.empty() ? "-" : estimate;
  std::fprintf(stderr, "\r%3d%% [%s] %.2g rows/s, %s left   ",
               static_cast<int>(static_cast<long long>(done) * 100 / rows), bar.c_str(), rate,
               left.c_str());
  std::fflush(stderr);
}

// A render that will take long says so once, when its first rows give a
// rate, also where no progress bar is drawn.
constexpr double kLongRender = 60;

// The picture's temporary file beside it, while it is being written; the
// lock on it keeps the next render into the folder from taking it for one
// left behind by a render that died.
class PictureFile {
 public:
  explicit PictureFile(std::string path) : path_(std::move(path)) {}
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;
  ~PictureFile() {
    if (fd_ < 0) return;
    if (!kept_) ::unlink(temporary_.c_str());
    ::close(fd_);
  }

  // False with the one line saying why the picture cannot be written.
  bool Open(std::string& message) {
    if (const std::string problem = ReplaceableProblem(path_); !problem.empty()) {
      message = "cannot write the picture " + path_ + ": it is " + problem +
                ", not an ordinary file, and is left as it is";
      return false;
    }
    const size_t slash = path_.rfind('/');
    std::string prefix = ".";
    prefix.append(path_, slash == std::string::npos ? 0 : slash + 1).append(".");
    const std::string folder = DirectoryOf(path_);
    RemoveStalePictureTemporaries(folder);
    fd_ = LockedTemporary(folder + "/" + prefix, temporary_);
    if (fd_ < 0) return Failed(errno, message);
    return true;
  }
  int Descriptor() const { return fd_; }

  // The complete picture under its name, with the permissions any new file
  // of this process would get.
  bool Keep(std::string& message) {
    if (!FinishTemporary(fd_)) return Failed(errno, message);
    if (!RenameOverOrdinaryFile(temporary_, path_)) return Failed(errno, message);
    kept_ = true;
    return true;
  }

  bool Failed(int error, std::string& message) const {
    message = "cannot write the picture " + path_ + ": " + FileErrorText(error);
    return false;
  }

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

int RenderSavedView(const RenderRequest& job) {
  SetCountingStop(&StopRequested);
  SavedView saved;
  std::string message;
  if (!SavedViewFiles().Read(job.File, saved, message)) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 2;
  }
  const int64_t width = job.Width ? job.Width : saved.Width;
  const int64_t height = job.Height ? job.Height : saved.Height;
  std::string problem = PictureSizeProblem(width, height);
  if (problem.empty() && (width > kLargestPngSide || height > kLargestPngSide)) {
    problem = "size " + std::to_string(width) + "x" + std::to_string(height) +
              ": a PNG picture has sides of at most 1000000 pixels";
  }
  if (!problem.empty()) {
    const std::string source = job.Width ? "--size" : job.File;
    std::fprintf(stderr, "quillfathom: %s: %s\n", source.c_str(), problem.c_str());
    return 2;
  }
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  const int32_t limit = saved.Iterations;
  // One sample a pixel keeps the palette picture; more average to RGB.
  const int samples = job.Supersample ? job.Supersample : 1;
  // A deep file is counted by the arithmetic of the set that takes its view
  // up, started at the view of the picture's samples (its pixels, with one
  // a pixel), on the grid that gives.
  ArithmeticSet arithmetics;
  std::optional<PixelGrid> deepGrid;
  if (saved.Deep) {
    PixelGrid grid;
    if (arithmetics.StartAt(DeepSampleView(DeepViewForSize(*saved.Deep, saved.Width,
                                                           saved.Height, w, h),
                                           w, h, samples),
                            samples * w, samples * h, limit, grid)) {
      deepGrid = grid;
    }
  }
  const std::string out = job.Out.empty() ? DefaultPicturePath(job.File) : job.Out;

  PictureFile picture(out);
  if (!picture.Open(message)) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 1;
  }

  std::unique_ptr<PictureRows> rows;
  try {
    rows = std::make_unique<PictureRows>(PictureJob{saved.View, saved.Width, saved.Height, w, h,
                                                    limit, &arithmetics.Current(), samples,
                                                    deepGrid});
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "quillfathom: cannot make the picture %s: no memory for %dx%d pixels\n",
                 out.c_str(), w, h);
    return 1;
  }

  const int threads = std::min<int64_t>(job.Threads ? job.Threads : ProcessorCount(), h);
  const bool terminal = StandardErrorIsTerminal();
  // Rows are handed out in order, so they are done nearly in order, and the
  // picture is compressed and written row by row while later rows are
  // still being counted.
  const double start = MonotonicSeconds();
  PictureWrite written;
  {
    WorkerThreads workers(threads, [&](int) {
      rows->Work([] { return CountingStopRequested(); });
    });
    double drawn = start;
    bool estimated = false;
    auto rowOfPicture = [&](int y, uint8_t* into) {
      while (!rows->Ready(y)) {
        // All threads gone and the row not done: they were stopped.
        if (workers.WaitFor(0.002) && !rows->Ready(y)) return false;
        const double now = MonotonicSeconds();
        if (!estimated && !terminal && rows->RowsDone() >= threads) {
          estimated = true;
          const int done = rows->RowsDone();
          if ((h - done) * (now - start) / done > kLongRender) {
            std::fprintf(stderr, "quillfathom: %s: about %s to go at %d rows in %.0f s\n",
                         job.File.c_str(), TimeLeft(done, h, now - start).c_str(), done,
                         now - start);
          }
        }
        if (terminal && now - drawn >= kProgressInterval) {
          DrawProgress(rows->RowsDone(), h, now - start);
          drawn = now;
        }
      }
      const uint8_t* row = rows->Row(y);
      std::copy(row, row + rows->RowBytes(), into);
      return true;
    };
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; ++i) {
      const PaletteColour& c = kDrawPaletteColours[i];
      palette[i] = {c.Red, c.Green, c.Blue, c.Flags};
    }
    int error = 0;
    written = WritePngToDescriptor(picture.Descriptor(), w, h, samples > 1 ? nullptr : palette,
                                   256, rowOfPicture, error);
    if (written == PictureWrite::Written && StopRequested()) written = PictureWrite::Stopped;
    if (written == PictureWrite::Written && !picture.Keep(message)) written = PictureWrite::Failed;
    if (written == PictureWrite::Failed && error != 0) picture.Failed(error, message);
    abandoned = true;
  }
  const double seconds = MonotonicSeconds() - start;
  if (terminal) {
    if (written == PictureWrite::Written) DrawProgress(h, h, seconds);
    std::fputc('\n', stderr);
  }
  if (written == PictureWrite::Stopped) {
    std::fprintf(stderr, "quillfathom: render of %s stopped; no picture written\n",
                 job.File.c_str());
    return 0;
  }
  if (written == PictureWrite::Failed) {
    std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
    return 1;
  }
  const std::string sampled =
      samples > 1 ? " with " + std::to_string(samples) + "x" + std::to_string(samples) + " samples"
                  : "";
  std::fprintf(stderr, "quillfathom: %s: %dx%d%s at limit %d on %d threads in %.2f s: %s\n",
               job.File.c_str(), w, h, sampled.c_str(), limit, threads, seconds, out.c_str());
  return 0;
}
