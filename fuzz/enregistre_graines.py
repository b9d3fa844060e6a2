#!/usr/bin/env python3
"""Records the seed corpus of the line harnesses from zelmo-sim's own replies.

    fuzz/enregistre_graines.py ZELMO_SIM [CORPUS_DIR]     (CORPUS_DIR: fuzz/corpus by default)

Each exchange is played against a fresh emulator (--fast, with a transcript); the bytes the
device put on the line are taken from the transcript (its TX lines) and written in the input
format of each harness: fuzz_trigger_avail (control byte, length byte, bytes), fuzz_acquisition
(12 setting bytes, then state byte, length byte, bytes), fuzz_reco_texte (the reply as is),
fuzz_memoire (the directory, then a page's samples, from an emulator holding one page of each
exercise) and fuzz_capteurs_speciaux (6 setting bytes, then the fork's count and records, the
paced radar counts, heart beats and period replies).
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import tty

# TetatAvail values used below (link/Protocole.h).
EA_RECO, EA_MEMO, EA_RESUL, EA_STOP_FOTRAK, EA_LIT_FOTRAK, EA_REVEIL, EA_PERIODE, EA_RADAR_AUTO = 0, 1, 2, 8, 9, 10, 11, 12
BINAIRE = 0x80


def desechappe(texte):
    octets = bytearray()
    i = 0
    while i < len(texte):
        c = texte[i]
        if c == "\\" and i + 1 < len(texte):
            n = texte[i + 1]
            if n == "x":
                octets.append(int(texte[i + 2:i + 4], 16))
                i += 4
                continue
            octets.append({"r": 13, "n": 10, "t": 9, "\\": 92}[n])
            i += 2
            continue
        octets.append(ord(c))
        i += 1
    return bytes(octets)


def echange(sim, commandes, attente=0.4, scenario=None):
    """Plays the commands (bytes, or a number of seconds to wait) and returns the device's bytes."""
    with tempfile.TemporaryDirectory() as dossier:
        journal = os.path.join(dossier, "journal")
        options = []
        if scenario is not None:
            options = ["--scenario", os.path.join(dossier, "scenario.ini")]
            pathlib.Path(options[1]).write_text(scenario, encoding="utf-8")
        p = subprocess.Popen([sim, "--fast", "--log", journal, "--quit-on-stdin-eof"] + options,
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            chemin = p.stdout.readline().strip()
            fd = os.open(chemin, os.O_RDWR | os.O_NOCTTY)
            tty.setraw(fd)
            for c in commandes:
                if isinstance(c, (int, float)):
                    time.sleep(c)
                else:
                    os.write(fd, c + b"\r")
            time.sleep(attente)
            os.close(fd)
        finally:
            p.stdin.close()
            p.wait(timeout=10)
        envoye = b""
        for ligne in pathlib.Path(journal).read_text(encoding="utf-8").splitlines():
            parties = ligne.split(" ", 2)
            if len(parties) == 3 and parties[1] == "TX":
                envoye += desechappe(parties[2])
        return envoye


def morceaux(controle, octets, taille=200):
    sortie = b""
    for i in range(0, len(octets), taille):
        bout = octets[i:i + taille]
        sortie += bytes([controle, len(bout)]) + bout
    return sortie


def ecrit(dossier, nom, contenu):
    dossier.mkdir(parents=True, exist_ok=True)
    (dossier / nom).write_bytes(contenu)


def main():
    sim = sys.argv[1]
    corpus = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else pathlib.Path(__file__).parent / "corpus")
    ligne, acq, reco = corpus / "fuzz_trigger_avail", corpus / "fuzz_acquisition", corpus / "fuzz_reco_texte"

    reco_texte = echange(sim, [b"ZRECO"])
    reco_binaire = echange(sim, [b"ZBIN", b"ZRECO"])
    ecrit(reco, "reco_texte", reco_texte)
    ecrit(ligne, "reco_texte", morceaux(EA_RECO, reco_texte, 7))
    ecrit(ligne, "reco_binaire", morceaux(EA_RECO | BINAIRE, reco_binaire))
    ecrit(ligne, "memo", morceaux(EA_MEMO, echange(sim, [b"ZMEMO"])))
    ecrit(ligne, "reveil", morceaux(EA_REVEIL, echange(sim, [b"ZLREVEIL"])))
    ecrit(ligne, "periode", morceaux(EA_PERIODE, echange(sim, [b"ZPER 100 10000 2 0 1"])))
    ecrit(ligne, "radar_auto", morceaux(EA_RADAR_AUTO, echange(sim, [b"ZRADARAUTO", 0.3, b"ZRADARS"])))
    ecrit(ligne, "fourche", morceaux(EA_STOP_FOTRAK, echange(sim, [b"ZCODINC 1", 0.3, b"ZSCODINC"]))
          + morceaux(EA_LIT_FOTRAK, echange(sim, [b"ZCODINC 1", 0.3, b"ZSCODINC", 0.2, b"ZLCODINC"])))

    # A time acquisition of 100 scans of sockets 0 and 1 every 10 ms, and one of socket 2 alone.
    deux = echange(sim, [b"ZBIN", b"ZAPS 2 100 10000 1 0 1", b"ZGOI", b"ZRESUL! 0 200"])
    ecrit(ligne, "resul", morceaux(EA_RESUL | BINAIRE, deux))
    # settings: sockets 0 and 1, 10 ms (1000 x 10 us), 100 points, threshold 512, rising.
    reglages = bytes([0x03, 0xE8, 0x03, 100, 0, 0, 0, 0, 0, 128, 0x01, 0])
    ecrit(acq, "temps_deux_voies", reglages + morceaux(0, deux))
    ecrit(acq, "attente_seuil", bytes([0x03, 0xE8, 0x03, 100, 0, 0x02, 50, 0, 40, 128, 0x09, 0]) + morceaux(1, deux))
    seul = echange(sim, [b"ZBIN", b"ZAPR1 2 300 1000", b"ZGOI", b"ZRESUL! 0 300"])
    ecrit(acq, "temps_une_voie", bytes([0x04, 0x64, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0x01, 0]) + morceaux(0, seul))
    memoire(sim, corpus / "fuzz_memoire")
    capteurs(sim, corpus / "fuzz_capteurs_speciaux")


