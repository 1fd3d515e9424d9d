-- Tressling's avatar lines in mpv: the picture a MicroDVD or TMPlayer film
-- carries, read from the film's own lines. Self-contained, for any mpv on
-- any system: the lines, the archive, its zlib stream (inflated here, as
-- RFC 1950 and 1951 describe) and the BMP picture are all read in Lua 5.2
-- (or LuaJIT), and films come from anywhere: every size is checked before
-- anything is allocated for it, and nothing is read beyond what the
-- picture can need.
--
-- Outside mpv (tests, tools) the file gives its reader as a table:
--   local avatar = dofile("tressling-avatar.lua")
--   local found, why = avatar.Decode(film_bytes)
-- found: { format = "frames"|"time", display = "{733}{777}", position = "L",
--          width, height, pixels = { {r, g, b}, ... } (top row first),
--          key = {r, g, b}: transparent, the bottom-left pixel's colour, or
--          white for 1 bit a pixel }; or nil and the words.

local M = {}

-- Lua 5.2 has bit32, LuaJIT bit: the few operations needed, on numbers
-- below 2^32, written with arithmetic so that either does.
local floor = math.floor
local byte, char, sub = string.byte, string.char, string.sub

-- The most the archive's picture may inflate to: decode's own limit.
M.kMaxDecodedPicture = 64 * 1024 * 1024
-- The largest picture shown: the banner's (avatar/Banner.h), beyond which
-- no player shows an avatar.
M.kMaxWidth, M.kMaxHeight = 495, 71

local Refused = {}
local function Refuse(words, ...)
  error(setmetatable({ words = string.format(words, ...) }, Refused), 0)
end

-- The avatar lines ----------------------------------------------------------

local kFrameMark, kTimeMark = "{99999", "23:59:5"

