#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Preferences : public ::testing::Test
{
protected:
    QString chemin() const { return m_dossier.filePath(QStringLiteral("prefs/preferences.ini")); }
    void ecritFichier(const QByteArray &contenu) const
    {
        QDir().mkpath(m_dossier.filePath(QStringLiteral("prefs")));
        QFile f(chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QByteArray litFichier() const
    {
        QFile f(chemin());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dossier;
};

} // namespace

TEST_F(Preferences, PremierLancementDonneLesDefautsPuisCreeLeFichier)
{
    EXPECT_EQ(TPreferences::cheminParDefaut(),
              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini"));
    EXPECT_TRUE(TPreferences::cheminParDefaut().startsWith(QDir::homePath()));

    TPreferences p(chemin());
    ASSERT_NO_THROW(p.ouvre());
    EXPECT_EQ(p.litEntier(QStringLiteral("COM"), QStringLiteral("num"), 1), 1);
    EXPECT_TRUE(p.litBooleen(QStringLiteral("Radar"), QStringLiteral("Position"), true));
    EXPECT_DOUBLE_EQ(p.litReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0.0018), 0.0018);
    EXPECT_EQ(p.litChaine(QStringLiteral("Fotrak"), QStringLiteral("unite"), QStringLiteral("m")), QStringLiteral("m"));

    p.ecritEntier(QStringLiteral("Cardiaque"), QStringLiteral("Moyenne"), 30);
    p.ecritEntier(QStringLiteral("COM"), QStringLiteral("num"), -2);
    p.ecritBooleen(QStringLiteral("Radar"), QStringLiteral("Position"), true);
    p.ecritReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0.1);
    p.ecritChaine(QStringLiteral("Config"), QStringLiteral("path"), QStringLiteral("/home/élève/\"θ\"\\\n"));
    ASSERT_NO_THROW(p.enregistre());
    EXPECT_EQ(litFichier(), QStringLiteral("[Cardiaque]\r\nMoyenne=dword:0000001e\r\n\r\n"
                                           "[COM]\r\nnum=dword:fffffffe\r\n\r\n"
                                           "[Radar]\r\nPosition=\"1\"\r\n\r\n"
                                           "[Fotrak]\r\nPas=hex:9a,99,99,99,99,99,b9,3f\r\n\r\n"
                                           "[Config]\r\npath=\"/home/élève/\\\"θ\\\"\\\\\\n\"\r\n")
                                .toUtf8());

    TPreferences relu(chemin());
    relu.ouvre();
    EXPECT_EQ(relu.litEntier(QStringLiteral("com"), QStringLiteral("NUM"), 1), -2);
    EXPECT_EQ(relu.litEntier(QStringLiteral("Cardiaque"), QStringLiteral("Moyenne"), 0), 30);
    EXPECT_TRUE(relu.litBooleen(QStringLiteral("Radar"), QStringLiteral("Position"), false));
    EXPECT_EQ(relu.litReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0), 0.1);
    EXPECT_EQ(relu.litChaine(QStringLiteral("Config"), QStringLiteral("path"), {}), QStringLiteral("/home/élève/\"θ\"\\\n"));
    EXPECT_EQ(relu.type(QStringLiteral("Radar"), QStringLiteral("Position")), TPreferences::TypeValeur::Chaine);
    EXPECT_EQ(relu.type(QStringLiteral("Fotrak"), QStringLiteral("Pas")), TPreferences::TypeValeur::Binaire);
}

TEST_F(Preferences, EntierEcritALaMainEnTexteResteUnTexte)
{
    ecritFichier("[COM]\nnum=\"3\"\nvitesse=\"rapide\"\n");
    TPreferences p(chemin());
    p.ouvre();
    EXPECT_EQ(p.litEntier(QStringLiteral("COM"), QStringLiteral("num"), 1), 3);
    EXPECT_EQ(p.litEntier(QStringLiteral("COM"), QStringLiteral("vitesse"), 0), 0);
    p.ecritEntier(QStringLiteral("COM"), QStringLiteral("num"), 3);
    p.enregistre();
    EXPECT_EQ(litFichier(), QByteArray("[COM]\nnum=\"3\"\nvitesse=\"rapide\"\n"));
}

TEST_F(Preferences, LeBlocDeLectureSArreteALaPremiereValeurMalTypee)
{
    ecritFichier("[Fotrak]\nArretAuto=\"0\"\nPas=\"0.002\"\nNombre=dword:00000014\n");
    TPreferences p(chemin());
    bool arret = true;
    double pas = 0.0018;
    int nombre = 10;
    try {
        p.ouvre();
        arret = p.litBooleen(QStringLiteral("Fotrak"), QStringLiteral("ArretAuto"), true);
        pas = p.litReel(QStringLiteral("Fotrak"), QStringLiteral("Pas"), 0.0018);
        nombre = p.litEntier(QStringLiteral("Fotrak"), QStringLiteral("Nombre"), 10);
    } catch (const ErreurPreference &) {
    }
    EXPECT_FALSE(arret);
    EXPECT_DOUBLE_EQ(pas, 0.0018);
    EXPECT_EQ(nombre, 10);
}

TEST_F(Preferences, TypesRefuses)
{
    ecritFichier("[S]\nentier=dword:00000001\ntexte=\"a\"\nbin4=hex:00,00,80,3f\nbinvide=hex:\n"
                 "casse=\"ouvert\nmauvaishex=hex:1g\nlong=dword:123456789\nnu=12\n");
    TPreferences p(chemin());
    p.ouvre();
    const QString s = QStringLiteral("S");
    EXPECT_THROW(p.litChaine(s, QStringLiteral("entier"), {}), ErreurPreference);
    EXPECT_THROW(p.litReel(s, QStringLiteral("entier"), 0), ErreurPreference);
    EXPECT_THROW(p.litReel(s, QStringLiteral("texte"), 0), ErreurPreference);
    EXPECT_THROW(p.litReel(s, QStringLiteral("bin4"), 0), ErreurPreference);
    EXPECT_THROW(p.litEntier(s, QStringLiteral("bin4"), 0), ErreurPreference);
    EXPECT_THROW(p.litChaine(s, QStringLiteral("binvide"), {}), ErreurPreference);
    for (const char *illisible : {"casse", "mauvaishex", "long", "nu"}) {
        SCOPED_TRACE(illisible);
        EXPECT_EQ(p.type(s, QLatin1String(illisible)), TPreferences::TypeValeur::Illisible);
        EXPECT_THROW(p.litEntier(s, QLatin1String(illisible), 0), ErreurPreference);
        EXPECT_THROW(p.litChaine(s, QLatin1String(illisible), {}), ErreurPreference);
    }
    EXPECT_EQ(p.type(s, QStringLiteral("absent")), TPreferences::TypeValeur::Absente);
}

TEST_F(Preferences, FichierIllisiblePuisImpossibleAEcrire)
{
    QDir().mkpath(chemin()); // a folder where the file should be
    TPreferences p(chemin());
    EXPECT_THROW(p.ouvre(), ErreurPreference);
    p.ecritEntier(QStringLiteral("COM"), QStringLiteral("num"), 2);
    EXPECT_THROW(p.enregistre(), ErreurPreference);
    EXPECT_THROW(TPreferences(QString()).enregistre(), ErreurPreference);
}
