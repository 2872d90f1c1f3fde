# The Debian 12 packages the game needs to build, test and run. Sourced by the other scripts.
VORLEN_PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsimpleini-dev
  fonts-comfortaa fonts-lobster fonts-league-spartan fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick librsvg2-bin desktop-file-utils appstream
  python3-fonttools ffmpeg clang libclang-rt-14-dev
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libssl-dev libpqxx-dev postgresql nginx
  emscripten node-acorn
  chromium python3-websocket python3-pil
)

# Installs whichever of the packages are missing (with sudo when not root).
vorlen_install_packages() {
  local missing=()
  for p in "${VORLEN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
