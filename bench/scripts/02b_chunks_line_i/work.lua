-- Chunks: the sum of the third word of each line of a 100,000-line text,
-- taken by index from its table of lines.
local function work()
  local parts = {}
  for i = 1, 100000 do
    parts[i] = "alpha beta " .. i .. " gamma\n"
  end
  local t = table.concat(parts)
  local lines = {}
  for line in t:gmatch("([^\n]*)\n") do
    lines[#lines + 1] = line
  end
  local total = 0
  for i = 1, 100000 do
    local _, _, word = lines[i]:match("(%S+)%s+(%S+)%s+(%S+)")
    total = total + tonumber(word)
  end
  return total
end
print(math.tointeger(work()))
