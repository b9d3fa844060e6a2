// zelmo-sim as the program meets it: a real pseudo-terminal, plain termios reads and writes.
#include "simulateur_zelmo.h"
#include "transcription.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The program's end of the line, opened raw like a serial port.
class PortTermios {
public:
    explicit PortTermios(const QString &chemin)
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
        // O_NONBLOCK lets reads go through poll with a deadline.
        m_fd = ::open(chemin.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        vitesse(B9600);
    }
    ~PortTermios()
    {
        // m_fd stays −1 when open failed, and then there is nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ouvert() const { return m_fd >= 0; }

    // cfmakeraw turns off line editing, echo and CR/NL translation, so '\r' and binary bytes pass
    // unchanged. The method is called again later to change speed on an open port.
    void vitesse(speed_t v)
    {
        termios tio {};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        cfsetispeed(&tio, v);
        cfsetospeed(&tio, v);
        tcsetattr(m_fd, TCSANOW, &tio);
    }

    // ASSERT_EQ only returns from this void method: a short write marks the test failed, but the
    // caller goes on.
    void ecrit(const QByteArray &octets) { ASSERT_EQ(::write(m_fd, octets.constData(), size_t(octets.size())), octets.size()); }

    // Reads until `nombre` bytes came, the line ended, or `delaiMs` passed.
    QByteArray lit(int nombre, int delaiMs = 3000)
    {
        QByteArray recus;
        QElapsedTimer chrono;
        chrono.start();
        while (recus.size() < nombre && chrono.elapsed() < delaiMs) {
            pollfd p {m_fd, POLLIN, 0};
            // The poll timeout is the time still left; on a timeout or an interruption the loop
            // checks the clock again.
            if (::poll(&p, 1, int(delaiMs - chrono.elapsed())) <= 0)
                continue;
            char tampon[4096];
            // No more than the missing count is read, so any extra bytes stay queued for the next
            // call.
            const ssize_t n = ::read(m_fd, tampon, size_t(std::min<qsizetype>(sizeof tampon, nombre - recus.size())));
            // A read of 0 or −1 right after poll reports the descriptor ready is taken as the line
            // ending.
            if (n <= 0) {
                m_fin = true;
                break;
            }
            recus.append(tampon, int(n));
            // m_premier is set only once for the port, on its first byte.
            if (m_premier < 0)
                m_premier = chrono.nsecsElapsed();
            m_dernier = chrono.nsecsElapsed();
        }
        return recus;
    }

    // Seconds between the first and the last byte received.
    double dureeDernierTransfert() const { return double(m_dernier - m_premier) * 1e-9; }
    bool fin() const { return m_fin; }

private:
    int m_fd = -1;
    qint64 m_premier = -1;
    qint64 m_dernier = -1;
    bool m_fin = false;
};

// Page 1 holds 480 points, so page 2 starts at point 480.
const QByteArray deuxDouilles = R"(
[socket0]
family = 0
recognition = 80
input = 512
[socket1]
family = 0
recognition = 179
input = 215
input2 = 3
[heart]
rate = 120
[radar]
distance = 1.0
[fork]
motion = speed
speed = 0.018
pitch = 0.0018
[page1]
date = 14/05 10:30
inputs = 0 1
period-index = 10
samples = 480
recognitions = 80 179 0 0
[page2]
exercise = 1
date = 15/05 09:00
period-index = 16
samples = 3
)";

class Pty : public ::testing::Test {
protected:
    // The emulator must be running before the port can be opened at the device path it reports.
    void demarre(QStringList arguments = {QStringLiteral("--fast")}, QByteArray scenario = deuxDouilles)
    {
        sim = std::make_unique<SimulateurZelmo>(arguments, scenario);
        ASSERT_TRUE(sim->demarre()) << qPrintable(sim->erreur());
        port = std::make_unique<PortTermios>(sim->peripherique());
        ASSERT_TRUE(port->ouvert());
    }

    std::unique_ptr<SimulateurZelmo> sim;
    std::unique_ptr<PortTermios> port;
};

