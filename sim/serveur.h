#pragma once

class AppareilZelmo;
class EntreesVivantes;
class LignePty;
class Transcription;

struct OptionsServeur {
    bool rapide = false;        // no pacing of the bytes on the line
    int fdArret = -1;           // readable when the emulator must stop (signal pipe)
    int fdEntree = -1;          // stop at end of file on it (-1: not watched)
    EntreesVivantes *entrees = nullptr;   // the inputs file of --inputs, when given
};

// Serves the device on the line until stopped, hung up by a fault, or the watched input ends.
// Bytes leave at the device's speed (one byte per 10 bit times) unless rapide; when the port is
// set to another speed than the device's, what arrives is garbage.
void serveLigne(AppareilZelmo &appareil, LignePty &ligne, Transcription &transcription, const OptionsServeur &options);
