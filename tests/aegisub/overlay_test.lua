-- The Aegisub macro against a stand-in for Aegisub (stand_in.lua), with the
-- real tressling-cli: what it puts into a script equals what
-- `tressling-cli append` writes into the same script as a file, byte for
-- byte, every other line stays, and each failure leaves the script as it
-- was with words shown. On Linux, and on Windows (under Wine) with
-- tressling-cli.exe and a LuaJIT built for Windows.
--   luajit overlay_test.lua TRESSLING-CLI MACRO DATA-FOLDER SCRATCH-FOLDER
-- SCRATCH-FOLDER holds the empty folders "user", "nobody" and "a folder".
local cli, macro_file, data, scratch = ...
local here = arg[0]:match("^(.*)[/\\]") or "."
package.path = here .. "/?.lua;" .. package.path
local S = require("stand_in")
local ffi = require("ffi")
local windows = package.config:sub(1, 1) == "\\"
local separator = windows and "\\" or "/"
if not windows then
  ffi.cdef([[
    int setenv(const char* name, const char* value, int overwrite);
    int unsetenv(const char* name);
    int symlink(const char* target, const char* link);
  ]])
end

local failures, checks = 0, 0
local function Check(ok, what)
  checks = checks + 1
  if not ok then
    failures = failures + 1
    io.stderr:write("FAILED: ", what, "\n")
  end
end

local function Write(path, text)
  local file = assert(io.open(path, "wb"))
  file:write(text)
  file:close()
end

