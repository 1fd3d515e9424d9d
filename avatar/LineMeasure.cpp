/*
 * Measures an avatar's lines without storing them: the archive is regenerated and encoded into two
 * sinks that have nowhere to pass the lines and note only the length announced for each.
 */
#include "avatar/LineMeasure.h"

#include "archive/ZlibMultiple.h"
#include "avatar/LineEncoding.h"
#include "avatar/Regeneration.h"
#include "platform/WorkingDirectory.h"

void TMeasuredSink::Clear() {
  if (sink_) sink_->Clear();
  lengths_ = {};
}

void TMeasuredSink::BeginLine(size_t length) {
  // Relies on the announced length, prefix and digits together, so Append has nothing to add up; a
  // line sent without BeginLine would go uncounted.
  lengths_.Count(length, kept_);
  if (sink_) sink_->BeginLine(length);
}

void TMeasuredSink::Append(std::string_view piece) {
  if (sink_) sink_->Append(piece);
}

void TMeasuredSink::EndLine() {
  if (sink_) sink_->EndLine();
}

TLineMeasure MeasureLines(const TBitmap& avatar, const TLineText& text) {
  TLineMeasure measure;
  TMeasuredSink frames(nullptr, kFrameLineKept), times(nullptr, kTimeLineKept);
  TZlibMultiple zip(nullptr);
  Regenerate(
      {avatar, text.frames, text.time, text.position}, zip, TWorkingDirectory::ForThisRun().Path(), [] {},
      [&](std::span<const uint8_t> archive) {
        measure.archive_bytes = archive.size();
        EncodeLines(archive, text.frames, text.time, text.position, frames, times);
      });
  measure.frame = frames.Lengths();
  measure.time = times.Lengths();
  return measure;
}
