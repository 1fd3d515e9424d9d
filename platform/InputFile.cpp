#include "platform/InputFile.h"

#include "platform/Exception.h"
#include "port/FreshMemory.h"

TInputFile::TInputFile(const std::string& path, TInputKinds accepted) : path_(path) {
  const port::TAccept accept =
      accepted == TInputKinds::kRegularOnly ? port::TAccept::kRegularOnly : port::TAccept::kFilesAndPipes;
  const port::TStatus opened = path == "-" ? port::TFile::StandardInput(&file_)
                                           : port::TFile::OpenForReading(path, accept, port::TLock::kNone, &file_);
  if (!opened.Ok()) Refuse(opened.Reason());
  const port::TFileKind kind = file_.Kind();
  const bool regular = kind == port::TFileKind::kRegular;
  // Standard input is opened without being told what is accepted, so the kind is checked here for
  // both ways of opening.
  if (!regular && (accepted == TInputKinds::kRegularOnly || kind != port::TFileKind::kFifo)) {
    Refuse(port::NotRegularFileText(kind));
  }
  if (regular) size_ = file_.Size();
}

void TInputFile::RefuseAsTooLarge(int64_t limit) const { Refuse(Said("It holds more than %1 bytes", limit)); }

void TInputFile::Refuse(TText reason) const {
  if (path_ == "-") throw EStreamError(Said("Cannot read standard input. %1", std::move(reason)));
  throw EFOpenError(path_, reason);
}

std::string TInputFile::ReadAll(int64_t limit, const TRead& read) {
  if (size_ > limit) RefuseAsTooLarge(limit);
  std::string bytes;
  if (size_ > 0) {
    bytes.reserve(static_cast<size_t>(size_));
    port::PopulatePages(bytes.data(), static_cast<size_t>(size_));
  }
  char chunk[64 * 1024];
  while (const size_t got = ReadSome(chunk, sizeof chunk, limit, read)) bytes.append(chunk, got);
  return bytes;
}

size_t TInputFile::ReadSome(char* into, size_t room, int64_t limit, const TRead& read) {
  if (size_ > limit) RefuseAsTooLarge(limit);
  const int64_t got = file_.Read(into, room);
  if (got < 0) throw EReadError();
  if (static_cast<int64_t>(read_) + got > limit) RefuseAsTooLarge(limit);
  read_ += static_cast<uint64_t>(got);
  // Told every 4 MiB: often enough for a progress bar, rarely enough to cost nothing.
  const bool tell = got == 0 || read_ % (uint64_t{4} << 20) < static_cast<uint64_t>(got);
  if (read && tell && !read(read_)) throw ECancelled(path_);
  return static_cast<size_t>(got);
}

std::string ReadInputFile(const std::string& path, TInputKinds accepted, int64_t limit,
                          const TInputFile::TRead& read) {
  return TInputFile(path, accepted).ReadAll(limit, read);
}
