#include "avatar/SubtitleAppend.h"

#include <utility>

#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "port/Files.h"

TSubtitleAppend AppendLines(std::string original, const std::vector<std::string>& frame_block,
                            const std::vector<std::string>& time_block) {
  TSubtitleAppend append;
  append.original = std::move(original);
  const TSubtitleText text = SplitSubtitle(append.original);
  size_t first_avatar_line = 0;
  append.format = DetectFormat(text, &first_avatar_line);
  const auto& block = append.format == TSubtitleFormat::kFrameBased ? frame_block : time_block;
  append.block_lines = block.size();
  TAppendedBlock appended = AppendBlockAfter(text, append.format, block, &append.replaced_lines, first_avatar_line);
  append.parts = {{false, 0, appended.kept}, {true, 0, 0}};
  append.added = {std::move(appended.tail)};
  return append;
}

TSubtitleAppend AppendOverlayTo(std::string original, const TBitmap& picture, const TOverlayOptionsFor& options_for) {
  TSubtitleAppend append;
  append.original = std::move(original);
  append.format = TSubtitleFormat::kAss;
  const TAssScript script = ReadAssScript(append.original);
  TOverlayResult overlay = AppendOverlay(script, picture, options_for(script), TOverlayText::kParts);
  append.block_lines = overlay.events_added;
  append.replaced_lines = overlay.events_replaced;
  append.overlay_bytes = overlay.overlay_bytes;
  append.overlay_shrunk_to = overlay.shrunk_to;
  append.overlay_cost = overlay.cost;
  append.overlay_costly = overlay.costly;
  append.parts = std::move(overlay.parts);
  append.added = std::move(overlay.added);
  return append;
}

size_t TSubtitleAppend::ResultSize() const {
  size_t size = 0;
  for (const TOverlayResult::TPart& part : parts) size += part.added ? added[part.at].size() : part.size;
  return size;
}

port::TPieces TSubtitleAppend::Result() const {
  port::TPieces pieces;
  for (const TOverlayResult::TPart& part : parts) {
    pieces.push_back(part.added ? std::string_view(added[part.at]) : std::string_view(original).substr(part.at, part.size));
  }
  return pieces;
}

std::string TSubtitleAppend::ResultText() const {
  std::string text;
  text.reserve(ResultSize());
  for (const std::string_view piece : Result()) text += piece;
  return text;
}

std::string BackupName(const std::string& path) {
  if (!port::NameTaken(path + "~")) return path + "~";
  for (int number = 1; number <= 1000; ++number) {
    const std::string name = path + ".~" + std::to_string(number) + "~";
    if (!port::NameTaken(name)) return name;
  }
  throw ESubtitleError(Said("%1 has a thousand backups already; none is replaced, so none is made", path));
}

TWrittenAppend WriteAppend(const std::string& path, const TSubtitleAppend& append, TBackup backup,
                           const TWriteProgress& progress) {
  CheckReplaceable(path);
  const std::optional<port::TFileFacts> facts = port::FactsOf(path);
  const TText changed = Said("changed since it was read: not appended; try again");
  if (append.read_as && (!facts || !port::SameVersion(*append.read_as, *facts))) throw ESubtitleError(changed);
  TWrittenAppend written;
  const bool keep = backup == TBackup::kKeepOriginal;
  const uint64_t total = (keep ? append.original.size() : 0) + append.ResultSize();
  const auto told = [&](uint64_t before) -> port::TWritten {
    if (!progress) return nullptr;
    return [&progress, before, total](uint64_t done) { return progress(before + done, total); };
  };
  if (keep) {
    written.backup = BackupName(path);
    ReplaceFile(written.backup, append.original, facts ? facts->permissions : 0600u, told(0));
    if (facts && facts->hidden) port::HideFile(written.backup);
  } else {
    // What an earlier run ended outright left of the backup it was writing.
    port::SweepLeftNewVersions(BackupName(path));
  }
  try {
    try {
      ::ReplaceFile(path, append.Result(), std::nullopt, told(keep ? append.original.size() : 0), append.read_as);
    } catch (const EFileChanged&) {
      throw ESubtitleError(changed);
    }
  } catch (...) {
    // The film is as it was: the backup of it, under a name that was free, goes too.
    if (keep) port::RemoveFileIgnoringResult(written.backup);
    throw;
  }
  written.other_names = facts && facts->links > 1 ? facts->links - 1 : 0;
  return written;
}

TText BackupWords(const std::string& path, const std::string& backup) {
  if (backup.empty() || backup == path + "~") return TText();
  return Said("the original kept as %1, since %2 holds an earlier backup", backup, path + "~");
}
