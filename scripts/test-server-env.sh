# Sourced by the test scripts (with $root set): when TOOLCRIB_TEST_PG is unset, starts a PostgreSQL server
# of our own on loopback for the run, stopped when the calling script exits, and exports its connection
# line; sets the offscreen platform for the tests.
if [ -z "${TOOLCRIB_TEST_PG:-}" ]; then
  pgdir=$(mktemp -d /tmp/toolcrib-pg.XXXXXX)
  trap '"$root/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
  TOOLCRIB_TEST_PG=$("$root/scripts/pg-test-server.sh" start "$pgdir")
  export TOOLCRIB_TEST_PG
fi
export QT_QPA_PLATFORM=offscreen
