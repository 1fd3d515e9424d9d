/*
 * Wraps one port::TFile as a TStream and turns its failed opens, closes, truncations and reads
 * into exceptions. Write instead reports a shortfall through its count, and Seek hands back what
 * the file returns. A writer finishes with Close to learn of late errors, or with Discard to give
 * up; WriteBufferAndClose joins the two paths.
 */
#include "platform/FileStream.h"

#include "platform/Exception.h"
#include "port/Files.h"

TFileStream::TFileStream(const std::string& file_name, TFileMode mode, TShareMode share) : file_name_(file_name) {
  // share plays no part when creating: this branch returns before it is looked at.
  if (mode == TFileMode::fmCreate) {
    ThrowIfFailed(port::TFile::Create(file_name, &file_), file_name);
    return;
  }
  const port::TLock lock = share == TShareMode::fmShareDenyWrite ? port::TLock::kShared : port::TLock::kNone;
  ThrowIfFailed(port::TFile::OpenForReading(file_name, port::TAccept::kRegularOnly, lock, &file_), file_name);
}

TFileStream::~TFileStream() = default;

void TFileStream::Close() {
  if (!file_.Close()) throw EWriteError();
}

void TFileStream::WriteBufferAndClose(const void* buffer, int64_t count) {
  try {
    WriteBuffer(buffer, count);
    // Closing stays inside the try because an error in storing the data may surface only here, and
    // the file must then go too.
    Close();
  } catch (...) {
    // Discard is noexcept, so the first error is the one passed on.
    Discard();
    throw;
  }
}

void TFileStream::Discard() noexcept {
  file_.Close();
  port::RemoveFileIgnoringResult(file_name_);
}

int64_t TFileStream::GetSize() {
  // A negative size means the file could not tell; the base class then answers.
  const int64_t size = file_.Size();
  return size >= 0 ? size : TStream::GetSize();
}

void TFileStream::SetSize(int64_t new_size) {
  if (!file_.Truncate(new_size)) throw EWriteError();
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int64_t got = file_.Read(buffer, static_cast<size_t>(count));
  if (got < 0) throw EReadError();
  return static_cast<int32_t>(got);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  return static_cast<int32_t>(file_.Write(buffer, static_cast<size_t>(count)));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const port::TSeekFrom from = origin == TSeekOrigin::soBeginning ? port::TSeekFrom::kBeginning
                               : origin == TSeekOrigin::soCurrent ? port::TSeekFrom::kCurrent
                                                                  : port::TSeekFrom::kEnd;
  return file_.Seek(offset, from);
}
