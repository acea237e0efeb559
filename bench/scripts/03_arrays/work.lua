-- Arrays: 100,000 inserts keyed by number, 100,000 reads, the keys and a
-- sort of them.
local function work()
  local a = {}
  for i = 1, 100000 do
    a[i] = i
  end
  local total = 0
  for i = 1, 100000 do
    total = total + a[i]
  end
  local keys = {}
  for k in pairs(a) do
    keys[#keys + 1] = k
  end
  table.sort(keys)
  return string.format("%d,%d,%d,%d", total, #keys, keys[1], keys[#keys])
end
print(work())
