#!/usr/bin/env bash
# Makes this machine the database server of a venue whose stations share one set of data.
# Installs Debian's PostgreSQL, makes a user and a database (UTF8) for the venue with a new random
# password, lets the stations of a network in when asked (over TLS only, by password), and writes
# the stations' connection setting into a new folder: copy hdserver.conf, hdserver.pgpass and, with
# --network, the server's certificate hdserver.crt from it into each station's working folder (see
# the README, "Several stations"). The password is written to hdserver.pgpass alone (mode 0600),
# never shown or logged: the server is given its verifier, never the password.
#
#   sudo scripts/pg_venue.sh NAME [--network 192.168.1.0/24] [--host ADDRESS] [--out FOLDER]
#
#   NAME       the venue's database and user (letters, digits, _)
#   --network  the stations' network, let in by password over TLS (without it: stations on this
#              machine, through the local socket)
#   --host     the name or address the stations reach this machine by; the server's certificate
#              is made for it (default: its first address with --network, else the socket folder)
#   --out      where the files go (default ./NAME-stations): made new, mode 0700; an existing folder
#              is taken only when it is the invoking user's and no one else may write in it
# Run again, it keeps the database, gives the user a new password and replaces the venue's rules.
set -euo pipefail

usage() {
  sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit "${1:-2}"
}

die() {
  echo "pg_venue: $*" >&2
  exit 1
}

# ---- The files this script writes. A test sources the script and runs these on a scratch folder.

# The user who asked for the run: through sudo the one who called it, else this one (numbers).
invoking_uid() { echo "${SUDO_UID:-$(id -u)}"; }
invoking_gid() { echo "${SUDO_GID:-$(id -g)}"; }