local function Lines(text)
  local lines = {}
  for line in text:gmatch("([^\n]*)\n") do lines[#lines + 1] = line end
  return lines
end

local function Ours(line) return line:match("^Style: Tressling Avatar,") or line:match("^Dialogue: [^,]*,[^,]*,[^,]*,Tressling Avatar,") end

local real_getenv = os.getenv

-- The macro loaded as Aegisub loads it, with a stand-in of its own.
local function Loaded(options)
  local aegisub, state = S.Aegisub(options)
  _G.aegisub = aegisub
  -- The PATH the macro sees, for as long as this stand-in is used.
  os.getenv = real_getenv
  if options.path then
    os.getenv = function(name) if name == "PATH" then return options.path end return real_getenv(name) end
  end
  return dofile(macro_file), state
end

local user = scratch .. separator .. "user"
Write(user .. separator .. "tressling.conf", "program=" .. cli .. "\n")
local picture = data .. separator .. "pictures" .. separator .. "palette.png"

-- A script as Aegisub saves it, of a resolution and some lines.
local function Script(width, height, extra_info)
  local text = "[Script Info]\nTitle: A film\nScriptType: v4.00+\nWrapStyle: 0\nPlayResX: " .. width
    .. "\nPlayResY: " .. height .. "\n" .. (extra_info or "") .. "\n[V4+ Styles]\n"
    .. "Format: Name\nStyle: Default,Liberation Sans," .. math.floor(height / 15)
    .. ",&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,2,10,10,10,1\n"
    .. "Style: Signs,Liberation Serif,30,&H0000FFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,1,0,8,10,10,10,1\n"
    .. "\n[Events]\nFormat: Layer\n"
  local said = { "Hello there, this is a line of dialogue", "Short one", "{\\i1}A second{\\i0} line\\Nin two rows",
                 "A sign at the top", "The last words" }
  for i, words in ipairs(said) do
    local style = i == 4 and "Signs" or "Default"
    text = text .. string.format("Dialogue: 0,0:00:%02d.00,0:00:%02d.50,%s,,0,0,0,,%s\n", i * 4, i * 4 + 3, style, words)
  end
  text = text .. "Comment: 0,0:00:30.00,0:00:31.00,Default,,0,0,0,,a comment line\n"
  return S.Saved(S.Load(text))
end

-- tressling-cli run on a file, as a user runs it.
local runner = Loaded({ user = user, answers = {} })
local function Tool(args, input)
  local answer = assert(runner.Run(cli, args, input or "", function() return false end))
  return answer.status, answer.output
end

local function ViaFile(script, args)
  local film = scratch .. separator .. "film.ass"
  Write(film, script)
  local full = { "append", "--dry-run" }
  for _, a in ipairs(args) do full[#full + 1] = a end
  full[#full + 1] = film
  local status, output = Tool(full)
  assert(status == 0, "append failed: " .. output)
  return output
end

-- The main road: the dialog answered as a user answers it.
local function PutOverlay(script, selected, position_entry)
  local lines = S.Load(script)
  local subs, held = S.Subtitles(lines)
  local macro, state = Loaded({
    user = user, opened = { picture },
    answers = {
      function() return "Picture..." end,
      function() return "OK", { position = position_entry } end,
    },
  })
  local selection, active = state.macros[1].run(subs, selected, selected[1])
  return held, state, selection, active, macro
end

for _, size in ipairs({ { 384, 288 }, { 1280, 720 }, { 1920, 1080 } }) do
  local base = Script(size[1], size[2])
  local had = S.Saved(S.Load(ViaFile(base, { "--position=center", "--from=0:00:05", "--to=0:00:20",
                                             "--overlay-height=" .. math.floor(size[2] / 9) })))
  for _, start in ipairs({ { "without our overlay", base }, { "with our overlay", had } }) do
    -- Aegisub always has a line selected, the one being edited: one line is no choice of interval.
    for _, selected in ipairs({ { 9 }, { 9, 10 } }) do
      for _, position in ipairs({ { "left", "Left" }, { "left-and-right", "Left and Right" } }) do
        local name = string.format("%dx%d %s, %s, %s", size[1], size[2], start[1],
                                   #selected > 1 and "lines selected" or "one line selected", position[2])
        local script = start[2]
        local before = S.Load(script)
        local index_of_first = 0
        for i, line in ipairs(before) do if line.class == "dialogue" and index_of_first == 0 then index_of_first = i end end
        local chosen = {}
        for i, n in ipairs(selected) do chosen[i] = index_of_first + n - 9 end
        local held, state, selection = PutOverlay(script, chosen, position[2])
        args = { "--prepare", "--colours=256", "--position=" .. position[1], picture }
        if #chosen > 1 then
          local from, to = runner.SelectionSpan(S.Subtitles(before), chosen)
          table.insert(args, 1, "--from=" .. from)
          table.insert(args, 2, "--to=" .. to)
        end
        local expected = ViaFile(script, args)
        local got = S.Saved(held.lines)
        Check(got == S.Saved(S.Load(expected)), name .. ": the script equals append's")
        local ours_expected, ours_got, others_got = {}, {}, {}
        for _, line in ipairs(Lines(expected)) do if Ours(line) then ours_expected[#ours_expected + 1] = line end end
        for _, line in ipairs(held.lines) do
          if Ours(line.raw) then ours_got[#ours_got + 1] = line.raw else others_got[#others_got + 1] = line end
        end
        Check(#ours_got > 1 and table.concat(ours_got, "\n") == table.concat(ours_expected, "\n"),
              name .. ": our style and events byte for byte")
        local others_before = {}
        for _, line in ipairs(before) do if not Ours(line.raw) then others_before[#others_before + 1] = line.raw end end
        local same = #others_before == #others_got
        for i, line in ipairs(others_got) do same = same and line.raw == others_before[i] end
        Check(same, name .. ": every other line untouched")
        Check(state.undo_points == 1, name .. ": one undo step")
        local sensible = #selection > 0
        for _, i in ipairs(selection) do sensible = sensible and Ours(held.lines[i].raw) ~= nil end
        Check(sensible, name .. ": the overlay's events are selected")
      end
    end
  end
end

-- A fade and a corner chosen in the dialog: what append --fade --corner writes.
do
  local script = Script(1280, 720)
  local subs, held = S.Subtitles(S.Load(script))
  local _, state = Loaded({ user = user, answers = {
    function() return "OK", { fade = "500,300", corner = "top right" } end,
  } })
  state.macros[1].run(subs, {}, nil)
  Check(S.Saved(held.lines) == S.Saved(S.Load(ViaFile(script, { "--fade=500,300", "--corner=top-right" }))),
        "a fade and a corner chosen in the dialog")
end

-- Smooth shapes ticked in the dialog, under the core's own words: what
-- append --trace writes; opened again, the box stands ticked, and left so
-- the script keeps its shapes.
do
  local script = Script(1280, 720)
  local subs, held = S.Subtitles(S.Load(script))
  local label
  local _, state = Loaded({ user = user, answers = {
    function(controls)
      for _, control in ipairs(controls) do if control.name == "traced" then label = control.label end end
      return "OK", { traced = true }
    end,
  } })
  state.macros[1].run(subs, {}, nil)
  local traced = ViaFile(script, { "--trace" })
  Check(S.Saved(held.lines) == S.Saved(S.Load(traced)), "smooth shapes chosen in the dialog")
  Check(label == "gładkie kształty" or label == "smooth shapes", "the choice in the core's words: " .. tostring(label))
  local ticked
  local _, again = Loaded({ user = user, answers = {
    function(controls)
      for _, control in ipairs(controls) do if control.name == "traced" then ticked = control.value end end
      return "OK", { fade = "200" }
    end,
  } })
  again.macros[1].run(subs, {}, nil)
  Check(ticked == true, "a traced script opens with smooth shapes ticked")
  Check(S.Saved(held.lines) == S.Saved(S.Load(ViaFile(traced, { "--fade=200" }))), "and keeps them")
end

-- Each failure leaves the script as it was, with the words shown.
local function Unchanged(script, options, what, words)
  local subs, held = S.Subtitles(S.Load(script))
  local _, state = Loaded(options)
  local ok, problem = pcall(state.macros[options.macro or 1].run, subs, {}, nil)
  Check(ok, what .. ": no Lua error (" .. tostring(problem) .. ")")
  Check(S.Saved(held.lines) == script, what .. ": the script unchanged")
  Check(state.undo_points == 0, what .. ": no undo step")
  -- As words, whatever lines a dialog broke them into.
  local shown = table.concat(state.shown, "\n"):gsub("%s+", " ")
  for _, word in ipairs(words) do
    Check(shown:find((word:gsub("%s+", " ")), 1, true) ~= nil, what .. ": shows \"" .. word .. "\" in:\n" .. shown)
  end
  return state
end

local base = Script(1280, 720)
local broken = scratch .. separator .. "broken.png"
Write(broken, "not a picture at all")
local status, said = Tool({ "append", "--changes", "--prepare", broken, "-" }, base)
local problem = (runner.ReadReply(said) or {}).problem
Check(status == 1 and problem ~= nil, "a picture that does not read is a problem of the reply")
Unchanged(base, { user = user, opened = { broken }, answers = {
  function() return "Picture..." end,
  function() return false end,
} }, "a picture that does not read", { problem or "?" })
Unchanged(Script(1280, 720):gsub("PlayResX: 1280", "PlayResX: wide"), { user = user, answers = {
  function() return "Close" end,
} }, "an odd resolution", { "PlayResX" })
Unchanged(base, { user = user, answers = { function() return false end } }, "a cancelled dialog", {})
local missing_user = scratch .. separator .. "nobody"
local nowhere = windows and "C:\\nowhere\\bin" or "/nowhere/bin"
Unchanged(base, { user = missing_user, path = nowhere, answers = { function() return false end } },
          "a missing program", { nowhere .. separator .. "tressling-cli", missing_user .. "/tressling.conf" })

-- A program in a folder whose name has a space, a quote-free name on
-- Windows' command line only when it is quoted.
do
  local spaced = scratch .. separator .. "a folder" .. separator .. (windows and "tressling-cli.exe" or "tressling-cli")
  if windows then
    local from = assert(io.open(cli, "rb"))
    Write(spaced, from:read("*a"))
    from:close()
  else
    ffi.C.symlink(cli, spaced)
  end
  local answer = assert(runner.Run(spaced, { "append", "--changes", "-" }, base, function() return false end))
  Check(answer.status == 0 and runner.ReadReply(answer.output) ~= nil, "a program whose folder has a space in its name")
end

-- A program that ends before it has read its input (here, wrong usage) is
-- no hang and no end of Aegisub: its words come back.
do
  local answer = assert(runner.Run(cli, { "append", "--no-such-option", "-" }, string.rep("x", 8 * 1024 * 1024),
                                   function() return false end))
  Check(answer.status == 2 and answer.output:find("no%-such%-option") ~= nil, "a program that ends early")
end
Unchanged(base, { user = user, macro = 2, answers = { function() return "Close" end } },
          "removing from a script without the overlay", { "nothing changed" })

-- Taken out again, the overlay leaves the script as Aegisub held it.
do
  local had = S.Saved(S.Load(ViaFile(base, { "--position=left-and-right" })))
  local subs, held = S.Subtitles(S.Load(had))
  local _, state = Loaded({ user = user, answers = { function() return "Close" end } })
  state.macros[2].run(subs, {}, nil)
  Check(S.Saved(held.lines) == base, "remove gives the script without the overlay")
  Check(state.undo_points == 1, "remove is one undo step")
end

-- The language, chosen as the window chooses: the macro's rule is the tool's.
if windows then
  print(string.format("%d checks, %d failed", checks, failures))
  os.exit(failures == 0 and 0 or 1)
end
for _, environment in ipairs({ { LANGUAGE = "en_GB:pl" }, { LANGUAGE = "de:pl" }, { LC_ALL = "en_US.UTF-8" },
                               { LANG = "pl_PL.UTF-8" }, { LANG = "fr_FR" }, {}, { LANGUAGE = "", LANG = "en" } }) do
  local names = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }
  for _, name in ipairs(names) do
    if environment[name] then ffi.C.setenv(name, environment[name], 1) else ffi.C.unsetenv(name) end
  end
  local _, reply = Tool({ "append", "--changes", "-" }, base)
  local tool = reply:match("\nlanguage (%a+)")
  Check(runner.LanguageOfEnvironment(os.getenv) == tool,
        "the language of " .. (environment.LANGUAGE or environment.LC_ALL or environment.LANG or "nothing"))
end
ffi.C.setenv("LANGUAGE", "pl", 1)
Unchanged(base, { user = user, answers = { function() return false end } }, "in Polish", {})
local subs = S.Subtitles(S.Load(base))
local _, state = Loaded({ user = user, answers = { function() return false end } })
state.macros[1].run(subs, {}, nil)
Check(state.macros[1].name == "Tressling: nakładka z awatarem...", "the menu in Polish")
Check(table.concat(state.shown):find("Położenie:", 1, true) ~= nil, "the dialog in Polish")
Check(table.concat(state.shown):find("nakładka kosztuje", 1, true) ~= nil, "the tool's words in Polish")

print(string.format("%d checks, %d failed", checks, failures))
os.exit(failures == 0 and 0 or 1)