TEST_F(Pty, IdentificationAndRecognitionInBothReplyModes)
{
    demarre();
    port->ecrit("ZVERSION\r");
    EXPECT_EQ(port->lit(24), QByteArray("Zelmo Varnel 2+ -V2.26\r\n"));
    port->ecrit("ZIDENT\r");
    EXPECT_EQ(port->lit(11), QByteArray("Graphique\r\n"));
    // Twenty comma-closed fields: the recognitions 80 and 179 at fields 8 and 9, then the readings
    // 512 and 215, and socket 1's second input 3 at field 17.
    const QByteArray texte = "0,0,0,0,0,0,0,0,80,179,0,0,512,215,0,0,0,3,0,0,\r";
    port->ecrit("ZASC\rZRECO\r");
    EXPECT_EQ(port->lit(int(texte.size())), texte);
    port->ecrit("ZBIN\rZRECO\r");
    EXPECT_EQ(port->lit(32).toHex(' '), QByteArray::fromHex("0000000000000000" "00000000" "50B30000"
                                                            "0080" "C035" "0000" "0000" "0000" "C000" "0000" "0000")
                                            .toHex(' '));
    // Nothing more arrives within 200 ms, so the reply carried no extra bytes.
    EXPECT_EQ(port->lit(1, 200), QByteArray());
}

TEST_F(Pty, TwoChannelProgramStartAndResults)
{
    demarre();
    // Three commands in one write; ZRESUL! asks for 8 points, so 16 bytes come back.
    port->ecrit("ZAPR2 0 4 20\rZGOI\rZRESUL! 0 8\r");
    EXPECT_EQ(port->lit(16).toHex(' '), QByteArray::fromHex("0080C035008 0C035 0080C035 0080C035").toHex(' '));
    EXPECT_EQ(port->lit(1, 200), QByteArray());
}

TEST_F(Pty, RepliesArePacedAtTheLineSpeed)
{
    // Without --fast, replies go out at line speed.
    demarre({});
    port->ecrit("ZRESUL 0 480\r");
    // 480 points of 2 bytes take about one second at 9600 baud, hence the 5 s limit.
    const QByteArray page = port->lit(960, 5000);
    ASSERT_EQ(page.size(), 960);
    EXPECT_EQ(page.left(4), QByteArray::fromHex("0080C035"));
    // 959 byte times of 10 bits at 9600 baud after the first byte.
    EXPECT_NEAR(port->dureeDernierTransfert(), 959 * 10.0 / 9600, 0.05);
}

TEST_F(Pty, PlusRepeatsAndTheTranscriptKeepsWhatTheProgramWrote)
{
    demarre();
    port->ecrit("ZEA 4\r");
    EXPECT_EQ(port->lit(3), QByteArray("0\r\n"));
    port->ecrit("ZEA 5\r");
    EXPECT_EQ(port->lit(3), QByteArray("3\r\n"));
    // A bare '+' without a carriage return repeats the previous command.
    port->ecrit("+");
    EXPECT_EQ(port->lit(3), QByteArray("3\r\n"));
    sim->arrete();
    // Raw bytes are kept as written, the commands without their '\r', and '+' counts as a command
    // of its own.
    EXPECT_EQ(sim->octetsRecus(), QByteArray("ZEA 4\rZEA 5\r+"));
    EXPECT_EQ(sim->commandesRecues(), (QList<QByteArray>{"ZEA 4", "ZEA 5", "+"}));
    EXPECT_EQ(sim->octetsEnvoyes(), QByteArray("0\r\n3\r\n3\r\n"));
}

