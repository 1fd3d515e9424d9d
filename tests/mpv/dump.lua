-- lua dump.lua SCRIPT FILM: the picture the mpv script reads in a film, as
-- bmp-pixels prints one ("WIDTH HEIGHT", then RRGGBB, top row first), or
-- "refused: WORDS" on standard error and exit 1.
local script, film = ...
local avatar = dofile(script)
local file = assert(io.open(film, "rb"))
local bytes = file:read("*a")
file:close()
local picture, why = avatar.Decode(bytes)
if not picture then
  io.stderr:write("refused: ", why, "\n")
  os.exit(1)
end
local out = { picture.width .. " " .. picture.height }
for y = 1, picture.height do
  local row = {}
  for x = 1, picture.width do
    local p = picture.pixels[y][x]
    row[x] = string.format("%02X%02X%02X", p[1], p[2], p[3])
  end
  out[#out + 1] = table.concat(row, " ")
end
io.write(table.concat(out, "\n"), "\n")
