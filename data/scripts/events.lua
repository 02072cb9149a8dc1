-- The game's events. The game calls each function by its name with fixed
-- arguments; a missing function is reported once per call and the game goes on.

-- Runs once, right after this file, when the game raises its first event.
function main()
    events_started = true
    set_hint_font("FONT_BODY")
    set_showhints_text("show hints")
end

-- A short greeting pointing at a control of the menu.
function show_menu_hint(control_id)
    local pos = get_control_pos(control_id)
    return add_hint_to_control(control_id, "Welcome back to the floes!", pos, 240, 40, 300, 0, false, false, false)
end
