#!/usr/bin/env bash
# Runs each attack against a fresh QLXServer on loopback with 8 clients joined,
# then prints whether those clients stayed and whether a newcomer joined
# within 5 seconds. Not part of CI. Attacks come from 127.0.0.1, the players'
# address, except those whose limit is per address (idle, logins: from
# 127.0.0.2; their -same runs show what a player sharing the address sees). Every attack stops by itself (seconds and
# counts are bounded) and targets 127.0.0.1 only.
#
#   Tools/HostileTraffic/run-attacks.sh [attack...]     (default: all)
#   ATTACK_SECONDS=10 sets how long each attack lasts.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/attack
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target QLXServer QLXNetClient QLXAttack >/dev/null
bin="$build/bin"
seconds="${ATTACK_SECONDS:-10}"
attacks=("$@")
[ ${#attacks[@]} -eq 0 ] && attacks=(empty-slow empty garbage oversized halfopen idle idle-same bigpacket logins logins-same forgedname churn)

work=$(mktemp -d)
trap 'if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi' EXIT
cp -r Config "$work/Config"
mkdir -p "$work/Saved/Config/LinuxServer"
password="attack-run-$$"
game_ini() { # max players
	printf '[/Script/QLXContent.DefaultMatchGameMode]\nRequiresPassword=True\nServerPassword=%s\n[/Script/Engine.GameSession]\nMaxPlayers=%s\n' \
		"$password" "$1" >"$work/Saved/Config/LinuxServer/Game.ini"
}

wait_for() { # file text count timeout
	local end=$((SECONDS + $4))
	while [ $SECONDS -lt $end ]; do
		[ "$(grep -c -- "$2" "$1" 2>/dev/null || true)" -ge "$3" ] && return 0
		sleep 0.1
	done
	return 1
}

rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

printf '%-11s %-7s %-9s %-10s %s\n' attack stayed newcomer server_MiB notes
for attack in "${attacks[@]}"; do
	game_ini 16
	secs=$seconds
	if [ "$attack" = churn ]; then game_ini 80; secs=60; fi
	port=$("$bin/QLXAttack" freeport)
	out="$work/$attack"
	QLX_PROJECT_DIR="$work" "$bin/QLXServer" -port="$port" >"$out.server" 2>&1 &
	server=$!
	if ! wait_for "$out.server" "Listening for clients" 1 30; then
		echo "$attack: the server did not start"; kill "$server" 2>/dev/null || true; continue
	fi
	"$bin/QLXNetClient" "127.0.0.1:$port" "?Name=Stay?pass=$password" -clients=8 -duration=$((secs + 6)) -timeout=20 >"$out.stay" 2>&1 &
	stay=$!
	wait_for "$out.server" "Join succeeded" 8 30 || true
	rss_before=$(rss_kib "$server")

	case "$attack" in
	empty-slow) args=(empty -rate=100) ;;
	empty) args=(empty -rate=20000) ;;
	garbage) args=(garbage -rate=20000) ;;
	oversized) args=(oversized -rate=2000) ;;
	halfopen) args=(halfopen -rate=1000 -count=2000) ;;
	idle) args=(idle -count=64 -from=127.0.0.2) ;;   # per-address bounds: see the -same runs
	idle-same) args=(idle -count=64) ;;
	bigpacket) args=(bigpacket -count=16) ;;
	logins) args=(logins -rate=480 -from=127.0.0.2) ;;  # the limit is per address: the attacker's own is blocked
	logins-same) args=(logins -rate=480) ;;             # from the address the players use: they are blocked too
	churn) args=(churn -count=10) ;;
	forgedname) args=(forgedname) ;;
	*) args=("$attack") ;;
	esac
	QLX_ATTACK_PASSWORD="$password" "$bin/QLXAttack" -port="$port" -seconds="$secs" "${args[@]}" >"$out.attack" 2>&1 &
	attacker=$!
	sleep 2
	newcomer=no
	"$bin/QLXNetClient" "127.0.0.1:$port" "?Name=Newcomer?pass=$password" -timeout=5 >"$out.newcomer" 2>&1 && newcomer=yes
	rss_peak=$(rss_kib "$server")
	wait "$attacker" || true
	stayed=no
	wait "$stay" && grep -q "8 of 8 joined, 0 refused, 0 failed" "$out.stay" && stayed=yes
	kill -TERM "$server" 2>/dev/null || true
	wait "$server" || true

	log="$work/Saved/Logs/QLXServer.log"
	notes="$(grep -c "" "$log") log lines"
	[ "$attack" = forgedname ] && notes="$notes, forged lines: $(grep -c '^LogNet: Join succeeded: Admin' "$log" || true)"
	[ "$newcomer" = no ] && notes="$notes; newcomer: $(tail -2 "$out.newcomer" | head -1)"
	[ "$stayed" = no ] && notes="$notes; stay: $(grep -v 'joined as' "$out.stay" | tail -2 | tr '\n' ' ')"
	printf '%-11s %-7s %-9s %-10s %s\n' "$attack" "$stayed" "$newcomer" "$(( rss_before / 1024 ))->$(( rss_peak / 1024 ))" "$notes"
	grep -E "Skipped|Refused|Dropped|Closed [0-9]+ conn|Replaced|failed logins" "$log" | sed "s/^/    /" | head -4 || true
	sed 's/^/    attacker: /' "$out.attack" | grep -v "^    attacker: Log" | tail -3 || true
done
