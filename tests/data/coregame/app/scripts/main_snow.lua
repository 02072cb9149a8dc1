-- No snow.

function init(snow, image)
end

function update(snow, image)
end
