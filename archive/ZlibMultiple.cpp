#include "archive/ZlibMultiple.h"

#include <cstdio>
#include <limits>

#include "archive/CompressionStream.h"
#include "platform/FileStream.h"
#include "platform/Paths.h"

namespace {

constexpr uint64_t kMaxSize = std::numeric_limits<uint32_t>::max();

// The one length byte of a name or directory must count every byte that
// follows it, so longer texts are refused rather than cut.
void CheckTextLength(const std::string& text, const char* what, const std::string& source_name) {
  if (text.size() > TZlibMultiple::kMaxTextLength) {
    throw EArchiveError(std::string(what) + " too long for the archive (" +
                        std::to_string(text.size()) + " bytes; at most 255): \"" + source_name +
                        "\"");
  }
}

void PutLittleEndian32(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

TZlibMultiple::TZlibMultiple(TComponent* owner) : TBaseComponent(owner) {}

void TZlibMultiple::NotifyProgress(int32_t position, int32_t total) {
  if (OnProgress) OnProgress(this, position, total);
}

std::unique_ptr<TMemoryStream> TZlibMultiple::PackListToStream(const TStringList& source_names) {
  auto output = std::make_unique<TMemoryStream>();
  const bool single = source_names.Count() == 1;
  for (const std::string& name : source_names) {
    const std::string entry_name(ExtractFileName(name));
    // One file is stored without a directory wherever it lies; in a longer
    // list each entry keeps the directory part of its name as listed.
    const std::string entry_directory = single ? std::string() : std::string(ExtractFilePath(name));
    PackEntry(entry_name, entry_directory, name, *output);
  }
  output->SetPosition(0);
  return output;
}

void TZlibMultiple::PackListToFile(const TStringList& source_names,
                                   const std::string& archive_name) {
  const std::unique_ptr<TMemoryStream> archive = PackListToStream(source_names);
  TFileStream file(archive_name, TFileMode::fmCreate);
  file.WriteBufferAndClose(archive->Memory(), archive->GetSize());
  if (OnCompletedAction) OnCompletedAction(this);
}

void TZlibMultiple::PackEntry(const std::string& entry_name, const std::string& entry_directory,
                              const std::string& source_name, TStream& output) {
  const std::string directory = store_paths_ ? entry_directory : std::string();
  CheckTextLength(directory, "Directory", source_name);
  CheckTextLength(entry_name, "File name", source_name);

  TMemoryStream entry_buffer;
  TFileStream source(source_name, TFileMode::fmOpenRead,
                     ignore_exclusive_ ? TShareMode::fmShareDenyNone
                                       : TShareMode::fmShareDenyWrite);
  TZLibCompressStream compressor(entry_buffer, compression_level_);
  if (OnCompressingFile) OnCompressingFile(this, source_name);

  const int64_t size = source.GetSize();
  if (static_cast<uint64_t>(size) > kMaxSize) {
    throw EArchiveError("File too large for the archive (" + std::to_string(size) +
                        " bytes; at most 4294967295): \"" + ExpandFileName(source_name) + "\"");
  }
  // Reserved address space costs nothing until written, and spares the
  // buffer from growing (and being copied) while the data comes in.
  entry_buffer.Reserve(static_cast<int64_t>(compressBound(static_cast<uLong>(size))));

  int64_t count = source.GetPosition();
  uint8_t block[kBlockSize];
  for (;;) {
    const int32_t got = source.Read(block, kBlockSize);
    count += got;
    if (got > 0) compressor.Write(block, got);
    NotifyProgress(static_cast<int32_t>(static_cast<uint32_t>(count)),
                   static_cast<int32_t>(static_cast<uint32_t>(size)));
    if (got == 0) break;
  }
  // The size field was taken before the first read; a file that grew or
  // shrank meanwhile would get a header that lies about its data.
  if (count != size) {
    throw EArchiveError("File changed while it was read: \"" + ExpandFileName(source_name) + "\"");
  }
  compressor.Complete();
  if (OnCompressedFile) OnCompressedFile(this, source_name);

  const int64_t compressed_size = entry_buffer.GetSize();
  if (static_cast<uint64_t>(compressed_size) > kMaxSize) {
    throw EArchiveError("Compressed data too large for the archive (" +
                        std::to_string(compressed_size) + " bytes; at most 4294967295): \"" +
                        ExpandFileName(source_name) + "\"");
  }
  WriteEntryHeader(output, directory, entry_name, static_cast<uint32_t>(size),
                   static_cast<uint32_t>(compressed_size));
  output.WriteBuffer(entry_buffer.Memory(), compressed_size);
}

void TZlibMultiple::WriteEntryHeader(TStream& output, const std::string& entry_directory,
                                     const std::string& entry_name, uint32_t uncompressed_size,
                                     uint32_t compressed_size) {
  CheckTextLength(entry_directory, "Directory", entry_name);
  CheckTextLength(entry_name, "File name", entry_name);
  uint8_t header[1 + kMaxTextLength + 1 + kMaxTextLength + 8];
  size_t at = 0;
  header[at++] = static_cast<uint8_t>(entry_directory.size());       // directory length
  entry_directory.copy(reinterpret_cast<char*>(header + at), entry_directory.size());
  at += entry_directory.size();                                       // directory
  header[at++] = static_cast<uint8_t>(entry_name.size());            // name length
  entry_name.copy(reinterpret_cast<char*>(header + at), entry_name.size());
  at += entry_name.size();                                            // name
  PutLittleEndian32(header + at, uncompressed_size);                  // uncompressed size
  PutLittleEndian32(header + at + 4, compressed_size);                // compressed size
  at += 8;
  output.WriteBuffer(header, static_cast<int64_t>(at));
}