TEST_F(Pty, TranscriptLogsWhatWentOutBeforeTheCommandThatCameIn)
{
    // A paced reply ensures the page is still going out when ZIDENT is written.
    demarre({});
    port->ecrit("ZRESUL 0 480\r");
    const QByteArray debut = port->lit(100, 5000);
    ASSERT_EQ(debut.size(), 100);
    // Written while the page is still going out; its reply waits for the end of the page.
    port->ecrit("ZIDENT\r");
    // The 860 bytes left of the page, then the 11 of the identity reply.
    const QByteArray suite = port->lit(860 + 11, 5000);
    ASSERT_EQ(suite.size(), 871);
    EXPECT_TRUE(suite.endsWith("Graphique\r\n"));
    sim->arrete();
    QByteArray avant;
    // Every TX byte logged before the RX line that holds ZIDENT is collected; it must include at
    // least the 100 bytes already read.
    for (const Transcription::Ligne &ligne : Transcription::analyse(sim->transcription())) {
        if (ligne.sorte == "RX" && ligne.octets.contains("ZIDENT"))
            break;
        if (ligne.sorte == "TX")
            avant += ligne.octets;
    }
    EXPECT_GE(avant.size(), debut.size());
    // What the port read is exactly what the emulator counts as sent.
    EXPECT_EQ(sim->octetsEnvoyes(), debut + suite);
}

TEST_F(Pty, MemoryDirectoryOfTwoPages)
{
    demarre();
    port->ecrit("ZMEMO\r");
    // Page 2's first point is 480, the count of page 1, and page 1 shows its inputs 0 and 1.
    const QByteArray attendu = "14,5,10,30,0,1,255,255,0,0,10,0,0,480,0,0,0,0,80,179,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                               "15,5,9,0,0,255,255,255,0,0,16,1,480,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r";
    EXPECT_EQ(port->lit(int(attendu.size())), attendu);
    port->ecrit("ZRESUL 480 3\r");
    // Page 2 is read from its start at 480.
    EXPECT_EQ(port->lit(6), QByteArray::fromHex("480048004800"));
}

TEST_F(Pty, HeartBeatRecord)
{
    demarre();
    port->ecrit("ZSDEF\rZDEF 1\rZLDEF\r");
    // 120 beats per minute: the first beat half a second later, 61 units of 8.192 ms.
    EXPECT_EQ(port->lit(4, 2000), QByteArray::fromHex("3D000000"));
    // Stops the beat records so the emulator is not left sending.
    port->ecrit("ZSDEF\r");
}

TEST_F(Pty, OpticalForkReadOut)
{
    demarre();
    port->ecrit("ZCODINC 2\r");
    // At one stripe per 0.1 s, 350 ms gives about three.
    QThread::msleep(350);
    port->ecrit("ZSCODINC\r");
    const QByteArray compte = port->lit(2);
    ASSERT_EQ(compte.size(), 2);
    const int n = quint8(compte[0]) | quint8(compte[1]) << 8;
    // One stripe every 0.1 s; the upper bound leaves room for a slow machine.
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 8);
    port->ecrit("ZLCODINC\r");
    // Six bytes per record, as counted.
    const QByteArray records = port->lit(6 * n);
    ASSERT_EQ(records.size(), 6 * n);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(quint8(records[6 * k + 4]) | quint8(records[6 * k + 5]) << 8, 30001 + k);
}

TEST_F(Pty, RadarReading)
{
    demarre();
    port->ecrit("ZRADAR\r");
    EXPECT_EQ(port->lit(2), QByteArray::fromHex("DC00"));
}

TEST_F(Pty, SpeedMismatchGivesGarbage)
{
    demarre();
    // The device moves to 19200 baud while the port stays at 9600; the pause lets the change take
    // effect.
    port->ecrit("ZBAUDS 1\r");
    QThread::msleep(100);
    port->ecrit("ZVERSION\r");
    const QByteArray bruit = port->lit(100, 500);
    EXPECT_EQ(bruit.size(), 12);   // 24 bytes at 19200 fit 12 at 9600
    EXPECT_FALSE(bruit.contains("Varnel"));
    // Matching the device's speed gives a readable reply again.
    port->vitesse(B19200);
    port->ecrit("ZVERSION\r");
    EXPECT_EQ(port->lit(24), QByteArray("Zelmo Varnel 2+ -V2.26\r\n"));
    EXPECT_TRUE(sim->notes().contains(QStringLiteral("speed mismatch: port 9600 baud, device 19200 baud: garbage on the line")));
}

