#pragma once
// The wake-up schedule: the interface wakes at a weekday and time, takes a number of points
// at a fixed period and keeps them in its memory. It lives for the run only and is handed
// to the interface when the program closes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A weekday, an hour and a minute of the PC's local time.
struct TjourHeure {
    int jour = 1; // 1 Monday .. 7 Sunday
    int heure = 0;
    int minute = 0;
};

// The weekday, hour and minute `minutes` after `maintenant`.
TjourHeure JourHeureDans(int minutes, const QDateTime &maintenant);

// "Lundi" .. "Dimanche" for 1..7; empty outside.
QString NomJour(int jour);

class TReveil
{
public:
    int JourD = 1;
    int HeureD = 0;
    int MinuteD = 0;
    int deltaJour = 0;
    int deltaHeure = 0;
    int deltaMinute = 1;
    int Nbre = 32;
    bool actif = false;

    // Period between two points, in minutes.
    int periodeMinutes() const { return deltaJour * 1440 + deltaHeure * 60 + deltaMinute; }

    // "ZPREVEIL j h m dj dh dm n". A start already past today moves to three minutes from
    // now (the record itself changes), so the interface does not wait a week.
    QByteArray commande(const QDateTime &maintenant);
};
