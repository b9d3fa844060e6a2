// Memory read-out and the special sensors, byte for byte.
#include "banc_appareil.h"

#include <cmath>

namespace {

// Two recorded pages laid end to end in the point count: page 1 holds points 0 to 5 and page 2
// starts at 6 with 4 points, so ZRESUL must be given 0 or 6 as a start.
const QByteArray deuxPages = R"(
[socket0]
family = 0
recognition = 80
input = 100
[socket1]
input = 1000
[page1]
exercise = 0
date = 14/05 10:30
inputs = 1 0
period-index = 10
samples = 6
recognitions = 80 179 0 0
ranges = 6 0 6 0 0 0 0 0 0 0 0 0 0 0 0 0
[page2]
exercise = 1
date = 01/06 08:05
period-index = 16
samples = 4
heart-rate = 72
)";

TEST(Memoire, DirectoryHoldsThirtyEightFieldsPerPageEachClosedByAComma)
{
    BancAppareil banc(deuxPages);
    // Each page gives date fields first (14/05 10:30 as 14,5,10,30), then its inputs, then period
    // index, exercise, first point and point count: 10,0,0,6 for page 1 and 16,1,6,4 for page 2,
    // whose first point 6 is the sum of the counts of earlier pages. Sixteen range fields close
    // each page.
    const QByteArray attendu = "14,5,10,30,1,0,255,255,0,0,10,0,0,6,0,0,0,0,80,179,0,0,"
                               "6,0,6,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                               "1,6,8,5,0,255,255,255,0,0,16,1,6,4,0,0,0,0,0,0,0,0,"
                               "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r";
    // The whole directory arrives as one reply, with a single carriage return after the last
    // page's comma.
    EXPECT_EQ(banc.echange("ZMEMO\r"), attendu);
}

TEST(Memoire, PagesReadBackByTheirStartAndCount)
{
    BancAppareil banc(deuxPages);
    // Generic page: recorded sockets in ascending order, whatever the order of the codes.
    EXPECT_EQ(banc.echange("ZRESUL 0 6\r").toHex(' '), hex("0019 00FA 0019 00FA 0019 00FA").toHex(' '));
    // Heart-rate page: one 16-bit value per point, in beats per minute.
    EXPECT_EQ(banc.echange("ZRESUL 6 4\r"), hex("4800 4800 4800 4800"));
    // Point 3 lies inside page 1, so it is not a page start: nothing is sent, and only the journal
    // says why.
    EXPECT_EQ(banc.echange("ZRESUL 3 4\r"), QByteArray());
    EXPECT_EQ(banc.notes.last(), QStringLiteral("no page starts at 3"));
    // After ZRAZRAM the directory has no page left, only its closing carriage return.
    banc.echange("ZRAZRAM\r");
    EXPECT_EQ(banc.echange("ZMEMO\r"), QByteArray("\r"));
}

TEST(Memoire, MicroModelsHaveNoMemory)
{
    // The page in the scenario is ignored for this model: an empty directory and no points.
    BancAppareil banc("[interface]\nmodel = micro-usb\n[page1]\nsamples = 4\n");
    EXPECT_EQ(banc.echange("ZMEMO\r"), QByteArray("\r"));
    EXPECT_EQ(banc.echange("ZRESUL 0 4\r"), QByteArray());
}

TEST(Memoire, ExercisePagesHaveTheirOwnRecords)
{
    // Pages start at 0, 2 and 4, because each start is the sum of the earlier point counts (2,
    // then 2 more).
    BancAppareil banc(R"(
[socket0]
input = 300
[page1]
exercise = 3
samples = 2
respiration = 2
heart-rate = 20
[page2]
exercise = 6
samples = 2
input1 = 50
[page3]
exercise = 2
samples = 10
)");
    // Respiration: 16-bit count then 8-bit count of 50 ms for one breath and one beat.
    EXPECT_EQ(banc.echange("ZRESUL 0 2\r"), hex("58023C 58023C"));
    // Dosage: one scan of the measure and the volume per point.
    EXPECT_EQ(banc.echange("ZRESUL 2 2\r"), hex("004B 800C 004B 800C"));
    // Fall: one 32-bit time per stripe, two units of the count per record, times rising.
    const QByteArray chute = banc.echange("ZRESUL 4 10\r");
    // A count of 10 gives 5 records at two units each, and 5 records of 4 bytes make 20.
    ASSERT_EQ(chute.size(), 20);
    quint32 precedent = 0;
    for (int i = 0; i < 5; ++i) {
        // Little-endian assembly; the top byte is widened to quint32 before the shift so it is not
        // shifted into the sign bit of int.
        const quint32 t = quint8(chute[4 * i]) | quint8(chute[4 * i + 1]) << 8 | quint8(chute[4 * i + 2]) << 16
                          | quint32(quint8(chute[4 * i + 3])) << 24;
        // The first time is compared with 0, so it must be above 0 as well.
        EXPECT_GT(t, precedent);
        precedent = t;
    }
}

