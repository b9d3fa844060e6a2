#include "platform/Dossiers.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Dossiers, TabulorSousDocumentsEtDonnees)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(DossierDocuments(), home + QStringLiteral("/Documents/Tabulor/"));
    EXPECT_EQ(DossierAppli(), home + QStringLiteral("/.local/share/Tabulor/"));
    EXPECT_TRUE(QFileInfo(DossierDocuments()).isDir());
    EXPECT_TRUE(QFileInfo(DossierAppli()).isDir());

    // Computed once: a later change of the environment does not move them.
    const QByteArray ancien = qgetenv("HOME");
    qputenv("HOME", ancien + "/ailleurs");
    EXPECT_EQ(DossierDocuments(), home + QStringLiteral("/Documents/Tabulor/"));
    qputenv("HOME", ancien);
}

TEST(Dossiers, CheminsAvecBarreFinale)
{
    EXPECT_TRUE(DossierSpecial(QStandardPaths::DocumentsLocation).endsWith(QLatin1Char('/')));
    EXPECT_EQ(DossierTabulor(QString()), QString());
    const QString base = QDir::homePath() + QStringLiteral("/base");
    EXPECT_EQ(DossierTabulor(base), base + QStringLiteral("/Tabulor/"));
    EXPECT_EQ(DossierTabulor(base + QLatin1Char('/')), base + QStringLiteral("/Tabulor/"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/Tabulor")).isDir());
    // A folder that cannot be created is not an error.
    EXPECT_EQ(DossierTabulor(QStringLiteral("/proc/inexistant/")), QStringLiteral("/proc/inexistant/Tabulor/"));
}
