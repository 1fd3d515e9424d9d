-- A stand-in for what Aegisub gives a macro: the `aegisub` table and the
-- subtitles object, behaving as Aegisub 3.2 does where the macro meets it.
-- The subtitles are a userdata (LuaJIT ignores __len on tables) holding
-- lines by class with their fields; a line read is a copy, a line written
-- is taken by its fields (its raw text made again from them, as Aegisub
-- ignores raw), and the script is written out as Aegisub saves it.
local S = {}

local function FloatText(number)
  if number == math.floor(number) then return string.format("%d", number) end
  return (string.format("%.3f", number):gsub("0+$", ""):gsub("%.$", ""))
end

local function ColourText(text)
  local digits = text:match("&[Hh](%x+)") or "0"
  return string.format("&H%08X", tonumber(digits, 16))
end

local function Time(milliseconds)
  local cs = math.floor(milliseconds / 10)
  return string.format("%d:%02d:%02d.%02d", math.floor(cs / 360000), math.floor(cs / 6000) % 60,
                       math.floor(cs / 100) % 60, cs % 100)
end

local function Milliseconds(time)
  local h, m, s, cs = time:match("^%s*(%d+):(%d+):(%d+)[.:](%d+)%s*$")
  if not h then return 0 end
  return ((tonumber(h) * 60 + tonumber(m)) * 60 + tonumber(s)) * 1000 + tonumber(cs) * 10
end

local function Bool(value) return value and "-1" or "0" end

-- The raw text Aegisub writes for a line, from its fields.
function S.Raw(line)
  if line.class == "info" then return line.key .. ": " .. line.value end
  if line.class == "style" then
    return "Style: " .. table.concat({
      line.name, line.fontname, FloatText(line.fontsize), ColourText(line.color1), ColourText(line.color2),
      ColourText(line.color3), ColourText(line.color4), Bool(line.bold), Bool(line.italic), Bool(line.underline),
      Bool(line.strikeout), FloatText(line.scale_x), FloatText(line.scale_y), FloatText(line.spacing),
      FloatText(line.angle), tostring(line.borderstyle), FloatText(line.outline), FloatText(line.shadow),
      tostring(line.align), tostring(line.margin_l), tostring(line.margin_r), tostring(line.margin_t),
      tostring(line.encoding) }, ",")
  end
  if line.class == "dialogue" then
    return (line.comment and "Comment: " or "Dialogue: ") .. table.concat({
      tostring(line.layer), Time(line.start_time), Time(line.end_time), line.style, line.actor,
      tostring(line.margin_l), tostring(line.margin_r), tostring(line.margin_t), line.effect, line.text }, ",")
  end
  error("the stand-in holds no line of class " .. tostring(line.class))
end

