#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the program and the tests need.
# Idempotent: returns at once when everything is present.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ pkg-config clang-format
  # Qt and the libraries the program is built on
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  # the charts of presentations (Qt Charts)
  qt6-charts-dev
  libsqlite3-dev
  libpugixml-dev libxlsxwriter-dev libreadstat-dev
  # zip archives (workbooks read, presentations and documents) and Excel 97-2003 workbooks read
  libzip-dev libfreexl-dev
  # spelling and thesaurus, with the US English dictionary and thesaurus
  libhunspell-dev libmythes-dev hunspell-en-us mythes-en-us
  # ODBC data sources (unixODBC) and the browser control (QtWebEngine)
  unixodbc-dev odbcinst qt6-webengine-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer's runtime
  clang libclang-rt-14-dev
  # the SMTP server the mail tests send to (label smtp); the desktop's mail composer (xdg-email)
  python3-aiosmtpd xdg-utils
  # the FTP server the publishing wizard's tests upload to (label ftp), with pyOpenSSL for its
  # AUTH TLS handler; openssl makes the tests' certificates (labels ftp and smtp)
  python3-pyftpdlib python3-openssl openssl
  # programs that open what the suite exports (sqlite3: the response databases)
  libreoffice-calc-nogui libreoffice-writer-nogui libreoffice-impress-nogui pspp sqlite3
  # the Nu HTML Checker's runtime (scripts/install-web-checkers.sh installs the checker)
  openjdk-17-jre-headless
  # the SQL server of the SQL response stores (label mariadb) and its ODBC driver
  mariadb-server odbc-mariadb
  # running windows headless and looking at them
  xvfb xauth fonts-dejavu-core
  # building the response marks' font (scripts/make-marks-font.py)
  python3-fonttools
  # a reparenting window manager for the placement tests (label openbox), the user's keyboard and
  # mouse through the X server, and pictures of the screen
  openbox libxcb1-dev xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
