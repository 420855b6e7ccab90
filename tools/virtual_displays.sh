# Shared by the scripts that measure the game beside flare-game, each on a virtual display of its own.
# Sourced: sets `work` to a fresh folder and stops the displays and removes it when the script ends.

# require_tools NAME TOOL...: ends the script, naming NAME, when a tool is missing.
require_tools() {
  local name=$1 tool
  for tool in "${@:2}"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_displays NAME "XVFB OPTIONS" DISPLAY...: starts a 1280x720 display for each and waits until each answers.
start_displays() {
  local name=$1 options=$2 display index=${#servers[@]}
  for display in "${@:3}"; do
    # shellcheck disable=SC2086
    Xvfb ":$display" -screen 0 1280x720x24 $options -nolisten tcp >/dev/null 2>&1 &
    servers+=($!)
  done
  for display in "${@:3}"; do
    for _ in $(seq 100); do
      xwd -root -silent -display ":$display" >/dev/null 2>&1 && continue 2
      sleep 0.1
    done
    echo "$name: the display :$display did not start" >&2
    exit 1
  done
  # A display number already taken answers too, from someone else's server, while ours has ended.
  sleep 0.3
  for display in "${@:3}"; do
    kill -0 "${servers[index++]}" 2>/dev/null || { echo "$name: the display :$display is taken" >&2; exit 1; }
  done
}
