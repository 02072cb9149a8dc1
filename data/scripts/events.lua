-- The game's events. The game calls each function by its name with fixed
-- arguments; a missing function is reported once per call and the game goes on.

-- Runs once, right after this file, when the game raises its first event.
function main()
    events_started = true
end
