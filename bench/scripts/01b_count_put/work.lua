-- Counting: ten million passes, each setting x to x + 1.
local function work()
  local x = 0
  for i = 1, 10000000 do
    x = x + 1
  end
  return x
end
print(work())
