-- Tressling inside Aegisub: the avatar's overlay put into the script being
-- edited, or taken out of it, as `tressling-cli append` puts it into a
-- script on disk.
--
-- tressling-cli does the work: this macro writes the script as it holds it
-- to the program's standard input (`append --changes`), and the program
-- answers with the lines to take out and put in and the words for the user
-- (see cli/Changes.h). The macro builds and reads no overlay itself; it only
-- asks, shows and applies. No file is written on the way.

local tr_words = {
  en = {
    menu = "Tressling: avatar overlay...",
    menu_help = "Put the avatar's overlay into this script, as tressling-cli append does",
    remove_menu = "Tressling: remove the avatar overlay",
    remove_help = "Take the avatar's overlay out of this script",
    title = "Tressling: the avatar overlay",
    picture = "Picture:",
    builtin = "the built-in avatar",
    position = "Position:",
    from = "Shown from:",
    to = "to:",
    selection = "(the selected lines)",
    height = "Overlay height:",
    fade = "Fade (ms in,out):",
    corner = "Stands:",
    height_hint = "script pixels; 0: a tenth of the script's height",
    colours = "Colours:",
    dither = "Dithering",
    ok = "OK",
    choose = "Picture...",
    update = "Update",
    cancel = "Cancel",
    close = "Close",
    choose_title = "The avatar's picture",
    all_files = "All files",
    replaces = "Replaces the overlay already in the script (%d events).",
    missing = "tressling-cli was not found. Tressling looked for it here:",
    missing_set = "Install Tressling, or choose the program; it is remembered in %s.",
    choose_program = "Choose tressling-cli...",
    choose_program_title = "tressling-cli",
    not_program = "%s does not answer as tressling-cli does: %s",
    cannot_run = "tressling-cli could not be started (%s): %s",
    cut_short = "tressling-cli stopped without a whole answer (exit status %s). It said:",
    refused = "tressling-cli refused what the macro asked (exit status %s). It said:",
    no_overlay = "This script has no avatar overlay: nothing changed.",
    removed = "The avatar overlay is taken out of the script (%d events).",
    undo = "Tressling: avatar overlay",
    undo_remove = "Tressling: remove the avatar overlay",
    unexpected = "tressling-cli answered a line this macro does not know: %s",
    own_error = "The macro met an error of its own; the script is unchanged: %s",
    cancelled = "Cancelled: the script is unchanged.",
    working = "Asking tressling-cli...",
  },
  pl = {
    menu = "Tressling: nakładka z awatarem...",
    menu_help = "Wstawia do tego skryptu nakładkę z awatarem, tak jak tressling-cli append",
    remove_menu = "Tressling: usuń nakładkę z awatarem",
    remove_help = "Usuwa z tego skryptu nakładkę z awatarem",
    title = "Tressling: nakładka z awatarem",
    picture = "Obrazek:",
    builtin = "awatar wbudowany",
    position = "Położenie:",
    from = "Widoczna od:",
    to = "do:",
    selection = "(zaznaczone linie)",
    height = "Wysokość nakładki:",
    fade = "Zanik (ms pojawiania się, znikania):",
    corner = "Miejsce:",
    height_hint = "piksele skryptu; 0: jedna dziesiąta wysokości skryptu",
    colours = "Kolory:",
    dither = "Rozpraszanie (dithering)",
    ok = "OK",
    choose = "Obrazek...",
    update = "Odśwież",
    cancel = "Anuluj",
    close = "Zamknij",
    choose_title = "Obrazek awatara",
    all_files = "Wszystkie pliki",
    replaces = "Zastępuje nakładkę, którą skrypt już ma (zdarzeń: %d).",
    missing = "Nie znaleziono tressling-cli. Tressling szukał go tutaj:",
    missing_set = "Zainstaluj Tressling albo wskaż program; zostanie zapamiętany w %s.",
    choose_program = "Wskaż tressling-cli...",
    choose_program_title = "tressling-cli",
    not_program = "%s nie odpowiada tak jak tressling-cli: %s",
    cannot_run = "Nie można uruchomić tressling-cli (%s): %s",
    cut_short = "tressling-cli zakończył się bez całej odpowiedzi (kod wyjścia %s). Napisał:",
    refused = "tressling-cli odrzucił to, o co prosiło makro (kod wyjścia %s). Napisał:",
    no_overlay = "Ten skrypt nie ma nakładki z awatarem: nic nie zmieniono.",
    removed = "Nakładka z awatarem została usunięta ze skryptu (zdarzeń: %d).",
    undo = "Tressling: nakładka z awatarem",
    undo_remove = "Tressling: usunięcie nakładki z awatarem",
    unexpected = "tressling-cli odpowiedział linią, której to makro nie zna: %s",
    own_error = "Makro napotkało własny błąd; skrypt jest bez zmian: %s",
    cancelled = "Anulowano: skrypt jest bez zmian.",
    working = "Pytam tressling-cli...",
  },
}

local M = {}

