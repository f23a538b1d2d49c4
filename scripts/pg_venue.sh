#!/usr/bin/env bash
# Makes this machine the database server of a venue whose stations share one set of data.
# Installs Debian's PostgreSQL, makes a user and a database (UTF8) for the venue with a new random
# password, lets the stations of a network in when asked, and writes the stations' connection
# setting into a folder: copy hdserver.conf and hdserver.pgpass from it into each station's working
# folder (see the README, "Several stations"). The password is written to hdserver.pgpass alone
# (mode 0600), never shown or logged.
#
#   sudo scripts/pg_venue.sh NAME [--network 192.168.1.0/24] [--host ADDRESS] [--out FOLDER]
#
#   NAME       the venue's database and user (letters, digits, _)
#   --network  the stations' network, let in by password (without it: stations on this machine)
#   --host     how the stations reach this machine (default: its first address with --network,
#              else the local socket folder)
#   --out      where the two files go (default ./NAME-stations)
# Run again, it keeps the database and gives the user a new password.
set -euo pipefail

usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit "${1:-2}"
}

name="" network="" host="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --network) network="${2:?}"; shift 2 ;;
    --host) host="${2:?}"; shift 2 ;;
    --out) out="${2:?}"; shift 2 ;;
    -h|--help) usage 0 ;;
    -*) usage ;;
    *) [ -z "$name" ] || usage; name="$1"; shift ;;
  esac
done
[ -n "$name" ] || usage
if ! [[ "$name" =~ ^[a-z_][a-z0-9_]{0,62}$ ]]; then
  echo "pg_venue: the name must be lower-case letters, digits and _ (starting with a letter)" >&2
  exit 2
fi
if [ -n "$network" ] && ! [[ "$network" =~ ^[0-9a-fA-F.:]+/[0-9]+$ ]]; then
  echo "pg_venue: --network wants an address range such as 192.168.1.0/24" >&2
  exit 2
fi
out="${out:-./$name-stations}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The package, and its cluster running.
if ! dpkg-query -W -f='${Status}' postgresql 2>/dev/null | grep -q "install ok installed"; then
  echo "pg_venue: installing postgresql"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends postgresql
fi
first_cluster() {
  read -r version cluster port status <<<"$(pg_lsclusters --no-header | awk 'NR==1 {print $1, $2, $3, $4}')" || true
}
first_cluster
if [ -z "${version:-}" ]; then
  $SUDO pg_createcluster "$(ls /usr/lib/postgresql | sort -n | tail -1)" main
  first_cluster
fi
if [ "$status" != "online" ]; then $SUDO pg_ctlcluster "$version" "$cluster" start; fi
conf="/etc/postgresql/$version/$cluster"

psql_admin() { $SUDO runuser -u postgres -- psql -X -q -v ON_ERROR_STOP=1 -p "$port" "$@"; }

# The user with a new password: given on standard input, so it is in no command line.
password="$(openssl rand -base64 24 | tr -d '/+=' | cut -c1-24)"
psql_admin -d postgres <<SQL
SELECT format('CREATE ROLE %I LOGIN', '$name') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$name') \gexec
\set pw '$password'
ALTER ROLE "$name" LOGIN PASSWORD :'pw';
SQL
# The database: UTF8, owned by the venue's user (its tables are made by the program).
if ! psql_admin -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$name'" | grep -q 1; then
  $SUDO runuser -u postgres -- createdb -p "$port" -O "$name" -E UTF8 -T template0 "$name"
fi

# Who may connect: the venue's user to its database, by password, over the local socket and, when
# asked, from the stations' network.
hba="$conf/pg_hba.conf"
changed=0
add_rule() {
  if ! $SUDO grep -qF "$1" "$hba"; then
    # Before the general rules, which would otherwise decide first.
    $SUDO sed -i "0,/^\(local\|host\)/s||$(printf '%s' "$1" | sed 's/[\\&|]/\\&/g')\n&|" "$hba"
    changed=1
  fi
}
add_rule "local   $name   $name   scram-sha-256"
if [ -n "$network" ]; then
  add_rule "host    $name   $name   $network   scram-sha-256"
  if ! psql_admin -d postgres -tAc "SHOW listen_addresses" | grep -qx '\*'; then
    psql_admin -d postgres -c "ALTER SYSTEM SET listen_addresses = '*'"
    $SUDO pg_ctlcluster "$version" "$cluster" restart
    changed=0
  fi
fi
if [ "$changed" = 1 ]; then $SUDO pg_ctlcluster "$version" "$cluster" reload; fi

# The stations' setting.
if [ -z "$host" ]; then
  if [ -n "$network" ]; then
    host="$(hostname -I | awk '{print $1}')"
  else
    host="$(psql_admin -d postgres -tAc "SHOW unix_socket_directories" | cut -d, -f1)"
  fi
fi
mkdir -p "$out"
umask 077
cat >"$out/hdserver.conf" <<CONF
# The database server of this venue (scripts/pg_venue.sh). The password is in hdserver.pgpass.
host = $host
port = $port
dbname = $name
user = $name
CONF
printf '*:*:%s:%s:%s\n' "$name" "$name" "$password" >"$out/hdserver.pgpass"
chmod 600 "$out/hdserver.pgpass"
chmod 644 "$out/hdserver.conf"
if [ -n "${SUDO_USER:-}" ]; then chown -R "$SUDO_USER" "$out"; fi
unset password

echo "pg_venue: database $name on PostgreSQL $version (port $port) is ready for the stations."
echo "pg_venue: copy $out/hdserver.conf and $out/hdserver.pgpass into each station's working folder"
echo "          (hdserver.pgpass must stay mode 0600, owned by the station's user)."
