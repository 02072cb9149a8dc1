-- Grows a table until memory runs out.
local kept = {}
while true do
    kept[#kept + 1] = string.rep("x", 4096) .. #kept
end
