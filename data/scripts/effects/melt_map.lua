-- A melting picture of the map: glints rise from the ice as it goes. Called
-- every frame while the picture melts with the root particle, the elapsed
-- milliseconds, the picture's top-left corner and its sprite.

local emit_every = 140
local most_particles = 8

local function glint(position, sprite)
    local size = sprite:get_dimensions()
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("spark")
    p:SetLifeTime(700 + math.random(0, 300))
    p:SetPosition(CVector2(position.x + math.random(0, math.floor(size.x)), position.y + math.random(0, math.floor(size.y))))
    p:SetSpeed(CVector2(math.random(-10, 10), -30 - math.random(0, 20)))
    p:SetSize(CVector2(10, 10))
    p:SetColor(CColor(255, 255, 255, 200))
    p:SetAdditiveDrawing(true)
    return p
end

-- A glint comes with a chance that grows with the frame's length, so the
-- glints stay irregular.
function update(root, dt, position, sprite)
    if root:EnumChilds() < most_particles and math.random() * emit_every < dt then
        root:AddChild(glint(position, sprite))
    end
end
