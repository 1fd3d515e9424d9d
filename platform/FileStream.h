// A byte stream over a file of the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Stream.h"
#include "port/File.h"

enum class TFileMode {
  fmCreate,    // create a new file or truncate an existing one; read and write
  fmOpenRead,  // open an existing file for reading only
};

// Who else may use the file while this stream has it open, as far as the
// system's locks tell (see port::TLock):
// - fmShareDenyWrite takes a shared lock, so the open fails while another
//   holder has the file locked for writing, and a writer that asks for the
//   lock later is refused while this stream is open;
// - fmShareDenyNone takes no lock;
// - fmCreate always takes an exclusive lock, as creating a file denies
//   others both reading and writing while it is being written.
enum class TShareMode { fmShareDenyWrite, fmShareDenyNone };

class TFileStream : public TStream {
 public:
  // Raises EFCreateError or EFOpenError with the full path and the system's
  // reason when the file cannot be had in the requested way.
  TFileStream(const std::string& file_name, TFileMode mode,
              TShareMode share = TShareMode::fmShareDenyNone);
  // Closes the file; a failure to close is not reported here. Callers that
  // need to know that written data reached the file call Close() first.
  ~TFileStream() override;

  int64_t GetSize() override;
  void SetSize(int64_t new_size) override;
  // Reads until count bytes or the end of the file; raises EReadError when
  // the system reports an error.
  int32_t Read(void* buffer, int32_t count) override;
  // Returns fewer bytes than offered when the system refuses the rest (disk
  // full, for instance); WriteBuffer turns that into "Stream write error".
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // Closes the file, raising EWriteError when the system reports that
  // written data could not be stored. Further use of the stream is an error.
  void Close();
  // Closes and removes the file: the way out for a writer that failed.
  void Discard() noexcept;
  // For fmCreate streams: writes all bytes and closes; on any failure the
  // partly written file is removed before the error passes on.
  void WriteBufferAndClose(const void* buffer, int64_t count);

 private:
  std::string file_name_;
  port::TFile file_;
};
