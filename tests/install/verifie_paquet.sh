#!/usr/bin/env bash
# Builds the Debian package of a Release build configured with -DCMAKE_INSTALL_PREFIX=/usr and
# checks it: its dependencies, that apt would install it here, and the installed tree it holds
# (the same checks as the DESTDIR installation, on the package's own contents).
#   verifie_paquet.sh BUILD
set -euo pipefail
build=$(realpath "$1")
ici=$(cd "$(dirname "$0")" && pwd)
echec() { echo "ÉCHEC: $*" >&2; exit 1; }

rm -f "$build"/varnel2_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
paquets=("$build"/varnel2_*.deb)
[ ${#paquets[@]} -eq 1 ] && [ -f "${paquets[0]}" ] || echec "cpack n'a pas fait un paquet varnel2"
deb=${paquets[0]}

racine=$(mktemp -d)
trap 'rm -rf "$racine"' EXIT
dpkg-deb -x "$deb" "$racine"

# Every library a packaged program links to comes from a package in Depends (found by
# dpkg-shlibdeps), and so do the French texts of Qt's own dialogs; no development package.
depends=$(dpkg-deb -f "$deb" Depends)
noms=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
dependance() { grep -qxF "$1" <<<"$noms" || echec "$1 manque dans Depends: $depends"; }
while IFS= read -r programme; do
  while read -r nom _ chemin _; do
    grep -qx "$nom" < <(objdump -p "$programme" | awk '/NEEDED/ {print $2}') || continue
    paquet=$(dpkg -S "$chemin" 2>/dev/null || dpkg -S "/usr$chemin" 2>/dev/null || dpkg -S "$(realpath "$chemin")") \
      || echec "$chemin n'appartient à aucun paquet"
    dependance "${paquet%%:*}"
  done < <(ldd "$programme" | grep '=> /')
done < <(find "$racine" -type f -perm -u+x)
dependance qt6-translations-l10n
if grep -q -- '-dev$' <<<"$noms"; then echec "paquet de développement dans Depends: $depends"; fi
dpkg-deb -I "$deb" conffiles | grep -qx '/etc/varnel2/varnel2.CAP' \
  || echec "la table des capsules n'est pas un fichier de configuration du paquet"
# apt resolves every dependency on this machine (simulated: the machine is left as it is).
apt-get install -s -qq "$deb" >/dev/null 2>&1 || apt-get install -s "$deb" || echec "apt ne peut pas l'installer"

for etape in arbre bureau demo; do
  "$ici/verifie_installation.sh" "$build" "$racine" "$etape"
done
echo "paquet: $(basename "$deb") ($depends)"
