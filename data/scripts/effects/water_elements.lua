-- Sparkles over water pieces. Called every frame with how long ago (ms) each
-- tree last gained or lost a particle, the two trees and the piece's position:
-- tree A carries drops that spring up and fall back, tree B glints that light
-- up on the surface.

local drop_every = 260
local glint_every = 420

local function drop(position)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("drop")
    p:SetLifeTime(700)
    p:SetPosition(CVector2(position.x + math.random(-14, 14), position.y + math.random(-6, 6)))
    p:SetSpeed(CVector2(math.random(-20, 20), -60 - math.random(0, 30)))
    p:SetAccel(CVector2(0, 160))
    p:SetSize(CVector2(4, 4))
    p:SetColor(CColor(190, 225, 255, 200))
    return p
end

local function glint(position)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("spark")
    p:SetLifeTime(500)
    p:SetPosition(CVector2(position.x + math.random(-18, 18), position.y + math.random(-10, 10)))
    p:SetAngleSpeed(90)
    p:SetSize(CVector2(6, 6))
    p:SetColor(CColor(255, 255, 255, 160))
    p:SetAdditiveDrawing(true)
    return p
end

function water_element_update(time_a, time_b, tree_a, tree_b, position)
    if time_a >= drop_every and tree_a:EnumChilds() < 6 then
        tree_a:AddChild(drop(position))
    end
    if time_b >= glint_every and tree_b:EnumChilds() < 3 then
        tree_b:AddChild(glint(position))
    end
end
