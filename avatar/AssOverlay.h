// The avatar as an ASS overlay: the picture drawn as vector shapes, for
// players that render ASS and know nothing of the avatar lines. This writes
// it; OverlayReader.h reads it back.
//
// Each event draws, in picture pixels, rectangles of one colour (see
// OverlayCover.h): a colour's rectangles in one event, or in several where
// they lie far apart, which a player blends faster. They are scaled to script pixels by \fscx and \fscy and placed by
// \an7\pos. A mark at the start of each event (see OverlayEvents.h) names
// the picture's size, its key colour and which copy of the avatar the event
// draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "avatar/AssScript.h"
#include "avatar/OverlayEvents.h"
#include "platform/Bitmap.h"
#include "avatar/Position.h"
#include "text/Text.h"

// The widest and tallest picture drawn: prepare's avatars fit well within.
inline constexpr int kMaxOverlaySide = 1024;

struct TOverlayOptions {
  TPosition position = TPosition::kLeft;
  int from = 0;                // centiseconds
  int to = 30 * 100;
  // The avatar's height in script pixels; by default a tenth of the
  // script's. Less where the avatar would not fit beside the line.
  std::optional<int> height;
  // A script's own overlay, kept: the scale it was drawn at (hundredths of
  // a percent) for a picture of its height, which the height, a whole
  // number of pixels, only rounds. For a picture of that height it wins
  // over height, so that the same picture is drawn again byte for byte.
  struct TOwnScale {
    int picture_height = 0;
    int64_t hundredths = 0;
  };
  std::optional<TOwnScale> own_scale;
  // A fade in and a fade out, in milliseconds (\fad). A faded overlay is
  // cut into rectangles that never overlap, so that at every moment of a
  // fade each pixel is its own colour at the fade's opacity: no rectangle
  // under another shows through.
  int fade_in = 0, fade_out = 0;
  bool Faded() const { return fade_in > 0 || fade_out > 0; }
  // A corner of the picture to stand in instead of beside the line, at a
  // margin of a thirtieth of the script's height from both edges; one copy.
  TCorner corner = TCorner::kNone;
  // Traced into smooth shapes (see OverlayTrace.h), the picture carried in
  // comment lines beside them for reading back; else pixel for pixel.
  TOverlayShapes shapes = TOverlayShapes::kExact;
};

// The margin of an overlay in a corner from the picture's edges, in script
// pixels: a thirtieth of the script's height, at least one.
int CornerMargin(const TAssScript& script);

// How an overlay draws, in words: "exact pixels" or "smooth shapes"; a
// front end offers the second as its choice.
TText ShapesWords(TOverlayShapes shapes);
// Its name where a front end passes the choice on: "exact" or "traced".
const char* ShapesOption(TOverlayShapes shapes);

// A fade in words: "500 ms in, 500 ms out", or "no fade".
TText FadeWords(int fade_in, int fade_out);

// When an overlay is shown, as a user gives it: two times, H:MM:SS or
// H:MM:SS.CC with spaces around allowed, either left empty for the usual
// one (0:00:00 from, 0:00:30 to). fault names the first time that is not a
// time, or kOrder for an overlay that ends before or as it starts; then
// from and to are not to be used.
struct TOverlayInterval {
  enum class TFault { kNone, kStart, kEnd, kOrder };
  int from = TOverlayOptions{}.from;
  int to = TOverlayOptions{}.to;
  bool given = false;  // either time typed: else a script may keep its own
  TFault fault = TFault::kNone;
};
TOverlayInterval ReadOverlayInterval(std::string_view from, std::string_view to);
// What is wrong with an interval, for the user who typed it; empty for kNone.
TText OverlayIntervalProblem(TOverlayInterval::TFault fault);

// Overlays of more text than this are worth a word to the user: dithered
// grain costs a rectangle per few pixels.
inline constexpr size_t kLargeOverlay = 200'000;

struct TOverlayResult {
  // The whole script's bytes; or, asked for in parts (TOverlayText::kParts),
  // empty, and the script is parts in order: spans of the script's own
  // bytes as they stand (the bytes ReadAssScript was given) and the text
  // added between them. A large script is then held once.
  std::string script;
  struct TPart {
    bool added = false;
    size_t at = 0;    // the span's first byte, or the index in added
    size_t size = 0;  // the span's size
  };
  std::vector<TPart> parts;
  std::vector<std::string> added;
  size_t overlay_bytes = 0;  // of our style and events, line ends included
  size_t events_added = 0;
  size_t events_replaced = 0;  // events of our style the script had
  // Too wide to stand beside the line at its usual scale, or at the height
  // asked for: drawn smaller, at shrunk_to percent, so that it never covers
  // the film's subtitles.
  bool shrunk = false;
  std::string shrunk_to;
  // At Center, a line shown leaves no gap between its words wide enough
  // for the avatar: it stands above the line, at its centre, instead.
  bool above_the_line = false;
  // What the overlay costs a player each frame it is shown, all copies
  // together, in lines of dialogue (see OverlayCover.h), and that in words
  // (see OverlayCostWords).
  double cost_in_lines = 0;
  int copies = 0;
  bool costly = false;
  TText cost;
  // Traced: the share of the picture's pixels its shapes keep (see
  // TTrace::close), whether the picture suits shapes at all, and what the
  // exact overlay would cost, which the cost's words say beside its own.
  bool traced = false;
  double close = 0;
  bool unsuited = false;
  double exact_cost_in_lines = 0;
};

// Adds a span of a script's own bytes (bytes: where its first byte stands)
// to parts, joined to the span before it where the two meet.
void KeepSpan(std::vector<TOverlayResult::TPart>& parts, const char* bytes, std::string_view span);

// What an overlay costs a player, for the user: "the overlay costs a player
// about 0.4 lines of dialogue a frame". Costly when that is more than a
// line a copy and the picture has more colours than a 16-colour avatar,
// which then costs much less: the words say so.
bool CostlyOverlay(double cost_in_lines, int copies, size_t colours);
TText OverlayCostWords(double cost_in_lines, bool costly);
// The same of an overlay in smooth shapes, with how close they come and
// the exact overlay's cost beside: "smooth shapes keep 97% of the
// picture's pixels within 8 levels and cost a player about 0.1 lines of
// dialogue a frame; the exact overlay about 0.6".
TText TracedCostWords(double close, double cost_in_lines, double exact_cost_in_lines);
// For a picture traced that shapes do not suit (see TOverlayResult::unsuited).
TText UnsuitedShapesWords();

// The script with the overlay of picture: our style (if any) replaced by
// ours at the end of the styles section (a styles section is added before
// the events when the script has none), our events replaced by the new ones
// at the end of the events section, in the script's own line ending. Every
// other byte stays. Raises ESubtitleError for an empty picture or one larger
// than kMaxOverlaySide either way.
enum class TOverlayText { kWhole, kParts };
TOverlayResult AppendOverlay(const TAssScript& script, const TBitmap& picture, const TOverlayOptions& options,
                             TOverlayText text = TOverlayText::kWhole);

// A script holding only the overlay, at 1920 x 1080.
TOverlayResult OverlayScript(const TBitmap& picture, const TOverlayOptions& options);
