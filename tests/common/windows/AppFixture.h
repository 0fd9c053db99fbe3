#pragma once
// The application as every window test sees it: the program folder of ProgramFolderFixture and
// all windows created in start-up order.
#include <gtest/gtest.h>

#include <string>

#include "ProgramFolderFixture.h"
#include "app/Startup.h"
#include "groups/Dan12.h"
#include "model/UnsaidChanges.h"
#include "selection/ProjectRefresh.h"

// A fixture of a lower floor run with all the program's windows in place of its own. Every
// refresh within a command that says which switchboards it changes compares every switchboard
// all the same: a change it did not say fails the test.
template <class Fixture>
class WithAllWindows : public Fixture {
protected:
    void CreateWindows() override {
        CreateAllWindows();
        ProjectRefresh::CheckSaidChanges(true);
        unsaid_ = unsaid::Found().size();
    }
    void DestroyWindows() override {
        EXPECT_EQ(unsaid::Described(unsaid_), "")
            << "a command changed a switchboard it did not say it changes";
        ProjectRefresh::CheckSaidChanges(false);
        DestroyAllWindows();
    }

private:
    std::size_t unsaid_ = 0;
};

class AppFixture : public WithAllWindows<ProgramFolderFixture> {};

// The file the open project would be written as (the group counters and the stamp as the windows
// hold them).
std::string ProjectBytes();
