// The regeneration: turns the avatar picture into the frame-based and the
// time-based block of subtitle lines. The window and the command-line tool
// both run this one implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "archive/ZlibMultiple.h"
#include "avatar/LineEncoding.h"
#include "platform/Bitmap.h"

struct TRegenerationInputs {
  const TBitmap& picture;
  std::string_view frames;    // display frame range, e.g. "{733}{777}"
  std::string_view time;      // display time, e.g. "00:00:30"
  std::string_view position;  // "L", "R", "LR" or "C"
};

// In this order: write the picture as "avatar.bmp" into working_directory;
// pack it with zip (level -1) into "avatar.tsl" there; delete "avatar.bmp";
// clear the frame block, then the time block; read "avatar.tsl" back and
// encode it into the blocks; delete "avatar.tsl".
//
// Failures pass on at the failing step: when writing the picture or packing
// fails, the blocks keep their lines; when the archive cannot be read back,
// both blocks are left empty. Deleting a temporary file reports nothing.
void Regenerate(const TRegenerationInputs& inputs, TZlibMultiple& zip,
                const std::string& working_directory, TLineSink& frame_block,
                TLineSink& time_block);

// The same steps, with the blocks left to the caller: before_reading runs
// where the blocks are cleared, and use gets the archive's bytes as read
// back, before "avatar.tsl" is deleted. For a caller that spells one block
// after the other straight to its output, holding neither.
void Regenerate(const TRegenerationInputs& inputs, TZlibMultiple& zip,
                const std::string& working_directory, const std::function<void()>& before_reading,
                const std::function<void(std::span<const uint8_t>)>& use);
