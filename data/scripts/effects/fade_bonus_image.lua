-- A bonus level's scenery after a win: bubbles rise from the fading picture.
-- Called every frame while the picture fades with the root particle, the
-- elapsed milliseconds, the picture's top-left corner and its sprite.

local emit_every = 120
local most_particles = 10
local since_emit = emit_every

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

function update(root, dt, position, sprite)
    since_emit = since_emit + dt
    if since_emit >= emit_every and root:EnumChilds() < most_particles then
        since_emit = 0
        root:AddChild(bubble(position, sprite))
    end
end
