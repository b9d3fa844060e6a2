#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh, empty home for a whole test program: HOME, the XDG folders and a private runtime
// folder point into a temporary folder, so nothing is written into the real ones.
class DossierPersonnelTemporaire : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override { m_dossier.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};
