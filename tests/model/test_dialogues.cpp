#include "model/Dialogues.h"

#include "AffichageQt.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class DialoguesEnregistres : public TDialogues
{
public:
    bool confirme(const QString &texte) override
    {
        questions << texte;
        return reponse;
    }
    void afficheErreur(const QString &texte) override { erreurs << texte; }

    bool reponse = true;
    QStringList questions;
    QStringList erreurs;
};

} // namespace

TEST(Dialogues, PassentParLImplementationInstallee)
{
    DialoguesEnregistres double_;
    TDialogues *precedent = installeDialogues(&double_);
    EXPECT_TRUE(Confirme(u"Effacer la mémoire ?"_qs));
    double_.reponse = false;
    EXPECT_FALSE(Confirme(u"Encore ?"_qs));
    AfficheErreur(u"Fichier illisible"_qs);
    EXPECT_EQ(double_.questions, QStringList({u"Effacer la mémoire ?"_qs, u"Encore ?"_qs}));
    EXPECT_EQ(double_.erreurs, QStringList({u"Fichier illisible"_qs}));

    installeDialogues(precedent);
    EXPECT_EQ(&dialogues(), precedent);
}

TEST(Dialogues, SansFenetreLaReponseEstNon)
{
    TDialogues *precedent = installeDialogues(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Confirme(u"Quitter ?"_qs));
    AfficheErreur(u"Erreur de lecture"_qs);
    const std::string sortie = testing::internal::GetCapturedStderr();
    EXPECT_NE(sortie.find("Quitter ?"), std::string::npos);
    EXPECT_NE(sortie.find("Erreur de lecture"), std::string::npos);
    installeDialogues(precedent);
}
