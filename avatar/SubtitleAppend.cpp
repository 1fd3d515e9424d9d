/*
 * Works out a changed subtitle file as a list of parts, each a span of the original's bytes or one
 * of the added texts, and writes it in place of the old file. Three functions build such a list:
 * for a block of lines, for a picture overlay, and for taking an overlay out. The size, the
 * pieces, the joined text and the changes by line are all derived from it, so they describe what
 * WriteAppend writes. Parts hold offsets and indexes instead of pointers, so they stay valid when
 * the struct is moved.
 */
#include "avatar/SubtitleAppend.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "avatar/OverlayEvents.h"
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
  // The original's first bytes, then added[0]. An added part's size stays 0, since ResultSize asks
  // the text itself: 120 bytes kept and a tail of 30 make 150.
  append.parts = {{false, 0, appended.kept}, {true, 0, 0}};
  append.added = {std::move(appended.tail)};
  return append;
}

TSubtitleAppend AppendOverlayTo(std::string original, const TBitmap& picture, const TOverlayOptionsFor& options_for) {
  TSubtitleAppend append;
  append.original = std::move(original);
  append.format = TSubtitleFormat::kAss;
  const TAssScript script = ReadAssScript(append.original);
  // The options are asked for only once the script is read, so that they can depend on it.
  TOverlayResult overlay = AppendOverlay(script, picture, options_for(script), TOverlayText::kParts);
  append.block_lines = overlay.events_added;
  append.replaced_lines = overlay.events_replaced;
  append.overlay_bytes = overlay.overlay_bytes;
  append.overlay_shrunk_to = overlay.shrunk_to;
  append.overlay_above = overlay.above_the_line;
  append.overlay_cost = overlay.cost;
  append.overlay_costly = overlay.costly;
  append.overlay_unsuited = overlay.unsuited;
  // An added part's at is an index into added, so the two lists have to be taken over together, in
  // the order they came.
  append.parts = std::move(overlay.parts);
  append.added = std::move(overlay.added);
  return append;
}

TSubtitleAppend RemoveOverlayFrom(std::string original) {
  TSubtitleAppend append;
  append.original = std::move(original);
  append.format = TSubtitleFormat::kAss;
  const TAssScript script = ReadAssScript(append.original);
  // The file's first byte: the body follows the bom directly, so stepping back by the bom's length
  // finds it.
  const char* const bytes = script.text.body.data() - script.text.bom.size();
  KeepSpan(append.parts, bytes, script.text.bom);
  for (const TAssLine& line : script.lines) {
    if (!line.ours) {
      KeepSpan(append.parts, bytes, {line.text.data(), line.text.size() + line.ending_size});
    } else if (line.section == TAssSection::kEvents) {
      // Our lines in other sections are dropped as well, but only events are counted.
      ++append.replaced_lines;
    }
  }
  return append;
}

size_t TSubtitleAppend::ResultSize() const {
  size_t size = 0;
  for (const TOverlayResult::TPart& part : parts) size += part.added ? added[part.at].size() : part.size;
  return size;
}

// The pieces are views into original and added, so this object must outlive them and stay
// unchanged while they are used.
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

namespace {

// Where each line of text starts, a line ending at "\r\n", "\r" or "\n".
std::vector<size_t> LineStarts(std::string_view text) {
  std::vector<size_t> starts;
  // An ending at the very end starts no further line: "a\r\nb\r\n" gives 0 and 3, and an empty
  // text gives no starts.
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) break;
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return starts;
}

}  // namespace

TLineChanges LineChangesOf(const TSubtitleAppend& append) {
  const std::string_view original = append.original;
  const std::vector<size_t> starts = LineStarts(original);
  // The index of the line that holds the byte at.
  const auto line_of = [&](size_t at) {
    // The last start not after the byte: with starts 0 and 3, byte 2 gives 1 - 1 = 0.
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  };
  std::vector<bool> kept(starts.size());
  TLineChanges changes;
  std::optional<size_t> kept_end;  // just after the last byte kept so far
  for (const TOverlayResult::TPart& part : append.parts) {
    if (!part.added) {
      // For an empty part, the size - 1 below would wrap round.
      if (part.size == 0) continue;
      // One kept byte is enough for its whole line to count as kept.
      for (size_t line = line_of(part.at); line <= line_of(part.at + part.size - 1); ++line) kept[line] = true;
      kept_end = part.at + part.size;
      continue;
    }
    // The number of the last kept line, counted from 1: text added after the line at index 4 gets
    // 5, and text added before anything is kept gets 0.
    const size_t after = kept_end ? line_of(*kept_end - 1) + 1 : 0;
    // A line kept without its ending (the file's last) is ended by the text added.
    bool ends_kept_line = kept_end && original[*kept_end - 1] != '\n' && original[*kept_end - 1] != '\r';
    const std::string_view text = append.added[part.at];
    const std::vector<size_t> added_starts = LineStarts(text);
    for (size_t i = 0; i < added_starts.size(); ++i) {
      const size_t end = i + 1 < added_starts.size() ? added_starts[i + 1] : text.size();
      std::string_view line = text.substr(added_starts[i], end - added_starts[i]);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      if (ends_kept_line) {
        ends_kept_line = false;
        if (line.empty()) continue;
      }
      changes.added.push_back({after, std::string(line)});
    }
  }
  for (size_t line = 0; line < kept.size(); ++line) {
    if (!kept[line]) changes.dropped.push_back(line + 1);
  }
  return changes;
}

std::string BackupName(const std::string& path) {
  if (!port::NameTaken(path + "~")) return path + "~";
  // For "film.ass" the names tried are "film.ass~", then "film.ass.~1~" up to "film.ass.~1000~".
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
  // A file that is gone counts as changed too. Checking before the backup is written means a
  // refusal here leaves no backup behind; the replacement is handed read_as again for changes that
  // come later.
  if (append.read_as && (!facts || !port::SameVersion(*append.read_as, *facts))) throw ESubtitleError(changed);
  TWrittenAppend written;
  const bool keep = backup == TBackup::kKeepOriginal;
  // Both writes report on one scale: with an original of 100 bytes and a result of 150 the total
  // is 250, and the second write's reports start from 100.
  const uint64_t total = (keep ? append.original.size() : 0) + append.ResultSize();
  const auto told = [&](uint64_t before) -> port::TWritten {
    if (!progress) return nullptr;
    // before and total are copied because this closure outlives the call to told; progress belongs
    // to WriteAppend's caller and can be held by reference.
    return [&progress, before, total](uint64_t done) { return progress(before + done, total); };
  };
  if (keep) {
    written.backup = BackupName(path);
    // Written before the film is touched, so a failure here leaves the film as it was. The backup
    // takes the film's permissions, or reading and writing for the owner alone when there are no
    // facts.
    ReplaceFile(written.backup, append.original, facts ? facts->permissions : 0600u, told(0));
    if (facts && facts->hidden) port::HideFile(written.backup);
  } else {
    // What an earlier run ended outright left of the backup it was writing.
    port::SweepLeftNewVersions(BackupName(path));
  }
  // Two levels, because a throw from one handler is not caught by the handler beside it: the inner
  // one rewords the error, the outer one removes the backup after any failure, that one included.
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
  // Taken from the facts read before the replacement: a file with three links has two other names.
  written.other_names = facts && facts->links > 1 ? facts->links - 1 : 0;
  return written;
}

TText BackupWords(const std::string& path, const std::string& backup) {
  // Nothing to tell when no backup was made or when it got the usual name.
  if (backup.empty() || backup == path + "~") return TText();
  return Said("the original kept as %1, since %2 holds an earlier backup", backup, path + "~");
}
