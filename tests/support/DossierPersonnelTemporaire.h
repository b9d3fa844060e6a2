#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// A fresh, empty home for a whole test program: HOME, the XDG folders and a private runtime
// folder point into a temporary folder, so nothing is written into the real ones. Programs
// that start the window give an instance name of their own, so a running Varnel is never
// disturbed.
class DossierPersonnelTemporaire : public ::testing::Environment
{
public:
    explicit DossierPersonnelTemporaire(QByteArray nomInstance = {}) : m_nomInstance(std::move(nomInstance)) {}
    void SetUp() override;
    void TearDown() override { m_dossier.reset(); }

private:
    QByteArray m_nomInstance;
    std::unique_ptr<QTemporaryDir> m_dossier;
};
