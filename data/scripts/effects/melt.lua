-- Melting scenery: flakes of ice and drops come loose from the melting picture.
-- Called every frame while the picture melts with the root particle, the
-- elapsed milliseconds, the picture's top-left corner and its sprite.

local emit_every = 90
local most_particles = 14
local since_emit = emit_every

-- A point of the picture that still has ice, tried a few times; the centre
-- when none is found.
local function ice_point(sprite)
    local size = sprite:get_dimensions()
    for _ = 1, 4 do
        local x = math.random(0, math.max(math.floor(size.x) - 1, 0))
        local y = math.random(0, math.max(math.floor(size.y) - 1, 0))
        if sprite:get_image_alpha(x, y) > 128 then
            return x, y
        end
    end
    return size.x / 2, size.y / 2
end

local function flake(position, sprite)
    local x, y = ice_point(sprite)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage(math.random(0, 2) == 0 and "drop" or "flake")
    p:SetLifeTime(900 + math.random(0, 400))
    p:SetPosition(CVector2(position.x + x, position.y + y))
    p:SetSpeed(CVector2(math.random(-30, 30), -40 - math.random(0, 40)))
    p:SetAccel(CVector2(0, 140))
    p:SetAngleSpeed(math.random(-120, 120))
    p:SetSize(CVector2(8, 8))
    p:SetColor(CColor(230, 245, 255, 220))
    return p
end

function update(root, dt, position, sprite)
    since_emit = since_emit + dt
    if since_emit >= emit_every and root:EnumChilds() < most_particles then
        since_emit = 0
        root:AddChild(flake(position, sprite))
    end
end
