#!/usr/bin/env bash
# Starts the Debian Firebird 3 server on loopback (installing it when missing) and makes sure
# the host's database login exists, so the tests can cover databases reached over the network.
# The login comes from SIGAP_DB_USER / SIGAP_DB_PASSWORD, defaulting to the host's.
set -euo pipefail

user="${SIGAP_DB_USER:-OBSIRCA8}"
password="${SIGAP_DB_PASSWORD:-qdnx}"

if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends firebird3.0-server
fi

if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  /etc/init.d/firebird3.0 start >/dev/null
  for _ in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 0.2
  done
fi

# The package writes a random SYSDBA password here.
# shellcheck disable=SC1091
. /etc/firebird/3.0/SYSDBA.password
svc=(fbsvcmgr localhost:service_mgr user SYSDBA password "$ISC_PASSWORD")
if "${svc[@]}" action_display_user 2>/dev/null | awk '{print $1}' | grep -qx "$user"; then
  "${svc[@]}" action_modify_user sec_username "$user" sec_password "$password" >/dev/null
else
  "${svc[@]}" action_add_user sec_username "$user" sec_password "$password" >/dev/null
fi
echo "Firebird server listening on 127.0.0.1:3050 (login $user)"
