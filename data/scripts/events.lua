-- The game's events. The game calls each function by its name with fixed
-- arguments; a missing function is reported once and then only counted, and the
-- game goes on.

-- Runs once, right after this file, when the game raises its first event.
function main()
    events_started = true
    set_hint_font("FONT_BODY")
    set_showhints_text("show hints")
end

-- The tutorial: the first level of a new player teaches by hints, one step
-- after the other, as the player gets there. Each hint shows once a level;
-- a player who unticks "show hints" in the first one sees no more of them.
local tutorial = { shown = {} }

local function in_tutorial()
    local level = get_level()
    return level ~= nil and level:get_number() == 1001
end

-- Shows the tutorial's hint of that name once, when hints are on; false when
-- it was shown before or hints are off.
local function tutorial_hint(name, control_id, text, anchor, pause, checkbox)
    if tutorial.shown[name] or not show_hints() then
        return false
    end
    tutorial.shown[name] = true
    -- A check box sits under the text, at the foot of a taller box.
    local hint = add_hint_to_control(control_id, text, anchor, 320, checkbox and 175 or 60, 400,
        pause and 9000 or 7000, pause, checkbox, false)
    return true, hint
end

-- Where the carried piece is, or the middle of the field.
local function cursor_pos()
    local level = get_level()
    local cursor = level and level:GetCursor()
    if cursor then
        return cursor.pos
    end
    return vector2(440, 380)
end

-- The play field's events. Each is raised by the level, its stream or its
-- grids; the bodies are empty where nothing is to happen.

-- A piece entered the stream, landed in the water, was taken by the cursor
-- (landed: it was already in the water) or was placed in a grid.
function on_create_element(id, element) end

function on_drop_element(id, element)
    if in_tutorial() and tutorial.shown.welcome and not tutorial.taken then
        -- On the level's control: the next hint, once a floe is taken, replaces it.
        tutorial_hint("take", controls.level, "Click this floe to take it.", element.pos, false, false)
    end
end

function on_pickup_element(id, element, landed)
    if not in_tutorial() then
        return
    end
    tutorial.taken = true
    if tutorial.held then
        tutorial.held = false
        get_level():EnableCreator(true)
    end
    tutorial_hint("turn", controls.level, "Turn the floe with the right mouse button (or the wheel) "
        .. "until it fits a free place of the grid.", cursor_pos(), false, false)
end

function on_insert_element(id, element, inserted)
    if not in_tutorial() or not inserted or tutorial.shown.fill then
        return
    end
    remove_hint_from_control(controls.level)
    tutorial_hint("fill", controls.level, "Well placed! Fill every cell of the grid with floes "
        .. "to win the level.", element.pos, false, false)
end

-- The level began, runs an update (times in milliseconds) or has ended.
function on_level_start()
    if in_tutorial() then
        tutorial = { shown = {} }
    end
end

function level_update(dt, real_dt)
    if not in_tutorial() then
        return
    end
    -- The hints wait for the level's second update: the play screen lets the
    -- close request through once it has seen the level run, on the update
    -- after the level started, and a hint that pauses the game before that
    -- would hold the close request back for as long as it shows.
    if not tutorial.running then
        tutorial.running = true
        return
    end
    local shown, hint = tutorial_hint("welcome", controls.level, "Welcome to the floes! Pieces of ice "
        .. "drop into the water below and drift along it. Take them one by one and put them into the grid.",
        vector2(420, 330), true, true)
    if shown then
        set_hint_sound_id(hint, "welcome")
    end
    -- Until the first floe is taken, no more than three wait in the water.
    local level = get_level()
    if not tutorial.taken and not tutorial.held and show_hints() and get_count_elements_in_water() >= 3 then
        tutorial.held = true
        level:EnableCreator(false)
    end
    -- Once the player plays, a stream filling up is the next lesson.
    if tutorial.taken and level.m_Pipeline:get_full_percents() > 0.4 then
        tutorial_hint("stream", controls.level, "Mind the water: floes you do not use gather in it. "
            .. "When it is full, the level is lost!", vector2(440, 600), true, false)
    end
end

function on_end_level(level) end

-- The tutorial level was prepared or is destroyed.
function tutorial_init() end
function tutorial_end() end

-- A placement made a combo with this piece.
function on_combo(element) end

-- The pearl balance changed; from_shell tells a shell pearl from a combo pearl.
function on_pearl_count_changed(unused, pearls, from_shell) end

-- A bonus cursor acted (bonus: its bonus_class type).
function on_bonus_used(bonus) end

-- The tutorial's carried piece was turned, or a piece was dropped back into
-- the stream.
function tutorial_on_rotate_element(element)
    if not tutorial.shown.place then
        remove_hint_from_control(controls.level)
    end
    tutorial_hint("place", controls.level, "Now click on the grid where the floe's cells cover "
        .. "free cells.", cursor_pos(), false, false)