local function Split(text, count)
  local fields, at = {}, 1
  for _ = 1, count - 1 do
    local comma = text:find(",", at, true)
    if not comma then error("too few fields: " .. text) end
    fields[#fields + 1] = text:sub(at, comma - 1)
    at = comma + 1
  end
  fields[#fields + 1] = text:sub(at)
  return fields
end

-- A script file's lines as Aegisub loads them (Aegisub's own formats).
function S.Load(text)
  local lines, section = {}, nil
  for raw in (text:gsub("\r\n", "\n") .. "\n"):gmatch("([^\n]*)\n") do
    local header = raw:match("^%[(.*)%]$")
    if header then
      section = "[" .. header .. "]"
    elseif raw:match("^Format:") or raw:match("^%s*$") or raw:match("^;") then
      -- Aegisub keeps neither Format lines nor blank lines nor comments.
    elseif section == "[Script Info]" then
      local key, value = raw:match("^([^:]+):%s*(.*)$")
      lines[#lines + 1] = { class = "info", section = section, key = key, value = value }
    elseif section == "[V4+ Styles]" then
      local f = Split(raw:match("^Style:%s*(.*)$"), 23)
      local n = tonumber
      lines[#lines + 1] = {
        class = "style", section = section, name = f[1], fontname = f[2], fontsize = n(f[3]),
        color1 = f[4], color2 = f[5], color3 = f[6], color4 = f[7], bold = f[8] ~= "0", italic = f[9] ~= "0",
        underline = f[10] ~= "0", strikeout = f[11] ~= "0", scale_x = n(f[12]), scale_y = n(f[13]),
        spacing = n(f[14]), angle = n(f[15]), borderstyle = n(f[16]), outline = n(f[17]), shadow = n(f[18]),
        align = n(f[19]), margin_l = n(f[20]), margin_r = n(f[21]), margin_t = n(f[22]), margin_b = n(f[22]),
        encoding = n(f[23]) }
    elseif section == "[Events]" then
      local kind, rest = raw:match("^(%a+):%s*(.*)$")
      local f = Split(rest, 10)
      lines[#lines + 1] = {
        class = "dialogue", section = section, comment = kind == "Comment", layer = tonumber(f[1]),
        start_time = Milliseconds(f[2]), end_time = Milliseconds(f[3]), style = f[4], actor = f[5],
        margin_l = tonumber(f[6]), margin_r = tonumber(f[7]), margin_t = tonumber(f[8]),
        margin_b = tonumber(f[8]), effect = f[9], text = f[10], extra = {} }
    end
  end
  for _, line in ipairs(lines) do line.raw = S.Raw(line) end
  return lines
end

local function Copy(line)
  local copy = {}
  for key, value in pairs(line) do copy[key] = value end
  return copy
end

-- Taken by its fields, as Aegisub takes a line: raw is made again.
local function Taken(line)
  local taken = Copy(line)
  taken.raw = S.Raw(taken)
  return taken
end

-- The subtitles object over lines; held.lines is what it holds.
function S.Subtitles(lines)
  local held = { lines = lines, undo_points = 0, calls = 0 }
  local subs = newproxy(true)
  local meta = getmetatable(subs)
  local methods = {
    insert = function(at, ...)
      for i, line in ipairs({ ... }) do table.insert(held.lines, at + i - 1, Taken(line)) end
    end,
    append = function(...)
      for _, line in ipairs({ ... }) do held.lines[#held.lines + 1] = Taken(line) end
    end,
    delete = function(...)
      local indices = {}
      for _, index in ipairs({ ... }) do
        if type(index) == "table" then
          for _, i in ipairs(index) do indices[#indices + 1] = i end
        else
          indices[#indices + 1] = index
        end
      end
      table.sort(indices, function(a, b) return a > b end)
      for _, i in ipairs(indices) do table.remove(held.lines, i) end
    end,
  }
  meta.__index = function(_, key)
    if type(key) == "number" then
      local line = held.lines[key]
      if line == nil then error("no line " .. key, 2) end
      return Copy(line)
    end
    return methods[key]
  end
  meta.__newindex = function(_, key, line)
    if key == 0 then
      held.lines[#held.lines + 1] = Taken(line)
    else
      held.lines[key] = Taken(line)
    end
  end
  meta.__len = function() return #held.lines end
  return subs, held
end

-- The script as Aegisub saves it.
function S.Saved(lines)
  local out = { "[Script Info]" }
  for _, line in ipairs(lines) do
    if line.class == "info" then out[#out + 1] = line.raw end
  end
  out[#out + 1] = ""
  out[#out + 1] = "[V4+ Styles]"
  out[#out + 1] = "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    .. "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    .. "Alignment, MarginL, MarginR, MarginV, Encoding"
  for _, line in ipairs(lines) do
    if line.class == "style" then out[#out + 1] = line.raw end
  end
  out[#out + 1] = ""
  out[#out + 1] = "[Events]"
  out[#out + 1] = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"
  for _, line in ipairs(lines) do
    if line.class == "dialogue" then out[#out + 1] = line.raw end
  end
  return table.concat(out, "\n") .. "\n"
end

-- The aegisub table. Dialogs are answered by the test: answers is a list
-- of functions, each given what one dialog shows and giving what the user
-- does (a button, or false for cancel, and the values); every label shown
-- is kept in shown.
function S.Aegisub(options)
  local state = { macros = {}, answers = options.answers or {}, opened = options.opened or {}, shown = {},
                  undo_points = 0, cancelled = false }
  local aegisub = {
    register_macro = function(name, description, run)
      state.macros[#state.macros + 1] = { name = name, description = description, run = run }
    end,
    set_undo_point = function() state.undo_points = state.undo_points + 1 end,
    decode_path = function(path) return (path:gsub("^%?user", options.user)) end,
    progress = {
      title = function() end,
      set = function() end,
      is_cancelled = function() return state.cancelled end,
    },
    log = function(first, ...)
      local text = type(first) == "number" and string.format(...) or string.format(first, ...)
      state.shown[#state.shown + 1] = text
    end,
    dialog = {
      display = function(controls, buttons)
        local labels = {}
        for _, control in ipairs(controls) do
          if control.class == "label" then labels[#labels + 1] = control.label end
        end
        state.shown[#state.shown + 1] = table.concat(labels, "\n")
        local answer = table.remove(state.answers, 1)
        if answer == nil then error("a dialog nobody answers: " .. state.shown[#state.shown], 2) end
        local values = {}
        for _, control in ipairs(controls) do
          if control.name then values[control.name] = control.value ~= nil and control.value or control.text end
        end
        local pressed, changed = answer(controls, buttons)
        for key, value in pairs(changed or {}) do values[key] = value end
        return pressed, values
      end,
      open = function()
        return table.remove(state.opened, 1) or false
      end,
    },
  }
  return aegisub, state
end

return S
