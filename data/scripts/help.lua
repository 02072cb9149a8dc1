-- The help window's three pages. Each init function receives the window and
-- builds its page from pictures, texts and timed actions; the functions that
-- the actions call keep the pictures moving while the page is shown.

local TITLE = color(255, 255, 255, 255)
local BODY = color(225, 240, 250, 255)
local NOTE = color(255, 225, 140, 255)

local function title(window, text)
    window:add_text(text, vector2(90, 120), TITLE, "FONT_TITLE")
end

-- A paragraph wrapped in a column of 440 pixels; y is its top.
local function paragraph(window, text, y)
    return window:add_text(text, vector2(90, y), BODY, "FONT_BODY", vector2(440, 160))
end

-- A fish swims across and turns round: every crossing starts the next one.
function fish_swim(window, image, distance)
    local pos = image.pos
    add_move_action(image, vector2(pos.x + distance, pos.y), 2600, "fish_swim", 300, -distance)
end

-- A floe bobs on the water, up and down.
function floe_bob(window, image, height)
    local pos = image.pos
    add_move_action(image, vector2(pos.x, pos.y + height), 900, "floe_bob", 0, -height)
end

-- A star twinkles between two sizes.
function star_twinkle(window, image, size)
    add_scale_action(image, size, 500, "star_twinkle", 250, 1.6 - size)
end

-- The row of three melts away, then a star shows where it was.
function row_melt(window, image)
    add_alpha_action(image, 0, 800, "", 0)
end

function row_star(window, image)
    local star = window:add_image("IMAGE_HELP_STAR", 30, vector2(700, 430), 0)
    star_twinkle(window, window:get_image(star), 0.6)
end

-- Page 1: the water, how a floe is placed, how a level is won and lost.
function first_init(window)
    title(window, "The water")
    paragraph(window, "Floes drop into the water below and drift along it. Click one to take it, "
        .. "turn it with the right mouse button and click again to put it into the grid, "
        .. "where its cells fit the free ones.", 170)
    paragraph(window, "Fill every cell of the grids to win the level. Floes you leave "
        .. "gather in the water: when it is full, the level is lost. A floe you cannot "
        .. "use burns in the fire.", 290)
    local floe = window:add_image("IMAGE_HELP_FLOE", 10, vector2(-120, 450), 0)
    add_move_action(window:get_image(floe), vector2(640, 450), 1600, "floe_bob", 0, 10)
    local arrow = window:add_image("IMAGE_HELP_ARROW", 20, vector2(560, 400), 0)
    window:get_image(arrow).alpha = 0
    add_delayed_call_action(window:get_image(arrow), "show_arrow", 1600)
    local fish = window:add_image("IMAGE_HELP_FISH", 5, vector2(560, 580), 0)
    fish_swim(window, window:get_image(fish), 280)
end

function show_arrow(window, image)
    add_alpha_action(image, 255, 400, "", 0)
end

-- Page 2: three of a kind make a combo.
function second_init(window)
    title(window, "Three of a kind")
    paragraph(window, "Put three or more floes of one colour side by side: the combo "
        .. "scores extra points, and a big one brings a pearl.", 170)
    for i = 0, 2 do
        local floe = window:add_image("IMAGE_HELP_FLOE", 10, vector2(560 + i * 100, -80), 0)
        local image = window:get_image(floe)
        add_move_action(image, vector2(560 + i * 100, 430), 700 + i * 300, "row_melt", 600)
        if i == 2 then
            add_delayed_call_action(image, "row_star", 2400)
        end
    end
    window:add_text("Pearls buy helpers on the panel at the right.", vector2(90, 420), NOTE, "FONT_BODY", nil, 5)
end

-- Page 3: the sea's helpers and the bonuses they bring.
function third_init(window)
    title(window, "Helpers of " .. local_string("$254"))
    paragraph(window, "Some floes carry a sea creature. Put the floe into the grid and "
        .. "the creature joins your helpers: the pufferfish splashes free cells full, "
        .. "the snail slows the floes down, the medusa takes a floe away, the octopus moves "
        .. "one and the crab clears the water.", 170)
    local fish = window:add_image("IMAGE_HELP_FISH", 10, vector2(700, 380), 0)
    local image = window:get_image(fish)
    add_rotate_action(image, 0.5, 800, "fish_rock", 0, -0.5)
    local star = window:add_image("IMAGE_HELP_STAR", 20, vector2(640, 340), 0)
    star_twinkle(window, window:get_image(star), 0.6)
end

-- The helper rocks from side to side.
function fish_rock(window, image, angle)
    add_rotate_action(image, angle, 800, "fish_rock", 0, -angle)
end
