-- The particle scene of the headless driver, the same from run to run (no
-- random numbers): the layered controller runs two game particle systems,
-- snow flakes drifting down and turning as they fade, embers and flames
-- rising and shrinking; a particle-library tree gets a fountain of additive
-- sparks and slow smoke, which the particle host draws on the 3D path only.

local flake_every = 60
local ember_every = 80
local spark_every = 40
local smoke_every = 200

function scene_init(controller)
    controller:add_system("snow_init", "snow_update", 20)
    controller:add_system("embers_init", "embers_update", 30)
end

function scene_update(controller, dt)
end

-- Counts a system's time and emits make(n) once every period: the group and
-- the particle of the n-th emission.
local function emit_every(system, clock, dt, every, make)
    clock.time = clock.time + dt
    if clock.time < every then
        return
    end
    clock.time = clock.time - every
    clock.emitted = clock.emitted + 1
    system:emit(make(clock.emitted))
end

local function flake(n)
    local p = particle_class(image_class("IMAGE_PARTICLE_FLAKE"), vector2(270 + n * 97 % 470, 196), 0, 3000)
    p.vel = vector2(n % 7 * 8 - 24, 50 + n % 5 * 12)
    if n % 3 == 0 then
        p.angular_vel = (n % 4 - 1.5) * 1.2
    end
    p:set_tremble(900 + n % 4 * 200, 3)
    return 0, p
end

local function ember(n)
    local image = n % 4 == 0 and "IMAGE_PARTICLE_FLAME" or "IMAGE_PARTICLE_SPARK"
    local p = particle_class(image_class(image), vector2(360 + n % 9 * 6, 540), 0, 1800)
    p.vel = vector2(n % 9 * 10 - 40, -70 - n % 4 * 15)
    p.acc = vector2(0, 20)
    p.color = color(255, 200 - n % 5 * 30, 120, 220)
    p:set_scaling(1, 0.5)
    return n % 2, p
end

local snow = {}
local embers = {}

function snow_init(system)
    snow = { time = 0, emitted = 0 }
    add_color_decay_action(system, color(235, 245, 255, 230), color(200, 220, 255, 0), 2600)
end

function snow_update(system, dt)
    emit_every(system, snow, dt, flake_every, flake)
end

function embers_init(system)
    embers = { time = 0, emitted = 0 }
end

function embers_update(system, dt)
    emit_every(system, embers, dt, ember_every, ember)
end

local sparks = 0
local smokes = 0

-- Called every update with the tree and the scene's time (ms).
function scene_tree_update(tree, clock)
    while sparks * spark_every <= clock do
        sparks = sparks + 1
        local p = CParticle(CParticle.die_after_lifetime_expires, "")
        p:SetImage("spark")
        p:SetLifeTime(1200)
        p:SetPosition(CVector2(640, 470))
        p:SetSpeed(CVector2(sparks % 11 * 14 - 70, -150 - sparks % 3 * 20))
        p:SetAccel(CVector2(0, 220))
        p:SetSize(CVector2(5, 5))
        p:SetAngleSpeed(120)
        p:SetColor(CColor(150 + sparks % 4 * 30, 220, 255, 200))
        p:SetAdditiveDrawing(true)
        tree:AddChild(p)
    end
    while smokes * smoke_every <= clock do
        smokes = smokes + 1
        local p = CParticle(CParticle.die_after_lifetime_expires, "")
        p:SetImage("smoke")
        p:SetLifeTime(2400)
        p:SetPosition(CVector2(600 + smokes % 5 * 20, 480))
        p:SetSpeed(CVector2(smokes % 3 * 6 - 6, -30))
        p:SetSize(CVector2(18, 18))
        p:SetColor(CColor(120, 120, 130, 110))
        tree:AddChild(p)
    end
end
