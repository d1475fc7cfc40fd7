// Pictures exported through the vector devices: EPS in two passes, PDF
// through GhostScript, HP-GL and PIC.
#include <unistd.h>

#include <cerrno>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "core/io/replacing_write.h"
#include "core/io/runtime_file.h"
#include "core/messages/errors.h"
#include "graphics/devices/ghostscript_pdf.h"
#include "graphics/devices/graph_text_measurer.h"
#include "graphics/devices/hpgl_device.h"
#include "graphics/devices/pic_device.h"
#include "graphics/devices/postscript_device.h"
#include "graphics/picture/zgf_picture.h"

namespace {

// The EPS GhostScript converts, made beside the PDF as a replacement of it
// would be (core/io/replacement_file.h) and held until it is removed: a
// killed export leaves it to the next save of the PDF, which removes it.
class EpsBesideTarget {
 public:
  explicit EpsBesideTarget(const std::string& target) {
    fd_ = CreateReplacementFile(target, path_);
    if (fd_ < 0) error_ = errno, path_.clear();
  }
  ~EpsBesideTarget() {
    // Removed while its descriptor still holds the lock.
    if (!path_.empty()) RemoveFile(path_);
    if (file_) std::fclose(file_);
    else if (fd_ >= 0) close(fd_);
  }
  EpsBesideTarget(const EpsBesideTarget&) = delete;
  EpsBesideTarget& operator=(const EpsBesideTarget&) = delete;
  std::FILE* Open() {
    if (fd_ >= 0 && !file_) file_ = fdopen(fd_, "w");
    return file_;
  }
  // Writes what the stream holds; false when that lost data. The file
  // stays open: its lock marks it as in use while GhostScript reads it.
  bool Finish() { return file_ && std::fflush(file_) == 0 && !std::ferror(file_); }
  const std::string& Path() const { return path_; }
  int Error() const { return error_; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  std::FILE* file_ = nullptr;
};

}  // namespace

namespace {

enum class PlayResult { kWritten, kNotPlayed, kWriteFailed };

PlayResult PlayPostScript(ZGFPicture& picture, std::FILE* file, bool portrait, int colourMode, int playFlags) {
  PostScriptFile device(file, portrait, GraphTextMeasurer(), ExecutableFolder());
  // The measuring pass finds the extent that the writing pass puts in the
  // header; a prolog missing in the first pass stops both.
  for (int pass = 1; pass <= 2; ++pass) {
    device.SetPass(pass);
    device.Attach(&picture);
    device.SetColorMode(colourMode);
    if (!device.Play(playFlags)) return PlayResult::kNotPlayed;
  }
  return device.Written() ? PlayResult::kWritten : PlayResult::kWriteFailed;
}

}  // namespace

WriteOutcome ZGFPicture::ExportPostScript(std::FILE* file, bool portrait, int colourMode, int playFlags) {
  switch (PlayPostScript(*this, file, portrait, colourMode, playFlags)) {
    case PlayResult::kWritten: return WriteOutcome::kWritten;
    case PlayResult::kNotPlayed: return WriteOutcome::kReported;
    default: return WriteOutcome::kFailed;
  }
}

bool ZGFPicture::ExportPostScriptFile(const std::string& path, bool portrait, int colourMode, int playFlags) {
  std::string reason;
  const WriteOutcome outcome = WriteReplacing(
      path, false,
      [&](std::FILE* file, const std::string&) { return ExportPostScript(file, portrait, colourMode, playFlags); },
      reason);
  if (outcome == WriteOutcome::kFailed) ReportWarning(1803, path, reason);
  return outcome == WriteOutcome::kWritten;
}

bool ZGFPicture::ExportPdf(const std::string& path, bool portrait, int colourMode, int playFlags, std::string& reason) {
  // GhostScript writes a new file beside the path, which replaces the
  // path only when the conversion succeeded.
  auto convert = [&](std::FILE*, const std::string& pdf) {
    EpsBesideTarget eps(path);
    std::FILE* file = eps.Open();
    if (!file) {
      ReportWarning(1246, path, SystemReason(eps.Error() ? eps.Error() : errno));
      return WriteOutcome::kReported;
    }
    const PlayResult played = PlayPostScript(*this, file, portrait, colourMode, playFlags);
    const int error = errno;
    const bool finished = eps.Finish();
    if (played == PlayResult::kNotPlayed) return WriteOutcome::kReported;
    if (played != PlayResult::kWritten || !finished) {
      ReportWarning(1246, path, SystemReason(error ? error : EIO));
      return WriteOutcome::kReported;
    }
    const GhostscriptRun run = RunGhostscriptToPdf(eps.Path(), pdf);
    if (run.outcome == GhostscriptRun::kNotStarted) {
      ReportWarning(1240, path);
      return WriteOutcome::kReported;
    }
    if (run.outcome == GhostscriptRun::kFailed) {
      ReportWarning(1241, static_cast<long>(run.status), path);
      return WriteOutcome::kReported;
    }
    return WriteOutcome::kWritten;
  };
  std::string systemReason;
  const WriteOutcome outcome = WriteReplacing(path, true, convert, systemReason);
  if (outcome == WriteOutcome::kFailed) reason = systemReason;
  return outcome == WriteOutcome::kWritten;
}

bool ZGFPicture::ExportHPGL(std::FILE* file, int labelVariant) {
  HPGL device(labelVariant, file);
  device.Attach(this);
  device.Play(0);
  device.Flush();
  return device.Written();
}

bool ZGFPicture::ExportPIC(std::FILE* file) {
  PicFile device(file);
  device.Attach(this);
  device.Play(0);
  device.Flush();
  return device.Written();
}
