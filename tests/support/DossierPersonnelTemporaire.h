#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

class MenageAvantChaqueTest;

// A fresh, empty home for each test of a program: HOME, the XDG folders and a private runtime
// folder point into a temporary folder, so nothing is written into the real ones. Programs
// that start the window give an instance name of their own, so a running Varnel is never
// disturbed.
//
// The home is made once for the program and emptied of its files before each test: a window
// closed by one test saves its set-up and preferences (long duration, speed...), which would
// otherwise reach the next test run in the same process, and not under CTest, which runs each
// test in a process of its own. The folders stay, because the program keeps their paths once
// found.
class DossierPersonnelTemporaire : public ::testing::Environment
{
public:
    explicit DossierPersonnelTemporaire(QByteArray nomInstance = {}) : m_nomInstance(std::move(nomInstance)) {}
    void SetUp() override;
    void TearDown() override { m_dossier.reset(); }

private:
    QByteArray m_nomInstance;
    std::unique_ptr<QTemporaryDir> m_dossier;
    MenageAvantChaqueTest *m_menage = nullptr; // owned by gtest's listeners
};
