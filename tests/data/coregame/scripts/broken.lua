-- Does not compile.
function main(
