// The archive writer: packs a list of files into one archive, each file as an
// entry header followed by its bytes compressed as one zlib stream.
//
// Entry layout (every integer little-endian), entries back to back with no
// archive header, count or end marker:
//   offset 0        1 byte   directory length D (0..255)
//          1        D bytes  entry directory
//          1+D      1 byte   name length N (0..255)
//          2+D      N bytes  entry name
//          2+D+N    4 bytes  uncompressed size
//          6+D+N    4 bytes  compressed size C
//          10+D+N   C bytes  zlib stream of the file (none for an empty file)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Exception.h"
#include "platform/MemoryStream.h"
#include "platform/StringList.h"

// A file or name that the archive format cannot describe.
class EArchiveError : public Exception {
 public:
  using Exception::Exception;
};

using TFileEvent = std::function<void(TObject* sender, const std::string& file_name)>;
using TFileBeforeWriteEvent =
    std::function<void(TObject* sender, const std::string& file_name, bool& write_file)>;
using TFileAfterWriteEvent =
    std::function<void(TObject* sender, const std::string& file_name, uint32_t file_size)>;
using TProgressEvent = std::function<void(TObject* sender, int32_t position, int32_t total)>;
using TArchiveNotifyEvent = std::function<void(TObject* sender)>;

class TZlibMultiple : public TBaseComponent {
 public:
  // Size of the blocks in which source files are read and compressed.
  static constexpr int32_t kBlockSize = 1024;
  static constexpr size_t kMaxTextLength = 255;

  explicit TZlibMultiple(TComponent* owner);

  // Published properties with their defaults.
  bool StorePaths() const { return store_paths_; }  // default true
  void SetStorePaths(bool value) { store_paths_ = value; }
  bool IgnoreExclusive() const { return ignore_exclusive_; }  // default false
  void SetIgnoreExclusive(bool value) { ignore_exclusive_ = value; }
  int32_t CompressionLevel() const { return compression_level_; }  // default -1
  void SetCompressionLevel(int32_t value) { compression_level_ = value; }
  bool ForceDirectoriesFlag() const { return force_directories_flag_; }  // default true
  void SetForceDirectoriesFlag(bool value) { force_directories_flag_ = value; }

  // Events, raised only when set, always with this component as sender.
  TProgressEvent OnProgress;          // after every read from a source file
  TFileEvent OnCompressingFile;       // a file was opened, before its first read
  TFileEvent OnCompressedFile;        // its data are compressed, before its entry is written
  TArchiveNotifyEvent OnCompletedAction;  // PackListToFile wrote and closed the archive
  TFileBeforeWriteEvent OnDecompressingFile;  // never raised: this component only packs
  TFileAfterWriteEvent OnDecompressedFile;    // never raised: this component only packs

  // Raises OnProgress.
  virtual void NotifyProgress(int32_t position, int32_t total);

  // Builds the archive of the listed files in memory and returns it,
  // positioned at its first byte. No names give an empty archive.
  std::unique_ptr<TMemoryStream> PackListToStream(const TStringList& source_names);

  // Builds the archive in memory, then creates (or truncates) archive_name
  // and writes it in one pass. A failure while packing leaves no file and an
  // existing one untouched; a failure while writing removes the partly
  // written file. OnCompletedAction follows only complete success.
  void PackListToFile(const TStringList& source_names, const std::string& archive_name);

 protected:
  // Packs the file source_name and appends its entry to output. On failure
  // output is left as it was: no part of an unfinished entry remains.
  void PackEntry(const std::string& entry_name, const std::string& entry_directory,
                 const std::string& source_name, TMemoryStream& output);
  void WriteEntryHeader(TStream& output, const std::string& entry_directory,
                        const std::string& entry_name, uint32_t uncompressed_size,
                        uint32_t compressed_size);

 private:
  bool store_paths_ = true;
  bool ignore_exclusive_ = false;
  int32_t compression_level_ = -1;
  bool force_directories_flag_ = true;
};
