-- An event script without "main": its events still work.
function on_test_event(value)
    received = value
end