end

function tutorial_on_drop_in_air(element)
    tutorial_hint("again", controls.level, "A floe put where it does not fit goes back into the "
        .. "water. Take it again when you know its place.", element.pos, false, false)
end

-- The info panel: its buttons were made for a level; a press on a panel
-- button (blocked: the press does not count) or on the pearl counter.
function hint_main() end
function on_mouse_click(control_id, x, y, cursor, blocked) end
-- The mouse came over the fireplace's flame or its wood (control_id:
-- controls.fire or controls.wood) with this cursor.
function on_mouse_enter(control_id, cursor) end

-- An animal dropped into the water at that point (a vector2).
function on_drop_in_water(id, pos) end
-- A lightning cloud has turned half dark, or was clicked away before that
-- (cloud: its CLightningCloud; cloud:GetCenterPos() is its middle).
function on_cloud_darkening(cloud) end
-- The statistics windows' medals: what a rest of the mouse on a medal, or a
-- click, tells, won or not (not_won: the medal's hint control is disabled).
medal_hints = {
    [controls.medal_sun] = { "The sun: no blizzard struck the level.", "The sun shines on a level without a blizzard." },
    [controls.medal_star] = { "The star: the level was won without bonuses.", "The star goes to a level won without bonuses." },
    [controls.medal_fish] = { "The fish: every animal of the level was freed.", "The fish goes to a level whose animals were all freed." },
    [controls.medal_crown] = { "The crown: the whole voyage is done!", "The crown waits at the end of the voyage." },
}

local function show_medal_hint(control_id, disabled)
    local texts = medal_hints[control_id]
    local pos = get_control_pos(control_id)
    add_hint_to_control(control_id, texts[disabled and 2 or 1], pos, 260, 44, 3000, 0, false, false, true)
end

-- Medals answer first; any other control goes to the handler defined before.
local function answer_medals(earlier)
    return function(control_id, x, y, not_won)
        if medal_hints[control_id] then
            show_medal_hint(control_id, not_won)
        elseif earlier then
            earlier(control_id, x, y, not_won)
        end
    end
end

-- The mouse rested on a control, or clicked it.
on_mouse_hold = answer_medals(on_mouse_hold)
on_widget_click = answer_medals(on_widget_click)
-- A bird has flown a while, or was hit before that: the first bird a profile
-- meets gets a hint that birds can be clicked for points.
local bird_hint_shown = 40
function on_bird_created(control_id, x, y)
    if is_in_custom_data(bird_hint_shown) then
        return
    end
    insert_custom_data(bird_hint_shown)
    add_hint_to_control(control_id, "Click a bird to catch it for points!", get_control_pos(control_id), 220, 40,
        4000, 0, false, false, false)
end
-- A pearl has appeared over the stream (control_id: its control).
function on_pearl_creation(control_id) end
-- The info panel's buttons: a rest of the mouse on a helper or on Next tells
-- what it does; on a "+" it tells the helper's price in pearls, and how many
-- pearls are missing when there are too few.
local panel_hints = {
    [controls.button_nextice] = "Next: the next piece comes at once, for 10 points.",
    [controls.button_pufferfish] = "Pufferfish: click it, then an empty cell: the empty cells around it fill up.",
    [controls.button_snail] = "Snail: the stream runs at half speed for ten seconds.",
    [controls.button_medusa] = "Medusa: click it, then a piece in the stream or in a grid to dissolve it.",
    [controls.button_transform] = "Crab: clears every piece from the stream.",
}
-- The helper each "+" sells, by its name in bonus_class's types.
local panel_shop = {
    [controls.button_pufferfish_plus] = "pufferfish",
    [controls.button_snail_plus] = "snail",
    [controls.button_medusa_plus] = "medusa",
    [controls.button_transform_plus] = "crab",
}

local function shop_text(helper)
    local cost = get_bonus_cost(bonus_class[helper])
    local pearls = get_pearl_count()
    if pearls < cost then
        return string.format("A %s costs %d pearls. You have %d: collect %d more.", helper, cost, pearls, cost - pearls)
    end
    return string.format("Buy a %s for %d pearls.", helper, cost)
end

local function answer_panel(earlier)
    return function(control_id, x, y, disabled)
        local text = panel_hints[control_id]
        if panel_shop[control_id] then
            text = shop_text(panel_shop[control_id])
        end
        if text then
            add_hint_to_control(control_id, text, get_control_pos(control_id), 280, 60, 3000, 0, false, false, true)
        elseif earlier then
            earlier(control_id, x, y, disabled)
        end
    end
end

on_mouse_hold = answer_panel(on_mouse_hold)
