-- The light that rises from every piece of a large combo to the pearl
-- counter: one glowing spark per piece, started a little apart, each flying
-- in a straight line so that it arrives when its life ends. The pearl is
-- credited as the last of them nears the counter.

local flight_time = 900
local start_gap = 60

function init_lifetime(from, to)
end

function init(root, position, target, index)
    local life = flight_time + start_gap * tonumber(index)
    local spark = CParticle(CParticle.die_after_lifetime_expires, "")
    spark:SetImage("spark")
    spark:SetLifeTime(life)
    spark:SetPosition(CVector2(position.x, position.y))
    spark:SetSpeed(CVector2((target.x - position.x) * 1000 / life, (target.y - position.y) * 1000 / life))
    spark:SetSize(CVector2(10, 10))
    spark:SetColor(CColor(255, 240, 190, 230))
    spark:SetAdditiveDrawing(true)
    root:AddChild(spark)
end

function update(particle, dt)
end
