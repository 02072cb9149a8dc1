-- Each frame runs for ever.
function update()
    while true do end
end

function other()
end