# check_out_folder FOLDER: refuses a folder the files may not go to: a link, something that is not
# a folder, a folder of another user than the invoking one or one others may write in, and links
# or other things than plain files at the names the files take.
check_out_folder() {
  local out="$1" mode f
  if [ -L "$out" ]; then die "$out is a link; give a folder of your own"; fi
  [ -e "$out" ] || return 0
  [ -d "$out" ] || die "$out is not a folder"
  [ "$(stat -c %u -- "$out")" = "$(invoking_uid)" ] || die "$out belongs to another user"
  mode="$(stat -c %a -- "$out")"
  if (((8#$mode & 8#022) != 0)); then die "$out may be written by others (mode $mode)"; fi
  for f in hdserver.conf hdserver.pgpass hdserver.crt; do
    if [ -L "$out/$f" ]; then die "$out/$f is a link: nothing is written through it"; fi
    if [ -e "$out/$f" ] && [ ! -f "$out/$f" ]; then die "$out/$f is not a plain file"; fi
  done
}

# make_out_folder FOLDER: a new folder of mode 0700, or an existing one that check_out_folder
# takes. Sets out_made to 1 when it was made.
out_made=0
make_out_folder() {
  check_out_folder "$1"
  if [ -e "$1" ]; then
    out_made=0
  else
    mkdir -m 700 -- "$1"
    out_made=1
  fi
}

# put_file FOLDER NAME MODE: standard input becomes FOLDER/NAME. It goes into a new temporary file
# in the folder first and is then moved over the name, which replaces whatever is there and never
# writes through it; a link or anything but a plain file at the name is refused.
written=()
put_file() {
  local dir="$1" name="$2" mode="$3" tmp
  if [ -L "$dir/$name" ]; then die "$dir/$name is a link: nothing is written through it"; fi
  if [ -e "$dir/$name" ] && [ ! -f "$dir/$name" ]; then die "$dir/$name is not a plain file"; fi
  tmp="$(mktemp -- "$dir/.$name.XXXXXX")"
  if ! cat >"$tmp" || ! chmod "$mode" -- "$tmp" || ! mv -T -- "$tmp" "$dir/$name"; then
    rm -f -- "$tmp"
    die "$dir/$name cannot be written"
  fi
  written+=("$dir/$name")
}

# write_station_files FOLDER HOST PORT NAME [CERTIFICATE]: the stations' setting in FOLDER (made as
# make_out_folder says), the password read from standard input. With a certificate the stations
# talk TLS and check that the server is the one of that certificate, under the name HOST.
write_station_files() {
  local out="$1" host="$2" port="$3" name="$4" cert="${5:-}" pw
  IFS= read -r pw || [ -n "$pw" ] || die "no password given"
  make_out_folder "$out"
  written=()
  put_file "$out" hdserver.conf 644 < <(
    echo "# The database server of this venue (scripts/pg_venue.sh). The password is in hdserver.pgpass."
    echo "host = $host"
    echo "port = $port"
    echo "dbname = $name"
    echo "user = $name"
    if [ -n "$cert" ]; then
      echo "# Only over TLS, to the server of this certificate (hdserver.crt beside this file)."
      echo "sslmode = verify-full"
      echo "sslrootcert = hdserver.crt"
    fi
  )
  put_file "$out" hdserver.pgpass 600 <<<"*:*:$name:$name:$pw"
  pw=""
  if [ -n "$cert" ]; then put_file "$out" hdserver.crt 644 <"$cert"; fi
  # Only what was written here goes to the user who asked, never what else the folder holds.
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ]; then
    chown -h -- "$(invoking_uid):$(invoking_gid)" "${written[@]}"
    if [ "$out_made" = 1 ]; then chown -h -- "$(invoking_uid):$(invoking_gid)" "$out"; fi
  fi
}

# make_server_cert FOLDER HOST: FOLDER/hdserver.crt and FOLDER/hdserver.key (mode 0600), a
# certificate of its own for the server under the name or address HOST, valid ten years. The
# stations take it as the one certificate they trust.
make_server_cert() {
  local dir="$1" host="$2" san tmpkey tmpcrt
  if [[ "$host" =~ ^[0-9.]+$ || "$host" == *:* ]]; then san="IP:$host"; else san="DNS:$host"; fi
  tmpkey="$(mktemp -- "$dir/.hdserver.key.XXXXXX")"
  tmpcrt="$(mktemp -- "$dir/.hdserver.crt.XXXXXX")"
  if ! openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
    -subj "/CN=$host" -addext "subjectAltName=$san" -keyout "$tmpkey" -out "$tmpcrt" 2>/dev/null; then
    rm -f -- "$tmpkey" "$tmpcrt"
    die "the server's certificate cannot be made"
  fi
  chmod 600 -- "$tmpkey"
  chmod 644 -- "$tmpcrt"
  mv -T -- "$tmpkey" "$dir/hdserver.key"
  mv -T -- "$tmpcrt" "$dir/hdserver.crt"
}

# cert_names_host CERTIFICATE HOST: whether the certificate is one for HOST.
cert_names_host() {
  local how=-checkhost
  if [[ "$2" =~ ^[0-9.]+$ || "$2" == *:* ]]; then how=-checkip; fi
  [ -f "$1" ] && openssl x509 -in "$1" -noout "$how" "$2" 2>/dev/null | grep -q " does match "
}

# scram_verifier: the password on standard input becomes the server's SCRAM-SHA-256 verifier of it
# (RFC 5802 and 7677, 4096 rounds, a random salt of 16 bytes), as the server stores it. The server
# takes a verifier as it stands, so the password itself never reaches it.
scram_verifier() {
  perl -MDigest::SHA=hmac_sha256,sha256 -MMIME::Base64=encode_base64 -e '
    my $pw = <STDIN>;
    defined $pw or die "no password given\n";
    chomp $pw;
    open(my $rnd, "<:raw", "/dev/urandom") or die "no random source\n";
    read($rnd, my $salt, 16) == 16 or die "no random source\n";
    my $rounds = 4096;
    my $u = hmac_sha256($salt . "\x00\x00\x00\x01", $pw);
    my $salted = $u;
    for (2 .. $rounds) { $u = hmac_sha256($u, $pw); $salted ^= $u; }
    my $stored = sha256(hmac_sha256("Client Key", $salted));
    my $server = hmac_sha256("Server Key", $salted);
    print "SCRAM-SHA-256\$$rounds:", encode_base64($salt, ""), "\$", encode_base64($stored, ""), ":",
      encode_base64($server, ""), "\n";
  '
}

# set_venue_password NAME: the venue's user NAME (made when missing) takes the password given on
# standard input. The statement carries the verifier alone, and the session logs none of its
# statements, so neither the password nor its verifier is in the server's log however statement
# logging is set. Runs through psql_admin (the cluster's superuser).
set_venue_password() {
  local name="$1" verifier
  verifier="$(scram_verifier)" || die "the password's verifier cannot be made"
  [[ "$verifier" =~ ^SCRAM-SHA-256\$4096:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$ ]] ||
    die "the password's verifier cannot be made"
  psql_admin -d postgres <<SQL
SET log_statement = 'none';
SET log_min_duration_statement = -1;
SET log_min_error_statement = 'panic';
SELECT format('CREATE ROLE %I LOGIN', '$name') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '$name') \gexec
\set pw '$verifier'
ALTER ROLE "$name" LOGIN PASSWORD :'pw';
SQL
}

# venue_rules NAME [NETWORK]: who may connect: the venue's user to its database, by password, over
# the local socket and, when asked, from the stations' network over TLS alone.
venue_rules() {
  printf 'local   %s   %s   scram-sha-256\n' "$1" "$1"
  if [ -n "${2:-}" ]; then printf 'hostssl %s   %s   %s   scram-sha-256\n' "$1" "$1" "$2"; fi
}

# put_venue_rules HBA NAME RULES: the venue's earlier rules (database and user NAME) leave the file
# and RULES go in before the general rules, which would otherwise decide first. Prints "changed"
# when the file is not as it was. The file keeps its owner and mode.
put_venue_rules() {
  local hba="$1" name="$2" rules="$3" tmp
  tmp="$(mktemp -- "$(dirname -- "$hba")/.pg_hba.XXXXXX")"
  RULES="$rules" awk -v name="$name" '
    BEGIN { rules = ENVIRON["RULES"]; placed = 0 }
    $1 ~ /^(local|host|hostssl|hostnossl|hostgssenc|hostnogssenc)$/ && $2 == name && $3 == name { next }
    !placed && /^(local|host)/ { print rules; placed = 1 }
    { print }
    END { if (!placed) print rules }
  ' "$hba" >"$tmp"
  chown --reference="$hba" -- "$tmp" 2>/dev/null || true
  chmod --reference="$hba" -- "$tmp"
  if cmp -s -- "$tmp" "$hba"; then
    rm -f -- "$tmp"
  else
    mv -T -- "$tmp" "$hba"
    echo changed
  fi
}

# ---- The run.

main() {
  local name="" network="" host="" out=""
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
  if [ -n "$host" ] && ! [[ "$host" =~ ^[A-Za-z0-9._:/-]+$ ]]; then
    echo "pg_venue: --host wants a host name or an address" >&2
    exit 2
  fi
  out="${out:-./$name-stations}"
  # Refused before anything on the server changes (a new password the stations never got).
  check_out_folder "$out"

  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

  # The package, and its cluster running.
  if ! dpkg-query -W -f='${Status}' postgresql 2>/dev/null | grep -q "install ok installed"; then
    echo "pg_venue: installing postgresql"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends postgresql
  fi
  local version="" cluster="" port="" status=""
  read -r version cluster port status <<<"$(pg_lsclusters --no-header | awk 'NR==1 {print $1, $2, $3, $4}')" || true
  if [ -z "$version" ]; then
    $sudo pg_createcluster "$(find /usr/lib/postgresql -mindepth 1 -maxdepth 1 -printf '%f\n' | sort -n | tail -1)" main
    read -r version cluster port status <<<"$(pg_lsclusters --no-header | awk 'NR==1 {print $1, $2, $3, $4}')" || true
  fi
  if [ "$status" != "online" ]; then $sudo pg_ctlcluster "$version" "$cluster" start; fi
  local conf="/etc/postgresql/$version/$cluster"

  psql_admin() { $sudo runuser -u postgres -- psql -X -q -v ON_ERROR_STOP=1 -p "$port" "$@"; }

  # The user with a new password: given on standard input, so it is in no command line, and sent to
  # the server as its verifier alone.
  local password
  password="$(openssl rand -base64 24 | tr -d '/+=' | cut -c1-24)"
  set_venue_password "$name" <<<"$password"
  # The database: UTF8, owned by the venue's user (its tables are made by the program).
  if ! psql_admin -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$name'" | grep -q 1; then
    $sudo runuser -u postgres -- createdb -p "$port" -O "$name" -E UTF8 -T template0 "$name"
  fi

  # How the stations reach this machine.
  if [ -z "$host" ]; then
    if [ -n "$network" ]; then
      host="$(hostname -I | awk '{print $1}')"
    else
      host="$(psql_admin -d postgres -tAc "SHOW unix_socket_directories" | cut -d, -f1)"
    fi
  fi

  # Over the network the server speaks TLS with a certificate of its own for that name, one for the
  # cluster; a certificate for another name is replaced (the stations of other venues of this
  # server then need the new hdserver.crt too).
  local cert="" restart=0 reload=0
  if [ -n "$network" ]; then
    cert="$conf/hdserver.crt"
    if ! $sudo test -f "$conf/hdserver.key" || ! cert_names_host "$cert" "$host"; then
      if [ -f "$cert" ]; then
        echo "pg_venue: the server's certificate is made anew for $host: every station needs the new hdserver.crt"
      fi
      $sudo bash -c "$(declare -f die make_server_cert); make_server_cert \"\$1\" \"\$2\"" _ "$conf" "$host"
      $sudo chown postgres:postgres "$conf/hdserver.key" "$cert"
    fi
    psql_admin -d postgres -v crt="$cert" -v key="$conf/hdserver.key" <<'SQL'
ALTER SYSTEM SET ssl = on;
ALTER SYSTEM SET ssl_cert_file = :'crt';
ALTER SYSTEM SET ssl_key_file = :'key';
SQL
    reload=1
    if ! psql_admin -d postgres -tAc "SHOW listen_addresses" | grep -qx '\*'; then
      psql_admin -d postgres -c "ALTER SYSTEM SET listen_addresses = '*'"
      restart=1
    fi
  fi

  # Who may connect: this venue's rules replace the ones an earlier run wrote.
  local changed
  changed="$($sudo bash -c "$(declare -f put_venue_rules); put_venue_rules \"\$1\" \"\$2\" \"\$3\"" _ \
    "$conf/pg_hba.conf" "$name" "$(venue_rules "$name" "$network")")"
  if [ "$changed" = changed ]; then reload=1; fi
  if [ "$restart" = 1 ]; then
    $sudo pg_ctlcluster "$version" "$cluster" restart
  elif [ "$reload" = 1 ]; then
    $sudo pg_ctlcluster "$version" "$cluster" reload
  fi

  # The stations' setting.
  umask 077
  local copy
  if [ -n "$cert" ]; then
    copy="$(mktemp)"
    $sudo cat "$cert" >"$copy"
    write_station_files "$out" "$host" "$port" "$name" "$copy" <<<"$password"
    rm -f -- "$copy"
  else
    write_station_files "$out" "$host" "$port" "$name" <<<"$password"
  fi
  unset password

  echo "pg_venue: database $name on PostgreSQL $version (port $port) is ready for the stations."
  if [ -n "$cert" ]; then
    echo "pg_venue: copy $out/hdserver.conf, $out/hdserver.pgpass and $out/hdserver.crt into each station's"
    echo "          working folder (hdserver.pgpass must stay mode 0600, owned by the station's user)."
  else
    echo "pg_venue: copy $out/hdserver.conf and $out/hdserver.pgpass into each station's working folder"
    echo "          (hdserver.pgpass must stay mode 0600, owned by the station's user)."
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
