// Preloaded into XaoS by the zoom comparison: its frames are still computed
// and converted, but saving them as PNG files, which the saver never does,
// is left out of the measured CPU time.
class QString;
class QImage {
 public:
  bool save(const QString& fileName, const char* format, int quality) const;
};

bool QImage::save(const QString&, const char*, int) const { return true; }
