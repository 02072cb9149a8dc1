-- The main menu's scenery.

function main()
end

-- Swings a scenery picture about its pivot: period and time in milliseconds,
-- value1 the largest angle in radians; value2 is unused here.
function update_image_oscillation(image, period, time, value1, value2)
    image:set_diff_angle(value1 * math.sin(2 * math.pi * time / period))
end