TEST_F(Pty, HangUpFaultEndsTheLineAndTheEmulator)
{
    // The fault ends the line after 10 bytes of the ZRESUL reply.
    demarre({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("ZRESUL:hangup=10")});
    port->ecrit("ZRESUL 0 480\r");
    EXPECT_EQ(port->lit(960, 2000).size(), 10);
    // The hang-up is seen as an end of file on the port.
    EXPECT_TRUE(port->fin());
    EXPECT_TRUE(sim->attendFin());
    EXPECT_EQ(sim->codeSortie(), 0);
    EXPECT_TRUE(sim->notes().contains(QStringLiteral("line hung up")));
}

TEST_F(Pty, LiveInputsFileChangesTheReadingsOfTheNextCommands)
{
    demarre();
    port->ecrit("ZEA 1\rZEA 5\r");
    // 215 is socket 1's first input and 3 its second.
    EXPECT_EQ(port->lit(8), QByteArray("215\r\n3\r\n"));
    // A buffer solution at 520 on socket 1; its second input is not named and keeps its value.
    ASSERT_TRUE(sim->changeEntrees("[socket1]\ninput = 520\n"));
    port->ecrit("ZEA 1\rZEA 5\r");
    EXPECT_EQ(port->lit(8), QByteArray("520\r\n3\r\n"));
    // A capsule unplugged from socket 0 leaves the recognition.
    ASSERT_TRUE(sim->changeEntrees("[socket0]\nrecognition = 0\n[socket1]\ninput = 520\n"));
    port->ecrit("ZASC\rZRECO\r");
    EXPECT_EQ(port->lit(47), QByteArray("0,0,0,0,0,0,0,0,0,179,0,0,512,520,0,0,0,3,0,0,\r"));
    // A file with an error is refused as a whole: the readings stay.
    ASSERT_TRUE(sim->changeEntrees("[socket1]\ninput = 300\n[heart]\nrate = 60\n"));
    port->ecrit("ZEA 1\r");
    EXPECT_EQ(port->lit(5), QByteArray("520\r\n"));
    EXPECT_TRUE(sim->notes().contains(QStringLiteral("inputs file refused, values kept: line 3: unknown section [heart]")))
        << qPrintable(sim->notes().join(u'\n'));
}

TEST_F(Pty, ProgramMayCloseAndReopenThePort)
{
    demarre();
    // The old descriptor is closed before the device is opened again.
    port.reset();
    port = std::make_unique<PortTermios>(sim->peripherique());
    port->ecrit("ZIDENT\r");
    EXPECT_EQ(port->lit(11), QByteArray("Graphique\r\n"));
}

TEST(PtyProgramme, LinkIsMadeAndRemovedAndSigtermEndsCleanly)
{
    // The link lives in a temporary folder that is removed with the test.
    QTemporaryDir dossier;
    const QString lien = dossier.filePath(QStringLiteral("zelmo"));
    SimulateurZelmo sim({QStringLiteral("--link"), lien});
    ASSERT_TRUE(sim.demarre()) << qPrintable(sim.erreur());
    EXPECT_EQ(QFileInfo(lien).symLinkTarget(), sim.peripherique());
    PortTermios port(lien);
    ASSERT_TRUE(port.ouvert());
    port.ecrit("ZIDENT\r");
    EXPECT_EQ(port.lit(11), QByteArray("Graphique\r\n"));
    sim.arrete();
    EXPECT_EQ(sim.codeSortie(), 0);
    // isSymLink catches a dangling link, which exists() misses because it follows the link.
    EXPECT_FALSE(QFileInfo::exists(lien) || QFileInfo(lien).isSymLink());
}

TEST(PtyProgramme, BadScenarioIsRefusedWithItsLine)
{
    SimulateurZelmo sim({}, "[socket0]\nrecognition = many\n");
    EXPECT_FALSE(sim.demarre());
    // The error names the line and the key that failed to read as a number.
    EXPECT_TRUE(sim.erreur().contains(QStringLiteral("line 2 (recognition)"))) << qPrintable(sim.erreur());
}

} // namespace
