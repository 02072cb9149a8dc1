-- The snowfall of the loading screen, the main menu and the trophy room.
-- Three layers of flakes: small and slow far away, large and fast close by.
-- The effect moves the flakes and fades each out in its last second; this
-- script only keeps every layer filled. Lua 5.2.

local layers = {
	{ id = 0, count = 45, scale = 0.6 },
	{ id = 1, count = 30, scale = 1.0 },
	{ id = 2, count = 12, scale = 1.5 },
}

-- A flake falls 55 pixels a second at scale 1 (the effect scales speed and
-- life by the scale), so it crosses the screen and fades out at the bottom.
local fall = 55
local life = 14500

local function emit_flake(effect, image_id, layer)
	local x = math.random(-120, 1024)
	local drift = math.random(5, 25)
	effect:emit(layer.id, image_id, vector2(x, -16), vector2(drift, fall), vector2(0, 1.5), layer.scale, life)
end

-- The first flakes; the effect starts each at a random point of its life, so
-- the screen is full from the first frame.
function init(effect, image_id)
	for _, layer in ipairs(layers) do
		for _ = 1, layer.count do
			emit_flake(effect, image_id, layer)
		end
	end
end

-- One new flake per layer and frame until the layer is full again.
function update(effect, image_id)
	for _, layer in ipairs(layers) do
		if effect:enum_snowflakes(layer.id) < layer.count then
			emit_flake(effect, image_id, layer)
		end
	end
end
