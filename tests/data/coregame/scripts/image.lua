-- Uses the sprite methods the game's scripts use.
function change(image)
    image:set_flags(image_class.mirrored)
    image:add_flags(image_class.smooth_animation)
    image.alpha = 300
    image.scale = 2
    image:set_size(7, 9)
    image:play_animation_once()
    image:set_time(30)
end

function update_image_oscillation(image, period, time, value1, value2)
    image:set_diff_angle(value1 * time / period)
end

function make_unknown()
    made = image_class("IMAGE_NOT_THERE")
    made_width = made:get_dimensions().x
end