TEST(Memoire, WakeUpRecordIsReadBackAsWrittenByTheProgram)
{
    BancAppareil banc("[wakeup]\nrecord = 3 14 30 0 1 0 24\n");
    // Each field comes back in its own width: 3, 14, 30, 0, 1 and 0 as single bytes, 24 as a
    // 16-bit little-endian value.
    EXPECT_EQ(banc.echange("ZLREVEIL\r"), hex("030E1E000100 1800"));
    banc.echange("ZPREVEIL 7 9 5 1 0 30 300\r");
    // The record takes the layout of the program's write: five single bytes, 30 as one byte, and
    // 300 (0x012C) as 2C 01.
    EXPECT_EQ(banc.echange("ZLREVEIL\r"), hex("0709050100 1E 2C01"));
}

TEST(Cardiaque, BeatRecordsCarryTheirTimeInUnitsOf8ms)
{
    BancAppareil banc("[heart]\nrate = 120\n", {}, false);
    // At 120 beats per minute a beat falls every 0.5 s after 10.0, and each record counts from
    // 10.0.
    banc.echange("ZSDEF\rZDEF 1\rZLDEF\r", 10.0);
    // Just before 10.5 nothing is due.
    EXPECT_EQ(banc.avance(10.49), QByteArray());
    EXPECT_EQ(banc.avance(10.5), hex("3D000000"));            // 0.5 s = 61 units
    // 1.0 / 0.008192 = 122.07, which truncates to 122 (0x7A); by 11.2 only the beat at 11.0 has
    // gone.
    EXPECT_EQ(banc.avance(11.2), hex("7A000000"));            // 1.0 s = 122 units
    banc.echange("ZSDEF\r", 11.2);
    // ZSDEF at 11.2 stops the records, so the beat due at 11.5 never goes out.
    EXPECT_EQ(banc.avance(20), QByteArray());
}

TEST(Cardiaque, NoBeatUnderOnePerMinuteNorOnceTheClipIsPulledOut)
{
    // A rate of 0 gives no beat even after a full minute.
    BancAppareil sansPouls("[heart]\nrate = 0\n", {}, false);
    sansPouls.echange("ZSDEF\rZDEF 0\rZLDEF\r", 1.0);
    EXPECT_EQ(sansPouls.avance(61), QByteArray());

    // Beats until 12.5 s, when the capsule of socket 1 (the one ZDEF chose) leaves.
    BancAppareil retire("[socket1]\nrecognition = 127\nunplug = 12.5\n[heart]\nrate = 60\n", {}, false);
    // At 60 per minute beats fall at 11.0 and 12.0, which are 122 and 244 units after 10.0.
    retire.echange("ZDEF 1\rZLDEF\r", 10.0);
    EXPECT_EQ(retire.avance(11.5), hex("7A000000"));
    // Only the 12.0 beat (0xF4 = 244) goes out; the one due at 13.0 comes after the unplug at
    // 12.5.
    EXPECT_EQ(retire.avance(13), hex("F4000000"));
    EXPECT_EQ(retire.avance(30), QByteArray());
}

TEST(Douille, UneCapsuleRetireeLaisseLaDouilleVide)
{
    // Both capsules leave at 5 s; the readings are taken just before and exactly at that time.
    BancAppareil banc("[socket0]\nfamily = 1\nrecognition = 96\ninput = 700\nunplug = 5\n"
                      "[socket2]\nrecognition = 85\nfrequency = 50\nunplug = 5\n");
    banc.echange("ZBIN\r");
    const QByteArray avant = banc.echange("ZRECO\r", 4.9);
    // The recognitions 96 and 85 appear as 0x60 and 0x55, one 16-bit value per socket.
    EXPECT_EQ(avant.mid(8, 8), hex("01000000 60005500"));
    EXPECT_EQ(banc.echange("ZRADAR\r", 4.9), hex("DC00"));
    // Socket 2 still counts its 50 Hz (0x32).
    EXPECT_EQ(banc.echange("ZFREQ 2 1\r", 4.9), hex("3200"));
    // At 5.0, the unplug time itself, the capsules already count as gone.
    const QByteArray apres = banc.echange("ZRECO\r", 5.0);
    EXPECT_EQ(apres.mid(8, 10), hex("00000000 00000000 0000"));
    EXPECT_EQ(banc.echange("ZRADAR\r", 5.0), hex("0000"));
    EXPECT_EQ(banc.echange("ZFREQ 2 1\r", 5.0), hex("0000"));
}