-- Lines as the core splits them: at the first "\r" or "\n", "\r\n" one ending.
local function Lines(body)
  local lines, at, n = {}, 1, #body
  while at <= n do
    local stop = body:find("[\r\n]", at)
    if not stop then
      lines[#lines + 1] = sub(body, at)
      break
    end
    lines[#lines + 1] = sub(body, at, stop - 1)
    at = stop + ((sub(body, stop, stop + 1) == "\r\n") and 2 or 1)
  end
  return lines
end

-- An avatar line of a form: its number, its head (the first line's display
-- text and position) and its digits; nil for any other line.
local function ParseLine(line, form)
  local number, rest
  if form == "frames" then
    local first, second, after = line:match("^{99999(%d+)}{99999(%d+)}()")
    if not first or first ~= second then return nil end
    number, rest = first, after
  else
    local first, after = line:match("^23:59:5(%d+):()")
    if not first then return nil end
    number, rest = first, after
  end
  if (#number > 1 and sub(number, 1, 1) == "0") or #number > 18 then return nil end
  local value = tonumber(number)
  local bar
  if value == 0 then
    bar = line:match(".*()|")
  else
    bar = rest
  end
  if not bar or bar < rest or bar > #line or sub(line, bar, bar) ~= "|" then return nil end
  return { number = value, head = sub(line, rest, bar - 1), digits = sub(line, bar + 1) }
end

local function IsHex(digits) return not digits:find("[^0-9A-Fa-f]") end

local function LooksLikeUtf16(bytes)
  if sub(bytes, 1, 2) == "\255\254" or sub(bytes, 1, 2) == "\254\255" then return true end
  local pairs_count = floor(math.min(#bytes, 4096) / 2)
  local low, high = 0, 0
  for i = 0, pairs_count - 1 do
    local a, b = byte(bytes, 2 * i + 1, 2 * i + 2)
    if b == 0 and a ~= 0 then low = low + 1 end
    if a == 0 and b ~= 0 then high = high + 1 end
  end
  return pairs_count > 0 and math.max(low, high) * 4 >= pairs_count * 3 and math.min(low, high) == 0
end

local function LooksLikeText(bytes)
  if bytes:find("\0", 1, true) then return false end
  local head = sub(bytes, 1, 64 * 1024)
  local controls = 0
  for c in head:gmatch("[%z\1-\8\14-\25\28-\31]") do controls = controls + 1 end
  return controls * 100 <= #head
end

-- Where the first avatar line of either form starts, or nil: no line
-- before it is one, so a long film's own lines are never split.
local function FirstMarked(body)
  local first
  for _, form in ipairs({ "frames", "time" }) do
    local mark = form == "frames" and kFrameMark or kTimeMark
    local at = 1
    while true do
      local found = body:find(mark, at, true)
      if not found or (first and found >= first) then break end
      local before = found > 1 and sub(body, found - 1, found - 1) or "\n"
      if before == "\n" or before == "\r" then
        local stop = body:find("[\r\n]", found)
        local parsed = ParseLine(sub(body, found, stop and stop - 1 or #body), form)
        if parsed and IsHex(parsed.digits) then
          first = found
          break
        end
      end
      at = found + 1
    end
  end
  return first
end

-- The avatar lines of a film: the form, the display text, the position and
-- the archive's bytes. Frame-based lines win over time-based ones.
function M.FindLines(bytes)
  if LooksLikeUtf16(bytes) then Refuse("UTF-16 subtitle files are not supported") end
  if not LooksLikeText(bytes) then Refuse("not a subtitle file: its bytes are not text") end
  if sub(bytes, 1, 3) == "\239\187\191" then bytes = sub(bytes, 4) end
  local first = FirstMarked(bytes)
  if not first then Refuse("no avatar lines found") end
  local lines = Lines(sub(bytes, first))
  -- A line's number in the film, counted only for the words of a fault.
  local function Number(i) return i + #Lines(sub(bytes, 1, first - 1)) end
  for _, form in ipairs({ "frames", "time" }) do
    local mark = form == "frames" and kFrameMark or kTimeMark
    local start
    for i, line in ipairs(lines) do
      if sub(line, 1, #mark) == mark then
        local parsed = ParseLine(line, form)
        if parsed and IsHex(parsed.digits) then
          start = i
          break
        end
      end
    end
    if start then
      local found = { format = form, pieces = {}, count = 0 }
      local expected = 0
      for i = start, #lines do
        local line = lines[i]
        local parsed = ParseLine(line, form)
        if not parsed then
          if found.count > 0 and line ~= "" then Refuse("line %d: the avatar lines are interrupted by other text", Number(i)) end
        else
          if parsed.number ~= expected then
            Refuse("line %d: avatar line %d where line %d belongs", Number(i), parsed.number, expected)
          end
          found.count = found.count + 1
          expected = expected + 1
          local head = parsed.head
          local open = head:match(".*(){")
          if parsed.number == 0 and open and sub(head, -1) == "}" then
            found.position = sub(head, open + 1, -2)
            local display = sub(head, 1, open - 1)
            if form == "time" and #display >= 2 and sub(display, 1, 1) == "{" and sub(display, -1) == "}" then
              display = sub(display, 2, -2)
            end
            found.display = display
          end
          local digits = parsed.digits
          if #digits % 2 ~= 0 then Refuse("line %d: an odd number of hexadecimal digits", Number(i)) end
          local bad = digits:find("[^0-9A-Fa-f]")
          if bad then Refuse("line %d: '%s' is not a hexadecimal digit", Number(i), sub(digits, bad, bad)) end
          found.pieces[#found.pieces + 1] = (digits:gsub("..", function(pair) return char(tonumber(pair, 16)) end))
        end
      end
      found.archive = table.concat(found.pieces)
      found.pieces = nil
      return found
    end
  end
  Refuse("no avatar lines found")
end

-- Inflating (RFC 1951) --------------------------------------------------------

-- A canonical Huffman code from code lengths: counts by length and the
-- symbols in code order.
local function Code(lengths, count)
  local counts, offsets, symbols = {}, {}, {}
  for len = 0, 15 do counts[len] = 0 end
  for symbol = 0, count - 1 do
    local len = lengths[symbol] or 0
    counts[len] = counts[len] + 1
  end
  counts[0] = 0
  local left = 1
  for len = 1, 15 do
    left = left * 2 - counts[len]
    if left < 0 then Refuse("the zlib stream is damaged (a code of too many symbols)") end
  end
  offsets[1] = 0
  for len = 1, 14 do offsets[len + 1] = offsets[len] + counts[len] end
  for symbol = 0, count - 1 do
    local len = lengths[symbol] or 0
    if len ~= 0 then
      symbols[offsets[len]] = symbol
      offsets[len] = offsets[len] + 1
    end
  end
  return { counts = counts, symbols = symbols, incomplete = left > 0 }
end

local kLengthBase = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
                      131, 163, 195, 227, 258 }
local kLengthExtra = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0 }
local kDistanceBase = { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
                        2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577 }
local kDistanceExtra = { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
                         13, 13 }
local kOrder = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 }

local fixed_lengths, fixed_distances
local function FixedCodes()
  if not fixed_lengths then
    local lengths = {}
    for s = 0, 143 do lengths[s] = 8 end
    for s = 144, 255 do lengths[s] = 9 end
    for s = 256, 279 do lengths[s] = 7 end
    for s = 280, 287 do lengths[s] = 8 end
    fixed_lengths = Code(lengths, 288)
    local distances = {}
    for s = 0, 29 do distances[s] = 5 end
    fixed_distances = Code(distances, 30)
  end
  return fixed_lengths, fixed_distances
end

-- Inflates the raw deflate data of data from position at, into out (a
-- table of bytes), never beyond most(out) bytes, asked again after each
-- block. Gives the position after
-- the last block.
local function Inflate(data, at, out, most)
  local bits, held = 0, 0
  local size = #data
  local function Need(n)
    while held < n do
      if at > size then Refuse("the zlib stream is cut short") end
      bits = bits + byte(data, at) * 2 ^ held
      at = at + 1
      held = held + 8
    end
  end
  local function Bits(n)
    Need(n)
    local scale = 2 ^ n
    local value = bits % scale
    bits = (bits - value) / scale
    held = held - n
    return value
  end
  local function Decode(code)
    local value, first, index = 0, 0, 0
    local counts = code.counts
    for len = 1, 15 do
      value = value + Bits(1)
      local count = counts[len]
      if value - count < first then return code.symbols[index + value - first] end
      index = index + count
      first = (first + count) * 2
      value = value * 2
    end
    Refuse("the zlib stream is damaged (a code that is none)")
  end
  local n = #out
  local limit = most(out)
  local final = 0
  repeat
    final = Bits(1)
    local kind = Bits(2)
    if kind == 0 then
      bits, held = 0, 0
      if at + 3 > size then Refuse("the zlib stream is cut short") end
      local len = byte(data, at) + byte(data, at + 1) * 256
      local nlen = byte(data, at + 2) + byte(data, at + 3) * 256
      at = at + 4
      if len + nlen ~= 65535 then Refuse("the zlib stream is damaged (a stored block's length)") end
      if at + len - 1 > size then Refuse("the zlib stream is cut short") end
      if n + len > limit then return nil, n + len end
      for i = 0, len - 1 do out[n + 1 + i] = byte(data, at + i) end
      n = n + len
      at = at + len
    elseif kind == 1 or kind == 2 then
      local lengths, distances
      if kind == 1 then
        lengths, distances = FixedCodes()
      else
        local nlen, ndist, ncode = Bits(5) + 257, Bits(5) + 1, Bits(4) + 4
        if nlen > 286 or ndist > 30 then Refuse("the zlib stream is damaged (too many codes)") end
        local code_lengths = {}
        for i = 1, ncode do code_lengths[kOrder[i]] = Bits(3) end
        local code = Code(code_lengths, 19)
        local all, i = {}, 0
        while i < nlen + ndist do
          local symbol = Decode(code)
          if symbol < 16 then
            all[i] = symbol
            i = i + 1
          else
            local repeat_of, times = 0, 0
            if symbol == 16 then
              if i == 0 then Refuse("the zlib stream is damaged (a repeat with nothing before)") end
              repeat_of, times = all[i - 1], 3 + Bits(2)
            elseif symbol == 17 then
              times = 3 + Bits(3)
            else
              times = 11 + Bits(7)
            end
            if i + times > nlen + ndist then Refuse("the zlib stream is damaged (too many lengths)") end
            for _ = 1, times do
              all[i] = repeat_of
              i = i + 1
            end
          end
        end
        if (all[256] or 0) == 0 then Refuse("the zlib stream is damaged (no end-of-block code)") end
        local literal_lengths, distance_lengths = {}, {}
        for s = 0, nlen - 1 do literal_lengths[s] = all[s] end
        for s = 0, ndist - 1 do distance_lengths[s] = all[nlen + s] end
        lengths, distances = Code(literal_lengths, nlen), Code(distance_lengths, ndist)
      end
      while true do
        local symbol = Decode(lengths)
        if symbol < 256 then
          if n + 1 > limit then return nil, n + 1 end
          n = n + 1
          out[n] = symbol
        elseif symbol == 256 then
          break
        else
          symbol = symbol - 257
          if symbol >= 29 then Refuse("the zlib stream is damaged (a length code that is none)") end
          local len = kLengthBase[symbol + 1] + Bits(kLengthExtra[symbol + 1])
          local d = Decode(distances)
          if d >= 30 then Refuse("the zlib stream is damaged (a distance code that is none)") end
          local distance = kDistanceBase[d + 1] + Bits(kDistanceExtra[d + 1])
          if distance > n then Refuse("the zlib stream is damaged (a distance too far back)") end
          if n + len > limit then return nil, n + len end
          for _ = 1, len do
            n = n + 1
            out[n] = out[n - distance]
          end
        end
      end
    else
      Refuse("the zlib stream is damaged (a block of kind 3)")
    end
    limit = most(out)
    if n > limit then return nil, n end
  until final == 1
  return at
end

-- A zlib stream (RFC 1950) of exactly compressed, to exactly expected bytes.
local function InflateZlib(compressed, expected, most)
  if #compressed < 2 then Refuse("the zlib stream is cut short") end
  local cmf, flg = byte(compressed, 1, 2)
  if (cmf * 256 + flg) % 31 ~= 0 or cmf % 16 ~= 8 or floor(cmf / 16) > 7 then
    Refuse("the zlib stream is damaged (its header)")
  end
  if floor(flg / 32) % 2 == 1 then Refuse("the zlib stream is damaged (a preset dictionary)") end
  local out = {}
  -- One byte beyond the promised size shows a stream that holds more.
  local after, beyond = Inflate(compressed, 3, out, function(so_far) return math.min(most(so_far), expected + 1) end)
  if not after then
    if beyond > expected then Refuse("it inflates to more than %d bytes", expected) end
    Refuse("it inflates to more than its contents can need")
  end
  if after + 3 > #compressed then Refuse("the zlib stream is cut short") end
  local a, b = 1, 0
  for i = 1, #out do
    a = (a + out[i]) % 65521
    b = (b + a) % 65521
  end
  local s1, s2, s3, s4 = byte(compressed, after, after + 3)
  if s1 * 16777216 + s2 * 65536 + s3 * 256 + s4 ~= b * 65536 + a then
    Refuse("the zlib stream is damaged (incorrect data check)")
  end
  if after + 3 ~= #compressed then Refuse("data follows the end of the zlib stream") end
  if #out ~= expected then Refuse("it inflates to %d bytes, not %d", #out, expected) end
  return out
end

-- The archive --------------------------------------------------------------

local function U16(s, at) local a, b = byte(s, at, at + 1); return (a or 0) + (b or 0) * 256 end
local function U32(s, at)
  local a, b, c, d = byte(s, at, at + 3)
  return (a or 0) + (b or 0) * 256 + (c or 0) * 65536 + (d or 0) * 16777216
end

-- The most bytes a BMP file can need whose first bytes are these (as the
-- core bounds it: its header, a full colour table and its rows), or nil
-- while its header is not whole. Refuses a picture larger than an avatar.
local function BmpBound(out)
  local n = #out
  if n < 18 then
    if n >= 2 and (out[1] ~= 66 or out[2] ~= 77) then Refuse("the picture is not a BMP file") end
    return nil
  end
  local head = char((unpack or table.unpack)(out, 1, math.min(n, 140)))
  if sub(head, 1, 2) ~= "BM" then Refuse("the picture is not a BMP file") end
  local header_size = U32(head, 15)
  if n < 14 + header_size and n < 140 then return nil end
  local core = header_size == 12
  local function Field(at) return at + 4 <= header_size and U32(head, 15 + at) or 0 end
  local function Signed(v) return v >= 2147483648 and v - 4294967296 or v end
  local width = core and U16(head, 19) or math.abs(Signed(Field(4)))
  local height = core and U16(head, 21) or math.abs(Signed(Field(8)))
  local bpp = core and U16(head, 25) or U16(head, 29)
  local compression = core and 0 or Field(16)
  if width > M.kMaxWidth or height > M.kMaxHeight then
    Refuse("the picture is %d x %d pixels, larger than an avatar can be (%d x %d)", width, height, M.kMaxWidth,
           M.kMaxHeight)
  end
  local rows
  if compression == 1 or compression == 2 then
    rows = 2 * (width + 1) * height + 2  -- a run for every pixel
  else
    rows = floor((width * math.min(bpp, 64) + 31) / 32) * 4 * height
  end
  return math.max(U32(head, 11), 14 + header_size + 16 + 1024) + rows
end

-- The first entry of an archive, inflated; the others walked by their headers.
function M.ReadArchive(archive)
  if #archive == 0 then Refuse("the archive is empty") end
  local at = 1
  local function Header(index)
    local function Need(count)
      if #archive - at + 1 < count then Refuse("archive entry %d: the header is cut short", index) end
    end
    Need(1)
    local directory = byte(archive, at)
    at = at + 1
    Need(directory + 1)
    at = at + directory
    local name_length = byte(archive, at)
    at = at + 1
    Need(name_length + 8)
    local name = sub(archive, at, at + name_length - 1)
    at = at + name_length
    local usize, csize = U32(archive, at), U32(archive, at + 4)
    at = at + 8
    if #archive - at + 1 < csize then
      Refuse("archive entry %d: %d bytes of compressed data announced, %d present", index, csize, #archive - at + 1)
    end
    local start = at
    at = at + csize
    return { name = name, size = usize, compressed = sub(archive, start, at - 1) }
  end
  local first = Header(1)
  local index = 1
  while at <= #archive do
    index = index + 1
    Header(index)
  end
  -- Checked before a byte is inflated: no avatar's BMP is larger than this.
  local most_any = math.min(M.kMaxDecodedPicture, 14 + 124 + 16 + 1024 + M.kMaxWidth * 4 * M.kMaxHeight)
  if first.size > most_any then
    Refuse("archive entry 1: %d bytes announced, more than a picture no larger than an avatar can be (%d x %d) needs",
           first.size, M.kMaxWidth, M.kMaxHeight)
  end
  if #first.compressed == 0 then
    if first.size ~= 0 then Refuse("archive entry 1: no compressed data for %d bytes", first.size) end
    first.data = {}
    return first
  end
  first.data = InflateZlib(first.compressed, first.size, function(out)
    return math.min(most_any, BmpBound(out) or most_any)
  end)
  return first
end

-- The BMP picture -----------------------------------------------------------

-- The picture of a BMP file's bytes (a table of byte values): its width,
-- height and rows of {r, g, b}, top row first.
function M.ReadBmp(bytes)
  local n = #bytes
  local function B(i) return bytes[i + 1] or 0 end
  local function W(i) return B(i) + B(i + 1) * 256 end
  local function D(i) return B(i) + B(i + 1) * 256 + B(i + 2) * 65536 + B(i + 3) * 16777216 end
  local function Signed(v) return v >= 2147483648 and v - 4294967296 or v end
  if n < 14 then Refuse("the picture is cut short") end
  if B(0) ~= 66 or B(1) ~= 77 then Refuse("Bitmap image is not valid") end
  local header_size = D(14)
  local core = header_size == 12
  if not (core or header_size == 40 or header_size == 52 or header_size == 56 or header_size == 108
          or header_size == 124) then
    Refuse("Bitmap header size is not valid (%d)", header_size)
  end
  if 14 + header_size > n then Refuse("Bitmap image is truncated") end
  local pixel_offset = D(10)
  local width, height, planes, bpp, compression, colours_used
  if core then
    width, height, planes, bpp, compression, colours_used = W(18), W(20), W(22), W(24), 0, 0
  else
    width, height = Signed(D(18)), Signed(D(22))
    planes, bpp, compression, colours_used = W(26), W(28), D(30), D(46)
  end
  local image_size = core and 0 or D(34)
  if planes ~= 1 then Refuse("Bitmap planes value is not valid (%d)", planes) end
  if bpp ~= 1 and bpp ~= 4 and bpp ~= 8 and bpp ~= 24 and bpp ~= 32 then
    Refuse("Bitmap bit count is not read here (%d)", bpp)
  end
  local run_length = (compression == 1 and bpp == 8) or (compression == 2 and bpp == 4)
  if compression ~= 0 and not run_length then
    Refuse("Bitmap compression is not read here (%d with %d bits per pixel)", compression, bpp)
  end
  local top_down = false
  if height < 0 then
    if run_length then Refuse("Bitmap image is not valid: a run-length bitmap cannot be top-down") end
    height, top_down = -height, true
  end
  if width < 0 then Refuse("Bitmap size is not valid (%d x %d)", width, height) end
  if width > M.kMaxWidth or height > M.kMaxHeight then
    Refuse("the picture is %d x %d pixels, larger than an avatar can be (%d x %d)", width, height, M.kMaxWidth,
           M.kMaxHeight)
  end
  local after_header = 14 + header_size
  local entry_size = core and 3 or 4
  local rows_at = pixel_offset >= after_header and pixel_offset or 0
  local entries = 0
  if bpp <= 8 then
    entries = (colours_used == 0 or colours_used > 2 ^ bpp) and 2 ^ bpp or colours_used
  else
    entries = math.min(colours_used, 256)
  end
  local room_end = rows_at ~= 0 and rows_at or n
  local room = room_end > after_header and floor((math.min(room_end, n) - after_header) / entry_size) or 0
  entries = math.min(entries, room)
  local palette = {}
  for i = 0, entries - 1 do
    local q = after_header + i * entry_size
    palette[i] = { B(q + 2), B(q + 1), B(q) }
  end
  local data_at = rows_at ~= 0 and rows_at or after_header + entries * entry_size
  if data_at > n then Refuse("Bitmap image is truncated") end
  local picture = { width = width, height = height, pixels = {}, bits = bpp }
  if width == 0 or height == 0 then return picture end
  local black = { 0, 0, 0 }
  local function Colour(index) return palette[index] or black end
  local rows = {}
  if run_length then
    local length = n - data_at
    if image_size ~= 0 then length = math.min(length, image_size) end
    local stop = data_at + length
    local indices = {}
    for y = 0, height - 1 do
      indices[y] = {}
      for x = 0, width - 1 do indices[y][x] = 0 end
    end
    local x, y, at = 0, 0, data_at
    local function Put(index)
      if x < width and y < height then indices[y][x] = index end
      x = x + 1
    end
    while at + 1 < stop and y < height do
      local count, value = B(at), B(at + 1)
      at = at + 2
      if count > 0 then
        for i = 0, count - 1 do
          if bpp == 8 then Put(value) else Put(i % 2 == 0 and floor(value / 16) or value % 16) end
        end
      elseif value == 0 then
        x, y = 0, y + 1
      elseif value == 1 then
        break
      elseif value == 2 then
        if at + 1 >= stop then break end
        x, y = x + B(at), y + B(at + 1)
        at = at + 2
      else
        local bytes_used = bpp == 8 and value or floor((value + 1) / 2)
        if at + bytes_used > stop then break end
        for i = 0, value - 1 do
          if bpp == 8 then Put(B(at + i)) else
            local packed = B(at + floor(i / 2))
            Put(i % 2 == 0 and floor(packed / 16) or packed % 16)
          end
        end
        at = at + bytes_used + (bytes_used % 2)
      end
    end
    for row = 0, height - 1 do
      local line = {}
      for col = 0, width - 1 do line[col + 1] = Colour(indices[row][col]) end
      rows[row] = line
    end
  else
    local stride = floor((width * bpp + 31) / 32) * 4
    if data_at + stride * height > n then Refuse("Bitmap image is truncated") end
    for row = 0, height - 1 do
      local base = data_at + row * stride
      local line = {}
      for col = 0, width - 1 do
        if bpp == 24 or bpp == 32 then
          local p = base + col * (bpp / 8)
          line[col + 1] = { B(p + 2), B(p + 1), B(p) }
        else
          local bit = col * bpp
          local value = B(base + floor(bit / 8))
          local shift = 8 - bpp - bit % 8
          line[col + 1] = Colour(floor(value / 2 ^ shift) % 2 ^ bpp)
        end
      end
      rows[row] = line
    end
  end
  -- Rows are stored from the bottom up unless the height was negative.
  for y = 0, height - 1 do
    picture.pixels[y + 1] = rows[top_down and y or height - 1 - y]
  end
  return picture
end

-- A film's avatar, read; nil and the words where the film's lines do not read.
function M.Decode(film)
  local ok, result = pcall(function()
    local lines = M.FindLines(film)
    local ok_archive, entry = pcall(M.ReadArchive, lines.archive)
    if not ok_archive then
      if getmetatable(entry) == Refused then Refuse("the avatar lines: %s", entry.words) end
      error(entry, 0)
    end
    if #entry.data == 0 then Refuse("the picture in the archive is empty") end
    local picture = M.ReadBmp(entry.data)
    picture.format, picture.display, picture.position = lines.format, lines.display or "", lines.position or ""
    -- The transparent colour: the bottom-left pixel's, or white for 1 bit a pixel.
    if picture.height > 0 and picture.width > 0 then
      picture.key = picture.bits == 1 and { 255, 255, 255 } or picture.pixels[picture.height][1]
    end
    return picture
  end)
  if ok then return result end
  if getmetatable(result) == Refused then return nil, result.words end
  return nil, "the avatar lines do not read: " .. tostring(result)
end

-- Showing it ------------------------------------------------------------------

-- When the lines say the picture shows, in seconds of the film: display
-- frames "{A}{B}" at the film's frame rate, or a display time "HH:MM:SS"
-- from the start until then. Nothing when the lines carry neither.
function M.Interval(found, fps)
  if found.format == "frames" then
    local from, to = found.display:match("^{(%d+)}{(%d+)}$")
    if not from or not fps or fps <= 0 then return nil end
    return tonumber(from) / fps, tonumber(to) / fps
  end
  local h, m, sec = found.display:match("^(%d%d?):([0-5]%d):([0-5]%d)$")
  if not h then return nil end
  return 0, (tonumber(h) * 60 + tonumber(m)) * 60 + tonumber(sec)
end

-- The picture as mpv's overlays take it: BGRA, each pixel scale x scale,
-- the key colour transparent.
function M.Bgra(picture, scale)
  local key = picture.key
  local rows = {}
  for y = 1, picture.height do
    local pixels = {}
    for x = 1, picture.width do
      local p = picture.pixels[y][x]
      local bgra
      if p[1] == key[1] and p[2] == key[2] and p[3] == key[3] then
        bgra = "\0\0\0\0"
      else
        bgra = char(p[3], p[2], p[1], 255)
      end
      pixels[x] = bgra:rep(scale)
    end
    rows[y] = table.concat(pixels):rep(scale)
  end
  return table.concat(rows)
end

-- Where the copies stand, in the window's pixels: beside the subtitle line
-- shown (its box, or nothing between lines), never over it, as the
-- overlay of an ASS script stands. Gives the scale and the copies' left
-- and top corners.
function M.Place(picture, position, video, line)
  local scale = math.max(1, floor(video.h / 10 / picture.height + 0.5))
  local w, h = picture.width * scale, picture.height * scale
  local gap = floor(video.h / 72 + 0.5)
  local centre = video.x + video.w / 2
  local left, right, bottom
  if line then
    left, right, bottom = line.x0, line.x1, line.y1
  else
    left, right, bottom = centre, centre, video.y + video.h - floor(video.h * 22 / 720 + 0.5)
  end
  local top = bottom - h
  local copies = {}
  if position == "L" or position == "LR" or position == "" then copies[#copies + 1] = { floor(left - gap - w), top } end
  if position == "R" or position == "LR" then copies[#copies + 1] = { floor(right + gap), top } end
  if position == "C" then copies[#copies + 1] = { floor(centre - w / 2), top } end
  for _, copy in ipairs(copies) do
    copy[1] = math.max(video.x, math.min(copy[1], video.x + video.w - w))
    copy[2] = math.max(video.y, math.min(copy[2], video.y + video.h - h))
  end
  return scale, copies, w, h
end

-- The picture as ASS drawings for mpv's OSD, where a bitmap overlay cannot
-- be had: a colour's runs along each row as rectangles, in one event per
-- colour, at each copy's corner, each picture pixel scale x scale window
-- pixels. The key colour is left out.
function M.Drawings(picture, scale, copies)
  local key = picture.key
  local by_colour, order = {}, {}
  for y = 1, picture.height do
    local row = picture.pixels[y]
    local x = 1
    while x <= picture.width do
      local p = row[x]
      local run = x
      while run < picture.width and row[run + 1][1] == p[1] and row[run + 1][2] == p[2] and row[run + 1][3] == p[3] do
        run = run + 1
      end
      if not (p[1] == key[1] and p[2] == key[2] and p[3] == key[3]) then
        local colour = string.format("%02X%02X%02X", p[3], p[2], p[1])
        if not by_colour[colour] then
          by_colour[colour] = {}
          order[#order + 1] = colour
        end
        local rects = by_colour[colour]
        rects[#rects + 1] = string.format("m %d %d l %d %d %d %d %d %d", x - 1, y - 1, run, y - 1, run, y, x - 1, y)
      end
      x = run + 1
    end
  end
  local events = {}
  for _, copy in ipairs(copies) do
    for _, colour in ipairs(order) do
      events[#events + 1] = string.format("{\\an7\\pos(%d,%d)\\fscx%d\\fscy%d\\bord0\\shad0\\1c&H%s&\\1a&H00&\\p1}%s{\\p0}",
                                          copy[1], copy[2], scale * 100, scale * 100, colour,
                                          table.concat(by_colour[colour], " "))
    end
  end
  return table.concat(events, "\n")
end

local mp_available, mp = pcall(require, "mp")
if not mp_available then return M end
local msg = require("mp.msg")
-- enabled: shown at all (Alt+A turns it on and off); shapes: drawn as ASS
-- shapes through the OSD rather than as a bitmap, as is done anyway where
-- mpv cannot take a bitmap overlay.
local options = { enabled = true, shapes = false }
require("mp.options").read_options(options, "tressling-avatar")

local kOverlays = { 57, 58 } -- overlay-add ids, one a copy
local state = { found = nil, shown = false, enabled = options.enabled }
local drawing = mp.create_osd_overlay("ass-events")
local measure = mp.create_osd_overlay("ass-events")
measure.hidden = true
measure.compute_bounds = true

local function Hide()
  if not state.shown then return end
  for _, id in ipairs(kOverlays) do mp.commandv("overlay-remove", id) end
  drawing:remove()
  state.shown = false
end

-- A name for the bitmap's file that is ours alone: in the system's
-- temporary folder (Lua's own name on Windows is one at the drive's root).
local function TemporaryName()
  local name = os.tmpname()
  if package.config:sub(1, 1) == "\\" then
    name = (os.getenv("TEMP") or os.getenv("TMP") or ".") .. "\\tressling-avatar" .. name:gsub("[^%w]", "") .. ".bgra"
  end
  return name
end

-- The picture as a bitmap overlay; false where mpv takes none.
local function ShowBitmap(copies, w, h)
  local path = TemporaryName()
  local file = io.open(path, "wb")
  if not file then return false end
  file:write(state.bgra)
  file:close()
  local shown = true
  for i, id in ipairs(kOverlays) do
    local copy = copies[i]
    if copy then
      shown = mp.commandv("overlay-add", id, copy[1], copy[2], path, 0, "bgra", w, h, w * 4) and shown
    else
      mp.commandv("overlay-remove", id)
    end
  end
  os.remove(path)
  return shown
end

-- The subtitle line shown, measured as mpv draws it: its box, or nothing.
local function LineBox(dimensions)
  local text = mp.get_property("sub-text", "")
  if text == "" then return nil end
  local vh = dimensions.h - dimensions.mt - dimensions.mb
  local size = mp.get_property_number("sub-font-size", 55) * vh / 720
  local margin = mp.get_property_number("sub-margin-y", 22) * vh / 720
  local border = mp.get_property_number("sub-border-size", 3) * vh / 720
  local escaped = text:gsub("\\", "\\\\"):gsub("{", "\\{"):gsub("\n", "\\N")
  measure.res_x, measure.res_y = dimensions.w, dimensions.h
  measure.data = string.format("{\\an2\\pos(%d,%d)\\fn%s\\fs%d\\bord%d}%s", floor(dimensions.w / 2),
                               floor(dimensions.h - dimensions.mb - margin), mp.get_property("sub-font", "sans-serif"),
                               floor(size), floor(border), escaped)
  local bounds = measure:update()
  if bounds and bounds.x0 then return bounds end
  return nil
end

local function Show()
  local found, dimensions = state.found, mp.get_property_native("osd-dimensions")
  if not found or not dimensions or (dimensions.w or 0) == 0 then return end
  local video = { x = dimensions.ml, y = dimensions.mt, w = dimensions.w - dimensions.ml - dimensions.mr,
                  h = dimensions.h - dimensions.mt - dimensions.mb }
  local scale, copies, w, h = M.Place(found, found.position, video, LineBox(dimensions))
  if scale ~= state.scale then
    state.bgra, state.scale = not options.shapes and M.Bgra(found, scale) or nil, scale
  end
  -- overlay-add reads the pixels from a file and copies them before it
  -- returns: the file lives only as long as the command. Shapes else.
  if options.shapes or not ShowBitmap(copies, w, h) then
    options.shapes = true
    for _, id in ipairs(kOverlays) do mp.commandv("overlay-remove", id) end
    drawing.res_x, drawing.res_y = dimensions.w, dimensions.h
    drawing.data = M.Drawings(found, scale, copies)
    drawing:update()
  end
  state.shown = true
end

local function Inside()
  local t = mp.get_property_number("time-pos")
  return state.enabled and state.from and t and t >= state.from and t <= state.to
end

local function Update()
  local inside = Inside()
  if inside and not state.shown then Show() elseif not inside then Hide() end
end

-- The window or the line shown changed: the copies are placed again.
local function Relayout()
  if Inside() then Show() end
end

-- The subtitle track shown: an external file read once, its avatar found.
local function TrackChanged()
  Hide()
  state.found, state.from, state.to, state.scale = nil, nil, nil, nil
  local track = mp.get_property_native("current-tracks/sub")
  local film = track and track.external and track["external-filename"]
  if not film then return end
  local file = io.open(film, "rb")
  if not file then return end
  local bytes = file:read("*a")
  file:close()
  local found, why = M.Decode(bytes)
  if not found then
    if why:find("no avatar lines", 1, true) then return end  -- films without the lines say nothing
    msg.warn(film .. ": " .. why)
    mp.osd_message("Tressling: " .. why, 5)
    return
  end
  if found.width == 0 then return end
  local fps = mp.get_property_number("sub-fps") or mp.get_property_number("container-fps") or
              mp.get_property_number("estimated-vf-fps") or 23.976
  if fps == 0 then fps = mp.get_property_number("container-fps") or 23.976 end
  state.found = found
  state.from, state.to = M.Interval(found, fps)
  if not state.from then
    msg.warn(film .. ": its display " .. (found.format == "frames" and "frames " or "time ") .. found.display ..
             " say no time to show the avatar")
  end
  Update()
end

mp.observe_property("current-tracks/sub", "native", TrackChanged)
mp.observe_property("time-pos", "number", Update)
mp.observe_property("osd-dimensions", "native", Relayout)
mp.observe_property("sub-text", "string", Relayout)
mp.add_key_binding("Alt+a", "toggle", function()
  state.enabled = not state.enabled
  mp.osd_message(state.enabled and "Tressling: avatar shown" or "Tressling: avatar hidden", 2)
  Update()
end)

return M
