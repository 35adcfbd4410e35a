# Sourced by scripts/test and scripts/bench: starts a PostgreSQL cluster of its own in a temporary
# folder (fsync off, loopback only, trust authentication), with one database, and sets
# THROWAWAY_POSTGRES_URL to it. The cluster is stopped and removed when the script exits.
# PostgreSQL refuses to run as root, so as root the cluster belongs to the postgres user.
throwaway_postgres() {
  local database=$1
  pgdir=$(mktemp -d /tmp/velquor-pg.XXXXXX)
  pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  as_pg=()
  if ((EUID == 0)); then
    chown postgres: "$pgdir"
    as_pg=(runuser -u postgres --)
  fi
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  trap stop_throwaway_postgres EXIT
  "${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -U velquor --auth=trust -E UTF8 >/dev/null
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$pgdir -c fsync=off" start >/dev/null
  "${as_pg[@]}" "$pgbin/createdb" -h 127.0.0.1 -p "$port" -U velquor "$database"
  THROWAWAY_POSTGRES_URL="postgresql://velquor@127.0.0.1:$port/$database"
}

stop_throwaway_postgres() {
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