TEST(Fourche, RecordsOneStripeAtATimeWithTimeAndPosition)
{
    // At 0.018 m/s with a pitch of 0.0018 m, a stripe passes every 0.1 s.
    BancAppareil banc("[fork]\nmotion = speed\nspeed = 0.018\npitch = 0.0018\n");
    banc.echange("ZRPOSITION\rZCODINC 2\r", 1.0);
    // After the reset at 1.0, stripes at 1.1 and 1.2 take the position to 30002.
    EXPECT_EQ(banc.echange("ZLPOSITION\r", 1.25), QByteArray("30002\r\n"));
    // Three stripes, at 1.1, 1.2 and 1.3, by 1.35.
    EXPECT_EQ(banc.echange("ZSCODINC\r", 1.35), hex("0300"));
    const QByteArray records = banc.echange("ZLCODINC\r", 1.4);
    // Three records of 6 bytes: a 32-bit time, then a 16-bit position.
    ASSERT_EQ(records.size(), 18);
    for (int k = 0; k < 3; ++k) {
        const char *r = records.constData() + 6 * k;
        // Time in units of 0.125 µs since recording started at 1.0, so stripe k falls at 0.1 × (k
        // + 1) s.
        const double t = (quint8(r[0]) | quint8(r[1]) << 8 | quint8(r[2]) << 16 | quint32(quint8(r[3])) << 24) * 0.125e-6;
        EXPECT_NEAR(t, 0.1 * (k + 1), 25e-6);
        EXPECT_EQ(quint8(r[4]) | quint8(r[5]) << 8, 30001 + k);
    }
    // Once the records have been read with ZLCODINC, the count taken at 2.0 is zero.
    EXPECT_EQ(banc.echange("ZSCODINC\r", 2.0), hex("0000"));
}

TEST(Radar, SingleReadingAndPacedPoints)
{
    BancAppareil banc("[radar]\ndistance = 1.0\n", {}, false);
    // 1 m: 232.6 echo counts of 12.5 µs, less 13.
    EXPECT_EQ(banc.echange("ZRADAR\r", 5.0), hex("DC00"));
    banc.echange("ZRADARAUTO\r", 5.0);
    // Paced mode sends the same 220 three times by 5.1.
    EXPECT_EQ(banc.avance(5.1), hex("DC00DC00DC00"));
    banc.echange("ZRADARS\r", 5.1);
    // After ZRADARS nothing more is sent.
    EXPECT_EQ(banc.avance(6.0), QByteArray());
}

TEST(Frequence, CountsAndPeriodsArriveWhenMeasured)
{
    BancAppareil banc("[socket2]\nfrequency = 250\n[socket3]\nfrequency = 50\n", {}, false);
    // The command goes through recoit rather than echange so the reply's timestamp can be checked.
    banc.appareil->recoit("ZFREQ 2 0\r", 1.0);
    EXPECT_EQ(banc.appareil->emissions().back().octets, hex("3200"));
    // The count is ready 0.2 s after the command.
    EXPECT_DOUBLE_EQ(banc.appareil->emissions().back().instant, 1.2);
    // Without echange the emission list must be emptied by hand, or the next echange would return
    // these bytes too.
    banc.appareil->emissions().clear();
    // The two sockets' frequencies, 50 (0x32) and 250 (0xFA), come back from the two ZFREQ forms.
    EXPECT_EQ(banc.echange("ZFREQ 2 1\r", 2.0), hex("FA00"));
    EXPECT_EQ(banc.echange("ZPER 100 50000 1 3\r", 3.0), hex("C800"));
    EXPECT_EQ(banc.echange("ZPER 100 11000 2 3 1\r", 3.0), hex("C800 0000"));
    EXPECT_EQ(banc.echange("ZPER 100 100 1 3\r", 3.0), hex("0000"));   // period beyond the limit
    // This form of the command gets no reply at all.
    EXPECT_EQ(banc.echange("ZPER 100 50000 2 3\r", 3.0), QByteArray());
}

} // namespace
