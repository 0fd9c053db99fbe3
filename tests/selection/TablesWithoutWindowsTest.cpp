// The selection reads the reference tables themselves, not their windows: with the tables opened
// as at the program's start and no reference window at all, the lookups answer from the files.
#include <gtest/gtest.h>

#include "ProgramFolderFixture.h"
#include "refdb/ReferenceTables.h"
#include "selection/NetworkChecks.h"

namespace {

class TablesWithoutWindows : public ProgramFolderFixture {
protected:
    void CreateWindows() override {
        refdb::Breakers().Reset();
        refdb::Breakers().Open();
        refdb::Transformers().Reset();
        refdb::Transformers().Open();
        refdb::Cables().Reset();
    }
    void DestroyWindows() override {
        refdb::Cables().Close(false);
        refdb::Transformers().Close();
        refdb::Breakers().Close();
    }

    NetworkChecks checks;
};

TEST_F(TablesWithoutWindows, LookupsAnswerFromTheTables) {
    ASSERT_TRUE(refdb::Breakers().DataSet().Active());
    ASSERT_TRUE(refdb::Transformers().DataSet().Active());
    // "Avtomat.xml": the series ВА47-29 1P C trips at 10 times its rating, Э40В 3P at 5.
    EXPECT_EQ(checks.GetTripMultiplicity("ВА47-29 1P C"), 10);
    EXPECT_EQ(checks.GetTripMultiplicity("Э40В 3P"), 5);
    // "tranform.xml": 250, 400, 630 and 1000 kVA; the largest is ТМ-1000/10.
    EXPECT_EQ(checks.LargestTransformerName(), "ТМ-1000/10");
    // "ВВГв4.xml": sections 1.5 to 16 mm2; opened by name into the cable table.
    EXPECT_EQ(checks.LastCrossSection("ВВГв4.xml"), 16);
    EXPECT_TRUE(refdb::Cables().DataSet().Active());
}

}  // namespace
