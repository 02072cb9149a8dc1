-- Attaches actions the way the help window's pages do and records the calls.
calls = {}

function on_done(window, image, object)
    calls[#calls + 1] = { window = window, x = image.pos.x, object = object }
end

function failing(window, image, object)
    error("the page broke", 0)
end

function move_and_call(image)
    add_move_action(image, vector2(10, 0), 100, "on_done", 0, { tag = "mine" })
end

function call_later(image)
    add_delayed_call_action(image, "on_done", 500)
end

function call_failing(image)
    add_delayed_call_action(image, "failing", 0)
end

function fade_from_high(image)
    image.alpha = 300
    add_alpha_action(image, 0, 100, "", 0)
end

function last_call_object_tag()
    return calls[#calls].object and calls[#calls].object.tag
end
