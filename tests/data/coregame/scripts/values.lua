-- Builds the value classes and records what the game hands to its functions.
function main()
    r = rect(1.9, 2.5, -3.7, 4)
    c = color()
    v = vector2(3, 4.5)
    empty_rect = rect()
end

function record(number, fraction, flag, text, point, object)
    got_number = number
    got_fraction = fraction
    got_flag = flag
    got_text = text
    got_point_x = point.x
    got_point_y = point.y
    got_object_is_nil = (object == nil)
end

function one_number_vector()
    return vector2(1)
end

function fail_with_table()
    error({})
end

function fail_with_number()
    error(404, 0)
end

function fail_with_text()
    error("plain failure", 0)
end

function touch(object)
    object.value = 42
end
