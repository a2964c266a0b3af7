#!/usr/bin/env bash
# The key pair that a referee on this machine signs its verdicts with, made once and kept in FOLDER:
#     scripts/referee-key.sh FOLDER
# prints the seed of the signing key and the public key, in hex, on two lines. Only its owner can read the seed.
set -euo pipefail
folder=$1
seed_file=$folder/referee.key
mkdir -p "$folder"
if [[ ! -s $seed_file ]]; then
    (umask 077 && openssl rand -hex 32 >"$seed_file.new")
    mv "$seed_file.new" "$seed_file"
fi
seed=$(tr -d '[:space:]' <"$seed_file")
[[ $seed =~ ^[0-9a-f]{64}$ ]] || {
    echo "$seed_file does not hold the 64 hex digits of a key's seed" >&2
    exit 1
}
# An Ed25519 private key in PKCS #8 is this prefix and the seed; its public key is the last 32 bytes of the
# public key's own encoding.
public=$(xxd -r -p <<<"302e020100300506032b657004220420$seed" |
    openssl pkey -inform DER -pubout -outform DER | tail -c 32 | xxd -p -c 64)
echo "$seed"
echo "$public"
