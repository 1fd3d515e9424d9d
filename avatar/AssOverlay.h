// The avatar as an ASS overlay: the picture drawn as vector shapes, one
// event per colour, for players that render ASS and know nothing of the
// avatar lines.
//
// Each event draws, in picture pixels, the rectangles of one colour, scaled
// to script pixels by \fscx and \fscy and placed by \an7\pos. Colours are
// drawn most frequent first, and a colour's rectangles may run on over
// pixels of colours drawn after it, which paint over them: that keeps the
// rectangles few. The key colour is never drawn, so the film shows through.
// A comment at the start of each event names the picture's size, its key
// colour and which copy of the avatar the event draws, so that the picture
// can be read back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "avatar/AssScript.h"
#include "platform/Bitmap.h"

// The style our events use, ours alone: appending again replaces exactly
// this style and its events.
inline constexpr char kOverlayStyle[] = "Tressling Avatar";
// The widest and tallest picture drawn: prepare's avatars fit well within.
inline constexpr int kMaxOverlaySide = 1024;

struct TOverlayOptions {
  std::string position = "L";  // "L", "R", "LR" or "C"
  int from = 0;                // centiseconds
  int to = 30 * 100;
  std::optional<int> height;   // the avatar's height in script pixels; a tenth of the script's by default
};

// Overlays of more text than this are worth a word to the user: dithered
// grain costs a rectangle per few pixels.
inline constexpr size_t kLargeOverlay = 200'000;

struct TOverlayResult {
  std::string script;  // the whole script's bytes
  size_t overlay_bytes = 0;  // of our style and events, line ends included
  size_t events_added = 0;
  size_t events_replaced = 0;  // events of our style the script had
};

// The script with the overlay of picture: our style (if any) replaced by
// ours at the end of the styles section (a styles section is added before
// the events when the script has none), our events replaced by the new ones
// at the end of the events section, in the script's own line ending. Every
// other byte stays. Raises ESubtitleError for an empty picture or one larger
// than kMaxOverlaySide either way.
TOverlayResult AppendOverlay(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options);

// A script holding only the overlay, at 1920 x 1080.
TOverlayResult OverlayScript(const TBitmap& picture, const TOverlayOptions& options);

struct TDecodedOverlay {
  TBitmap picture;  // 24 bits per pixel, transparent areas in the key colour
  TColor32 key = 0;
  std::string position;  // the copies drawn, as a position code
  std::string from, to;  // as the first event has them
  std::string scale;     // \fscx of the first event, in percent
  size_t first_line = 0;  // 1-based, of the first event
  size_t events = 0;
};

// Reads back the picture our events draw (the first copy of it). Raises
// ESubtitleError for a script that cannot be read, has none of our events,
// or whose events of our style are not what we write, naming the line.
TDecodedOverlay DecodeOverlay(std::string_view bytes);
// The same for a film, every failure raising Exception with a message that
// begins with name (the file as the user knows it), as DecodeAvatar's do.
TDecodedOverlay DecodeOverlay(std::string_view bytes, const std::string& name);
