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

-- Two water pieces joined through a grid: frost runs over the cells between
-- them, vapours and sparks rise from every cell of the path, and each new
-- piece of ice blinks. The effect freezes the cells when the frost is gone
-- and ends with the vapours.

local function frost(position, up)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("flake")
    p:SetLifeTime(500 + math.random(0, 200))
    p:SetPosition(CVector2(position.x + math.random(-6, 6), position.y + (up and 4 or -4)))
    p:SetAngleSpeed(math.random(-90, 90))
    p:SetSize(CVector2(10, 10))
    p:SetColor(CColor(220, 240, 255, 220))
    return p
end

function add_freeze(root, position, up)
    root:AddChild(frost(position, up))
    root:AddChild(frost(position, up))
end

function add_vapours(root, position)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("smoke")
    p:SetLifeTime(900 + math.random(0, 300))
    p:SetPosition(CVector2(position.x + math.random(-8, 8), position.y))
    p:SetSpeed(CVector2(math.random(-6, 6), -25))
    p:SetSize(CVector2(12, 12))
    p:SetColor(CColor(235, 245, 255, 110))
    root:AddChild(p)
end

function add_sparks(root, position)
    local p = glint(position)
    p:SetLifeTime(600)
    root:AddChild(p)
end

function add_blink_effect(element)
    element:add_blink_effect(200, 300)
end
