-- The main menu's scenery without clouds or birds.

function clouds_init(system)
end

function clouds_update(system, dt)
end

function birds_init(system)
end

function birds_update(system, dt)
end
