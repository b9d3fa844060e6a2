#pragma once
// A window on no interface that shows a page of its own: the graph's tests drive it with the
// mouse and its menus as a user does.

#include "DialoguesEnregistres.h"
#include "shell/VarnelMainForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Shown, 1000 × 700, with two channels: "U" (Tension, -5 to 5 V) on socket 0 and "T"
// (-5 to 5 V) on socket 2, time from 0 to 1 s, and a page of 100 points (U a 5 Hz sine of
// 4 V, T a ramp) drawn. Nothing else draws over it: the live refresh is stopped.
std::unique_ptr<TVarnelMainForm> OuvrePageFenetre(DialoguesEnregistres &dialogues);

// Replaces the page with n points `periode` seconds apart, channel v at time t being
// valeur(v, t) (v = 0 or 2), and draws it.
void RemplitPage(TVarnelMainForm &fenetre, int n, double periode, const std::function<double(int, double)> &valeur);

class TAnnotationsFenetre;

// Each test on the window of OuvrePageFenetre, its boxes recorded, its annotation handler at
// hand.
class PageFenetreTest : public ::testing::Test
{
protected:
    void SetUp() override;

    DialoguesEnregistres dialogues;
    std::unique_ptr<TVarnelMainForm> fenetre;
    TAnnotationsFenetre *annotations = nullptr;
};
