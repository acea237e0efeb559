-- Unicode text search: ten searches for an absent word in a text of about
-- 1,000,000 characters, one CJK character a line. Lua's strings are bytes:
-- the text is UTF-8 and lowered byte by byte (ASCII only), so this is no
-- caseless Unicode search.
local function work()
  local parts = {}
  for i = 1, 21739 do
    parts[i] = "The Quick Brown Fox jumps over the lazy dog " .. utf8.char(19968 + i % 500) .. "\n"
  end
  local t = table.concat(parts)
  local found
  for _ = 1, 10 do
    found = string.find(t:lower(), ("zebra"):lower(), 1, true) or 0
  end
  return string.format("%d,%d", found, utf8.len(t))
end
print(work())
