-- Counts how often the file and its entry function ran.
runs = (runs or 0) + 1

function main()
    mains = (mains or 0) + 1
end
