-- Text building: 2,000,000 appends of a counter and a comma (Lua strings are
-- immutable, so the idiomatic form collects pieces in a table and joins them).
local function work()
  local parts = {}
  for i = 1, 2000000 do
    parts[i] = i .. ","
  end
  return #table.concat(parts)
end
print(work())
