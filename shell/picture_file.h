// The file a render writes its picture into: a temporary file beside the
// picture's name while it is being written, renamed into place once it is
// complete, removed otherwise. The lock on it keeps the next render into
// the folder from taking it for one left behind by a render that died.
#pragma once

#include <string>

class PictureFile {
 public:
  explicit PictureFile(std::string path) : path_(std::move(path)) {}
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;
  ~PictureFile();

  // False with the one line saying why the picture cannot be written.
  bool Open(std::string& message);
  int Descriptor() const { return fd_; }

  // The complete picture under its name, with the permissions any new file
  // of this process would get.
  bool Keep(std::string& message);

  // The one line for a failure with `error`; false.
  bool Failed(int error, std::string& message) const;

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool kept_ = false;
};
