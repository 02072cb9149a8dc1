-- Builds a small particle tree through both names of the value classes and
-- leaves what it found in globals for the test to read.
function build()
    root = CParticle(CParticle.life_eternal, "root")
    root:SetImage("root")
    local first = CParticle(CParticle.die_after_lifetime_expires, "first")
    first:SetImage("first")
    first:SetLifeTime(1000)
    local named = CParticle(CParticle.die_after_child_dies, "0")
    named:SetImage("named")
    root:AddChild(first)
    root:AddChild(named)

    by_index = root:GetChild(0):GetParticleID()
    by_name = root:GetChild("0"):GetParticleID()
    out_of_range = root:GetChild(2) == nil
    no_such_name = root:GetChild("none") == nil

    same_color_class = color == CColor
    same_vector_class = vector2 == CVector2
    local game_color = color(1, 2, 3, 4)
    local library_color = CColor(255.9, 0, 0, 128)
    truncated_red = library_color.red
    first:SetColor(game_color)
    first_alpha = first:GetColor().alpha
    first:SetPosition(vector2(3, 4))
    named:SetPosition(CVector2(5, 6))
    local position = first:GetPosition()
    position.x = 99
    position_kept = first:GetPosition().x

    root:SetAngleSpeed(30)
    root:SetAngleAccel(5)
    angle_speed = root:GetAngleSpeed()
    angle_accel = root:GetAngleAccel()
    eternal_dead = root:IsDead()
    unknown_dead = CParticle(7, "x"):IsDead()

    local shared = CTimeStrategy(0, 1000)
    first:AddAction(CMoveAction(shared, 0, CVector2(0, 0), CVector2(10, 10), false, "move"))
    named:AddAction(CColorAction(shared, 0, CColor(), CColor(), true, "fade"))
    first:AddAction(Action(nil, 0, false, "idle"))
    -- What the particles hold outlives the script's own references.
    shared = nil
    collectgarbage("collect")
    actions = first:EnumActions()
    move_kept = first:GetAction("move") ~= nil
    idle_found = first:GetAction("idle") ~= nil
    plain_parameter = CStrategy():GetParameter(first)
    time_parameter = CTimeStrategy(0, 1000):GetParameter(first)
    period_parameter = CPeriodStrategy(1000, true):GetParameter(first)

    root:AddEmitter(CLuaEmitter(nil, "emit", 500, "sparks"))
    emitter_id = root:GetEmitter("sparks"):GetEmitterID()
    first:Destroy()
    destroyed_counter = first:GetLifeCounter()
end

function draw()
    root:Draw()
end

function bad_call()
    CParticle("no strategy")
end
