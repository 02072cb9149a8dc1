-- The main menu's scenery: clouds drifting across the sky, gulls flying by, and
-- the swing of the swinging pictures. The clouds and birds draw their variety
-- from a generator of their own, so the sky does the same on every run.

local seed = 20231
local function rnd(low, high)
    seed = (seed * 16807) % 2147483647
    return low + seed % (high - low + 1)
end

local screen_width = 1024

local clouds_at_most = 4
local cloud_width = 160

local birds_at_most = 2
local bird_width = 32

-- A particle that crosses the screen from x to the right edge at speed
-- (pixels per second) lives as long as the crossing takes. It is made from a
-- sprite, so that it starts unmirrored at the start of its animation.
local function crossing(image, x, y, speed)
    local lifetime = math.floor((screen_width - x) * 1000 / speed)
    local particle = particle_class(image_class(image), vector2(x, y), 0, lifetime)
    particle.vel = vector2(speed, 0)
    return particle
end

local function emit_cloud(system, x)
    local cloud = crossing("IMAGE_MAINMENU_CLOUD", x, rnd(40, 210), rnd(8, 18))
    cloud.color = color(255, 255, 255, rnd(150, 230))
    system:emit(0, cloud)
end

local function emit_bird(system, x)
    local bird = crossing("IMAGE_MAINMENU_BIRD", x, rnd(150, 280), rnd(60, 90))
    bird.acc = vector2(0, rnd(-4, 4))
    system:emit(0, bird)
end

function clouds_init(system)
    for i = 1, clouds_at_most do
        emit_cloud(system, rnd(-cloud_width, screen_width - cloud_width))
    end
end

function clouds_update(system, dt)
    if system:enum_particles(0) < clouds_at_most then
        emit_cloud(system, -cloud_width)
    end
end

function birds_init(system)
    for i = 1, birds_at_most do
        emit_bird(system, rnd(0, screen_width / 2))
    end
end

function birds_update(system, dt)
    if system:enum_particles(0) < birds_at_most then
        emit_bird(system, -bird_width)
    end
end

-- Swings a scenery picture about its pivot: period and time in milliseconds,
-- value1 the largest angle in radians; value2 is unused here.
function update_image_oscillation(image, period, time, value1, value2)
    image:set_diff_angle(value1 * math.sin(2 * math.pi * time / period))
end
