-- Chunks: the sum of the third word of each line of a 100,000-line text,
-- walking the lines (the text is built from a table of pieces).
local function work()
  local parts = {}
  for i = 1, 100000 do
    parts[i] = "alpha beta " .. i .. " gamma\n"
  end
  local t = table.concat(parts)
  local total = 0
  for line in t:gmatch("([^\n]*)\n") do
    local _, _, word = line:match("(%S+)%s+(%S+)%s+(%S+)")
    total = total + tonumber(word)
  end
  return total
end
print(math.tointeger(work()))
