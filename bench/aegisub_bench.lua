-- The Aegisub macro's OK, from the press to the script changed (asking
-- tressling-cli append --changes and applying its answer), beside the whole
-- tressling-cli append writing the same overlay into the script as a file:
-- a 1920 x 1080 script of 2,000 lines of dialogue and a 200 x 96 logo of
-- 256 colours, alternately, medians. Under LuaJIT, with the tests' stand-in
-- for Aegisub.
--   luajit bench/aegisub_bench.lua TRESSLING-CLI LOGO.bmp SCRATCH-FOLDER [RUNS]
-- (the logo: build/bench/bench_picture logo 200 96 logo.bmp)
local cli, logo, scratch, runs = arg[1], arg[2], arg[3], tonumber(arg[4] or "15")
local root = arg[0]:match("^(.*)/bench/") or "."
package.path = root .. "/tests/aegisub/?.lua;" .. package.path
local S = require("stand_in")
local ffi = require("ffi")
ffi.cdef([[
  typedef struct { long seconds; long nanoseconds; } bench_timespec;
  int clock_gettime(int clock, bench_timespec* time);
]])
local function Now()
  local time = ffi.new("bench_timespec")
  ffi.C.clock_gettime(1, time) -- CLOCK_MONOTONIC
  return tonumber(time.seconds) + tonumber(time.nanoseconds) * 1e-9
end

local lines = { "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "", "[V4+ Styles]",
  "Format: Name", "Style: Default,Liberation Sans,72,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,3,1,2,20,20,40,1",
  "", "[Events]", "Format: Layer" }
for i = 0, 1999 do
  local s = i * 3
  lines[#lines + 1] = string.format("Dialogue: 0,%d:%02d:%02d.00,%d:%02d:%02d.50,Default,,0,0,0,,Line %d of the film, as long as a line of dialogue is",
    math.floor(s / 3600), math.floor(s / 60) % 60, s % 60, math.floor((s + 2) / 3600), math.floor((s + 2) / 60) % 60, (s + 2) % 60, i)
end
local script = S.Saved(S.Load(table.concat(lines, "\n") .. "\n"))
local film = scratch .. "/film.ass"
local function Write(path, text)
  local file = assert(io.open(path, "wb"))
  file:write(text)
  file:close()
end

_G.aegisub = S.Aegisub({ user = scratch })
local macro = dofile(root .. "/aegisub/tressling-overlay.lua")
local chosen = { picture = logo, colours = "256", dither = true, position = "left", from = "0:00:00.00",
                 to = "0:00:30.00", height = 0 }
local shown = { position = "left", from = "0:00:00.00", to = "0:00:30.00", height = 0 }

local function MacroOk()
  local subs, held = S.Subtitles(S.Load(script))
  local text, at, index = macro.ScriptText(subs)
  local start = Now()
  local reply = assert(macro.Ask(cli, macro.Arguments(chosen, shown), text))
  assert(not reply.problem, reply.problem)
  assert(macro.Apply(subs, at, index, reply))
  local took = Now() - start
  assert(#held.lines > 2003)
  return took
end

local function Append()
  Write(film, script)
  local start = Now()
  local answer = assert(macro.Run(cli, { "append", "--prepare", "--colours=256", "--picture=" .. logo, film }, "",
                                  function() return false end))
  local took = Now() - start
  assert(answer.status == 0, answer.output)
  return took
end

MacroOk()
Append()
local macro_times, append_times = {}, {}
for _ = 1, runs do
  macro_times[#macro_times + 1] = MacroOk()
  append_times[#append_times + 1] = Append()
end
local function Median(list)
  table.sort(list)
  return list[math.floor((#list + 1) / 2)]
end
local m, a = Median(macro_times), Median(append_times)
print(string.format("macro OK %.1f ms, append %.1f ms: %.2f (goal 1.5)", m * 1000, a * 1000, m / a))
