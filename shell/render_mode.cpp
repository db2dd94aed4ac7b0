// The render command: the picture of core/render_picture.h on the threads
// the job asks for, their counts giving way to a stop request mid-row. The
// main thread writes the picture row by row behind them into its file
// (shell/picture_file.h), which reaches its name only once it is complete,
// and draws the progress line (shell/render_progress.h).
#include "shell/render_mode.h"

#include <algorithm>
#include <atomic>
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
#include "platform/services/workers.h"
#include "shell/picture_file.h"
#include "shell/render_progress.h"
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

// A render that will take long says so once, when its first rows give a
// rate, also where no progress bar is drawn.
constexpr double kLongRender = 60;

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
  std::fprintf(stderr, "quillfathom: %s: %dx%d%s at limit %d on %d thread%s in %.2f s: %s\n",
               job.File.c_str(), w, h, sampled.c_str(), limit, threads, threads == 1 ? "" : "s",
               seconds, out.c_str());
  return 0;
}