-- The languages spoken, the designed one first, and the rule that chooses
-- one from the environment, as the window chooses (the tests hold it to
-- tressling-cli's own answer).
local kLanguages = { "pl", "en" }

function M.LanguageOfEnvironment(getenv)
  for _, variable in ipairs({ "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) do
    local value = getenv(variable)
    if value ~= nil and value ~= "" then
      for tag in (value .. ":"):gmatch("([^:]*):") do
        local language = tag:match("^[^-_.@]*"):lower()
        for _, code in ipairs(kLanguages) do
          if language == code then return code end
        end
      end
      return kLanguages[1]
    end
  end
  return kLanguages[1]
end

local language = M.LanguageOfEnvironment(os.getenv)

local function Words(key, ...)
  local text = (tr_words[language] or tr_words.en)[key] or tr_words.en[key]
  if select("#", ...) > 0 then return text:format(...) end
  return text
end

local windows = package.config:sub(1, 1) == "\\"
local kProgramName = windows and "tressling-cli.exe" or "tressling-cli"

-- Where the user's choice of the program is kept: Aegisub's config folder.
local function ConfigFile()
  return aegisub.decode_path("?user/tressling.conf")
end

local function Readable(path)
  local file = io.open(path, "rb")
  if file == nil then return false end
  -- A folder opens on some systems, but does not read.
  local ok = file:read(0) ~= nil
  file:close()
  return ok
end

local function SavedProgram()
  local file = io.open(ConfigFile(), "rb")
  if file == nil then return nil end
  local text = file:read("*a") or ""
  file:close()
  return text:match("program=([^\r\n]+)")
end

local function SaveProgram(path)
  local file = io.open(ConfigFile(), "wb")
  if file == nil then return end
  file:write("program=", path, "\n")
  file:close()
end

-- The places tressling-cli is looked for, in order: the one the user chose,
-- beside this macro, and every folder of the PATH.
function M.ProgramPlaces(script_path, path_variable, saved)
  local places = {}
  if saved then places[#places + 1] = saved end
  local folder = script_path and script_path:match("^(.*)[/\\]")
  if folder then places[#places + 1] = folder .. (windows and "\\" or "/") .. kProgramName end
  for entry in ((path_variable or "") .. (windows and ";" or ":")):gmatch(windows and "([^;]*);" or "([^:]*):") do
    if entry ~= "" then places[#places + 1] = entry .. (windows and "\\" or "/") .. kProgramName end
  end
  return places
end

local function ThisScript()
  local source = debug.getinfo(1, "S").source
  return source:sub(1, 1) == "@" and source:sub(2) or nil
end

local function FindProgram()
  local places = M.ProgramPlaces(ThisScript(), os.getenv("PATH"), SavedProgram())
  for _, place in ipairs(places) do
    if Readable(place) then return place, places end
  end
  return nil, places
end

-- Running the program: the script to its standard input, its answer (both
-- standard output and standard error) read back, with no shell between and
-- no file on the way. Aegisub runs LuaJIT, whose FFI reaches the system.
local ffi = require("ffi")

local Run

if windows then
  ffi.cdef([[
    typedef void* TresslingHandle;
    typedef struct { unsigned long nLength; void* lpSecurityDescriptor; int bInheritHandle; } TresslingSecurity;
    typedef struct {
      unsigned long cb; void* lpReserved; void* lpDesktop; void* lpTitle;
      unsigned long dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
      unsigned short wShowWindow, cbReserved2; void* lpReserved2;
      TresslingHandle hStdInput, hStdOutput, hStdError;
    } TresslingStartup;
    typedef struct { TresslingHandle hProcess, hThread; unsigned long dwProcessId, dwThreadId; } TresslingProcess;
    int CreatePipe(TresslingHandle* read, TresslingHandle* write, TresslingSecurity* security, unsigned long size);
    int SetHandleInformation(TresslingHandle handle, unsigned long mask, unsigned long flags);
    int CreateProcessW(const uint16_t* application, uint16_t* command_line, void* process_security,
                       void* thread_security, int inherit, unsigned long flags, void* environment,
                       const uint16_t* folder, TresslingStartup* startup, TresslingProcess* process);
    int WriteFile(TresslingHandle file, const void* bytes, unsigned long size, unsigned long* written, void* overlapped);
    int ReadFile(TresslingHandle file, void* bytes, unsigned long size, unsigned long* read, void* overlapped);
    int PeekNamedPipe(TresslingHandle pipe, void* bytes, unsigned long size, unsigned long* read,
                      unsigned long* available, unsigned long* left);
    int CloseHandle(TresslingHandle handle);
    unsigned long WaitForSingleObject(TresslingHandle handle, unsigned long milliseconds);
    int GetExitCodeProcess(TresslingHandle process, unsigned long* code);
    int TerminateProcess(TresslingHandle process, unsigned int code);
    void Sleep(unsigned long milliseconds);
    unsigned long GetLastError(void);
    int MultiByteToWideChar(unsigned int page, unsigned long flags, const char* text, int size, uint16_t* wide, int wide_size);
  ]])
  local C = ffi.C

  -- An argument as the C runtime's command line splits it again.
  local function Quoted(argument)
    if argument ~= "" and not argument:find('[%s"]') then return argument end
    local quoted = argument:gsub('(\\*)"', '%1%1\\"'):gsub("(\\+)$", "%1%1")
    return '"' .. quoted .. '"'
  end

  local function Wide(text)
    local size = C.MultiByteToWideChar(65001, 0, text, #text + 1, nil, 0)
    local wide = ffi.new("uint16_t[?]", size)
    C.MultiByteToWideChar(65001, 0, text, #text + 1, wide, size)
    return wide
  end

  Run = function(program, args, input, cancelled)
    local security = ffi.new("TresslingSecurity")
    security.nLength = ffi.sizeof(security)
    security.bInheritHandle = 1 -- the pipes' ends the child takes
    local in_read, in_write = ffi.new("TresslingHandle[1]"), ffi.new("TresslingHandle[1]")
    local out_read, out_write = ffi.new("TresslingHandle[1]"), ffi.new("TresslingHandle[1]")
    if C.CreatePipe(in_read, in_write, security, 0) == 0 then return nil, "CreatePipe " .. C.GetLastError() end
    if C.CreatePipe(out_read, out_write, security, 0) == 0 then
      C.CloseHandle(in_read[0]); C.CloseHandle(in_write[0])
      return nil, "CreatePipe " .. C.GetLastError()
    end
    -- Only the child's ends are inherited.
    C.SetHandleInformation(in_write[0], 1, 0)
    C.SetHandleInformation(out_read[0], 1, 0)
    local startup = ffi.new("TresslingStartup")
    startup.cb = ffi.sizeof(startup)
    startup.dwFlags = 0x100 -- STARTF_USESTDHANDLES
    startup.hStdInput, startup.hStdOutput, startup.hStdError = in_read[0], out_write[0], out_write[0]
    local words = { Quoted(program) }
    for _, argument in ipairs(args) do words[#words + 1] = Quoted(argument) end
    local process = ffi.new("TresslingProcess")
    local started = C.CreateProcessW(Wide(program), Wide(table.concat(words, " ")), nil, nil, 1,
                                     0x08000000, nil, nil, startup, process) -- CREATE_NO_WINDOW
    local why = C.GetLastError()
    C.CloseHandle(in_read[0]); C.CloseHandle(out_write[0])
    if started == 0 then
      C.CloseHandle(in_write[0]); C.CloseHandle(out_read[0])
      return nil, "error " .. tostring(why)
    end
    local done = ffi.new("unsigned long[1]")
    local at = 0
    while at < #input do
      local size = math.min(#input - at, 65536)
      -- A program that ended early breaks the pipe: its answer says why.
      if C.WriteFile(in_write[0], ffi.cast("const char*", input) + at, size, done, nil) == 0 then break end
      at = at + done[0]
    end
    C.CloseHandle(in_write[0])
    local pieces, buffer, available = {}, ffi.new("char[65536]"), ffi.new("unsigned long[1]")
    local stopped = false
    while true do
      -- A pipe whose writer is gone may still hold its last words: read
      -- until ReadFile says it is empty.
      if C.PeekNamedPipe(out_read[0], nil, 0, nil, available, nil) == 0 then available[0] = 1 end
      if available[0] == 0 then
        if not stopped and cancelled() then
          C.TerminateProcess(process.hProcess, 1)
          stopped = true
        end
        C.Sleep(20)
      else
        if C.ReadFile(out_read[0], buffer, 65536, done, nil) == 0 then break end
        pieces[#pieces + 1] = ffi.string(buffer, done[0])
      end
    end
    C.CloseHandle(out_read[0])
    C.WaitForSingleObject(process.hProcess, 0xFFFFFFFF)
    local code = ffi.new("unsigned long[1]")
    C.GetExitCodeProcess(process.hProcess, code)
    C.CloseHandle(process.hProcess); C.CloseHandle(process.hThread)
    return { status = tonumber(code[0]), output = table.concat(pieces), cancelled = stopped }
  end
else
  ffi.cdef([[
    typedef struct { unsigned long tressling_bits[16]; } tressling_sigset;
    typedef struct { int fd; short events; short revents; } tressling_pollfd;
    typedef struct { long seconds; long nanoseconds; } tressling_timespec;
    int pipe2(int fds[2], int flags);
    int close(int fd);
    long read(int fd, void* bytes, size_t size);
    long write(int fd, const void* bytes, size_t size);
    int poll(tressling_pollfd* fds, unsigned long count, int milliseconds);
    int posix_spawn_file_actions_init(void* actions);
    int posix_spawn_file_actions_destroy(void* actions);
    int posix_spawn_file_actions_adddup2(void* actions, int fd, int new_fd);
    int posix_spawn(int* pid, const char* path, const void* actions, const void* attributes,
                    char* const argv[], char* const envp[]);
    int waitpid(int pid, int* status, int options);
    int kill(int pid, int signal);
    int sigemptyset(tressling_sigset* set);
    int sigaddset(tressling_sigset* set, int signal);
    int pthread_sigmask(int how, const tressling_sigset* set, tressling_sigset* old);
    int sigtimedwait(const tressling_sigset* set, void* info, const tressling_timespec* timeout);
    char* strerror(int error);
    extern char** environ;
  ]])
  local C = ffi.C
  local kCloseOnExec, kInterrupted, kBrokenPipe, kSigPipe = 0x80000, 4, 32, 13

  Run = function(program, args, input, cancelled)
    local to_child, from_child = ffi.new("int[2]"), ffi.new("int[2]")
    if C.pipe2(to_child, kCloseOnExec) ~= 0 then return nil, ffi.string(C.strerror(ffi.errno())) end
    if C.pipe2(from_child, kCloseOnExec) ~= 0 then
      C.close(to_child[0]); C.close(to_child[1])
      return nil, ffi.string(C.strerror(ffi.errno()))
    end
    local actions = ffi.new("char[?]", 512) -- room for any libc's posix_spawn_file_actions_t
    C.posix_spawn_file_actions_init(actions)
    C.posix_spawn_file_actions_adddup2(actions, to_child[0], 0)
    C.posix_spawn_file_actions_adddup2(actions, from_child[1], 1)
    C.posix_spawn_file_actions_adddup2(actions, from_child[1], 2)
    local held = { ffi.new("char[?]", #program + 1, program) }
    for _, argument in ipairs(args) do held[#held + 1] = ffi.new("char[?]", #argument + 1, argument) end
    local argv = ffi.new("char*[?]", #held + 1)
    for i, argument in ipairs(held) do argv[i - 1] = argument end
    local pid = ffi.new("int[1]")
    local failed = C.posix_spawn(pid, program, actions, nil, argv, C.environ)
    C.posix_spawn_file_actions_destroy(actions)
    C.close(to_child[0]); C.close(from_child[1])
    if failed ~= 0 then
      C.close(to_child[1]); C.close(from_child[0])
      return nil, ffi.string(C.strerror(failed))
    end
    -- A program that ended early must not end Aegisub with SIGPIPE: held
    -- back while writing, and taken if it came.
    local pipe_signal, old_mask = ffi.new("tressling_sigset"), ffi.new("tressling_sigset")
    C.sigemptyset(pipe_signal)
    C.sigaddset(pipe_signal, kSigPipe)
    C.pthread_sigmask(0, pipe_signal, old_mask) -- SIG_BLOCK
    local at, broken = 0, false
    while at < #input do
      local put = C.write(to_child[1], ffi.cast("const char*", input) + at, math.min(#input - at, 65536))
      if put < 0 then
        local error = ffi.errno()
        if error ~= kInterrupted then
          broken = error == kBrokenPipe
          break
        end
      else
        at = at + tonumber(put)
      end
    end
    C.close(to_child[1])
    if broken then C.sigtimedwait(pipe_signal, nil, ffi.new("tressling_timespec", { 0, 0 })) end
    C.pthread_sigmask(2, old_mask, nil) -- SIG_SETMASK
    local pieces, buffer = {}, ffi.new("char[65536]")
    local ready = ffi.new("tressling_pollfd[1]", { { from_child[0], 1, 0 } })
    local stopped = false
    while true do
      local count = C.poll(ready, 1, 50)
      if count == 0 then
        if not stopped and cancelled() then
          C.kill(pid[0], 15)
          stopped = true
        end
      elseif count > 0 then
        local got = C.read(from_child[0], buffer, 65536)
        if got == 0 then break end
        if got > 0 then pieces[#pieces + 1] = ffi.string(buffer, got)
        elseif ffi.errno() ~= kInterrupted then break end
      elseif ffi.errno() ~= kInterrupted then
        break
      end
    end
    C.close(from_child[0])
    local status = ffi.new("int[1]")
    while C.waitpid(pid[0], status, 0) < 0 and ffi.errno() == kInterrupted do end
    local code = status[0] % 128 == 0 and math.floor(status[0] / 256) % 256 or -1
    return { status = code, output = table.concat(pieces), cancelled = stopped }
  end
end

M.Run = function(...) return Run(...) end

-- The script as tressling-cli reads a file: its info, styles and events as
-- Aegisub holds them. at[n] is where, among the subtitles' lines, a line
-- put in after line n of the text goes; index[n] the subtitles' line that
-- line n of the text is, for the lines that are one.
local kStyleFormat = "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
  .. "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
  .. "Alignment, MarginL, MarginR, MarginV, Encoding"
local kEventFormat = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"

function M.ScriptText(subs)
  local classes = { info = {}, style = {}, dialogue = {} }
  for i = 1, #subs do
    local line = subs[i]
    local class = classes[line.class]
    if class then class[#class + 1] = { i, line.raw } end
  end
  local text, at, index = {}, { [0] = 1 }, {}
  local last = 0
  local function put(line, subs_index)
    text[#text + 1] = line
    if subs_index then
      last = subs_index
      index[#text] = subs_index
    end
    at[#text] = last + 1
  end
  local function section(header, format, lines)
    put(header)
    if format then put(format) end
    for _, line in ipairs(lines) do put(line[2], line[1]) end
  end
  section("[Script Info]", nil, classes.info)
  put("")
  section("[V4+ Styles]", kStyleFormat, classes.style)
  put("")
  section("[Events]", kEventFormat, classes.dialogue)
  return table.concat(text, "\n") .. "\n", at, index
end

-- A reply of tressling-cli append --changes, read; nil and the words when
-- it is not one.
local function Unescaped(words)
  return (words:gsub("\\(.)", { n = "\n", ["\\"] = "\\" }))
end

function M.ReadReply(output)
  local reply = { positions = {}, corners = {}, shapes = {}, values = {}, keeps = {}, warnings = {}, costs = {}, dropped = {},
                  added = {} }
  local first = true
  local whole = false
  for line in output:gmatch("([^\n]*)\n") do
    line = line:gsub("\r$", "")
    local kind, rest = line:match("^(%S+) ?(.*)$")
    if first then
      if line ~= "tressling-changes 1" then return nil end
      first = false
    elseif kind == "language" then
      reply.language = rest
    elseif kind == "position" then
      local option, entry = rest:match("^(%S+) (.*)$")
      reply.positions[#reply.positions + 1] = { option = option, entry = entry }
    elseif kind == "corner" then
      local option, entry = rest:match("^(%S+) (.*)$")
      reply.corners[#reply.corners + 1] = { option = option, entry = Unescaped(entry or "") }
    elseif kind == "shapes" then
      local option, entry = rest:match("^(%S+) (.*)$")
      if option then reply.shapes[option] = Unescaped(entry) end
    elseif kind == "limit" then
      local name, value = rest:match("^(%S+) (%d+)$")
      reply["max_" .. name] = tonumber(value)
    elseif kind == "value" then
      local name, value = rest:match("^(%S+) (.*)$")
      reply.values[name] = value
    elseif kind == "replaces" then
      reply.replaces = tonumber(rest)
    elseif kind == "keeps" then
      reply.keeps[#reply.keeps + 1] = Unescaped(rest)
    elseif kind == "warning" then
      reply.warnings[#reply.warnings + 1] = Unescaped(rest)
    elseif kind == "cost" then
      reply.costs[#reply.costs + 1] = Unescaped(rest)
    elseif kind == "drop" then
      reply.dropped[#reply.dropped + 1] = tonumber(rest)
    elseif kind == "add" then
      local after, added = rest:match("^(%d+) (.*)$")
      reply.added[#reply.added + 1] = { after = tonumber(after), line = added }
    elseif kind == "problem" then
      reply.problem = Unescaped(rest)
    elseif kind == "end" then
      whole = true
    else
      reply.unknown = reply.unknown or line
    end
  end
  if first or not whole then return nil end
  return reply
end

-- A line of a script as Aegisub holds it: its class and fields.
local function Number(text) return tonumber(text) or 0 end

local function Milliseconds(time)
  local h, m, s, cs = time:match("^%s*(%d+):(%d+):(%d+)[.:](%d+)%s*$")
  if not h then return 0 end
  return ((tonumber(h) * 60 + tonumber(m)) * 60 + tonumber(s)) * 1000 + tonumber(cs) * 10
end

local function Fields(text, count)
  local fields = {}
  local at = 1
  for _ = 1, count - 1 do
    local comma = text:find(",", at, true)
    if not comma then return nil end
    fields[#fields + 1] = text:sub(at, comma - 1)
    at = comma + 1
  end
  fields[#fields + 1] = text:sub(at)
  return fields
end

function M.LineOf(text)
  local style = text:match("^Style:%s*(.*)$")
  if style then
    local f = Fields(style, 23)
    if not f then return nil end
    return {
      class = "style", section = "[V4+ Styles]", raw = text,
      name = f[1], fontname = f[2], fontsize = Number(f[3]),
      color1 = f[4], color2 = f[5], color3 = f[6], color4 = f[7],
      bold = f[8] ~= "0", italic = f[9] ~= "0", underline = f[10] ~= "0", strikeout = f[11] ~= "0",
      scale_x = Number(f[12]), scale_y = Number(f[13]), spacing = Number(f[14]), angle = Number(f[15]),
      borderstyle = Number(f[16]), outline = Number(f[17]), shadow = Number(f[18]), align = Number(f[19]),
      margin_l = Number(f[20]), margin_r = Number(f[21]), margin_t = Number(f[22]), margin_b = Number(f[22]),
      encoding = Number(f[23]),
    }
  end
  local kind, event = text:match("^(%a+):%s*(.*)$")
  if kind ~= "Dialogue" and kind ~= "Comment" then return nil end
  local f = Fields(event, 10)
  if not f then return nil end
  return {
    class = "dialogue", section = "[Events]", raw = text, comment = kind == "Comment",
    layer = Number(f[1]), start_time = Milliseconds(f[2]), end_time = Milliseconds(f[3]),
    style = f[4], actor = f[5], margin_l = Number(f[6]), margin_r = Number(f[7]),
    margin_t = Number(f[8]), margin_b = Number(f[8]), effect = f[9], text = f[10], extra = {},
  }
end

-- The reply's changes made to the subtitles: the lines dropped taken out,
-- the lines added put in. Everything is checked before the first change,
-- so that a reply that does not fit changes nothing. Gives the indices of
-- the lines put in, where they stand afterwards.
function M.Apply(subs, at, index, reply)
  local deletes, inserts = {}, {}
  for _, number in ipairs(reply.dropped) do
    local line = index[number]
    if not line then return nil, Words("unexpected", "drop " .. number) end
    deletes[#deletes + 1] = line
  end
  for _, added in ipairs(reply.added) do
    if added.line:find("%S") then
      local line = M.LineOf(added.line)
      local place = at[added.after]
      if not line or not place then return nil, Words("unexpected", "add " .. added.after .. " " .. added.line) end
      local last = inserts[#inserts]
      if last and last.place == place then
        last.lines[#last.lines + 1] = line
      else
        inserts[#inserts + 1] = { place = place, lines = { line } }
      end
    end
  end
  -- From the last line up, so that every index still means what it meant;
  -- at one place the line there goes before lines put in before it.
  local steps = {}
  for _, line in ipairs(deletes) do steps[#steps + 1] = { place = line, delete = true } end
  for _, insert in ipairs(inserts) do steps[#steps + 1] = { place = insert.place, lines = insert.lines } end
  table.sort(steps, function(a, b)
    if a.place ~= b.place then return a.place > b.place end
    return a.delete and not b.delete
  end)
  for _, step in ipairs(steps) do
    if step.delete then
      subs.delete(step.place)
    else
      subs.insert(step.place, unpack(step.lines))
    end
  end
  -- Where the lines put in stand now.
  local added = {}
  for _, insert in ipairs(inserts) do
    local place = insert.place
    for _, line in ipairs(deletes) do
      if line < insert.place then place = place - 1 end
    end
    for _, other in ipairs(inserts) do
      if other.place < insert.place then place = place + #other.lines end
    end
    for i = 1, #insert.lines do added[#added + 1] = place + i - 1 end
  end
  return added
end

local function Time(milliseconds)
  local cs = math.floor(milliseconds / 10)
  return string.format("%d:%02d:%02d.%02d", math.floor(cs / 360000), math.floor(cs / 6000) % 60,
                       math.floor(cs / 100) % 60, cs % 100)
end

-- What the selected lines span, the earliest start to the latest end,
-- where the user selected lines: two or more, as Aegisub always has one
-- line selected, the one being edited.
function M.SelectionSpan(subs, selected)
  if #(selected or {}) < 2 then return nil end
  local from, to
  for _, i in ipairs(selected) do
    local line = subs[i]
    if line.class == "dialogue" then
      from = math.min(from or line.start_time, line.start_time)
      to = math.max(to or line.end_time, line.end_time + 9)
    end
  end
  if not from then return nil end
  return Time(from), Time(to)
end

-- The words of a reply for its readout, a line each.
local function Readout(reply)
  local lines = {}
  if reply.problem then lines[#lines + 1] = reply.problem end
  if (reply.replaces or 0) > 0 then lines[#lines + 1] = Words("replaces", reply.replaces) end
  for _, list in ipairs({ reply.keeps, reply.warnings, reply.costs }) do
    for _, words in ipairs(list) do lines[#lines + 1] = words end
  end
  return lines
end

-- Long words broken into lines that a dialog's label shows whole.
local function Wrapped(text, width)
  local lines = {}
  for paragraph in (text .. "\n"):gmatch("([^\n]*)\n") do
    local line = ""
    for word in paragraph:gmatch("%S+") do
      if line ~= "" and #line + 1 + #word > width then
        lines[#lines + 1] = line
        line = word
      else
        line = line == "" and word or line .. " " .. word
      end
    end
    lines[#lines + 1] = line
  end
  return lines
end

local function Tell(text)
  local controls = {}
  for i, line in ipairs(Wrapped(text, 72)) do
    controls[#controls + 1] = { class = "label", label = line, x = 0, y = i - 1, width = 1, height = 1 }
  end
  aegisub.dialog.display(controls, { Words("close") }, { ok = Words("close"), cancel = Words("close") })
end

-- The program, found or chosen by the user; nil when there is none.
local function Program()
  local program, places = FindProgram()
  while not program do
    local text = Words("missing") .. "\n" .. table.concat(places, "\n") .. "\n" .. Words("missing_set", ConfigFile())
    local controls = {}
    for i, line in ipairs(Wrapped(text, 90)) do
      controls[#controls + 1] = { class = "label", label = line, x = 0, y = i - 1, width = 1, height = 1 }
    end
    local pressed = aegisub.dialog.display(controls, { Words("choose_program"), Words("cancel") },
                                           { ok = Words("choose_program"), cancel = Words("cancel") })
    if not pressed then return nil end
    local chosen = aegisub.dialog.open(Words("choose_program_title"), "", "", kProgramName .. "|" .. kProgramName
                                       .. "|" .. Words("all_files") .. "|*", false, true)
    if chosen then
      local answer = Run(chosen, { "--version" }, "", function() return false end)
      if answer and answer.status == 0 and answer.output:find("tressling%-cli") then
        SaveProgram(chosen)
        program = chosen
      else
        Tell(Words("not_program", chosen, answer and answer.output or ""))
      end
    end
  end
  return program
end

local function Cancelled()
  return aegisub.progress and aegisub.progress.is_cancelled and aegisub.progress.is_cancelled()
end

-- Asks tressling-cli about the script; the reply, or nil and the words that
-- say why there is none.
local function Ask(program, args, script)
  if aegisub.progress then aegisub.progress.title(Words("working")) end
  local answer, why = Run(program, args, script, Cancelled)
  if not answer then return nil, Words("cannot_run", program, why) end
  if answer.cancelled then return nil, Words("cancelled") end
  local reply = M.ReadReply(answer.output)
  if not reply then
    local said = answer.status == 2 and "refused" or "cut_short"
    return nil, Words(said, tostring(answer.status)) .. "\n" .. answer.output
  end
  if reply.language and tr_words[reply.language] then language = reply.language end
  if reply.unknown then return nil, Words("unexpected", reply.unknown) end
  return reply
end
M.Ask = Ask

-- The command line for the values of the dialog, giving only what the user
-- chose: a value left as the script has it is the script's to keep.
function M.Arguments(chosen, shown)
  local args = { "append", "--changes" }
  if chosen.picture then
    args[#args + 1] = "--prepare"
    args[#args + 1] = "--colours=" .. chosen.colours
    if not chosen.dither then args[#args + 1] = "--no-dither" end
  end
  if chosen.position ~= shown.position then args[#args + 1] = "--position=" .. chosen.position end
  if chosen.from ~= shown.from or chosen.to ~= shown.to then
    args[#args + 1] = "--from=" .. chosen.from
    args[#args + 1] = "--to=" .. chosen.to
  end
  if chosen.height ~= shown.height then args[#args + 1] = "--overlay-height=" .. chosen.height end
  if chosen.fade ~= shown.fade then args[#args + 1] = "--fade=" .. chosen.fade end
  if chosen.corner ~= shown.corner then args[#args + 1] = "--corner=" .. chosen.corner end
  if chosen.shapes ~= shown.shapes then args[#args + 1] = chosen.shapes == "traced" and "--trace" or "--exact" end
  if chosen.picture then args[#args + 1] = "--picture=" .. chosen.picture end
  args[#args + 1] = "-"
  return args
end

local function HeightNumber(value)
  return value == "auto" and 0 or tonumber(value) or 0
end

-- A list the reply names ({option, entry} each) as a dropdown shows it: its
-- entries, the option of an entry, and the entry of an option.
local function Choices(list)
  local choices = { entries = {}, options = {} }
  for _, item in ipairs(list) do
    choices.entries[#choices.entries + 1] = item.entry
    choices.options[item.entry] = item.option
  end
  function choices.EntryOf(option)
    for _, item in ipairs(list) do
      if item.option == option then return item.entry end
    end
    return choices.entries[1]
  end
  return choices
end

-- The dialog, shown until the user says OK with values the program takes,
-- or cancels. Gives the reply for those values, or nil.
local function Dialog(program, script, first, span)
  -- What the dialog opens with: the script's own values, the selection's span.
  local shown = {
    position = first.values.position,
    from = first.values.from,
    to = first.values.to,
    height = HeightNumber(first.values.height),
    fade = first.values.fade == "0,0" and "" or (first.values.fade or ""),
    corner = first.values.corner or "none",
    shapes = first.values.shapes or "exact",
  }
  local chosen = { position = shown.position, from = span and span[1] or shown.from, to = span and span[2] or shown.to,
                   height = shown.height, fade = shown.fade, corner = shown.corner, shapes = shown.shapes,
                   colours = "256", dither = true }
  local reply = first
  local positions, corners = Choices(first.positions), Choices(first.corners)
  local buttons = { Words("ok"), Words("choose"), Words("update"), Words("cancel") }
  while true do
    local controls = {
      { class = "label", label = Words("picture"), x = 0, y = 0, width = 1, height = 1 },
      { class = "label", label = chosen.picture or Words("builtin"), x = 1, y = 0, width = 3, height = 1 },
      { class = "label", label = Words("position"), x = 0, y = 1, width = 1, height = 1 },
      { class = "dropdown", name = "position", items = positions.entries, value = positions.EntryOf(chosen.position),
        x = 1, y = 1, width = 3, height = 1 },
      { class = "label", label = Words("from"), x = 0, y = 2, width = 1, height = 1 },
      { class = "edit", name = "from", text = chosen.from, x = 1, y = 2, width = 1, height = 1 },
      { class = "label", label = Words("to"), x = 2, y = 2, width = 1, height = 1 },
      { class = "edit", name = "to", text = chosen.to, x = 3, y = 2, width = 1, height = 1 },
      { class = "label", label = Words("height"), x = 0, y = 3, width = 1, height = 1 },
      { class = "intedit", name = "height", value = chosen.height, min = 0, max = first.max_height or 16384,
        x = 1, y = 3, width = 1, height = 1 },
      { class = "label", label = Words("height_hint"), x = 2, y = 3, width = 2, height = 1 },
      { class = "label", label = Words("fade"), x = 0, y = 4, width = 1, height = 1 },
      { class = "edit", name = "fade", text = chosen.fade, x = 1, y = 4, width = 1, height = 1 },
      { class = "label", label = Words("corner"), x = 2, y = 4, width = 1, height = 1 },
      { class = "dropdown", name = "corner", items = corners.entries, value = corners.EntryOf(chosen.corner),
        x = 3, y = 4, width = 1, height = 1 },
      { class = "label", label = Words("colours"), x = 0, y = 5, width = 1, height = 1 },
      { class = "dropdown", name = "colours", items = { "256", "16" }, value = chosen.colours,
        x = 1, y = 5, width = 1, height = 1 },
      { class = "checkbox", name = "dither", label = Words("dither"), value = chosen.dither,
        x = 2, y = 5, width = 2, height = 1 },
      -- The core's own words for the choice, in the reply's language.
      { class = "checkbox", name = "traced", label = first.shapes.traced or "smooth shapes",
        value = chosen.shapes == "traced", x = 4, y = 4, width = 1, height = 1 },
    }
    if span then
      controls[#controls + 1] = { class = "label", label = Words("selection"), x = 4, y = 2, width = 1, height = 1 }
    end
    local row = 6
    for _, words in ipairs(Readout(reply)) do
      for _, line in ipairs(Wrapped(words, 80)) do
        controls[#controls + 1] = { class = "label", label = line, x = 0, y = row, width = 5, height = 1 }
        row = row + 1
      end
    end
    local pressed, results = aegisub.dialog.display(controls, buttons, { ok = Words("ok"), cancel = Words("cancel") })
    if not pressed then return nil end
    chosen.position = positions.options[results.position] or chosen.position
    chosen.from, chosen.to = results.from, results.to
    chosen.height = math.floor(tonumber(results.height) or 0)
    chosen.fade = results.fade or chosen.fade
    chosen.corner = corners.options[results.corner] or chosen.corner
    chosen.shapes = results.traced and "traced" or "exact"
    chosen.colours, chosen.dither = results.colours, results.dither and true or false
    if pressed == Words("choose") then
      -- Opened in the script's folder: a group's logo is often kept beside its films.
      local folder = aegisub.decode_path("?script")
      if folder:sub(1, 1) == "?" then
        folder = ""
      elseif not folder:find("[/\\]$") then
        folder = folder .. (windows and "\\" or "/")
      end
      local picture = aegisub.dialog.open(Words("choose_title"), "", folder, Words("all_files") .. "|*", false, true)
      if picture then chosen.picture = picture end
    end
    local why
    reply, why = Ask(program, M.Arguments(chosen, shown), script)
    if not reply then
      reply = { problem = why, keeps = {}, warnings = {}, costs = {} }
    elseif pressed == Words("ok") and not reply.problem then
      return reply
    end
  end
end

local function Guarded(work)
  return function(subs, selected, active)
    local ok, result, active_line = pcall(work, subs, selected, active)
    if ok then return result, active_line end
    Tell(Words("own_error", tostring(result)))
  end
end

function M.Overlay(subs, selected)
  local program = Program()
  if not program then return end
  local script, at, index = M.ScriptText(subs)
  -- The script's own values first: what the dialog opens with.
  local first, why = Ask(program, { "append", "--changes", "-" }, script)
  if not first then return Tell(why) end
  if first.problem then return Tell(first.problem) end
  local from, to = M.SelectionSpan(subs, selected)
  local reply = Dialog(program, script, first, from and { from, to })
  if not reply then return end
  local added, problem = M.Apply(subs, at, index, reply)
  if not added then return Tell(problem) end
  aegisub.set_undo_point(Words("undo"))
  local events = {}
  for _, i in ipairs(added) do
    if subs[i].class == "dialogue" then events[#events + 1] = i end
  end
  return events, events[1]
end

function M.Remove(subs)
  local program = Program()
  if not program then return end
  local script, at, index = M.ScriptText(subs)
  local reply, why = Ask(program, { "append", "--changes", "--remove", "-" }, script)
  if not reply then return Tell(why) end
  if reply.problem then return Tell(reply.problem) end
  if (reply.replaces or 0) == 0 and #reply.dropped == 0 then return Tell(Words("no_overlay")) end
  local added, problem = M.Apply(subs, at, index, reply)
  if not added then return Tell(problem) end
  aegisub.set_undo_point(Words("undo_remove"))
  Tell(Words("removed", reply.replaces or 0))
end

script_name = Words("title")
script_description = Words("menu_help")
script_author = "Tressling"

aegisub.register_macro(Words("menu"), Words("menu_help"), Guarded(M.Overlay))
aegisub.register_macro(Words("remove_menu"), Words("remove_help"), Guarded(M.Remove))

return M
