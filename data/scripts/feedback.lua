-- The environment's feedback script, run by the layered particle controller
-- of each level: it chooses and fades the level's music, lets snow drift down
-- over the scene and turns it into a blizzard while the stream is nearly full.

local flake_layer = 20
local flakes_at_most = 24
local flake_every = 400
local blizzard_flakes_at_most = 60
local blizzard_every = 60
local blizzard_from = 0.8

local flake_color = color(235, 245, 255, 200)
local blizzard_color = color(190, 215, 255, 230)

-- The songs: 0 the main menu, 1 and 2 day and night of the first kind of
-- location, 3 and 4 of the second, 5 the bonus level.
local menu_song = 0
local bonus_song = 5
-- A song plays this many levels in a row before the other of its pair.
local song_repeats = 2

local globals = nil
local song = nil
local blizzard = false
local fading_out = false

-- The pair of songs of the level's location: the first ten levels and the
-- tutorial have the first pair.
local function first_song_of(level)
    local number = level:get_number()
    if number > 10 and number ~= 1001 then
        return 3
    end
    return 1
end

-- The level's song: the one the last level had while it belongs to this
-- location and has not played too often, else the first (or the other) of
-- the pair. The player data keeps the choice from level to level.
local function choose_song(level, player)
    if level:is_bonus() then
        return bonus_song
    end
    local first = first_song_of(level)
    local last = player:get_last_music()
    local repeats = player:get_music_repetitions_count()
    local chosen = first
    if last == first or last == first + 1 then
        chosen = last
        if repeats >= song_repeats then
            chosen = (last == first) and first + 1 or first
            repeats = 0
        end
    else
        repeats = 0
    end
    player:set_last_music(chosen)
    player:set_music_repetitions_count(repeats + 1)
    return chosen
end

local function start_music()
    local music = globals.music
    local fade = globals.fade_time
    music:stop(menu_song)
    for other = 1, 5 do
        if other ~= song then
            music:fade_out(other, true, fade)
        end
    end
    music:set_song_max_volume(song, 1.0)
    if song == bonus_song then
        -- The bonus song starts silent at its beginning and swells.
        music:play(song, 0, false)
        music:set_song_volume(song, 0)
        music:fade_in_playing(song, fade)
    else
        music:fade_in(song, fade, 0, false)
    end
end

function controller_init(controller)
    globals = globals_class()
    local level = globals.level
    if level ~= nil then
        song = choose_song(level, globals.player)
        start_music()
    end
    snow = controller:add_system("snow_init", "snow_update", flake_layer)
end

-- The stream nearly full brings the blizzard, once counted as the level's
-- feedback while a player plays; the won or lost level fades its song out.
function controller_update(controller, dt)
    local level = globals and globals.level
    if level == nil then
        return
    end
    local pipeline = globals.pipeline
    local system = controller:get_system(snow)
    local stormy = pipeline ~= nil and pipeline:get_full_percents() >= blizzard_from
    if stormy ~= blizzard and system ~= nil then
        blizzard = stormy
        if blizzard then
            if globals.profile ~= nil then
                globals.player:feedback_occur()
            end
            set_color_for_each(system, blizzard_color, 0)
        else
            set_color_for_each(system, flake_color)
        end
    end
    local state = level:get_state()
    if song ~= nil and not fading_out and (state == level_class.win or state == level_class.lose) then
        fading_out = true
        globals.music:fade_in_playing(song, -globals.fade_time)
    end
end

function snow_init(system)
    snow_clock = 0
    add_color_decay_action(system, flake_color, color(235, 245, 255, 0), 1500)
end

function snow_update(system, dt)
    snow_clock = snow_clock + dt
    local every = blizzard and blizzard_every or flake_every
    local most = blizzard and blizzard_flakes_at_most or flakes_at_most
    if snow_clock < every or system:enum_particles() >= most then
        return
    end
    snow_clock = 0
    local flake = particle_class("IMAGE_PARTICLE_FLAKE", vector2(math.random(0, 1024), -16), 0, 9000)
    flake.vel = vector2(math.random(-12, 12), 40 + math.random(0, 30))
    flake.angular_vel = math.random(-10, 10) / 10
    flake.color = blizzard and blizzard_color or flake_color
    flake:set_scaling(0.6 + math.random(0, 4) / 10, 0.5)
    flake:set_tremble(2000 + math.random(0, 1000), 6)
    system:emit(0, flake)
end
