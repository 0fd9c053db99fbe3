// The door every document, picture and report reads the project through: it settles the project
// first when lines wait, once, and never settles a project that is not open.
#include <gtest/gtest.h>

#include "ModelSupport.h"
#include "model/ProjectSettling.h"

namespace {

class ProjectSettling : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The settling, as a refresh does it: whatever it meets, the lines before it are settled.
        settling::SetSettling([this] {
            ++settlings;
            settling::MarkSettled();
        });
    }
    void TearDown() override {
        settling::SetSettling({});
        settling::MarkSettled();
        ModelTest::TearDown();
    }
    int settlings = 0;
};

TEST_F(ProjectSettling, SettlesOnceAfterEachAcceptedLine) {
    struct Case {
        const char* what;
        int linesAccepted;  // before the project is read
        int reads;
        int settlings;
    };
    for (const Case& c : {Case{"nothing waits", 0, 2, 0}, Case{"one line waits", 1, 3, 1},
                          Case{"two lines wait", 2, 1, 1}}) {
        SCOPED_TRACE(c.what);
        settlings = 0;
        for (int i = 0; i < c.linesAccepted; ++i) settling::MarkLinesUnsettled();
        for (int i = 0; i < c.reads; ++i) EXPECT_EQ(settling::SettledProject(), ProjectRoot);
        EXPECT_EQ(settlings, c.settlings);
        EXPECT_FALSE(settling::LinesUnsettled());
    }
}

// Without an open project there is nothing to settle: the lines' mark stays for no one to read
// and nothing runs.
TEST_F(ProjectSettling, WithoutAProjectSettlesNothing) {
    TGrsed* open = ProjectRoot;
    ProjectRoot = nullptr;
    settling::MarkLinesUnsettled();
    EXPECT_EQ(settling::SettledProject(), nullptr);
    EXPECT_EQ(settlings, 0);
    ProjectRoot = open;
}

}  // namespace
