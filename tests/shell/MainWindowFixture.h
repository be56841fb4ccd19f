// A fresh program state in a temporary root folder for tests of the main
// window and its menus: every shared cell and table reset, the root as the
// working folder, scripted dialogs; the window and its links are dropped
// again at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/MainFields.h"
#include "shell/M.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        ResetCells();
        ResetSettings();
        ResetMailbox();
        ResetWinPos();
        ResetModelTables();
        ResetDeckView();
        ResetMainFields();
        ResetRecentFiles();
        RootDir = m_root.path().string() + "/";
        std::filesystem::current_path(m_root.path());
    }
    void TearDown() override {
        M::Free();
        SetMainWinHooks({});
        SetRecentFileLink({});
        ResetDeckView();
        std::filesystem::current_path(m_oldDir);
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    std::filesystem::path m_oldDir;
};
