#!/bin/sh
# Runs one mode of the level driver's check, or the front-end driver's check
# (mode "frontend") or the records driver's check (mode "records"), with its
# goldens taken anew:
#   tools/regenerate-goldens.sh <build folder> <mode>
# The check runs on a stand-in build folder whose tools/imgcmp copies each new
# picture over its golden; the printed facts a mode compares are written over
# theirs too. Look at every picture that changed before committing it.
set -eu
build=$(cd "${1:?build folder}" && pwd)
mode=${2:?mode}
source=$(cd "$(dirname "$0")/.." && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for entry in "$build"/*; do
  [ "$(basename "$entry")" = tools ] || ln -s "$entry" "$fake/"
done
mkdir "$fake/tools"
for entry in "$build"/tools/*; do
  [ "$(basename "$entry")" = imgcmp ] || ln -s "$entry" "$fake/tools/"
done
# imgcmp [OPTION...] NEW GOLDEN: the new picture becomes the golden.
cat > "$fake/tools/imgcmp" <<'COPY'
#!/bin/sh
for last; do :; done
while [ $# -gt 2 ]; do shift; done
cp "$1" "$last"
COPY
chmod +x "$fake/tools/imgcmp"
case $mode in
frontend) "$source/tests/game/screens/frontend-driver-check.sh" "$fake" ;;
records) "$source/tests/game/player/records-driver-check.sh" "$fake" ;;
*) FLOEWARD_REGENERATE=1 "$source/tests/game/play/level-driver-check.sh" "$fake" "$mode" ;;
esac
