-- The environment's particle systems, run by the layered controller: a few
-- snow flakes drifting down over the scene, on a layer above the scenery.

local flake_layer = 20
local flakes_at_most = 24
local flake_every = 400

function controller_init(controller)
    snow = controller:add_system("snow_init", "snow_update", flake_layer)
end

function controller_update(controller, dt)
end

function snow_init(system)
    snow_clock = 0
    add_color_decay_action(system, color(235, 245, 255, 200), color(235, 245, 255, 0), 1500)
end

function snow_update(system, dt)
    snow_clock = snow_clock + dt
    if snow_clock < flake_every or system:enum_particles() >= flakes_at_most then
        return
    end
    snow_clock = 0
    local flake = particle_class("IMAGE_PARTICLE_FLAKE", vector2(math.random(0, 1024), -16), 0, 9000)
    flake.vel = vector2(math.random(-12, 12), 40 + math.random(0, 30))
    flake.angular_vel = math.random(-10, 10) / 10
    flake.color = color(235, 245, 255, 200)
    flake:set_scaling(0.6 + math.random(0, 4) / 10, 0.5)
    flake:set_tremble(2000 + math.random(0, 1000), 6)
    system:emit(0, flake)
end
