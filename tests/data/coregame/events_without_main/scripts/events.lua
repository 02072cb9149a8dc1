-- An event script that forgot its "main".
function on_level_start()
    level_started = (level_started or 0) + 1
end
