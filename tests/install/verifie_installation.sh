#!/usr/bin/env bash
# Checks an installed tree of Varnel 2: what `cmake --install` put under a DESTDIR, or the
# contents of the Debian package.
#   verifie_installation.sh BUILD RACINE installe   install BUILD into RACINE (DESTDIR)
#   verifie_installation.sh BUILD RACINE arbre      exactly the expected files, usable as installed
#   verifie_installation.sh BUILD RACINE bureau     the desktop entry and the icon
#   verifie_installation.sh BUILD RACINE demo       the installed varnel2 --demo --screenshot, under xvfb-run,
#                                                   and varnel2-cli --demo detect
# BUILD is the build tree whose packaging/installation.env says what to expect.
set -euo pipefail
build=$1 racine=$2 etape=$3
# shellcheck source=/dev/null
. "$build/packaging/installation.env"

echec() { echo "ÉCHEC: $*" >&2; exit 1; }

installe() {
  rm -rf "$racine"
  DESTDIR="$racine" "${CMAKE:-cmake}" --install "$build" >/dev/null
}

arbre() {
  local attendu=() p
  for p in $PROGRAMMES; do attendu+=("$BINDIR/$p"); done
  attendu+=("$DATADIR/applications/varnel2.desktop"
            "$DATADIR/icons/hicolor/scalable/apps/varnel2.svg"
            "$DOSSIER_CAP/varnel2.CAP")
  local present
  present=$(cd "$racine" && find . -type f -o -type l | sed 's|^\.||' | sort)
  diff <(printf '%s\n' "${attendu[@]}" | sort) <(echo "$present") \
    || echec "les fichiers installés ne sont pas ceux attendus (< attendu, > installé)"
  for p in $PROGRAMMES; do
    [ -x "$racine$BINDIR/$p" ] || echec "$BINDIR/$p n'est pas exécutable"
    # A search path into the build tree would work here and nowhere else.
    if readelf -d "$racine$BINDIR/$p" | grep -E 'RPATH|RUNPATH'; then
      echec "$BINDIR/$p garde un chemin de recherche de bibliothèques"
    fi
  done
  # The table lies where the program looks for it, and is the built-in one.
  local vu
  vu=$(realpath -m "$racine$BINDIR/$CAP_RELATIF")
  [ "$vu" = "$(realpath -m "$racine$DOSSIER_CAP/varnel2.CAP")" ] \
    || echec "le programme cherche la table des capsules en $vu"
  cmp "$racine$DOSSIER_CAP/varnel2.CAP" "$SOURCE/model/Capsules.cap" \
    || echec "la table des capsules installée n'est pas celle du programme"
}

bureau() {
  local entree="$racine$DATADIR/applications/varnel2.desktop" sortie
  [ -f "$entree" ] || echec "pas d'entrée de bureau"
  # Hints (two main categories, as wanted) are not faults; errors and warnings are.
  sortie=$(desktop-file-validate "$entree" 2>&1) || echec "$sortie"
  if grep -Ev ': hint: ' <<<"$sortie" | grep -q .; then echec "$sortie"; fi
  grep -qx 'Categories=Education;Science;' "$entree" || echec "catégories"
  local exec icone
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entree")
  [ -x "$racine$BINDIR/$exec" ] || echec "Exec=$exec n'est pas un programme installé"
  icone=$(sed -n 's/^Icon=//p' "$entree")
  xmllint --noout "$racine$DATADIR/icons/hicolor/scalable/apps/$icone.svg" \
    || echec "l'icône $icone.svg n'est pas un SVG lisible"
}

demo() {
  local dossier
  dossier=$(mktemp -d)
  trap 'rm -rf "$dossier"' RETURN
  mkdir -m 700 "$dossier/run"
  local image="$dossier/fenetre.png"
  # A home of its own, no emulator named from outside: the installed one, beside the program, is
  # used. No session bus, as for the other X tests (libdbus leaks when it looks for one).
  env -u VARNEL_ZELMO_SIM -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS=disabled: \
    HOME="$dossier" XDG_RUNTIME_DIR="$dossier/run" \
    XDG_CONFIG_HOME="$dossier/config" XDG_DATA_HOME="$dossier/data" VARNEL_INSTANCE="installation-$$" \
    timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    "$racine$BINDIR/varnel2" --demo --screenshot "$image" >/dev/null \
    || echec "varnel2 --demo --screenshot installé a échoué"
  local taille
  taille=$(file -b "$image")
  [[ $taille =~ ^PNG\ image\ data,\ ([0-9]+)\ x\ ([0-9]+) ]] || echec "pas d'image PNG: $taille"
  [ "${BASH_REMATCH[1]}" -ge 640 ] && [ "${BASH_REMATCH[2]}" -ge 400 ] || echec "fenêtre trop petite: $taille"
  [ -z "${VARNEL_IMAGE_DEMO:-}" ] || cp "$image" "$VARNEL_IMAGE_DEMO"
  # The program without a window, on the same installed emulator and capsule table.
  if [[ " $PROGRAMMES " == *" varnel2-cli "* ]]; then
    env -u VARNEL_ZELMO_SIM HOME="$dossier" XDG_RUNTIME_DIR="$dossier/run" \
      timeout 60 "$racine$BINDIR/varnel2-cli" --demo detect >"$dossier/detect.txt" \
      || echec "varnel2-cli --demo detect installé a échoué"
    grep -q '^Voie 0 : .* de .* à ' "$dossier/detect.txt" \
      || echec "varnel2-cli --demo detect installé ne trouve pas de capsule: $(cat "$dossier/detect.txt")"
  fi
}

case "$etape" in
  installe | arbre | bureau | demo) "$etape" ;;
  *) echec "étape inconnue: $etape" ;;
esac
