-- Empty help pages for the application's tests.
function first_init(window) end
function second_init(window) end
function third_init(window) end
