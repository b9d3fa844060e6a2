// The recognition reply, byte by byte, in both reply modes.

#include "link/DecodeReco.h"

#include <gtest/gtest.h>

namespace {
// Builds a 32-byte binary reply (8 + 4 + 4 + 4 + 12). The reading bytes form the little-endian
// words 0x7FC0 and 0x8000, which are 64 times the expected 511 and 512. The eight zero bytes of
// the edge block are why motFront() is expected to read 0.
QByteArray ReponseBinaire()
{
    QByteArray r(8, '\0');                            // edge block
    r += QByteArray("\x00\x00\x01\x00", 4);           // families
    r += QByteArray("\x50\x00\xB3\x00", 4);           // recognition values 80, 0, 179, 0
    r += QByteArray("\xC0\x7F\x00\x80", 4);           // readings 511, 512
    r += QByteArray(12, '\0');
    return r;
}

// Feeds the bytes one at a time and keeps going after a completion. So fin ends as the index of
// the last byte that completed a reply, and any second completion would show there.
bool Alimente(TreponseReco &r, const QByteArray &octets, int *fin = nullptr)
{
    bool complete = false;
    for (int i = 0; i < octets.size(); ++i)
        if (DecodeRecoBinaire(r, quint8(octets[i]))) {
            complete = true;
            if (fin)
                *fin = i;
        }
    return complete;
}

TEST(RecoBinaire, TrenteDeuxOctetsCompletentLaReponse)
{
    TreponseReco r;
    int fin = -1;
    ASSERT_TRUE(Alimente(r, ReponseBinaire(), &fin));
    // Index 31 is the 32nd byte, so no earlier byte may close the reply.
    EXPECT_EQ(fin, 31);
    EXPECT_EQ(r.gammeCapsule[2], 1);
    EXPECT_EQ(r.recoCapsule[0], 80);
    EXPECT_EQ(r.recoCapsule[2], 179);
    EXPECT_EQ(r.MesureEA[0], 511);
    EXPECT_EQ(r.MesureEA[1], 512);
    EXPECT_EQ(r.motFront(), 0);
}

TEST(RecoBinaire, TrenteEtUnOctetsNeSuffisentPasEtLeSurplusEstIgnore)
{
    TreponseReco r;
    // One byte short, the reply stays open.
    EXPECT_FALSE(Alimente(r, ReponseBinaire().left(31)));
    TreponseReco complet;
    Alimente(complet, ReponseBinaire());
    // Once complete, the decoder takes no further bytes as a new reply: 40 bytes of 0xFF neither
    // complete one nor overwrite the capsule values.
    EXPECT_FALSE(Alimente(complet, QByteArray(40, '\xFF')));
    EXPECT_EQ(complet.recoCapsule[0], 80);
}

TEST(RecoBinaire, UneNouvelleDemandeOublieLesCapsules)
{
    TreponseReco r;
    Alimente(r, ReponseBinaire());
    r.nouvelleDemande();
    // After nouvelleDemande the byte index and the capsule tables are back to zero, so the next
    // reply starts again from its first byte.
    EXPECT_EQ(r.IndexReco, 0);
    EXPECT_EQ(r.recoCapsule[0], 0);
    EXPECT_EQ(r.gammeCapsule[2], 0);
}

bool AlimenteTexte(TreponseReco &r, QByteArray &chaine, const QByteArray &texte)
{
    bool fin = false;
    for (char c : texte)
        fin = DecodeRecoTexte(r, chaine, quint8(c)) || fin;
    return fin;
}

TEST(RecoTexte, ChampsParPosition)
{
    TreponseReco r;
    QByteArray chaine;
    // The newline closes a field like a comma. Counted that way, the family 1 is field 6
    // (gammeCapsule[2]), 80 is field 8 and MesureEA[7] is field 19. Fields 0 to 20 are closed,
    // giving IndexReco 21, before the carriage return ends the reply.
    ASSERT_TRUE(AlimenteTexte(r, chaine, "0,0,0,0\n0,0,1,0,80,0,179,0,511,512,0,0,0,0,0,7,99,\r"));
    EXPECT_EQ(r.gammeCapsule[2], 1);
    EXPECT_EQ(r.recoCapsule[0], 80);
    EXPECT_EQ(r.recoCapsule[2], 179);
    EXPECT_EQ(r.MesureEA[0], 511);
    EXPECT_EQ(r.MesureEA[7], 7);
    EXPECT_EQ(r.IndexReco, 21);
}

TEST(RecoTexte, UnChampNonFermeAvantLeRetourEstPerdu)
{
    TreponseReco r;
    r.MesureEA[7] = 3;
    QByteArray chaine;
    // "1000" has no comma before the carriage return, so field 19 is dropped and the preset 3
    // survives.
    ASSERT_TRUE(AlimenteTexte(r, chaine, "0,0,0,0,0,0,0,0,80,0,0,0,1,2,3,4,5,6,7,1000\r"));
    EXPECT_EQ(r.MesureEA[6], 7);
    EXPECT_EQ(r.MesureEA[7], 3);
}

TEST(RecoTexte, ChampsVidesEtOctetsEtrangersNeCassentRien)
{
    TreponseReco r;
    QByteArray chaine;
    // Fields are counted by commas whatever they hold: empty fields, a letter, ';' and byte 0x80
    // neither shift the count nor end the reply. Only a carriage return ends a reply, and this
    // text has none.
    EXPECT_FALSE(AlimenteTexte(r, chaine, ",,x;,\x80,,,,,8 0,"));
    EXPECT_EQ(r.recoCapsule[0], 80); // field 8: the stray space is ignored
    // 100000 digits with no comma: the pending field held in chaine must not grow past nine
    // characters.
    EXPECT_FALSE(AlimenteTexte(r, chaine, QByteArray(100000, '9')));
    EXPECT_LE(chaine.size(), 9); // a field of endless digits stays bounded
    // The comma closes that overlong field, but without a carriage return the reply is still not
    // over.
    EXPECT_FALSE(AlimenteTexte(r, chaine, ","));
}
} // namespace