# One page of each exercise the interface records, and a wake-up page.
MEMOIRE = """[interface]
model = graphic
[socket0]
family = 0
recognition = 80
[wakeup]
record = 3 14 30 0 1 0 24
[page1]
date = 14/05 10:30
inputs = 0 1
period-index = 10
samples = 60
recognitions = 80 179 0 0
[page2]
exercise = 1
samples = 40
[page3]
exercise = 2
samples = 30
[page4]
exercise = 3
samples = 40
[page5]
exercise = 6
samples = 30
[page6]
flags = 32
inputs = 0
samples = 24
recognitions = 80 0 0 0
"""

# fuzz_memoire's controls: 0 reads the directory (the chunk is its first bytes), 1 delivers
# bytes, 4 * page + 2 shows a page.
MEMO_LECTURE, MEMO_OCTETS = 0, 1


def memoire(sim, dossier):
    repertoire = echange(sim, [b"ZMEMO"], scenario=MEMOIRE)
    champs = [int(c) for c in repertoire.replace(b"\r", b"").split(b",") if c.strip()]
    lecture = morceaux(MEMO_LECTURE, repertoire[:200]) + morceaux(MEMO_OCTETS, repertoire[200:])
    for page in range(1, len(champs) // 38 + 1):
        debut, nombre = champs[38 * (page - 1) + 12], champs[38 * (page - 1) + 13]
        donnees = echange(sim, [b"ZBIN", b"ZRESUL %d %d" % (debut, nombre)], scenario=MEMOIRE)
        ecrit(dossier, "page%d" % page, lecture + bytes([4 * page + 2, 0]) + morceaux(MEMO_OCTETS, donnees))


# fuzz_capteurs_speciaux's controls: control % 5 picks the decoder (fork count, fork records,
# paced radar, heart beats, period), 0x80 puts the acquisition in progress, 0x10 hands the chunk
# to the frequency reading as its reply, 0x20 adds a tick of the heart rate.
SPEC_COMPTE, SPEC_ENREGISTREMENTS, SPEC_RADAR, SPEC_CARDIAQUE, SPEC_PERIODE = 0, 1, 2, 3, 4
SPEC_EN_COURS, SPEC_REPONSE_FREQUENCE, SPEC_TICK_CARDIAQUE = 0x80, 0x10, 0x20


# A fork with a strip going through at 0.2 m/s, a heart clip at 150 beats a minute and a
# 50 Hz signal on the fork's socket.
CAPTEURS = """[socket0]
family = 0
recognition = 220
frequency = 50
[socket1]
family = 0
recognition = 127
[heart]
rate = 150
[fork]
motion = speed
speed = 0.2
"""


def capteurs(sim, dossier):
    # settings: radar distance, fork pitch 0.0018 m; socket 0 active; synchro on socket 0; one
    # edge input; a 200-point page; the acquisition stopped (as when the fork's count is read).
    reglages = bytes([0x25, 0x01, 0, 1, 0, 200])
    lecture = echange(sim, [b"ZCODINC 1", 0.3, b"ZSCODINC", 0.2, b"ZLCODINC"], scenario=CAPTEURS)
    ecrit(dossier, "fourche", reglages + morceaux(SPEC_COMPTE, lecture[:2])
          + morceaux(SPEC_ENREGISTREMENTS, lecture[2:]))
    radar = echange(sim, [b"ZRADARAUTO", 0.3, b"ZRADARS"])
    ecrit(dossier, "radar_auto", reglages + morceaux(SPEC_RADAR | SPEC_EN_COURS, radar))
    battements = echange(sim, [b"ZDEF 1", b"ZLDEF", 2.0, b"ZSDEF"], scenario=CAPTEURS)
    ecrit(dossier, "cardiaque", reglages + morceaux(SPEC_CARDIAQUE | SPEC_EN_COURS | SPEC_TICK_CARDIAQUE, battements, 4))
    periode = echange(sim, [b"ZPER 100 10000 2 0 1"], scenario=CAPTEURS)
    ecrit(dossier, "periode", reglages + morceaux(SPEC_PERIODE | SPEC_REPONSE_FREQUENCE, periode)
          + morceaux(SPEC_PERIODE | SPEC_EN_COURS, periode))


if __name__ == "__main__":
    main()
