-- Counting: ten million passes, each adding 1 to a local.
local function work()
  local x = 0
  for i = 1, 10000000 do
    x = x + 1
  end
  return x
end
print(work())
