-- The sparks behind a new trophy as it is presented: while it flies, sparks
-- are left behind it, drifting against its flight; while it waits at the
-- centre, sparks rise from all around it. Each spark fades over its short life.

local spark_every = 40
local trail_clock = 0

local function add_spark(root, x, y, speed_x, speed_y, life)
    local spark = CParticle(CParticle.die_after_lifetime_expires, "")
    spark:SetImage("spark")
    spark:SetLifeTime(life)
    spark:SetPosition(CVector2(x, y))
    spark:SetSpeed(CVector2(speed_x, speed_y))
    spark:SetSize(CVector2(8, 8))
    spark:SetColor(CColor(255, 240, 180, 220))
    spark:SetAdditiveDrawing(true)
    root:AddChild(spark)
end

local function due(dt)
    trail_clock = trail_clock + dt
    if trail_clock < spark_every then
        return false
    end
    trail_clock = 0
    return true
end

function update_particles_1(root, dt, velocity, position, size)
    if not due(dt) then
        return
    end
    local x = position.x + size.x / 2 + math.random(-6, 6)
    local y = position.y + size.y / 2 + math.random(-6, 6)
    add_spark(root, x, y, -velocity.x * 0.2, -velocity.y * 0.2, 500 + math.random(0, 200))
end

function update_particles_2(root, dt, position, size)
    if not due(dt) then
        return
    end
    local angle = math.random() * 6.283
    local x = position.x + size.x / 2 + math.cos(angle) * size.x / 2
    local y = position.y + size.y / 2 + math.sin(angle) * size.y / 2
    add_spark(root, x, y, math.cos(angle) * 30, math.sin(angle) * 30 - 20, 600 + math.random(0, 200))
end
