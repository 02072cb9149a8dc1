-- A bonus level's scenery after a win: bubbles rise from the fading picture.
-- Called every frame while the picture fades with the root particle, the
-- elapsed milliseconds, the picture's top-left corner and its sprite.

local burst_every = 360
local burst_size = 3
local most_particles = 12
local until_burst = 0

local function bubble(position, sprite)
    local size = sprite:get_dimensions()
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("drop")
    p:SetLifeTime(1200)
    p:SetPosition(CVector2(position.x + math.random(0, math.floor(size.x)), position.y + size.y))
    p:SetSpeed(CVector2(math.random(-8, 8), -50 - math.random(0, 30)))
    p:SetSize(CVector2(6, 6))
    p:SetColor(CColor(200, 235, 255, 170))
    return p
end

-- The bubbles rise in small bursts.
function update(root, dt, position, sprite)
    until_burst = until_burst - dt
    if until_burst > 0 then
        return
    end
    until_burst = burst_every
    for _ = 1, math.min(burst_size, most_particles - root:EnumChilds()) do
        root:AddChild(bubble(position, sprite))
    end
end
