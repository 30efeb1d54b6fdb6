# Sourced by run.sh and test.sh: makes sure the Debian packages the build needs are there.
# As root it installs what is missing with apt-get; otherwise it prints the line to run.
korvel_need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
}

KORVEL_BUILD_PACKAGES=(g++ make cmake qt6-base-dev libfontconfig-dev qt6-translations-l10n libgl-dev fonts-liberation fonts-dejavu-core fonts-wine libtomlplusplus-dev)
KORVEL_TEST_PACKAGES=(libgtest-dev dpkg-dev file desktop-file-utils lintian appstream gcc-arm-none-eabi)
