-- The sparkles that trail a pearl flying to the pearl counter: a few sparks
-- left behind where the pearl passes, each fading over its short life. The
-- effect ends when the last spark is gone.

local spark_every = 60
local sparks_at_most = 10

function init(system)
    spark_clock = spark_every
    add_color_decay_action(system, color(255, 245, 210, 220), color(255, 245, 210, 0), 0)
end

function update(system, dt, position)
    spark_clock = spark_clock + dt
    if spark_clock < spark_every or system:enum_particles() >= sparks_at_most then
        return
    end
    spark_clock = 0
    local spark = particle_class("IMAGE_PARTICLE_SPARK", vector2(position.x + math.random(-4, 4),
        position.y + math.random(-4, 4)), 0, 450 + math.random(0, 150))
    spark.vel = vector2(math.random(-15, 15), math.random(-15, 15))
    spark:set_scaling(0.8, 0.3)
    system:emit(0, spark)
end
