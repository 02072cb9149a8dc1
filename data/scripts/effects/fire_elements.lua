-- Flames and smoke over fire pieces. Called every frame with how long ago (ms)
-- the tree last gained or lost a particle, the tree and the piece
-- (element_class).

local flame_every = 90

local function flame(x, y)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("flame")
    p:SetLifeTime(600)
    p:SetPosition(CVector2(x + math.random(-12, 12), y + math.random(-4, 8)))
    p:SetSpeed(CVector2(math.random(-8, 8), -45 - math.random(0, 25)))
    p:SetAngleSpeed(math.random(-60, 60))
    p:SetSize(CVector2(8, 8))
    p:SetColor(CColor(255, 190, 90, 190))
    p:SetAdditiveDrawing(true)
    return p
end

local function smoke(x, y)
    local p = CParticle(CParticle.die_after_lifetime_expires, "")
    p:SetImage("smoke")
    p:SetLifeTime(1100)
    p:SetPosition(CVector2(x + math.random(-8, 8), y - 10))
    p:SetSpeed(CVector2(math.random(-6, 6), -30))
    p:SetSize(CVector2(9, 9))
    p:SetColor(CColor(90, 90, 90, 90))
    return p
end

function fire_element_update(time, tree, element)
    if time < flame_every or tree:EnumChilds() >= 10 then
        return
    end
    local position = element.pos
    if math.random(0, 5) == 0 then
        tree:AddChild(smoke(position.x, position.y))
    else
        tree:AddChild(flame(position.x, position.y))
    end
end

-- Two fire pieces joined through a grid: flames run over every cell of the
-- path, and every piece on it melts away in smoke. The effect ends with the
-- last flame.

function add_fire(root, position, up)
    for i = 1, 2 do
        local p = flame(position.x, position.y + (up and 4 or -4))
        p:SetLifeTime(700 + math.random(0, 200))
        root:AddChild(p)
    end
end

function add_melt(root, element)
    local position = element.pos
    root:AddChild(smoke(position.x, position.y))
end
