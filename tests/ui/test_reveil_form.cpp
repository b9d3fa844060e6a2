// The wake-up dialog as the user meets it, on an injected clock: the start it proposes, the
// period and duration labels, the controls' carries, and arming.

#include "model/Reveil.h"
#include "shell/ReveilForm.h"
#include "shell/Spin.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class DialogueReveil : public ::testing::Test {
protected:
    // The injected clock always returns the given moment. Showing the form proposes a start from
    // it, so each call to ouvre gives a fresh start.
    void ouvre(const QDateTime &maintenant)
    {
        form.horloge = [maintenant] { return maintenant; };
        form.show();
    }
    QString periode() const { return form.DeltaHeureLabel->text(); }
    QString duree() const { return form.DureeLabel->text(); }
    // Joins the day label and the time label, e.g. "Samedi 00:05:00".
    QString depart() const { return form.JourLabel->text() + u' ' + form.HeureLabel->text(); }

    // Declared before form, so it is constructed first and already exists when form is built on
    // it.
    TReveil reveil;
    TReveilForm form{reveil};
};

// Friday 8 May 2015.
const QDateTime Vendredi2355(QDate(2015, 5, 8), QTime(23, 55));

// 23:55 on Friday plus ten minutes crosses midnight: the proposed start is Saturday 00:05, and
// JourD is 6. The timer runs while the dialog is open and stops on reject.
TEST_F(DialogueReveil, LOuvertureProposeDixMinutesPlusTard)
{
    ouvre(Vendredi2355);
    EXPECT_EQ(depart(), QStringLiteral("Samedi 00:05:00"));
    EXPECT_EQ(form.NowJourLabel->text(), QStringLiteral("Vendredi"));
    EXPECT_EQ(form.NowheureLabel->text(), QStringLiteral("23:55:00"));
    EXPECT_EQ(reveil.JourD, 6);
    EXPECT_TRUE(form.Timer.isActive());
    form.reject();
    EXPECT_FALSE(form.Timer.isActive());
}

// The duration is the number of points times δt. With the default of 32 points, 1 min gives 32
// min. +1 gives 2 min and 1:04; −1 stops at one minute; +30 gives 31 min and 16:32.
TEST_F(DialogueReveil, BoutonsDePeriode)
{
    ouvre(Vendredi2355);
    EXPECT_EQ(periode(), QStringLiteral("δt=00:01:00"));
    EXPECT_EQ(duree(), QStringLiteral("Durée=00:32:00"));
    struct Cas {
        int bouton; // index of -30, -1, +1, +30
        const char *periode, *duree;
    };
    const Cas cas[] = {
        {2, "δt=00:02:00", "Durée=01:04:00"},
        {1, "δt=00:01:00", "Durée=00:32:00"},
        {1, "δt=00:01:00", "Durée=00:32:00"}, // never below a minute
        {3, "δt=00:31:00", "Durée=16:32:00"},
        {0, "δt=00:01:00", "Durée=00:32:00"},
    };
    for (const Cas &c : cas) {
        form.TimeBtn[size_t(c.bouton)]->click();
        EXPECT_EQ(periode(), QString::fromUtf8(c.periode)) << c.bouton;
        EXPECT_EQ(duree(), QString::fromUtf8(c.duree)) << c.bouton;
    }
    // Fewer points for the same duration: a longer period.
    form.NbreSE->setValue(16);
    EXPECT_EQ(periode(), QStringLiteral("δt=00:02:00"));
    EXPECT_EQ(duree(), QStringLiteral("Durée=00:32:00"));
    EXPECT_EQ(reveil.Nbre, 16);
}

// 24 points one day apart last 24 days. +30 adds half an hour to the period, which accept keeps.
// Reopening Monday at 08:00 proposes 08:10 and the 1 j 00:30 period.
TEST_F(DialogueReveil, UnJourParPointEtReouverture)
{
    reveil.Nbre = 24;
    reveil.deltaJour = 1;
    reveil.deltaMinute = 0;
    ouvre(Vendredi2355);
    EXPECT_EQ(periode(), QStringLiteral("δt=1 j 00:00:00"));
    EXPECT_EQ(duree(), QStringLiteral("Durée=24 j 00:00:00"));
    form.TimeBtn[3]->click();
    form.accept();
    // Reopened later: a new start, the same period.
    ouvre(QDateTime(QDate(2015, 5, 11), QTime(8, 0)));
    EXPECT_EQ(periode(), QStringLiteral("δt=1 j 00:30:00"));
    EXPECT_EQ(depart(), QStringLiteral("Lundi 08:10:00"));
}

// 23:49 plus ten minutes gives Sunday 23:59. Minute up carries into both hour and day. Down arrows
// at 0 do not borrow; day down then goes back to Sunday.
TEST_F(DialogueReveil, FlechesDuDepart)
{
    ouvre(QDateTime(QDate(2015, 5, 10), QTime(23, 49))); // Sunday: start Sunday 23:59
    EXPECT_EQ(depart(), QStringLiteral("Dimanche 23:59:00"));
    form.MinuteSpin->boutonHaut()->click(); // 59 carries into the hour, 23 into the day
    EXPECT_EQ(depart(), QStringLiteral("Lundi 00:00:00"));
    form.HeureSpin->boutonBas()->click();
    form.MinuteSpin->boutonBas()->click();
    EXPECT_EQ(depart(), QStringLiteral("Lundi 00:00:00")) << "hour and minute stop at 0";
    form.JourSpin->boutonBas()->click();
    EXPECT_EQ(depart(), QStringLiteral("Dimanche 00:00:00"));
    form.JourSpin->boutonHaut()->click();
    form.HeureSpin->boutonHaut()->click();
    EXPECT_EQ(depart(), QStringLiteral("Lundi 01:00:00"));
}

// Each button sets reveil.actif and closes the dialog, which is why it is reopened between the two
// clicks.
TEST_F(DialogueReveil, ActiverEtDesactiverFermentLeDialogue)
{
    ouvre(Vendredi2355);
    form.ActifBtn->click();
    EXPECT_TRUE(reveil.actif);
    EXPECT_FALSE(form.isVisible());
    ouvre(Vendredi2355);
    form.DesactiveBtn->click();
    EXPECT_FALSE(reveil.actif);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
